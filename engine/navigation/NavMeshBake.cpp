#include "engine/navigation/NavMeshBake.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/navigation/NavMeshInternal.h"

namespace Engine {
namespace {

constexpr char kMagic[8] = {'L', 'I', 'F', 'T', 'N', 'A', 'V', '\0'};
constexpr uint32_t kBakeFileVersion = 2;
constexpr size_t kHeaderSize = 56;

uint64_t Fnv64(const void* data, size_t n) {
  uint64_t h = 0xcbf29ce484222325ull;
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
uint32_t GetU32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t GetU64(const unsigned char* p) { return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32; }
void PutF32(std::string& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutU32(out, u);
}
float GetF32(const unsigned char* p) {
  const uint32_t u = GetU32(p);
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

}  // namespace

const char* ToString(NavMeshBakeStatus status) {
  switch (status) {
    case NavMeshBakeStatus::Loaded: return "loaded";
    case NavMeshBakeStatus::Missing: return "missing";
    case NavMeshBakeStatus::Mismatch: return "mismatch";
    case NavMeshBakeStatus::Corrupt: return "corrupt";
  }
  return "?";
}

std::string WriteNavMeshBake(const NavMeshData& data) {
  const NavMeshTileLayers& layers = data.tileLayers();
  size_t size = kHeaderSize + 8;
  for (const auto& l : layers.layers) size += 4 + l.size();
  std::string out;
  out.reserve(size);
  out.append(kMagic, sizeof(kMagic));
  PutU32(out, kBakeFileVersion);
  PutU32(out, kNavMeshBuildVersion);
  PutU64(out, data.inputHash());
  PutU32(out, static_cast<uint32_t>(data.linkCount()));
  PutU32(out, static_cast<uint32_t>(layers.tileSize));
  PutU32(out, static_cast<uint32_t>(layers.tilesX));
  PutU32(out, static_cast<uint32_t>(layers.tilesZ));
  PutF32(out, layers.origin.x);
  PutF32(out, layers.origin.y);
  PutF32(out, layers.origin.z);
  PutU32(out, static_cast<uint32_t>(layers.layers.size()));
  for (const auto& l : layers.layers) {
    PutU32(out, static_cast<uint32_t>(l.size()));
    out.append(reinterpret_cast<const char*>(l.data()), l.size());
  }
  PutU64(out, Fnv64(out.data(), out.size()));
  return out;
}

bool SaveNavMeshBake(const NavMeshData& data, const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const std::string bytes = WriteNavMeshBake(data);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      Log::Error("{}: could not write the navmesh bake", temp.string());
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::Error("{}: could not replace the navmesh bake: {}", file.string(), ec.message());
    return false;
  }
  return true;
}

std::unique_ptr<NavMeshData> ReadNavMeshBake(std::string_view bytes, const NavMeshBuildInput& input,
                                             const NavMeshBuildParams& params, std::string name,
                                             NavMeshBakeStatus& status) {
  status = NavMeshBakeStatus::Corrupt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < kHeaderSize + 8 || std::memcmp(p, kMagic, sizeof(kMagic)) != 0) return nullptr;
  const size_t body = bytes.size() - 8;
  if (GetU64(p + body) != Fnv64(p, body)) return nullptr;

  const NavMeshBuildParams checked = ValidateBuildParams(params, name);
  if (GetU32(p + 8) != kBakeFileVersion || GetU32(p + 12) != kNavMeshBuildVersion ||
      GetU64(p + 16) != ComputeNavMeshInputHash(input, checked) || GetU32(p + 24) != input.links.size()) {
    status = NavMeshBakeStatus::Mismatch;
    return nullptr;
  }
  NavMeshTileLayers layers;
  layers.tileSize = static_cast<int>(std::min<uint32_t>(GetU32(p + 28), 1u << 20));
  layers.tilesX = static_cast<int>(std::min<uint32_t>(GetU32(p + 32), 1u << 20));
  layers.tilesZ = static_cast<int>(std::min<uint32_t>(GetU32(p + 36), 1u << 20));
  layers.origin = Vector3(GetF32(p + 40), GetF32(p + 44), GetF32(p + 48));
  const uint32_t count = GetU32(p + 52);
  size_t at = kHeaderSize;
  if (count > (body - at) / 4) return nullptr;
  layers.layers.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (body - at < 4) return nullptr;
    const uint32_t size = GetU32(p + at);
    at += 4;
    if (size > body - at) return nullptr;
    layers.layers.emplace_back(p + at, p + at + size);
    at += size;
  }
  if (at != body) return nullptr;
  auto data = NavMeshData::FromTileLayers(std::move(layers), input, checked, GetU64(p + 16), std::move(name));
  status = data ? NavMeshBakeStatus::Loaded : NavMeshBakeStatus::Corrupt;
  return data;
}

std::unique_ptr<NavMeshData> LoadOrBuildNavMesh(const std::string& bakeAssetPath, const NavMeshBuildInput& input,
                                                const NavMeshBuildParams& params, std::string name,
                                                NavMeshBakeStatus* statusOut) {
  NavMeshBakeStatus status = NavMeshBakeStatus::Missing;
  std::unique_ptr<NavMeshData> data;
  std::string bytes;
  if (!bakeAssetPath.empty() && AssetIO::Exists(bakeAssetPath) && AssetIO::ReadFile(bakeAssetPath, bytes)) {
    data = ReadNavMeshBake(bytes, input, params, name, status);
    if (status == NavMeshBakeStatus::Mismatch)
      Log::Warning("{}: the baked navmesh {} was made from other geometry or settings; building it again (re-run "
                   "navbake to refresh the bake)",
                   name, bakeAssetPath);
    else if (status == NavMeshBakeStatus::Corrupt)
      Log::Warning("{}: the baked navmesh {} is damaged; building it again", name, bakeAssetPath);
  }
  if (!data) data = NavMeshData::Build(input, params, name);
  if (statusOut) *statusOut = status;
  return data;
}

}  // namespace Engine
