// The frame profiler: while installed it hears of every per-frame hook of a component (its type and
// object, even when the hook destroys them) and of every system hook; uninstalled it hears nothing.
#include "engine/core/FrameProfiler.h"

#include <map>
#include <utility>

#include "tests/engine/core/CoreTestTypes.h"

namespace {

using namespace Engine;
using namespace CoreTest;

struct Heard : FrameProfiler {
  std::map<std::pair<int64_t, Phase>, int> components;  // (object, phase) -> calls
  std::map<Phase, int> systems;
  std::map<int64_t, std::type_index> types;
  void ComponentCall(std::type_index type, int64_t objectId, Phase phase, int64_t nanoseconds) override {
    EXPECT_GE(nanoseconds, 0);
    ++components[{objectId, phase}];
    types.insert_or_assign(objectId, type);
  }
  void SystemCall(std::type_index type, Phase phase, int64_t) override {
    if (type == std::type_index(typeid(RecordingSystem))) ++systems[phase];
  }
};

using FrameProfilerTest = CoreFixture;

TEST_F(FrameProfilerTest, HearsEveryHookWhileInstalledAndNothingOnceRemoved) {
  Application::AddSystem(std::make_shared<RecordingSystem>());
  Probe* kept = MakeWith("Kept");
  kept->recordFixed = true;
  Probe* doomed = MakeWith("Doomed");
  const int64_t keptId = kept->gameObject()->GetInstanceID(), doomedId = doomed->gameObject()->GetInstanceID();
  world.Step(1);  // both started
  // The hook that destroys its own object is still told of, under the object it ran for.
  doomed->on["Update"] = [](Probe& p) { DestroyImmediate(p.gameObject()); };

  Heard heard;
  FrameProfiler::Install(&heard);
  world.StepBy(0.02f);
  world.StepBy(0.02f);
  FrameProfiler::Install(nullptr);
  world.StepBy(0.02f);

  using P = FrameProfiler::Phase;
  EXPECT_EQ((heard.components[{keptId, P::Update}]), 2);
  EXPECT_EQ((heard.components[{keptId, P::LateUpdate}]), 2);
  EXPECT_EQ((heard.components[{keptId, P::FixedUpdate}]), 2);
  EXPECT_EQ((heard.components[{doomedId, P::Update}]), 1) << "gone after its first profiled Update";
  EXPECT_EQ(heard.types.at(keptId), std::type_index(typeid(Probe)));
  EXPECT_EQ(heard.systems[P::SystemFixedStep], 2);
  EXPECT_EQ(heard.systems[P::SystemBeginFrame], 2);
  EXPECT_EQ(heard.systems[P::SystemEndFrame], 2);
  EXPECT_EQ(Journal::Count("Kept.Update"), 4) << "the third frame ran, unheard";
}

}  // namespace
