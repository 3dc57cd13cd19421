#pragma once
// Baked navmeshes: a build's tile cache layers (its tile grid and every tile's heightfield layers)
// and its built Detour tiles, saved to a file (assets/Navigation/<scene>.navmesh) with the hash of the
// input it was built from. Loading checks the hash against the scene's current input, so a bake made
// before the level or its settings changed is refused and the mesh rebuilt. A load adds the stored
// tiles to the navmesh as they are; the layers are what the tile cache rebuilds a tile from when an
// obstacle is carved into it.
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
//   56  tile count           u32
//   60  link ends            link count x 6 f32 (start and end as attached to the mesh)
//   ..  layers               each: size u32, then a DetourTileCache layer of that many bytes
//   ..  tiles                each: size u32, then a Detour tile (dtCreateNavMeshData's bytes)
//   ..  checksum             u64 (NavMeshBakeChecksum of every byte before it)
#include <filesystem>
#include <functional>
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

/// The checksum a bake file ends with, of the bytes before it (fast, and any one damaged byte changes it).
uint64_t NavMeshBakeChecksum(std::string_view bytes);

/// The bake file bytes of a navmesh.
std::string WriteNavMeshBake(const NavMeshData& data);
/// Writes the bake to a file (through a temporary file, so a reader never sees half a bake).
bool SaveNavMeshBake(const NavMeshData& data, const std::filesystem::path& file);

/// Reads bake bytes for `input` built with `params`. Null unless the status is Loaded. The input
/// needs no triangles when it has a source hash (only its hash and links are read).
std::unique_ptr<NavMeshData> ReadNavMeshBake(std::string_view bytes, const NavMeshBuildInput& input,
                                             const NavMeshBuildParams& params, std::string name,
                                             NavMeshBakeStatus& status);

/// The navmesh of a scene: the bake at `bakeAssetPath` (relative to the assets root, read through
/// AssetIO) if it exists and matches, else a fresh build. A mismatching or damaged bake is logged as a
/// warning and replaced by the build in memory. `status` (optional) says what happened. `addGeometry`
/// (optional) adds the triangles to a copy of the input before a build, for an input gathered without
/// them (see NavMeshBuildInput::sourceHash): a matching bake never needs them.
std::unique_ptr<NavMeshData> LoadOrBuildNavMesh(const std::string& bakeAssetPath, const NavMeshBuildInput& input,
                                                const NavMeshBuildParams& params, std::string name,
                                                NavMeshBakeStatus* status = nullptr,
                                                const std::function<void(NavMeshBuildInput&)>& addGeometry = {});

}  // namespace Engine
