// Scenes: creation, the active scene, DontDestroyOnLoad, synchronous and asynchronous load and unload,
// and lookup over the loaded scenes. Scene contents come from a small source that builds them in code.
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/CoreTestTypes.h"

namespace {

using namespace Engine;
using namespace CoreTest;

/// Scenes built by code: each name maps to a function that creates its objects (in the active scene,
/// which is the scene being loaded while it runs).
class CodeSceneSource : public SceneSource {
 public:
  // Instantiate looks the name up with at(), which throws if it is absent, so a builder has to
  // stay registered until its scene has been built.
  std::map<std::string, std::function<void()>> builders;
  // Counts Prepare calls, which lets a test tell when the read step ran and that it ran once.
  int prepared = 0;

  bool Exists(const std::string& name) override { return builders.count(name) > 0; }
  std::unique_ptr<Prepared> Prepare(const std::string& name) override {
    ++prepared;
    auto p = std::make_unique<Named>();
    p->name = name;
    return p;
  }
  // The Scene argument is unused because SceneObject::Create places objects in the active scene by
  // itself. The downcast relies on being handed an object that this class's own Prepare made.
  void Instantiate(Prepared& prepared, Scene&) override { builders.at(static_cast<Named&>(prepared).name)(); }

 private:
  // Carries the scene name from Prepare to Instantiate, which may run many frames later when
  // activation is held back.
  struct Named : Prepared {
    std::string name;
  };
};

// A separate type lets lookups single out the door, while it still journals like a Probe and is
// still found by searches for Probe.
class Marker : public Probe {};

// Registers two small scenes, "Level" with a parent and child and "Lobby" with one object, and
// records each change of the active scene as "from -> to" text. The source is kept here as well,
// so tests can read its counter.
class SceneManagerTest : public CoreFixture {
 protected:
  SceneManagerTest() {
    source = std::make_shared<CodeSceneSource>();
    source->builders["Level"] = [] {
      auto* door = SceneObject::Create("Door");
      door->AddComponent<Marker>();
      SceneObject::Create("Hinge", door->transform())->AddComponent<Probe>();
    };
    source->builders["Lobby"] = [] { SceneObject::Create("Sofa")->AddComponent<Probe>(); };
    SceneManager::SetSceneSource(source);
    SceneManager::activeSceneChanged().Add(
        Delegate<void(Scene*, Scene*)>::Lambda(nullptr, [this](Scene* from, Scene* to) {
          // Either side can be null: a single load first reports "Test -> none" and then "none ->
          // Level".
          changes.push_back((from ? from->name() : "none") + " -> " + (to ? to->name() : "none"));
        }));
  }

  std::vector<std::string> changes;
  std::shared_ptr<CodeSceneSource> source;
};

TEST_F(SceneManagerTest, TheFirstSceneBecomesActiveAndChangesAreAnnounced) {
  // The fixture's world made "Test" before this test subscribed.
  EXPECT_EQ(SceneManager::GetActiveScene(), world.scene());
  Scene* second = SceneManager::CreateScene("Second");
  EXPECT_EQ(SceneManager::GetActiveScene(), world.scene()) << "a new scene does not take over";
  EXPECT_TRUE(SceneManager::SetActiveScene(second));
  EXPECT_TRUE(SceneManager::SetActiveScene(second));  // no change, no announcement
  EXPECT_EQ(changes, (std::vector<std::string>{"Test -> Second"}));
  EXPECT_EQ(SceneObject::Create("Made")->scene(), second) << "new objects belong to the active scene";

  LogCapture log;
  EXPECT_FALSE(SceneManager::SetActiveScene(nullptr));
  // The persistent scene is a valid scene but may not become the active one, so this is refused
  // with an error just as null is.
  EXPECT_FALSE(SceneManager::SetActiveScene(SceneManager::PersistentScene()));
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_EQ(SceneManager::GetActiveScene(), second);

  // The persistent scene is left out of the count and of index lookup, which is why index 2 gives
  // null although LoadedScenes ends with that scene.
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(1), second);
  EXPECT_EQ(SceneManager::GetSceneAt(2), nullptr);
  EXPECT_EQ(SceneManager::GetSceneByName("Second"), second);
  EXPECT_EQ(SceneManager::GetSceneByName("Nowhere"), nullptr);
  EXPECT_EQ(SceneManager::LoadedScenes().back(), SceneManager::PersistentScene()) << "the persistent one last";
  EXPECT_NE(world.scene()->handle(), second->handle());
}

TEST_F(SceneManagerTest, DontDestroyOnLoadKeepsAHierarchyThroughASingleLoad) {
  auto* keeper = Make("Keeper");
  keeper->AddComponent<Probe>();
  auto* kid = Make("Kid", keeper->transform());
  kid->AddComponent<Probe>();
  // This object stays behind in "Test": it is the one root counted after the move, and the one
  // whose teardown shows up in the journal.
  MakeWith("Doomed");
  LogCapture log;
  SceneManager::DontDestroyOnLoad(kid);  // not a root: its root moves, with a warning
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Kid' is moved with its root 'Keeper'"));
  EXPECT_EQ(keeper->scene(), SceneManager::PersistentScene());
  EXPECT_EQ(kid->scene(), SceneManager::PersistentScene());
  EXPECT_EQ(world.scene()->rootCount(), 1);

  // Drops the lines written while the objects were built, so what follows comes from the load
  // alone.
  Journal::Clear();
  Scene* level = SceneManager::LoadScene("Level", LoadSceneMode::Single);
  ASSERT_NE(level, nullptr);
  // The old scene is torn down before the new one is built. Keeper and Kid have no lines here, so
  // moving to the persistent scene neither disabled them nor woke them again.
  EXPECT_EQ(Journal::Lines(), (Lines{"Doomed.OnDisable", "Doomed.OnDestroy", "Door.Awake", "Door.OnEnable",
                                     "Hinge.Awake", "Hinge.OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveScene(), level);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(changes, (std::vector<std::string>{"Test -> none", "none -> Level"}));
  EXPECT_TRUE(Exists(kid));
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 4u) << "Door's Marker, Hinge, Keeper, Kid";
}

TEST_F(SceneManagerTest, AsyncLoadReportsProgressHoldsActivationThenBuildsTheScene) {
  int completed = 0, loadedSignals = 0;
  // This signal belongs to the manager, while the completed event added below belongs to the
  // single operation. Both are expected once for this load.
  SceneManager::sceneLoaded().Add(Delegate<void(Scene*)>::Lambda(nullptr, [&](Scene*) { ++loadedSignals; }));
  auto op = SceneManager::LoadSceneAsync("Level");
  op->completed.Add(Delegate<void(AsyncOperation*)>::Lambda(nullptr, [&](AsyncOperation*) { ++completed; }));
  // Set before the first step, so the load stops at 0.9 with its data prepared but no objects
  // made.
  op->allowSceneActivation = false;
  EXPECT_EQ(op->progress(), 0.0f);
  EXPECT_EQ(source->prepared, 0) << "nothing is read before the frame's scene-load step";

  world.Step();
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // Five further frames show that the hold depends on the flag and not on time passing.
  world.Step(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f) << "held while activation is not allowed";
  EXPECT_FALSE(op->isDone());
  // While held, the scene cannot be found by name and none of its components has run.
  EXPECT_EQ(SceneManager::GetSceneByName("Level"), nullptr);
  EXPECT_TRUE(Journal::Lines().empty());

  op->allowSceneActivation = true;
  world.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(op->progress(), 1.0f);
  ASSERT_NE(op->scene(), nullptr);
  EXPECT_EQ(op->scene(), SceneManager::GetSceneByName("Level"));
  EXPECT_TRUE(op->scene()->isLoaded());
  EXPECT_EQ(op->scene()->rootCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene(), world.scene()) << "an additive load leaves the active scene";
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(loadedSignals, 1);
  EXPECT_EQ(source->prepared, 1);
  // Awake and OnEnable run during the load step itself, parent before child. Start has to wait for
  // the next frame, which the step below provides.
  EXPECT_EQ(Journal::Lines(), (Lines{"Door.Awake", "Door.OnEnable", "Hinge.Awake", "Hinge.OnEnable"}));
  world.Step();
  EXPECT_EQ(Journal::Count("Door.Start"), 1);
  EXPECT_EQ(completed, 1) << "completion is raised once";
}

TEST_F(SceneManagerTest, LoadingAMissingSceneFailsAtOnceWithAnError) {
  LogCapture log;
  auto op = SceneManager::LoadSceneAsync("Attic");
  // No frame is stepped here: the missing name is noticed when the load is requested. A failed
  // operation also counts as done, so code waiting on isDone() must check failed() before using
  // scene(), which is null.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(op->scene(), nullptr);
  EXPECT_EQ(SceneManager::LoadScene("Attic"), nullptr);
  // One error comes from the asynchronous request and one from the synchronous call.
  EXPECT_EQ(log.Count(LogLevel::Error, "Scene 'Attic' couldn't be loaded"), 2);
  EXPECT_EQ(SceneManager::GetActiveScene(), world.scene()) << "a failed single load unloads nothing";

  auto unknown = SceneManager::UnloadSceneAsync("Attic");
  EXPECT_TRUE(unknown->failed());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not loaded"));
}

TEST_F(SceneManagerTest, AsyncUnloadDestroysItsObjectsAndHandsTheActiveRoleOn) {
  Scene* level = SceneManager::LoadScene("Level", LoadSceneMode::Additive);
  ASSERT_NE(level, nullptr);
  // Making the level active means the unload has to hand that role to another scene.
  ASSERT_TRUE(SceneManager::SetActiveScene(level));
  Ref<Marker> door(FindObjectOfType<Marker>());
  ASSERT_TRUE(door);
  // Lets Start run first, so the journal below holds just the regular updates and the teardown.
  world.Step();
  Journal::Clear();
  // Removes the "Test -> Level" entry that SetActiveScene added above.
  changes.clear();
  std::vector<std::string> unloaded;
  // The callback reads the name from the scene, so the signal has to be raised while the Scene
  // object still exists.
  SceneManager::sceneUnloaded().Add(
      Delegate<void(Scene*)>::Lambda(nullptr, [&](Scene* s) { unloaded.push_back(s->name()); }));

  auto op = SceneManager::UnloadSceneAsync(level);
  EXPECT_TRUE(door) << "unloading waits for the frame's scene-load step";
  world.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FALSE(door);
  // The scene-load step comes after Update and LateUpdate, so the objects get one more full frame
  // before they go. Teardown runs child before parent, the reverse of the order in which they
  // woke.
  EXPECT_EQ(Journal::Lines(), (Lines{"Door.Update", "Hinge.Update", "Door.LateUpdate", "Hinge.LateUpdate",
                                     "Hinge.OnDisable", "Hinge.OnDestroy", "Door.OnDisable", "Door.OnDestroy"}));
  EXPECT_EQ(unloaded, std::vector<std::string>{"Level"});
  // The role passes straight to "Test" with no "none" between, unlike in a single load, where no
  // other scene is left to take it.
  EXPECT_EQ(changes, std::vector<std::string>{"Level -> Test"});
  EXPECT_EQ(SceneManager::GetSceneByName("Level"), nullptr);
}

TEST_F(SceneManagerTest, OperationsRunOneAtATimeInRequestOrder) {
  auto lobby = SceneManager::LoadSceneAsync("Lobby");
  lobby->allowSceneActivation = false;
  auto level = SceneManager::LoadSceneAsync("Level");
  world.Step(3);
  EXPECT_FLOAT_EQ(lobby->progress(), 0.9f);
  EXPECT_EQ(level->progress(), 0.0f) << "a held load blocks the ones behind it";
  lobby->allowSceneActivation = true;
  world.Step();
  EXPECT_TRUE(lobby->isDone());
  // Checks that the second load finishes within two more frames, without fixing which of them does
  // it.
  world.Step(2);
  EXPECT_TRUE(level->isDone());
  // Index 0 is the fixture's own scene; the loaded ones follow in the order they were requested.
  EXPECT_EQ(SceneManager::GetSceneAt(1)->name(), "Lobby");
  EXPECT_EQ(SceneManager::GetSceneAt(2)->name(), "Level");

  // A single-mode async load unloads everything else first.
  auto single = SceneManager::LoadSceneAsync("Lobby", LoadSceneMode::Single);
  // Eight frames is an upper limit that leaves room for unloading "Test", "Lobby" and "Level"
  // before the new scene is built.
  world.Step(8);
  EXPECT_TRUE(single->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene(), single->scene());
}

TEST_F(SceneManagerTest, FindObjectOfTypeSearchesLoadedScenesInOrderAndInactiveOnlyWhenAsked) {
  auto* sleeping = Make("Sleeping");
  sleeping->AddComponent<Marker>();
  sleeping->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Marker>(true), sleeping->GetComponent<Marker>());

  SceneManager::LoadScene("Level", LoadSceneMode::Additive);
  Marker* door = SceneManager::GetSceneByName("Level")->GetRootGameObjects()[0]->GetComponent<Marker>();
  EXPECT_EQ(FindObjectOfType<Marker>(), door);
  EXPECT_EQ(FindObjectOfType<Marker>(true), sleeping->GetComponent<Marker>()) << "earlier scenes first";
  auto* kept = Make("Kept");
  auto* keptMarker = kept->AddComponent<Marker>();
  // Moves the marker to the persistent scene, which is searched last, so it comes third in the
  // list below.
  SceneManager::DontDestroyOnLoad(kept);
  const std::vector<Marker*> all = FindObjectsOfType<Marker>(true);
  EXPECT_EQ(all, (std::vector<Marker*>{sleeping->GetComponent<Marker>(), door, keptMarker}));
  EXPECT_EQ(FindObjectsOfType<Probe>().size(), 3u) << "Door's Marker, Hinge and Kept (derived types count)";
  // Destroy only marks the component here, yet searches skip it at once. The sleeping marker is
  // inactive, which leaves the one on "Kept".
  Destroy(door);
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u) << "a component marked for destruction is not found";
}

TEST_F(SceneManagerTest, AChildMovedUnderAnObjectOfAnotherSceneGoesWithThatScene) {
  Scene* level = SceneManager::LoadScene("Level", LoadSceneMode::Additive);
  auto* door = level->GetRootGameObjects()[0];
  auto* visitor = Make("Visitor");
  visitor->AddComponent<Probe>();
  // This object has no Probe and writes no journal lines, so a Ref is used to see that it is gone.
  auto* pocket = Make("Pocket", visitor->transform());
  visitor->transform()->SetParent(door->transform());
  EXPECT_EQ(visitor->scene(), level);
  EXPECT_EQ(pocket->scene(), level);
  // Visitor was the only root of this scene, and Pocket left along with it.
  EXPECT_EQ(world.scene()->rootCount(), 0);
  Ref<SceneObject> pocketRef(pocket);
  // The returned operation is not kept; the unload still runs in the next step.
  SceneManager::UnloadSceneAsync(level);
  world.Step();
  EXPECT_FALSE(pocketRef);
  EXPECT_EQ(Journal::Count("Visitor.OnDestroy"), 1);
}

}  // namespace
