#include "toolkit/Scheduler.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Toolkit {
namespace {

// A pending event with copies of the two fields the dispatch reads, so a frame's walk over many
// pending events reads one compact array instead of visiting every event object.
struct Pending {
  float EndTime;
  int ScheduleFrame;
  ScheduledEventPtr event;
};

struct SchedulerState {
  Engine::Ref<Scheduler> instance;
  std::vector<Pending> ScheduledEvents;  // in scheduling order
  int ScheduledEventsCount = 0;
  // No pending event is due before this time (a lower bound; exact after a recount). While the game
  // time is below it the dispatch has nothing to run and skips the walk.
  float earliestEndTime = std::numeric_limits<float>::infinity();
  bool earliestStale = false;
  bool quitting = false;
};

SchedulerState& S() {
  static SchedulerState s;
  return s;
}

}  // namespace

// ---- ScheduledEvent ----

void ScheduledEvent::Cancel() { Scheduler::Cancel(shared_from_this()); }

float ScheduledEvent::GetRemainingTime() const {
  const float now = Engine::Time::time();
  return now > EndTime ? 0.0f : EndTime - now;
}

float ScheduledEvent::GetProgress() const { return (Delay - GetRemainingTime()) / Delay; }

void ScheduledEvent::Invoke() {
  if (Action.IsCallable()) Action();
  Scheduler::Remove(shared_from_this());
}

// ---- Scheduler ----

Scheduler* Scheduler::Instance() {
  auto& s = S();
  if (Scheduler* existing = s.instance.Get()) return existing;
  if (s.quitting || !Engine::Application::isPlaying()) return nullptr;
  Engine::SceneObject* object = Engine::SceneObject::Create(kObjectName);
  auto* scheduler = object->AddComponent<Scheduler>();
  s.instance = scheduler;
  Engine::SceneManager::DontDestroyOnLoad(object);
  return scheduler;
}

ScheduledEventPtr Scheduler::Schedule(float delay, Engine::Delegate<void()> action) {
  if (!Instance() || !action) return nullptr;
  if (delay == 0.0f) {
    action();
    return nullptr;
  }
  auto& s = S();
  auto e = std::make_shared<ScheduledEvent>();
  e->Delay = delay;
  e->ScheduleFrame = Engine::Time::frameCount();
  e->EndTime = Engine::Time::time() + delay;
  e->Action = std::move(action);
  s.ScheduledEvents.push_back({e->EndTime, e->ScheduleFrame, e});
  s.ScheduledEventsCount++;
  s.earliestEndTime = std::min(s.earliestEndTime, e->EndTime);
  return e;
}

void Scheduler::SkipFrame(Engine::Delegate<void()> action) {
  Schedule(std::numeric_limits<float>::denorm_min(), std::move(action));
}

void Scheduler::Cancel(const ScheduledEventPtr& scheduledEvent) {
  if (scheduledEvent) Remove(scheduledEvent);
}

void Scheduler::Remove(const ScheduledEventPtr& scheduledEvent) {
  auto& s = S();
  auto it = std::find_if(s.ScheduledEvents.begin(), s.ScheduledEvents.end(),
                         [&](const Pending& p) { return p.event == scheduledEvent; });
  if (it != s.ScheduledEvents.end()) {
    s.ScheduledEventsCount--;
    if (it->EndTime <= s.earliestEndTime) s.earliestStale = true;
    s.ScheduledEvents.erase(it);
    return;
  }
  std::string message =
      "[Toolkit.Scheduler] You are trying to remove a scheduled event, \n but there is no such scheduled event "
      "(already removed? forgot to make it null?).\n Invocation actions of the scheduled event:";
  if (scheduledEvent->Action) message += "\n " + scheduledEvent->Action.Describe();
  else message += "\n no invocation actions.";
  Engine::Log::Error("{}", message);
}

void Scheduler::Clear() {
  auto& s = S();
  s.ScheduledEvents.clear();
  s.earliestEndTime = std::numeric_limits<float>::infinity();
  s.earliestStale = false;
  if (Scheduler* driver = s.instance.Get()) Engine::Destroy(driver->gameObject());
  s.instance = nullptr;
  s.ScheduledEventsCount = 0;
}

void Scheduler::ResetStatics() {
  auto& s = S();
  s.ScheduledEvents.clear();
  s.earliestEndTime = std::numeric_limits<float>::infinity();
  s.earliestStale = false;
  s.instance = nullptr;
  s.ScheduledEventsCount = 0;
  s.quitting = false;
}

int Scheduler::ScheduledEventsCount() { return S().ScheduledEventsCount; }

bool Scheduler::IsPending(const ScheduledEventPtr& scheduledEvent) {
  const auto& events = S().ScheduledEvents;
  return std::any_of(events.begin(), events.end(), [&](const Pending& p) { return p.event == scheduledEvent; });
}

void Scheduler::Update() {
  auto& s = S();
  if (s.instance.Get() != this) return;
  const int frame = Engine::Time::frameCount();
  const float now = Engine::Time::time();
  if (s.earliestStale) {
    s.earliestEndTime = std::numeric_limits<float>::infinity();
    for (const Pending& p : s.ScheduledEvents) s.earliestEndTime = std::min(s.earliestEndTime, p.EndTime);
    s.earliestStale = false;
  }
  if (now < s.earliestEndTime) return;  // nothing can be due: the walk would run nothing
  int n = s.ScheduledEventsCount;
  int index = 0;
  while (index < n) {
    // Callbacks may cancel or clear other events: never read past the end of the list.
    if (index >= static_cast<int>(s.ScheduledEvents.size())) break;
    const Pending& p = s.ScheduledEvents[static_cast<size_t>(index)];
    if (p.ScheduleFrame != frame && p.EndTime <= now) {
      // d is how many events the call removed, net of those it added; the walk steps back by it
      // (never below the head) and then on by one, as it always does.
      const int c = s.ScheduledEventsCount;
      ScheduledEventPtr keep = p.event;
      keep->Invoke();
      const int d = c - s.ScheduledEventsCount;
      index = std::max(0, index - d);
      n -= d;
    }
    ++index;
  }
}

void Scheduler::OnApplicationQuit() { S().quitting = true; }

}  // namespace Toolkit
