#pragma once
// Clearing a hierarchy's children (the chat, report, health, sticker and gift lists clear themselves so).
namespace Engine {
class Component;
}

namespace Toolkit {

class TransformExtensions {
 public:
  TransformExtensions() = delete;
  /// Requests the destruction of every child's scene object; the engine carries it out at the end of
  /// the frame, so the children are still there until then. `parent` is the Transform, or any component
  /// of the parent object (a UI rectangle): the hierarchy is its object's.
  static void DestroyChildren(const Engine::Component* parent);
  /// While the parent has children, destroys its first child's scene object at once.
  static void DestroyChildrenImmediate(const Engine::Component* parent);
};

}  // namespace Toolkit
