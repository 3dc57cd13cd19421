#pragma once
// What a GPU backend keeps for an asset (vertex buffers of a mesh, a texture object). The asset owns it
// through a GpuSlot, so the GPU copy goes when the asset goes; the slot's version tells the backend
// when the asset changed since its last upload. Headless runs never fill a slot.
#include <cstdint>
#include <memory>

namespace Engine::Detail {

class GpuResource {
 public:
  virtual ~GpuResource() = default;
};

struct GpuSlot {
  std::unique_ptr<GpuResource> resource;
  /// The asset version the resource was made from (0: never uploaded).
  uint64_t version = 0;
};

}  // namespace Engine::Detail
