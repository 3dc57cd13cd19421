/*
 * Destroys all children of a component's object, either deferred or at once; a null component does
 * nothing.
 */
#include "toolkit/TransformExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Toolkit {

void TransformExtensions::DestroyChildren(const Engine::Component* parentComponent) {
  Engine::Transform* parent = parentComponent ? parentComponent->transform() : nullptr;
  if (!parent) return;
  // Destruction is deferred, so the child list is not shortened while this loop walks it.
  for (Engine::Transform* child : parent->children()) Engine::Destroy(child->gameObject());
}

void TransformExtensions::DestroyChildrenImmediate(const Engine::Component* parentComponent) {
  Engine::Transform* parent = parentComponent ? parentComponent->transform() : nullptr;
  if (!parent) return;
  // Each pass takes child 0 afresh because immediate destruction changes the list. With 3
  // children, a pass that leaves 2 goes on; one whose callbacks add a child leaves 3 and stops.
  while (parent->childCount() > 0) {
    const int before = parent->childCount();
    Engine::DestroyImmediate(parent->GetChild(0)->gameObject());
    if (parent->childCount() >= before) {
      // An OnDestroy added a child as fast as they go: stop rather than loop for ever.
      Engine::Log::Error("[Toolkit.TransformExtensions] the children of '{}' could not all be destroyed",
                         parent->name());
      return;
    }
  }
}

}  // namespace Toolkit
