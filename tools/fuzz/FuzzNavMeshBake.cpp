// Fuzz target: a navmesh bake file's bytes through the bake reader and, when it is accepted, the
// queries agents make on it. The input hash and the checksum are written into the bytes first (as a
// crafted file would carry them), so mutations reach the tile checks and Detour instead of stopping
// at the checksum; the link count the file declares is matched by as many links in the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshData.h"

namespace {

constexpr size_t kHeaderSize = 60;  // the bake's fixed header (NavMeshBake.h)
constexpr uint32_t kMaxLinks = 64;

uint32_t ReadU32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
void WriteU64(std::string& b, size_t at, uint64_t v) { std::memcpy(b.data() + at, &v, 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Engine::NavMeshBuildParams params;
  Engine::NavMeshBuildInput input;
  input.sourceHash = 0x5eed;
  if (bytes.size() >= kHeaderSize + 8) {
    input.links.resize(std::min(ReadU32(bytes, 24), kMaxLinks));
    for (size_t i = 0; i < input.links.size(); ++i) {
      input.links[i].start = Engine::Vector3(static_cast<float>(i), 0.0f, 0.0f);
      input.links[i].end = Engine::Vector3(static_cast<float>(i), 0.0f, 1.0f);
    }
    WriteU64(bytes, 16, Engine::ComputeNavMeshInputHash(input, params));
    const size_t body = bytes.size() - 8;
    WriteU64(bytes, body, Engine::NavMeshBakeChecksum(std::string_view(bytes).substr(0, body)));
  }
  Engine::NavMeshBakeStatus status;
  auto mesh = Engine::ReadNavMeshBake(bytes, input, params, "fuzz", status);
  if (!mesh) return 0;
  // What agents ask of a loaded mesh: nearest points, a path, and a carved obstacle.
  const Engine::Vector3 probes[] = {{0, 0, 0}, {5, 0, -5}, {-12, 1, 8}, {30, 0, 30}};
  for (const Engine::Vector3& p : probes) {
    Engine::NavMeshHit hit;
    mesh->SamplePosition(p, hit, 10.0f, Engine::NavMesh::AllAreas);
  }
  Engine::NavMeshPath path;
  mesh->CalculatePath(probes[0], probes[2], Engine::NavMesh::AllAreas, path);
  Engine::NavMeshCarveShape box;
  box.center = probes[1];
  box.halfExtents = {0.6f, 0.75f, 0.4f};
  mesh->AddObstacle(box, "fuzz");
  mesh->UpdateObstacles();
  Engine::NavMeshHit hit;
  mesh->SamplePosition(probes[1], hit, 10.0f, Engine::NavMesh::AllAreas);
  return 0;
}
