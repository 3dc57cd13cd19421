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

struct SchedulerState {
  Engine::Ref<Scheduler> instance;
  std::vector<ScheduledEventPtr> ScheduledEvents;
  int ScheduledEventsCount = 0;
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
  s.ScheduledEvents.push_back(e);
  s.ScheduledEventsCount++;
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
  auto it = std::find(s.ScheduledEvents.begin(), s.ScheduledEvents.end(), scheduledEvent);
  if (it != s.ScheduledEvents.end()) {
    s.ScheduledEventsCount--;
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
  if (Scheduler* driver = s.instance.Get()) Engine::Destroy(driver->gameObject());
  s.instance = nullptr;
  s.ScheduledEventsCount = 0;
}

void Scheduler::ResetStatics() {
  auto& s = S();
  s.ScheduledEvents.clear();
  s.instance = nullptr;
  s.ScheduledEventsCount = 0;
  s.quitting = false;
}

const std::vector<ScheduledEventPtr>& Scheduler::ScheduledEvents() { return S().ScheduledEvents; }
int Scheduler::ScheduledEventsCount() { return S().ScheduledEventsCount; }

void Scheduler::Update() {
  auto& s = S();
  if (s.instance.Get() != this) return;
  const int frame = Engine::Time::frameCount();
  const float now = Engine::Time::time();
  int n = s.ScheduledEventsCount;
  int index = 0;
  while (index < n) {
    // Callbacks may cancel or clear other events: never read past the end of the list.
    if (index >= static_cast<int>(s.ScheduledEvents.size())) break;
    ScheduledEvent* e = s.ScheduledEvents[static_cast<size_t>(index)].get();
    if (e->ScheduleFrame != frame && e->EndTime <= now) {
      // d is how many events the call removed, net of those it added; the walk steps back by it
      // (never below the head) and then on by one, as it always does.
      const int c = s.ScheduledEventsCount;
      ScheduledEventPtr keep = s.ScheduledEvents[static_cast<size_t>(index)];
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
