#pragma once
// Clearing a hierarchy's children (the chat, report, health, sticker and gift lists clear themselves so).
namespace Engine {
class Transform;
}

namespace Toolkit {

class TransformExtensions {
 public:
  TransformExtensions() = delete;
  /// Requests the destruction of every child's scene object; the engine carries it out at the end of
  /// the frame, so the children are still there until then. Works for UI rectangles too.
  static void DestroyChildren(Engine::Transform* parent);
  /// While the parent has children, destroys its first child's scene object at once.
  static void DestroyChildrenImmediate(Engine::Transform* parent);
};

}  // namespace Toolkit
