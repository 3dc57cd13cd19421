#pragma once
// Private to engine/navigation: how areas, links and per-agent link exclusions map onto Detour's
// 16 polygon flag bits, and the constants shared by the builder, the bake file and the crowd.
//
//   bits 0..7   one per area: a polygon of area a carries bit a; a filter includes the bits of its
//               area mask. A polygon with no bits (a closed link) passes no filter.
//   bits 8..15  link marks: a link closed for some agents carries one mark bit; those agents' crowd
//               filters exclude it (NavMeshAgent::ActivateCurrentOffMeshLink(false)).
#include <DetourTileCacheBuilder.h>

#include <cstdint>
#include <cstring>

#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace Engine {

/// Bumped whenever the build or the tile layout changes, so older bakes stop matching.
inline constexpr uint32_t kNavMeshBuildVersion = 3;

inline constexpr uint16_t kAreaFlagsMask = 0x00ff;
inline constexpr int kFirstLinkMarkBit = 8;
inline constexpr int kLinkMarkBits = 8;

/// FNV-1a (64 bits) for the input hash: bytes one at a time, 32-bit values (little-endian, so equal on
/// every platform) as one step each. Every step is a bijection of the running value, so one changed
/// value always changes the hash.
class NavMeshHasher {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) m_Hash = (m_Hash ^ p[i]) * kPrime;
  }
  void U32(uint32_t v) { m_Hash = (m_Hash ^ v) * kPrime; }
  // Floats are hashed by value: -0 and 0 are one value.
  void F32(float f) {
    if (f == 0.0f) f = 0.0f;
    uint32_t u;
    std::memcpy(&u, &f, 4);
    U32(u);
  }
  void Vec(const Vector3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
  uint64_t value() const { return m_Hash; }

 private:
  static constexpr uint64_t kPrime = 0x100000001b3ull;
  uint64_t m_Hash = 0xcbf29ce484222325ull;
};

/// The flag bit of an area; none for "Not Walkable" or indices out of range.
inline uint16_t AreaFlag(int area) {
  if (area < 0 || area >= NavMesh::kMaxAreas || area == NavMesh::kNotWalkable) return 0;
  return static_cast<uint16_t>(1u << area);
}

/// Include flags for an area mask.
inline uint16_t IncludeFlags(int areaMask) { return static_cast<uint16_t>(static_cast<uint32_t>(areaMask) & kAreaFlagsMask); }

/// How far (across) a link end may be from the navmesh and still attach to it. Walls and ledges are
/// eroded by the agent radius, so an end placed at a ledge lies about one radius outside the mesh.
inline float LinkSnapRadius(const NavMeshBuildParams& p) { return p.agentRadius * 2.0f + p.cellSize * 2.0f; }

/// Heightfield layers are kept as they are: DetourTileCache asks for a compressor, but a layer of a
/// 48-cell tile is about 9 KB, a map has a few dozen, and bakes are read once per floor load; a copy
/// costs nothing to decode where a real compressor would add work to every load and every carve
/// (each obstacle change decompresses the tiles it touches) for a few hundred KB saved on disk.
struct NavMeshLayerCopier final : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize < 0 || compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

}  // namespace Engine
