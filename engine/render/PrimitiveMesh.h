#pragma once
// The built-in shapes, generated once and shared: a unit cube, a sphere of diameter 1, a capsule and a
// cylinder of height 2 and radius 0.5 along y, a 10 x 10 plane facing up (10 x 10 cells) and a 1 x 1
// quad in the xy plane facing -z. All centred on the origin, with unit normals and 0..1 uvs.
#include <cstdint>
#include <memory>

namespace Engine {

class Mesh;

enum class PrimitiveType : uint8_t { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class PrimitiveMesh {
 public:
  /// Longitude segments and latitude rings of the round shapes.
  static constexpr int kSegments = 24;
  static constexpr int kRings = 16;

  /// The shared mesh of a shape (null for None). Made on first use.
  static const std::shared_ptr<Mesh>& Get(PrimitiveType type);
  /// A new mesh of a shape (the shared one is built with this).
  static std::shared_ptr<Mesh> Generate(PrimitiveType type);
};

}  // namespace Engine
