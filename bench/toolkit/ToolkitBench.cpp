// Costs of the event bus and the scheduler, each against its budget (and, for publication, against
// calling the handler's delegate directly). The program prints the comparisons after the table.
//   - publishing a two-argument event to one subscriber: at most 50 ns
//   - subscribe followed by unsubscribe: at most 200 ns
//   - a frame with 10,000 pending events, 10 of them due: at most 30 us (due ones at the head of the
//     list, due ones scattered among the rest, and a whole frame of a scene whose components own them)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"

namespace {

using Toolkit::EventHandler;
using Toolkit::Events;
using Toolkit::Scheduler;

class TaskPanel : public Engine::Component {
 public:
  void OnTaskStartEnd(Engine::Component* task, bool isStart) {
    if (isStart) ++started;
    benchmark::DoNotOptimize(task);
  }
  int started = 0;
};

struct World {
  World() {
    Engine::Application::Initialize({});
    Engine::SceneManager::CreateScene("Bench");
    panel = Engine::SceneObject::Create("Panel")->AddComponent<TaskPanel>();
    character = Engine::SceneObject::Create("Character");
    // A table of a realistic size around the measured event: other names and other characters.
    for (int i = 0; i < 40; ++i) EventHandler::Subscribe("OnOther" + std::to_string(i), panel, &TaskPanel::OnTaskStartEnd);
    for (int i = 0; i < 6; ++i) {
      others.push_back(Engine::SceneObject::Create("Bot"));
      EventHandler::Subscribe(others.back(), Toolkit::CharacterEvents::OnCharacterAbilityActive, panel,
                              &TaskPanel::OnTaskStartEnd);
    }
  }
  ~World() {
    EventHandler::Clear();
    Scheduler::ResetStatics();
    Engine::Application::Shutdown();
    Engine::SceneManager::UnloadAll();
  }
  TaskPanel* panel;
  Engine::SceneObject* character;
  std::vector<Engine::SceneObject*> others;
};

World& W() {
  static World w;
  return w;
}

void BM_ExecuteGlobalTwoArgs(benchmark::State& state) {
  World& w = W();
  EventHandler::Subscribe(Events::OnTaskStartEnd, w.panel, &TaskPanel::OnTaskStartEnd);
  Engine::Component* task = w.panel;
  for (auto _ : state) EventHandler::Execute(Events::OnTaskStartEnd, task, true);
  EventHandler::Unsubscribe(Events::OnTaskStartEnd, w.panel, &TaskPanel::OnTaskStartEnd);
}
BENCHMARK(BM_ExecuteGlobalTwoArgs);

void BM_ExecuteScopedTwoArgs(benchmark::State& state) {
  World& w = W();
  const char* name = Toolkit::CharacterEvents::OnCharacterAbilityActive;
  EventHandler::Subscribe(w.character, name, w.panel, &TaskPanel::OnTaskStartEnd);
  Engine::Component* ability = w.panel;
  for (auto _ : state) EventHandler::Execute(w.character, name, ability, true);
  EventHandler::Unsubscribe(w.character, name, w.panel, &TaskPanel::OnTaskStartEnd);
}
BENCHMARK(BM_ExecuteScopedTwoArgs);

// The floor under publication: the same handler called through its delegate, no bus.
void BM_DelegateCallDirect(benchmark::State& state) {
  World& w = W();
  Engine::Delegate<void(Engine::Component*, bool)> handler(w.panel, &TaskPanel::OnTaskStartEnd);
  benchmark::DoNotOptimize(handler);
  Engine::Component* task = w.panel;
  for (auto _ : state) handler(task, true);
}
BENCHMARK(BM_DelegateCallDirect);

// The handler joins subscribers already there: the list stays.
void BM_SubscribeUnsubscribeBesideOthers(benchmark::State& state) {
  World& w = W();
  EventHandler::Subscribe(Events::OnTaskStartEnd, w.panel, &TaskPanel::OnTaskStartEnd);
  auto* other = w.others[0]->AddComponent<TaskPanel>();
  for (auto _ : state) {
    EventHandler::Subscribe(Events::OnTaskStartEnd, other, &TaskPanel::OnTaskStartEnd);
    EventHandler::Unsubscribe(Events::OnTaskStartEnd, other, &TaskPanel::OnTaskStartEnd);
  }
  EventHandler::Unsubscribe(Events::OnTaskStartEnd, w.panel, &TaskPanel::OnTaskStartEnd);
}
BENCHMARK(BM_SubscribeUnsubscribeBesideOthers);

// The only subscriber of a global event: its list is made and removed every time.
void BM_SubscribeUnsubscribeAlone(benchmark::State& state) {
  World& w = W();
  for (auto _ : state) {
    EventHandler::Subscribe(Events::OnTaskStartEnd, w.panel, &TaskPanel::OnTaskStartEnd);
    EventHandler::Unsubscribe(Events::OnTaskStartEnd, w.panel, &TaskPanel::OnTaskStartEnd);
  }
}
BENCHMARK(BM_SubscribeUnsubscribeAlone);

// The only scoped subscriber of a character: its list and the character's map come and go.
void BM_SubscribeUnsubscribeScopedAlone(benchmark::State& state) {
  World& w = W();
  const char* name = Toolkit::CharacterEvents::OnCharacterAbilityActive;
  for (auto _ : state) {
    EventHandler::Subscribe(w.character, name, w.panel, &TaskPanel::OnTaskStartEnd);
    EventHandler::Unsubscribe(w.character, name, w.panel, &TaskPanel::OnTaskStartEnd);
  }
}
BENCHMARK(BM_SubscribeUnsubscribeScopedAlone);

// ---- Scheduler ----
// Every case runs whole frames (Application::Tick) so that time moves on and events come due the way
// they do in play; BM_SchedulerFrameIdle is the same frame with nothing pending, for subtraction.
// Each due event schedules its successor as it runs, so the number pending stays the same from
// frame to frame and every iteration does the same work.

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDuePerFrame = 10;

// The period that brings kDuePerFrame of `count` evenly spread events due in each frame.
float PeriodFor(int count) { return static_cast<float>(count) * kFrame / kDuePerFrame; }

// A fixed sequence of delays in (0, 2 * mean): the events' due times end up scattered through the
// list in scheduling order.
struct DelaySequence {
  uint32_t state = 12345;
  float mean = 1;
  float Next() {
    state = state * 1664525u + 1013904223u;
    const float unit = static_cast<float>(state >> 8) / static_cast<float>(1u << 24);  // [0, 1)
    return kFrame + unit * (2.0f * mean - 2.0f * kFrame);
  }
};

struct Dispatched {
  int64_t ran = 0;
  int64_t frames = 0;
  void Report(benchmark::State& state) const {
    state.counters["ran/frame"] = frames ? static_cast<double>(ran) / static_cast<double>(frames) : 0;
    state.counters["pending"] = Scheduler::ScheduledEventsCount();
  }
};

// Due events at the list head: every event comes back after the same period, so the list stays in
// due order and the ones that are due are the first ones in it.
void ScheduleRepeating(float period, Dispatched* out) {
  struct Repeat {
    float period;
    Dispatched* out;
    void operator()() const {
      ++out->ran;
      Scheduler::Schedule(period, nullptr, *this);
    }
  };
  Scheduler::Schedule(period, nullptr, Repeat{period, out});
}

void BM_SchedulerDueAtHead(benchmark::State& state) {
  W();
  Scheduler::ResetStatics();
  const int count = static_cast<int>(state.range(0));
  const float period = PeriodFor(count);
  Dispatched dispatched;
  // Spread the first due times over one period, in order, then let them settle into the cycle.
  for (int i = 0; i < count; ++i) {
    const float first = period * static_cast<float>(i + 1) / static_cast<float>(count);
    Scheduler::Schedule(first, nullptr, [period, &dispatched] { ScheduleRepeating(period, &dispatched); });
  }
  for (int f = 0; f < static_cast<int>(period / kFrame) + 2; ++f) Engine::Application::Tick(kFrame);
  dispatched = {};
  for (auto _ : state) {
    Engine::Application::Tick(kFrame);
    ++dispatched.frames;
  }
  dispatched.Report(state);
  Scheduler::ResetStatics();
}
BENCHMARK(BM_SchedulerDueAtHead)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Mixed due and not due: every event comes back after a delay of its own, so the due ones are
// scattered through the list among those that are not.
void ScheduleScattered(DelaySequence* delays, Dispatched* out) {
  struct Again {
    DelaySequence* delays;
    Dispatched* out;
    void operator()() const {
      ++out->ran;
      Scheduler::Schedule(delays->Next(), nullptr, *this);
    }
  };
  Scheduler::Schedule(delays->Next(), nullptr, Again{delays, out});
}

void BM_SchedulerDueMixed(benchmark::State& state) {
  W();
  Scheduler::ResetStatics();
  const int count = static_cast<int>(state.range(0));
  DelaySequence delays;
  delays.mean = PeriodFor(count);
  Dispatched dispatched;
  for (int i = 0; i < count; ++i) ScheduleScattered(&delays, &dispatched);
  // Two mean periods: by then most events have come round and the list is well shuffled.
  for (int f = 0; f < static_cast<int>(2 * delays.mean / kFrame); ++f) Engine::Application::Tick(kFrame);
  dispatched = {};
  for (auto _ : state) {
    Engine::Application::Tick(kFrame);
    ++dispatched.frames;
  }
  dispatched.Report(state);
  Scheduler::ResetStatics();
}
BENCHMARK(BM_SchedulerDueMixed)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frames with nothing pending.
void BM_SchedulerFrameIdle(benchmark::State& state) {
  W();
  Scheduler::ResetStatics();
  Scheduler::Instance();
  for (auto _ : state) Engine::Application::Tick(kFrame);
  Scheduler::ResetStatics();
}
BENCHMARK(BM_SchedulerFrameIdle)->Unit(benchmark::kMicrosecond);

// The frame when the early-out cannot apply: one more event is already due but was scheduled in
// this frame, so the dispatch walks all 10,001 without running any.
void BM_SchedulerDispatchFullWalk(benchmark::State& state) {
  W();
  Scheduler::ResetStatics();
  for (int i = 0; i < state.range(0); ++i) Scheduler::Schedule(1.0e6f + static_cast<float>(i), nullptr, [] {});
  Engine::Application::Tick(kFrame);  // a later frame than the scheduling one
  Scheduler::Schedule(-1.0f, nullptr, [] {});
  Scheduler* driver = Scheduler::Instance();
  for (auto _ : state) driver->Update();
  if (Scheduler::ScheduledEventsCount() != state.range(0) + 1) state.SkipWithError("an event ran");
  Scheduler::ResetStatics();
}
BENCHMARK(BM_SchedulerDispatchFullWalk)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A whole frame of a floor-sized scene: 100 objects that move every frame and 100 timer components,
// which between them keep state.range(0) events pending (mixed delays, 10 due a frame on average).
// Their events are bound to the components' methods, so each call checks its target still lives.
class Mover : public Engine::Component {
 public:
  void Update() override { transform()->Translate(Engine::Vector3(0.0f, 0.0f, 0.01f)); }
};

class Timer : public Engine::Component {
 public:
  void Start(DelaySequence* delays, int events) {
    m_Delays = delays;
    for (int i = 0; i < events; ++i) Scheduler::Schedule(m_Delays->Next(), this, &Timer::Fire);
  }
  void Fire() {
    ++fired;
    Scheduler::Schedule(m_Delays->Next(), this, &Timer::Fire);
  }
  int64_t fired = 0;

 private:
  DelaySequence* m_Delays = nullptr;
};

void BM_FrameWithPendingEvents(benchmark::State& state) {
  W();
  Scheduler::ResetStatics();
  Engine::SceneManager::CreateScene("Floor");
  const int pending = static_cast<int>(state.range(0));
  constexpr int kObjects = 100;
  DelaySequence delays;
  delays.mean = PeriodFor(pending > 0 ? pending : kDuePerFrame);
  std::vector<Engine::SceneObject*> objects;
  std::vector<Timer*> timers;
  for (int i = 0; i < kObjects; ++i) {
    objects.push_back(Engine::SceneObject::Create("Mover"));
    objects.back()->AddComponent<Mover>();
    objects.push_back(Engine::SceneObject::Create("Timer"));
    timers.push_back(objects.back()->AddComponent<Timer>());
    timers.back()->Start(&delays, pending / kObjects);
  }
  for (int f = 0; f < static_cast<int>(2 * delays.mean / kFrame); ++f) Engine::Application::Tick(kFrame);
  int64_t before = 0;
  for (Timer* t : timers) before += t->fired;
  int64_t frames = 0;
  for (auto _ : state) {
    Engine::Application::Tick(kFrame);
    ++frames;
  }
  int64_t after = 0;
  for (Timer* t : timers) after += t->fired;
  state.counters["ran/frame"] = frames ? static_cast<double>(after - before) / static_cast<double>(frames) : 0;
  state.counters["pending"] = Scheduler::ScheduledEventsCount();
  Scheduler::ResetStatics();
  for (Engine::SceneObject* o : objects) Engine::DestroyImmediate(o);
}
BENCHMARK(BM_FrameWithPendingEvents)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

class BudgetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) m_Ns[run.benchmark_name()] = run.GetAdjustedRealTime() * Scale(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
  void Budget(const std::string& name, double budgetNs) const {
    auto it = m_Ns.find(name);
    if (it == m_Ns.end()) return;
    std::printf("%-42s %10.1f ns  vs  budget %10.1f ns  ratio %.2f  %s\n", name.c_str(), it->second, budgetNs,
                it->second / budgetNs, it->second <= budgetNs ? "within" : "OVER");
  }
  void Ratio(const std::string& slow, const std::string& fast) const {
    auto s = m_Ns.find(slow);
    auto f = m_Ns.find(fast);
    if (s == m_Ns.end() || f == m_Ns.end() || f->second <= 0) return;
    std::printf("%-42s %10.1f ns  vs  %-26s %8.1f ns  ratio %.1fx\n", slow.c_str(), s->second, fast.c_str(), f->second,
                s->second / f->second);
  }

 private:
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kNanosecond: return 1;
      case benchmark::kMicrosecond: return 1e3;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kSecond: return 1e9;
    }
    return 1;
  }
  std::map<std::string, double> m_Ns;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BudgetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  reporter.Budget("BM_ExecuteGlobalTwoArgs", 50);
  reporter.Budget("BM_ExecuteScopedTwoArgs", 50);
  reporter.Budget("BM_SubscribeUnsubscribeBesideOthers", 200);
  reporter.Budget("BM_SubscribeUnsubscribeAlone", 200);
  reporter.Budget("BM_SubscribeUnsubscribeScopedAlone", 200);
  reporter.Budget("BM_SchedulerDueAtHead/10000", 30000);
  reporter.Budget("BM_SchedulerDueMixed/10000", 30000);
  reporter.Budget("BM_SchedulerDispatchFullWalk/10000", 30000);
  reporter.Budget("BM_FrameWithPendingEvents/10000", 30000);
  reporter.Ratio("BM_ExecuteGlobalTwoArgs", "BM_DelegateCallDirect");
  reporter.Ratio("BM_ExecuteScopedTwoArgs", "BM_DelegateCallDirect");
  reporter.Ratio("BM_SchedulerDueAtHead/10000", "BM_SchedulerFrameIdle");
  reporter.Ratio("BM_SchedulerDueMixed/10000", "BM_SchedulerFrameIdle");
  reporter.Ratio("BM_FrameWithPendingEvents/10000", "BM_FrameWithPendingEvents/0");
  benchmark::Shutdown();
  return 0;
}
