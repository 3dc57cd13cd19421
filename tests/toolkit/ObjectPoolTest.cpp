// The object pool: reuse of returned copies, refusal of foreign objects, preloading.
#include "toolkit/ObjectPool.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Template.h"
#include "tests/toolkit/ToolkitTestWorld.h"

namespace ToolkitTest {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::SceneObject;
using Engine::Vector3;
using Toolkit::ObjectPool;

// Takes copies of one template from ObjectPool, returns or destroys them, and checks what the pool
// hands out next. The constructor builds the template from inline JSON: a Bullet with one child,
// Trail. The pool counts its waiting copies per template, so each test passes the same bullet to
// Get or to the preload list and uses its raw pointer to ask for the count.
class ObjectPoolTest : public ToolkitFixture {
 protected:
  ObjectPoolTest() {
    Engine::InitializeData();
    bullet = std::make_shared<Engine::Template>();
    bullet->Parse({{"$type", "Template"}, {"root", {{"name", "Bullet"}, {"children", {{{"name", "Trail"}}}}}}},
                  "Templates/Bullet.json");
  }
  std::shared_ptr<Engine::Template> bullet;
};

TEST_F(ObjectPoolTest, AReturnedCopyIsHandedOutAgain) {
  SceneObject* holder = world.CreateObject("Holder");
  SceneObject* a = ObjectPool::Get(bullet, {1, 2, 3}, Engine::Quaternion(1, 0, 0, 0));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "Bullet");
  EXPECT_TRUE(ObjectPool::IsPoolObject(a));
  // This test adds no pool itself, yet a shared one exists by now, on an object with this fixed
  // name.
  ASSERT_NE(ObjectPool::Instance(), nullptr);
  EXPECT_EQ(ObjectPool::Instance()->gameObject()->name(), "[Toolkit] ObjectPool");

  ObjectPool::Return(a);
  EXPECT_FALSE(a->activeSelf());
  // A waiting copy is inactive and parked under the pool's own object, which keeps it out of its
  // former parent's children.
  EXPECT_EQ(a->transform()->parent(), ObjectPool::Instance()->transform());
  EXPECT_EQ(ObjectPool::Instance()->PooledCount(bullet.get()), 1u);

  SceneObject* again = ObjectPool::Get(bullet, {4, 5, 6}, Engine::Quaternion(1, 0, 0, 0), holder->transform());
  // The same pointer proves reuse. The copy must also be switched on again, moved to the new
  // parent and position, and taken off the waiting count.
  EXPECT_EQ(again, a);
  EXPECT_TRUE(again->activeSelf());
  EXPECT_EQ(again->transform()->parent(), holder->transform());
  EXPECT_EQ(again->transform()->position(), Vector3(4, 5, 6));
  EXPECT_EQ(ObjectPool::Instance()->PooledCount(bullet.get()), 0u);
}

TEST_F(ObjectPoolTest, DestroyedCopiesAreSkippedAndForeignObjectsRefused) {
  LogCapture log;
  SceneObject* a = ObjectPool::Get(bullet, {}, Engine::Quaternion(1, 0, 0, 0));
  ObjectPool::Return(a);
  // The copy dies while it waits in the pool, so the next Get must pass over it. A new copy could
  // lie at the old address, so the check below is on IsAlive and not on the pointers.
  Engine::DestroyImmediate(a);
  SceneObject* b = ObjectPool::Get(bullet, {}, Engine::Quaternion(1, 0, 0, 0));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsAlive());

  SceneObject* stranger = world.CreateObject("Stranger");
  ObjectPool::Return(stranger);
  // A refused object is left as it was: still active, with only an error logged.
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Stranger is not a Pool Object. To use PoolObject you have to Instantiate object via "
                           "ObjectPool.Get"));
}

TEST_F(ObjectPoolTest, PreloadedTemplatesWaitInThePoolAfterItsFirstFrame) {
  SceneObject* poolObject = world.CreateObject("Pool");
  auto* pool = poolObject->AddComponent<ObjectPool>();
  // One entry asks for three copies of the template. It is added before the first step, after
  // which the copies are expected to be waiting.
  pool->m_PreloadedPrefabs.push_back({bullet, 3});
  EXPECT_EQ(ObjectPool::Instance(), pool);  // the first enabled pool is the shared one
  world.Step();
  EXPECT_EQ(pool->PooledCount(bullet.get()), 3u);
  EXPECT_EQ(poolObject->transform()->childCount(), 3);
}

}  // namespace
}  // namespace ToolkitTest
