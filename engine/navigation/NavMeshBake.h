#pragma once
// Baked navmeshes: the tile cache of a build (its tile grid and every tile's heightfield layers)
// saved to a file (assets/Navigation/<scene>.navmesh), with the hash of the input it was built from.
// Loading checks the hash against the scene's current input, so a bake made before the level or its
// settings changed is refused and the mesh rebuilt. Loading builds the Detour tiles from the layers
// (a few milliseconds), so obstacles can be carved into them afterwards.
//
// File layout (little-endian):
//   0   "LIFTNAV\0"          8 bytes
//   8   file version         u32 (kBakeFileVersion)
//   12  build version        u32 (the builder's; a new builder refuses old bakes)
//   16  input hash           u64 (ComputeNavMeshInputHash)
//   24  link count           u32
//   28  tile size            u32 cells
//   32  tiles across x, z    u32, u32
//   40  grid origin          3 x f32
//   52  layer count          u32
//   56  layers               each: size u32, then a DetourTileCache layer of that many bytes
//   ..  checksum             u64 (FNV-1a of every byte before it)
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/navigation/NavMeshData.h"

namespace Engine {

enum class NavMeshBakeStatus {
  Loaded,    ///< the bake matched and was used
  Missing,   ///< no bake file
  Mismatch,  ///< made from other geometry, links or settings
  Corrupt,   ///< not a bake, truncated or damaged
};

const char* ToString(NavMeshBakeStatus status);

/// The bake file bytes of a navmesh.
std::string WriteNavMeshBake(const NavMeshData& data);
/// Writes the bake to a file (through a temporary file, so a reader never sees half a bake).
bool SaveNavMeshBake(const NavMeshData& data, const std::filesystem::path& file);

/// Reads bake bytes for `input` built with `params`. Null unless the status is Loaded.
std::unique_ptr<NavMeshData> ReadNavMeshBake(std::string_view bytes, const NavMeshBuildInput& input,
                                             const NavMeshBuildParams& params, std::string name,
                                             NavMeshBakeStatus& status);

/// The navmesh of a scene: the bake at `bakeAssetPath` (relative to the assets root, read through
/// AssetIO) if it exists and matches, else a fresh build. A mismatching or damaged bake is logged as a
/// warning and replaced by the build in memory. `status` (optional) says what happened.
std::unique_ptr<NavMeshData> LoadOrBuildNavMesh(const std::string& bakeAssetPath, const NavMeshBuildInput& input,
                                                const NavMeshBuildParams& params, std::string name,
                                                NavMeshBakeStatus* status = nullptr);

}  // namespace Engine
