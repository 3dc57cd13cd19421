// Costs of the event bus and the scheduler, each against its budget (and, for publication, against
// calling the handler's delegate directly). The program prints the comparisons after the table.
//   - publishing a two-argument event to one subscriber: at most 50 ns
//   - subscribe followed by unsubscribe: at most 200 ns
//   - a scheduler frame with 10,000 pending events that are not yet due: at most 30 us (measured with
//     and without the dispatch's early-out)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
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

void ScheduleNotDue(int count) {
  Scheduler::ResetStatics();
  for (int i = 0; i < count; ++i) Scheduler::Schedule(1.0e6f + static_cast<float>(i), nullptr, [] {});
  Engine::Application::Tick(1.0f / 60.0f);  // a later frame than the scheduling one
}

// The scheduler's dispatch alone.
void BM_SchedulerDispatchNotDue(benchmark::State& state) {
  W();
  ScheduleNotDue(static_cast<int>(state.range(0)));
  Scheduler* driver = Scheduler::Instance();
  for (auto _ : state) driver->Update();
  Scheduler::ResetStatics();
}
BENCHMARK(BM_SchedulerDispatchNotDue)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame when the early-out cannot apply: one more event is already due but was scheduled in
// this frame, so the dispatch walks all 10,001 (the cost of a frame in which something may be due).
void BM_SchedulerDispatchFullWalk(benchmark::State& state) {
  W();
  ScheduleNotDue(static_cast<int>(state.range(0)));
  Scheduler::Schedule(-1.0f, nullptr, [] {});
  Scheduler* driver = Scheduler::Instance();
  for (auto _ : state) driver->Update();
  if (Scheduler::ScheduledEventsCount() != state.range(0) + 1) state.SkipWithError("an event ran");
  Scheduler::ResetStatics();
}
BENCHMARK(BM_SchedulerDispatchFullWalk)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A whole engine frame with the pending events (the dispatch plus the rest of the frame).
void BM_FrameWithPendingNotDue(benchmark::State& state) {
  W();
  ScheduleNotDue(static_cast<int>(state.range(0)));
  for (auto _ : state) Engine::Application::Tick(1.0f / 60.0f);
  Scheduler::ResetStatics();
}
BENCHMARK(BM_FrameWithPendingNotDue)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
  reporter.Budget("BM_SchedulerDispatchNotDue/10000", 30000);
  reporter.Budget("BM_SchedulerDispatchFullWalk/10000", 30000);
  reporter.Budget("BM_FrameWithPendingNotDue/10000", 30000);
  reporter.Ratio("BM_ExecuteGlobalTwoArgs", "BM_DelegateCallDirect");
  reporter.Ratio("BM_ExecuteScopedTwoArgs", "BM_DelegateCallDirect");
  reporter.Ratio("BM_FrameWithPendingNotDue/10000", "BM_FrameWithPendingNotDue/0");
  benchmark::Shutdown();
  return 0;
}
