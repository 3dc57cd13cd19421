#pragma once
// Internal bookkeeping of the frame: which components receive per-frame calls, pending Starts,
// end-of-frame destroys, running coroutines, and batched wake-up while a scene or template is built.
// Game code never includes this; SceneObject, Component and Application call into it.
#include <cstdint>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace Engine {

class Component;
class SceneObject;

class Runtime {
 public:
  // Wake-up batching: objects created while a batch is open wake (Awake/OnEnable) when it closes,
  // after all their fields have been set. Batches nest.
  static void BeginBatch();
  static void EndBatch();
  static bool InBatch();

  // Lifecycle transitions.
  static void ComponentAdded(Component* c);
  static void ActivateComponent(Component* c);    // object became active in hierarchy, or enabled
  static void DeactivateComponent(Component* c);  // object left hierarchy activity, or disabled
  static void RequestDestroy(Object* o);
  static void DestroyNow(Object* o);

  // Frame passes.
  static void RunFixedUpdate();
  static void RunPendingStarts();
  static void RunUpdate();
  static void RunLateUpdate();
  static void RunCoroutines(bool fixedPass);
  static void RunEndOfFrameDestroys();
  static void RunApplicationQuit();

  // Coroutines.
  static uint64_t StartCoroutine(Component* owner, Coroutine routine);
  static void StopCoroutine(uint64_t id);
  static void StopCoroutinesOf(const Component* owner);
  static bool IsCoroutineRunning(uint64_t id);

  /// Drops every list (end of run; tests).
  static void Reset();
  /// Components the frame loop visits (active, enabled, and overriding a per-frame hook as far as known:
  /// one that turns out not to override any leaves the list after its first frame).
  static size_t UpdatingCount();
  /// Removes a component from the frame lists without hooks (a component deleted with its scene).
  static void Unlist(Component* c);

 private:
  static void Awaken(Component* c);
  template <typename Fn> static void Walk(uint8_t bit, Fn&& call);
};

}  // namespace Engine
