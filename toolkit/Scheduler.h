#pragma once
// The game's one general timer: runs a callback once after a delay in seconds of game time.
// Calls are static; the driving component ("[Toolkit] Scheduler", kept across scene loads) is created
// on first use and runs the dispatch in its Update.
//
//   m_CloseEvent = Scheduler::Schedule(3.0f, this, &LiftObject::Close);
//   Scheduler::Cancel(m_CloseEvent);
//
// Nothing runs in the frame it was scheduled, whatever the delay; Schedule(0, f) runs f at once and
// returns null. Due events run in scheduling order (see Update for how removals during the dispatch
// move the walk).
//
// Mended fault: a callback whose target object has been destroyed is not run (that would be a use
// after free); when it comes due it is dropped without being called.
#include <concepts>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "toolkit/ScheduledEvent.h"

namespace Toolkit {

class Scheduler : public Engine::Component {
  ENGINE_TYPE(Scheduler)

 public:
  static constexpr const char* kObjectName = "[Toolkit] Scheduler";

  /// Runs `action` after `delay` seconds of game time. Returns the pending event, or null when the
  /// action is empty, the driving component cannot be had (the application is not running or is
  /// quitting), or `delay` is exactly 0 (then the action has already run). A negative delay gives an
  /// event that is due in the next frame.
  static ScheduledEventPtr Schedule(float delay, Engine::Delegate<void()> action);
  /// A method bound to its object; skipped if the object is destroyed before it is due.
  template <typename T, typename M>
    requires std::is_member_function_pointer_v<M>
  static ScheduledEventPtr Schedule(float delay, T* target, M method) {
    return Schedule(delay, Engine::Delegate<void()>(target, method));
  }
  /// A function owned by `owner` (may be null); skipped if the owner is destroyed before it is due.
  template <typename F>
    requires std::invocable<F&>
  static ScheduledEventPtr Schedule(float delay, const Engine::Object* owner, F&& fn) {
    return Schedule(delay, Engine::Delegate<void()>::Lambda(owner, std::forward<F>(fn)));
  }

  /// Runs `action` in the first dispatch of a later frame (Schedule with the smallest positive delay).
  static void SkipFrame(Engine::Delegate<void()> action);
  template <typename F>
    requires std::invocable<F&>
  static void SkipFrame(const Engine::Object* owner, F&& fn) {
    SkipFrame(Engine::Delegate<void()>::Lambda(owner, std::forward<F>(fn)));
  }

  /// Removes a pending event; null does nothing. Cancelling an event that is no longer pending logs an error.
  static void Cancel(const ScheduledEventPtr& scheduledEvent);
  /// Drops every pending event and destroys the driving object.
  static void Clear();
  /// The reset run when the game's code loads: like Clear, but destroys nothing.
  static void ResetStatics();

  /// The driving component, created on demand; null when it cannot be had.
  static Scheduler* Instance();
  /// Number of pending events.
  static int ScheduledEventsCount();
  /// Whether the event is pending (scheduled, not yet run or cancelled).
  static bool IsPending(const ScheduledEventPtr& scheduledEvent);

  /// The dispatch loop (only the driving component dispatches).
  void Update() override;
  void OnApplicationQuit() override;

 private:
  friend class ScheduledEvent;
  static void Remove(const ScheduledEventPtr& scheduledEvent);
};

}  // namespace Toolkit
