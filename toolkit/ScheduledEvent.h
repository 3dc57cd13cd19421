#pragma once
// One pending callback of the Scheduler: when it becomes due, what it runs, and how far along it is.
// Handed out as a shared handle (ScheduledEventPtr); a null handle means "nothing was scheduled".
#include <memory>

#include "engine/core/Delegate.h"

namespace Toolkit {

class Scheduler;

class ScheduledEvent : public std::enable_shared_from_this<ScheduledEvent> {
 public:
  /// Game time (seconds) at which it becomes due: the time at scheduling plus Delay.
  float EndTime = 0;
  /// The requested delay in seconds.
  float Delay = 0;
  /// The engine frame in which it was scheduled (it never runs in that frame).
  int ScheduleFrame = 0;
  /// What to run.
  Engine::Delegate<void()> Action;

  /// Same as Scheduler::Cancel on this event.
  void Cancel();
  /// Seconds until due; 0 once the time is past EndTime.
  float GetRemainingTime() const;
  /// 0 when scheduled, 1 when due: (Delay - remaining time) / Delay.
  float GetProgress() const;

 private:
  friend class Scheduler;
  /// Runs the action (unless its object is gone), then removes the event from the scheduler.
  void Invoke();
};

using ScheduledEventPtr = std::shared_ptr<ScheduledEvent>;

}  // namespace Toolkit
