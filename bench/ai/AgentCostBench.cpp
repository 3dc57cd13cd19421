// What a bot costs a frame, by part: its decisions (the agent and its behaviours: FrameworkNpcAgent,
// LiftNpcAgent, the AI behaviours and wrappers), its motor (CharacterLocomotionHandler with the
// abilities, NavMeshAgentMovement among them, and the motor's step), its navmesh agent (its hooks and
// its share of the crowd step, which plans every agent at once) and everything else on it (animator
// monitor, foot effects, ...). Measured in the real game: the Office floor as shipped, five working
// bots and two enemies, played by the autopilot, with the engine's frame profiler timing every
// component hook and every system hook. The enemies are listed the same way. Work a bot hands to the
// scheduler (timed behaviour changes) runs in the scheduler's own hook and is not counted as its own.
//
//   LIFT_ASSETS=assets build/bench/ai/lift_agent_cost_bench [most seconds of play, default 60]
//
// It plays until the floor ends or the time is up.
//
// Figures are per headless frame (one 0.02 s fixed step of game time), averaged over the play; the
// timing itself adds a clock read around each call, so the parts are a little above their real cost
// and are to be compared with each other, not with bench/game.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "ai/BaseAI.h"
#include "ai/DefaultAI.h"
#include "ai/FrameworkDefaultAIWrapper.h"
#include "ai/NpcAgent.h"
#include "ai/NpcEnemyAgent.h"
#include "app/Autopilot.h"
#include "character/BaseCharacter.h"
#include "character/CapsuleColliderPositioner.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/NpcCharacter.h"
#include "engine/core/Application.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "lift/LiftMode.h"
#include "tests/lift/LiftTestWorld.h"

namespace {

enum class Part { Decision, Motor, NavMesh, Other };
constexpr const char* kPartNames[] = {"decision", "motor", "navmesh", "other"};

// Sums the time of every hook by (object, part) and of every system by type.
class Costs : public Engine::FrameProfiler {
 public:
  std::map<int64_t, double[4]> byObject;    // nanoseconds
  std::map<std::type_index, Part> partOf;   // the component types of the characters watched
  double navigation = 0, otherSystems = 0;  // nanoseconds

  void ComponentCall(std::type_index type, int64_t objectId, Phase, int64_t nanoseconds) override {
    auto object = byObject.find(objectId);
    if (object == byObject.end()) return;  // not a watched character
    auto part = partOf.find(type);
    object->second[static_cast<int>(part == partOf.end() ? Part::Other : part->second)] += static_cast<double>(nanoseconds);
  }
  void SystemCall(std::type_index type, Phase, int64_t nanoseconds) override {
    if (type == std::type_index(typeid(Engine::NavigationSystem))) navigation += static_cast<double>(nanoseconds);
    else otherSystems += static_cast<double>(nanoseconds);
  }
};

Part PartOf(Engine::Component* c) {
  if (dynamic_cast<Framework::AI::BaseAI*>(c) || dynamic_cast<Controller::AI::NpcAgent*>(c) ||
      dynamic_cast<Framework::AI::FrameworkDefaultAIWrapper*>(c) || dynamic_cast<Controller::AI::NpcEnemyAgent*>(c))
    return Part::Decision;
  if (dynamic_cast<Controller::Character::CharacterLocomotionHandler*>(c) ||
      dynamic_cast<Controller::Character::CharacterLocomotion*>(c) ||
      dynamic_cast<Controller::Character::CharacterAbilities*>(c) ||
      dynamic_cast<Controller::Character::CapsuleColliderPositioner*>(c))
    return Part::Motor;
  if (dynamic_cast<Engine::NavMeshAgent*>(c)) return Part::NavMesh;
  return Part::Other;
}

// The Office floor as the game plays it, driven by the autopilot.
class Floor : public LiftTest::LiftFixture {
 public:
  Floor() {
    Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
    Engine::NavigationSystem::Install();
  }
  void TestBody() override {}

  bool Start() {
    BootGame({"Maps/Office"});
    if (!StartFloor()) return false;
    Engine::SceneObject* host = Engine::SceneObject::Create("[Autopilot]");
    Engine::SceneManager::DontDestroyOnLoad(host);
    host->AddComponent<Lift::Autopilot>();
    return true;
  }
  using LiftFixture::Driver;
  using LiftFixture::Mode;
  using LiftFixture::StepSeconds;
  using LiftFixture::StepUntil;
};

}  // namespace

int main(int argc, char** argv) {
  const float seconds = argc > 1 ? static_cast<float>(std::atof(argv[1])) : 60.0f;
  Floor floor;
  if (!floor.Start()) {
    std::fprintf(stderr, "the Office floor did not start\n");
    return 1;
  }
  Costs costs;
  struct Watched {
    std::string what;
    int64_t id;
  };
  std::vector<Watched> watched;
  int agents = 0;
  auto watch = [&](Engine::SceneObject* o, const std::string& what) {
    watched.push_back({what, o->GetInstanceID()});
    for (double& ns : costs.byObject[o->GetInstanceID()]) ns = 0;
    for (const auto& component : o->components()) costs.partOf.emplace(typeid(*component), PartOf(component.get()));
    if (o->GetComponent<Engine::NavMeshAgent>()) ++agents;
  };
  int bots = 0;
  for (const auto& ref : floor.Driver()->CurrentMatch()->Characters())
    if (auto* bot = dynamic_cast<Controller::Character::NpcCharacter*>(ref.Get()))
      watch(bot->gameObject(), "bot " + std::to_string(++bots));
  int enemies = 0;
  for (const auto& enemy : floor.Mode()->Enemies())
    if (enemy) watch(enemy->gameObject(), "enemy " + std::to_string(++enemies));

  floor.StepSeconds(3);  // everyone under way
  const float start = Engine::Time::time();
  // Until the floor ends (the characters go with it) or the time is up.
  Engine::FrameProfiler::Install(&costs);
  floor.StepUntil([&] { return !floor.Driver()->CurrentMatch() || !floor.Driver()->CurrentMatch()->IsActive(); }, seconds);
  Engine::FrameProfiler::Install(nullptr);
  const double frames = (Engine::Time::time() - start) / 0.02;
  if (watched.empty() || frames <= 0) return 1;

  std::printf("Office floor as shipped, %.0f s of play (%.0f headless frames), per frame in microseconds:\n",
              Engine::Time::time() - start, frames);
  std::printf("%-10s %10s %10s %10s %10s %10s\n", "", kPartNames[0], kPartNames[1], kPartNames[2], kPartNames[3], "total");
  // The crowd plans every agent in one step: each agent is given an equal share of it.
  const double crowdShare = agents > 0 ? costs.navigation / agents : 0;
  double sums[4] = {0, 0, 0, 0};
  int botRows = 0;
  for (const Watched& w : watched) {
    double parts[4];
    for (int p = 0; p < 4; ++p) parts[p] = costs.byObject[w.id][p];
    parts[static_cast<int>(Part::NavMesh)] += crowdShare;
    double total = 0;
    for (double& ns : parts) total += ns /= frames * 1000.0;
    std::printf("%-10s %10.2f %10.2f %10.2f %10.2f %10.2f\n", w.what.c_str(), parts[0], parts[1], parts[2], parts[3], total);
    if (w.what.rfind("bot", 0) == 0) {
      for (int p = 0; p < 4; ++p) sums[p] += parts[p];
      ++botRows;
    }
  }
  if (botRows > 0)
    std::printf("%-10s %10.2f %10.2f %10.2f %10.2f  (mean of the bots)\n", "bot", sums[0] / botRows, sums[1] / botRows,
                sums[2] / botRows, sums[3] / botRows);
  std::printf("the crowd step (all %d agents) %.2f us a frame; the other engine systems %.2f us a frame\n", agents,
              costs.navigation / frames / 1000.0, costs.otherSystems / frames / 1000.0);
  return 0;
}
