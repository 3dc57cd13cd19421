/*
 * Boots the game in a stepped test world and lets small fixture scenes stand beside the real ones.
 * A scene name is looked up among the fixture files first and otherwise handed to the game's own
 * source, both when preparing and when building. The fixture's constructor installs the systems
 * and this source, BootGame then loads the start scene and selects a map, and StartFloor steps
 * until the match is active. The accessors read the current singletons on each call, so they
 * follow a change of floor.
 */
#include "tests/lift/LiftTestWorld.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "character/PlayerCharacter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/data/JsonFile.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Resources.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "framework/FrameworkManager.h"
#include "framework/GameMatch.h"
#include "framework/MapData.h"
#include "framework/MapManager.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "tests/support/GameTestSupport.h"

namespace LiftTest {
namespace {

std::filesystem::path FixtureScene(const std::string& sceneName) {
  return Lift::Testing::FixturesRoot() / "lift" / "Scenes" / (sceneName + ".json");
}

// Carries the parsed file from Prepare to Instantiate. Its type also tells Instantiate that the
// scene came from a fixture.
struct PreparedFixture : Engine::SceneSource::Prepared {
  Engine::Json file;
  std::string fileName;
};

Engine::Testing::EngineTestWorld::Options WorldOptions() {
  Engine::Testing::EngineTestWorld::Options o;
  o.frameStep = kFrameStep;
  o.sceneName = "LiftTest";  // BootGame replaces it with the fixture start scene
  return o;
}

}  // namespace

bool FixtureSceneSource::Exists(const std::string& sceneName) {
  std::error_code ec;
  // The error_code overload reports a missing path as false and does not throw, so the game's
  // source still gets asked.
  return std::filesystem::is_regular_file(FixtureScene(sceneName), ec) || m_Game->Exists(sceneName);
}

// A fixture hides a game scene of the same name. Only a file that cannot be opened falls through
// to the game; one that opens but does not parse gives null.
std::unique_ptr<Engine::SceneSource::Prepared> FixtureSceneSource::Prepare(const std::string& sceneName) {
  const std::filesystem::path path = FixtureScene(sceneName);
  std::ifstream in(path);
  if (!in) return m_Game->Prepare(sceneName);
  std::stringstream text;
  text << in.rdbuf();
  auto prepared = std::make_unique<PreparedFixture>();
  prepared->fileName = path.string();
  if (!Engine::JsonFile::Parse(text.str(), prepared->fileName, prepared->file)) return nullptr;
  return prepared;
}

void FixtureSceneSource::Instantiate(Prepared& prepared, Engine::Scene& scene) {
  // Anything the game's source prepared fails this cast and goes back to that source to be built.
  auto* fixture = dynamic_cast<PreparedFixture*>(&prepared);
  if (!fixture) {
    m_Game->Instantiate(prepared, scene);
    return;
  }
  // The same build as a game scene: every object first, then every field, then the wake-up.
  Engine::ReadContext ctx(fixture->fileName);
  Engine::ObjectBuilder builder(ctx);
  Engine::Runtime::BeginBatch();
  const Engine::Json& objects = fixture->file["objects"];
  // Each object gets its place in the file, such as /objects/0, as its path for the reader.
  for (size_t i = 0; i < objects.size(); ++i)
    builder.Create(objects[i], Engine::ReadContext::Child("/objects", i), nullptr);
  builder.ReadFields();
  Engine::Runtime::EndBatch();
}

LiftFixture::LiftFixture() : world(WorldOptions()) {
  // Game statics outlive a single test, so they are reset both here and in the destructor.
  Lift::Testing::ResetGameStatics();
  Lift::Testing::RegisterGameTypes();
  Engine::Application::AddSystem(std::make_shared<Engine::TweenSystem>());
  Engine::Application::AddSystem(std::make_shared<Engine::AudioSystem>());
  Engine::Application::AddSystem(std::make_shared<Engine::UiSystem>());
  // After InitializeData, which installs the game's scene source.
  Engine::SceneManager::SetSceneSource(
      std::make_shared<FixtureSceneSource>(std::make_shared<Engine::JsonSceneSource>()));
}

// The engine is reset before the game's statics. The world member is still alive during this body
// and is destroyed after it.
LiftFixture::~LiftFixture() {
  Engine::Testing::EngineTestWorld::ResetEngine();
  Lift::Testing::ResetGameStatics();
}

// The list must hold at least one map, because the first one is selected at the end. The start
// scene is loaded first, as the manager is looked up after it.
void LiftFixture::BootGame(const std::vector<std::string>& maps) {
  Engine::Scene* start = Engine::SceneManager::LoadScene("LiftTestStart");
  ASSERT_NE(start, nullptr);
  auto* mapManager = Framework::Maps::MapManager::Instance();
  ASSERT_NE(mapManager, nullptr);
  mapManager->m_Maps.clear();
  for (const std::string& path : maps) {
    auto data = Engine::Resources::Load<Framework::Maps::MapData>(path);
    ASSERT_NE(data, nullptr) << path;
    mapManager->m_Maps.push_back(data);
  }
  mapManager->SetMap(mapManager->m_Maps.front());
}

// Returns false if the match is not active in time, so callers have to check the result.
bool LiftFixture::StartFloor(float maxSeconds) {
  Driver()->StartGame();
  return StepUntil(
      [this] {
        Framework::GameMatch* match = Driver()->CurrentMatch();
        return match && match->IsActive();
      },
      maxSeconds);
}

// The limit counts engine time, not real time. The condition is tested before the first step, so
// one that already holds costs no frame, and it is tested once more after the step that crosses
// the limit.
bool LiftFixture::StepUntil(const std::function<bool()>& done, float maxSeconds) {
  const float end = Engine::Time::time() + maxSeconds;
  while (!done()) {
    if (Engine::Time::time() > end) return false;
    world.Step();
  }
  return true;
}

Framework::FrameworkManager* LiftFixture::Driver() const { return Framework::FrameworkManager::Instance(); }
Framework::Lift::LiftMode* LiftFixture::Mode() const { return Framework::Lift::LiftMode::Current(); }
// Null when the current map is absent or of another type. The manager itself is not checked, so
// the start scene must be loaded before this is called.
Framework::Lift::LiftMap* LiftFixture::Map() const {
  return dynamic_cast<Framework::Lift::LiftMap*>(Framework::Maps::MapManager::Instance()->CurrentMap());
}
Framework::Lift::LiftObject* LiftFixture::Lift() const { return Map() ? Map()->LiftObject() : nullptr; }
Controller::Character::PlayerCharacter* LiftFixture::Player() const {
  return Controller::Character::PlayerCharacter::Local();
}

}  // namespace LiftTest
