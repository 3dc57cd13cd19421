// Ref<T> as the "does it still exist" test, and instance ids.
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "tests/engine/core/CoreTestTypes.h"

namespace {

using namespace Engine;
using namespace CoreTest;

using RefTest = CoreFixture;

TEST_F(RefTest, ReadsNullAtOnceAfterDestroyImmediateAndAtTheEndOfTheFrameAfterDestroy) {
  struct Case {
    const char* what;
    bool immediate;
    bool destroyComponent;  // else the object
  };
  const Case cases[] = {
      {"DestroyImmediate(object)", true, false},
      {"DestroyImmediate(component)", true, true},
      {"Destroy(object)", false, false},
      {"Destroy(component)", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* obj = Make("A");
    auto* probe = obj->AddComponent<Probe>();
    Ref<SceneObject> objRef(obj);
    Ref<Probe> probeRef(probe);
    Ref<Component> asComponent = probeRef;  // converted refs share the object's life
    Ref<Transform> transformRef(obj->transform());
    Object* target = c.destroyComponent ? static_cast<Object*>(probe) : obj;

    if (c.immediate) {
      DestroyImmediate(target);
    } else {
      Destroy(target);
      ASSERT_TRUE(probeRef) << "Destroy waits for the end of the frame";
      EXPECT_FALSE(Exists(target)) << "but the object no longer counts as existing";
      EXPECT_FALSE(target->IsAlive());
      EXPECT_TRUE(target->IsDestroyRequested());
      world.Step();
    }
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_TRUE(probeRef == nullptr);
    EXPECT_FALSE(asComponent);
    EXPECT_EQ(static_cast<bool>(objRef), c.destroyComponent);
    EXPECT_EQ(static_cast<bool>(transformRef), c.destroyComponent) << "a transform dies with its object";
    if (objRef) DestroyImmediate(objRef.Get());
  }
}

TEST_F(RefTest, ComparesByIdentityEvenWhenANewObjectTakesADestroyedOnesMemory) {
  Ref<Probe> oldRef(MakeWith("A"));
  const Probe* oldAddress = oldRef.Get();
  DestroyImmediate(oldRef->gameObject());
  // Allocate until the allocator hands back the old address (it usually does at once), or give up.
  std::vector<SceneObject*> made;
  Probe* reuse = nullptr;
  for (int i = 0; i < 64 && !reuse; ++i) {
    Probe* p = MakeWith("B");
    made.push_back(p->gameObject());
    if (p == oldAddress) reuse = p;
  }
  Ref<Probe> newRef(made.back()->GetComponent<Probe>());
  EXPECT_FALSE(oldRef);
  EXPECT_FALSE(oldRef == newRef);
  EXPECT_FALSE(oldRef == newRef.Get());
  if (reuse) {
    EXPECT_FALSE(oldRef == Ref<Probe>(reuse)) << "same address, different object";
  }
  EXPECT_TRUE(newRef == Ref<Probe>(newRef.Get()));
  EXPECT_TRUE(Ref<Probe>() == Ref<Probe>(nullptr));
}

TEST_F(RefTest, InstanceIdsAreUniqueIncreasingAndNeverReused) {
  std::set<int64_t> seen;
  int64_t last = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 50; ++i) {
      auto* obj = Make("O");
      obj->AddComponent<Probe>();
      objects.push_back(obj);
      for (const Object* o : {static_cast<const Object*>(obj), static_cast<const Object*>(obj->transform()),
                              static_cast<const Object*>(obj->GetComponent<Probe>())}) {
        EXPECT_TRUE(seen.insert(o->GetInstanceID()).second) << "id " << o->GetInstanceID() << " handed out twice";
        EXPECT_GT(o->GetInstanceID(), last);
        last = o->GetInstanceID();
      }
    }
    for (SceneObject* obj : objects) DestroyImmediate(obj);
  }
}

TEST_F(RefTest, DestroyingATransformIsRefusedWithAnError) {
  auto* obj = Make("Hero");
  LogCapture log;
  Destroy(obj->transform());
  DestroyImmediate(obj->transform());
  world.Step();
  EXPECT_TRUE(Exists(obj->transform()));
  EXPECT_EQ(log.Count(LogLevel::Error, "destroy its scene object 'Hero'"), 1);
}

}  // namespace
