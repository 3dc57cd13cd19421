// The shared-instance base: finding, creating ("[S] " + full class name, kept across loads), and
// refusing once the instance is destroyed or the application quits.
#include "toolkit/Singleton.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "tests/toolkit/ToolkitTestWorld.h"

namespace ToolkitTest {
namespace {

class FakeManager : public Toolkit::Singleton<FakeManager> {
  ENGINE_TYPE(FakeManager)
 public:
  static constexpr const char* kFullTypeName = "Framework.FakeManager";
  void Awake() override {
    Singleton::Awake();
    ++awakes;
    // Asking for the instance while it is being made finds this one.
    seenInAwake = Instance();
  }
  int awakes = 0;
  FakeManager* seenInAwake = nullptr;
};

// Without kFullTypeName the registered type name is used.
class PlainManager : public Toolkit::Singleton<PlainManager> {
  ENGINE_TYPE(PlainManager)
};

class SingletonTest : public ToolkitFixture {
 protected:
  SingletonTest() {
    FakeManager::ResetStatics();
    PlainManager::ResetStatics();
  }
};

TEST_F(SingletonTest, InstanceCreatesANamedObjectKeptAcrossLoadsWhenNoneExists) {
  FakeManager* m = FakeManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject()->name(), "[S] Framework.FakeManager");
  EXPECT_EQ(m->gameObject()->scene(), Engine::SceneManager::PersistentScene());
  EXPECT_EQ(m->awakes, 1);
  EXPECT_EQ(m->seenInAwake, m);
  EXPECT_EQ(FakeManager::Instance(), m);
  EXPECT_EQ(PlainManager::Instance()->gameObject()->name(), "[S] PlainManager");
}

TEST_F(SingletonTest, InstanceTakesAnExistingComponentOfALoadedScene) {
  Engine::SceneObject* placed = world.CreateObject("Managers");
  auto* existing = placed->AddComponent<FakeManager>();
  FakeManager::ResetStatics();  // its Awake found itself; start from nothing known
  EXPECT_EQ(FakeManager::Instance(), existing);
  EXPECT_EQ(existing->gameObject()->scene(), world.scene());  // found ones are not moved
  EXPECT_EQ(Engine::SceneManager::PersistentScene()->rootCount(), 0);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedInstanceReturnsNullAndCreatesNothing) {
  FakeManager* m = FakeManager::Instance();
  Engine::DestroyImmediate(m->gameObject());
  EXPECT_TRUE(FakeManager::ApplicationIsQuitting());
  EXPECT_EQ(FakeManager::Instance(), nullptr);
  EXPECT_EQ(Engine::SceneManager::PersistentScene()->rootCount(), 0);
  // Another singleton class keeps its own state.
  EXPECT_NE(PlainManager::Instance(), nullptr);
  // The reset run when the code loads makes it usable again.
  FakeManager::ResetStatics();
  EXPECT_NE(FakeManager::Instance(), nullptr);
}

TEST_F(SingletonTest, QuittingTheApplicationStopsInstance) {
  FakeManager* m = FakeManager::Instance();
  static_cast<Engine::Component*>(m)->OnApplicationQuit();
  EXPECT_EQ(FakeManager::Instance(), nullptr);
  // A new instance waking (a fresh scene's manager) clears the flag again.
  world.CreateObject("Again")->AddComponent<FakeManager>();
  EXPECT_FALSE(FakeManager::ApplicationIsQuitting());
  EXPECT_EQ(FakeManager::Instance(), m);
}

}  // namespace
}  // namespace ToolkitTest
