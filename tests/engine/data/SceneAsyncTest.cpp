// Asynchronous load of a JSON scene through the real scene source: progress holds at 0.9 while
// activation is not allowed, then the objects are built and progress reaches 1.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/data/DataTestTypes.h"

namespace DataTest {
namespace {

class SceneAsyncTest : public DataFixture {};

TEST_F(SceneAsyncTest, HoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync("Level");
  ASSERT_NE(op, nullptr);
  // Has to be set before the first UpdateOperations, because that is the call that moves the
  // operation on.
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());

  // No frame loop runs here, so the test makes the calls itself. Several in a row show that the
  // operation waits for the flag and not for a number of updates.
  for (int frame = 0; frame < 5; ++frame) {
    SceneManager::UpdateOperations();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
  }
  // While held, nothing of the scene may show: it has no entry by name, no objects and no events
  // from its components.
  EXPECT_EQ(SceneManager::GetSceneByName("Level"), nullptr);
  EXPECT_EQ(FindObjectOfType<Spinner>(true), nullptr);
  EXPECT_TRUE(Events().empty());

  bool completed = false;
  // Added before the last update, since that call finishes the operation and fires the callback.
  // The lambda refers to a local variable, so it must not run after this test returns.
  op->completed.Add(Delegate<void(AsyncOperation*)>::Lambda(nullptr, [&](AsyncOperation*) { completed = true; }));
  op->allowSceneActivation = true;
  SceneManager::UpdateOperations();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_TRUE(completed);
  ASSERT_NE(op->scene(), nullptr);
  EXPECT_EQ(op->scene(), SceneManager::GetSceneByName("Level"));
  EXPECT_EQ(op->scene()->rootCount(), 4);
  auto* spinner = Root(op->scene(), "Rig")->GetComponent<Spinner>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_FLOAT_EQ(spinner->m_Speed, 2.5f);
  EXPECT_FALSE(Events().empty());  // woken when built
}

TEST_F(SceneAsyncTest, UnreadableSceneFailsTheOperation) {
  LogCapture log;
  auto op = SceneManager::LoadSceneAsync("Broken/Malformed");
  SceneManager::UpdateOperations();
  // A failed operation also counts as done, so isDone alone does not promise a scene.
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(op->scene(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Scenes/Broken/Malformed.json:4:5: malformed JSON"));
  // A missing scene still gives an operation, not null, and it has failed by the time it is
  // returned, without any update.
  EXPECT_TRUE(SceneManager::LoadSceneAsync("NoSuchScene")->failed());
}

}  // namespace
}  // namespace DataTest
