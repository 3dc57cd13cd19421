#pragma once
// Which mesh the MeshRenderer on the same object draws: an authored mesh asset, or one of the built-in
// shapes when no asset is given ({"$type": "MeshFilter", "m_Primitive": "Cube"}).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMesh.h"

namespace Engine {

class MeshFilter : public Component {
  ENGINE_TYPE(MeshFilter)
 public:
  std::shared_ptr<Mesh> m_Mesh;
  PrimitiveType m_Primitive = PrimitiveType::None;

  /// The asset when set, else the built-in shape (null when neither).
  const std::shared_ptr<Mesh>& sharedMesh() const { return m_Mesh ? m_Mesh : PrimitiveMesh::Get(m_Primitive); }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_Mesh = std::move(mesh); }
  PrimitiveType primitive() const { return m_Primitive; }
  void SetPrimitive(PrimitiveType p) { m_Primitive = p; }
};

}  // namespace Engine
