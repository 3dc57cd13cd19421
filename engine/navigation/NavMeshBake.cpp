/*
 * Turns a built navmesh into a self-checking byte string and back, and chooses between such a bake
 * and a fresh build. The writer appends fields through the Put helpers in the same order in which
 * the reader fetches them by offset, so the two sides have to change together. Reading goes from
 * cheap tests to costly ones: size and magic, file version, checksum, build version and input
 * hash, then the variable-length lists. When a bake is absent or refused, LoadOrBuildNavMesh
 * builds in memory and leaves the file on disk as it was.
 */
#include "engine/navigation/NavMeshBake.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/navigation/NavMeshInternal.h"

namespace Engine {
namespace {

constexpr char kMagic[8] = {'L', 'I', 'F', 'T', 'N', 'A', 'V', '\0'};
constexpr uint32_t kBakeFileVersion = 3;
// Sum of the fixed fields: 8 + 4 + 4 + 8 + 4 + 4 + 8 + 12 + 8 = 60 bytes. A new fixed field has to
// grow this and shift the offsets used in ReadNavMeshBake.
constexpr size_t kHeaderSize = 60;

uint64_t Checksum(const void* data, size_t n) { return NavMeshBakeChecksum({static_cast<const char*>(data), n}); }

// Writes the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
uint32_t GetU32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint64_t GetU64(const unsigned char* p) {
  if constexpr (std::endian::native == std::endian::little) {
    uint64_t v;
    // Copied rather than read through a cast pointer, because the checksum of a bake may sit at an
    // offset that is not a multiple of 8.
    std::memcpy(&v, p, 8);
    return v;
  } else {
    return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
  }
}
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

// Reads a bake in one go, sized up front (AssetIO::ReadFile goes through a string stream, which copies
// the file several times: more than the rest of a load).
bool ReadBakeFile(const std::string& assetPath, std::string& out) {
  out.clear();
  if (!AssetIO::IsSafePath(assetPath)) return false;
  std::ifstream in(AssetIO::Root() / assetPath, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  // An empty file counts as read, so ReadNavMeshBake reports it as Corrupt; a negative size means
  // tellg failed and the read fails.
  if (size <= 0) return size == 0;
  out.resize(static_cast<size_t>(size));
  in.seekg(0);
  in.read(out.data(), size);
  return static_cast<bool>(in);
}

}  // namespace

uint64_t NavMeshBakeChecksum(std::string_view bytes) {
  // FNV-1a over little-endian 64-bit words in four interleaved lanes (a byte at a time it cost more
  // than the rest of a load), then the lanes, the tail bytes and the length. Every step is a
  // bijection of the running value, so one damaged word or byte always changes the result.
  constexpr uint64_t kBasis = 0xcbf29ce484222325ull, kPrime = 0x100000001b3ull;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  uint64_t lane[4] = {kBasis, kBasis ^ 1, kBasis ^ 2, kBasis ^ 3};
  size_t i = 0;
  // Each round takes 32 bytes, 8 per lane. Of 70 bytes, two rounds take the first 64 and the tail
  // loop below takes the last 6 one by one.
  for (; i + 32 <= n; i += 32)
    for (int k = 0; k < 4; ++k) lane[k] = (lane[k] ^ GetU64(p + i + 8 * k)) * kPrime;
  uint64_t h = kBasis;
  for (uint64_t l : lane) h = (h ^ l) * kPrime;
  for (; i < n; ++i) h = (h ^ p[i]) * kPrime;
  return (h ^ n) * kPrime;
}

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
  // The exact final size, so the string allocates once: the 8 is the trailing checksum, 12 is one
  // link end, and each layer or tile has a 4-byte size in front.
  size_t size = kHeaderSize + 8 + layers.linkEnds.size() * 12;
  for (const auto& l : layers.layers) size += 4 + l.size();
  for (const auto& t : layers.tiles) size += 4 + t.size();
  std::string out;
  out.reserve(size);
  out.append(kMagic, sizeof(kMagic));
  PutU32(out, kBakeFileVersion);
  PutU32(out, kNavMeshBuildVersion);
  PutU64(out, data.inputHash());
  // The reader expects two link ends for each link counted here; with any other number in linkEnds
  // it would look for the lists at the wrong offset.
  PutU32(out, static_cast<uint32_t>(data.linkCount()));
  PutU32(out, static_cast<uint32_t>(layers.tileSize));
  PutU32(out, static_cast<uint32_t>(layers.tilesX));
  PutU32(out, static_cast<uint32_t>(layers.tilesZ));
  PutF32(out, layers.origin.x);
  PutF32(out, layers.origin.y);
  PutF32(out, layers.origin.z);
  PutU32(out, static_cast<uint32_t>(layers.layers.size()));
  PutU32(out, static_cast<uint32_t>(layers.tiles.size()));
  for (const Vector3& v : layers.linkEnds) {
    PutF32(out, v.x);
    PutF32(out, v.y);
    PutF32(out, v.z);
  }
  for (const auto* list : {&layers.layers, &layers.tiles})
    for (const auto& l : *list) {
      PutU32(out, static_cast<uint32_t>(l.size()));
      out.append(reinterpret_cast<const char*>(l.data()), l.size());
    }
  // The checksum is computed before PutU64 appends anything, so it covers every byte except
  // itself.
  PutU64(out, Checksum(out.data(), out.size()));
  return out;
}

bool SaveNavMeshBake(const NavMeshData& data, const std::filesystem::path& file) {
  std::error_code ec;
  // A failure here is not tested: it shows up when the temporary file cannot be opened.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    // The stream lives in its own block so that it is closed before the rename; some platforms
    // refuse to rename an open file.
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
  // Preset, so that an early return which sets nothing reports damage; only the stale cases below
  // change it to Mismatch.
  status = NavMeshBakeStatus::Corrupt;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < kHeaderSize + 8 || std::memcmp(p, kMagic, sizeof(kMagic)) != 0) return nullptr;
  // A bake of another file version is stale, not damaged (its checksum may be computed otherwise).
  if (GetU32(p + 8) != kBakeFileVersion) {
    status = NavMeshBakeStatus::Mismatch;
    return nullptr;
  }
  // Length without the checksum. The bounds checks below use this, not bytes.size(), so that the
  // checksum is never read as list data.
  const size_t body = bytes.size() - 8;
  if (GetU64(p + body) != Checksum(p, body)) return nullptr;

  // The hash is taken over clamped settings, so an out-of-range value hashes like the limit that
  // replaces it.
  const NavMeshBuildParams checked = ValidateBuildParams(params, name);
  if (GetU32(p + 12) != kNavMeshBuildVersion ||
      GetU64(p + 16) != ComputeNavMeshInputHash(input, checked) || GetU32(p + 24) != input.links.size()) {
    status = NavMeshBakeStatus::Mismatch;
    return nullptr;
  }
  NavMeshTileLayers layers;
  // The cap of 1048576 keeps the cast to int positive: 0xffffffff would otherwise turn into -1.
  layers.tileSize = static_cast<int>(std::min<uint32_t>(GetU32(p + 28), 1u << 20));
  layers.tilesX = static_cast<int>(std::min<uint32_t>(GetU32(p + 32), 1u << 20));
  layers.tilesZ = static_cast<int>(std::min<uint32_t>(GetU32(p + 36), 1u << 20));
  layers.origin = Vector3(GetF32(p + 40), GetF32(p + 44), GetF32(p + 48));
  const uint32_t layerCount = GetU32(p + 52), tileCount = GetU32(p + 56);
  size_t at = kHeaderSize;
  const size_t links = input.links.size();
  // A link takes 24 bytes, two ends of 12. Dividing the space left avoids an overflowing product
  // and comes before the resize allocates.
  if (links > (body - at) / 24) return nullptr;
  layers.linkEnds.resize(links * 2);
  for (Vector3& v : layers.linkEnds) {
    v = Vector3(GetF32(p + at), GetF32(p + at + 4), GetF32(p + at + 8));
    at += 12;
  }
  // Each list: a size, then that many bytes, per entry.
  auto readList = [&](uint32_t count, std::vector<std::vector<uint8_t>>& list) {
    // An entry takes at least its 4-byte size, so 100 bytes left can hold 25 entries at most. This
    // bounds the reserve below by the file's real length.
    if (count > (body - at) / 4) return false;
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      if (body - at < 4) return false;
      const uint32_t size = GetU32(p + at);
      at += 4;
      // Keeps `at` from passing `body`, so `body - at` never wraps below zero.
      if (size > body - at) return false;
      list.emplace_back(p + at, p + at + size);
      at += size;
    }
    return true;
  };
  // Layers have to be read first, as they are stored first. Bytes left over after the tiles also
  // refuse the bake.
  if (!readList(layerCount, layers.layers) || !readList(tileCount, layers.tiles) || at != body) return nullptr;
  if (layers.tiles.empty()) return nullptr;  // a bake always has its tiles
  // The stored hash equals the current one by now, so it is passed on instead of being computed
  // again.
  auto data = NavMeshData::FromTileLayers(std::move(layers), input, checked, GetU64(p + 16), std::move(name));
  status = data ? NavMeshBakeStatus::Loaded : NavMeshBakeStatus::Corrupt;
  return data;
}

std::unique_ptr<NavMeshData> LoadOrBuildNavMesh(const std::string& bakeAssetPath, const NavMeshBuildInput& input,
                                                const NavMeshBuildParams& params, std::string name,
                                                NavMeshBakeStatus* statusOut,
                                                const std::function<void(NavMeshBuildInput&)>& addGeometry) {
  // Stays Missing when the path is empty, the file does not exist or it cannot be read.
  NavMeshBakeStatus status = NavMeshBakeStatus::Missing;
  std::unique_ptr<NavMeshData> data;
  std::string bytes;
  if (!bakeAssetPath.empty() && AssetIO::Exists(bakeAssetPath) && ReadBakeFile(bakeAssetPath, bytes)) {
    data = ReadNavMeshBake(bytes, input, params, name, status);
    if (status == NavMeshBakeStatus::Mismatch)
      Log::Warning("{}: the baked navmesh {} was made from other geometry or settings; building it again (re-run "
                   "navbake to refresh the bake)",
                   name, bakeAssetPath);
    else if (status == NavMeshBakeStatus::Corrupt)
      Log::Warning("{}: the baked navmesh {} is damaged; building it again", name, bakeAssetPath);
  }
  if (!data) {
    if (addGeometry) {
      NavMeshBuildInput full = input;
      addGeometry(full);
      data = NavMeshData::Build(full, params, name);
    } else {
      data = NavMeshData::Build(input, params, name);
    }
  }
  // Tells what became of the bake, not of the build: after a fresh build it still says Missing,
  // Mismatch or Corrupt.
  if (statusOut) *statusOut = status;
  return data;
}

}  // namespace Engine
