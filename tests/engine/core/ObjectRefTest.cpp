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
    // Built from another reference rather than from the pointer, to show that a converted
    // reference turns null together with its source.
    Ref<Component> asComponent = probeRef;  // converted refs share the object's life
    Ref<Transform> transformRef(obj->transform());
    Object* target = c.destroyComponent ? static_cast<Object*>(probe) : obj;

    if (c.immediate) {
      DestroyImmediate(target);
    } else {
      Destroy(target);
      // A reference and Exists answer different questions after Destroy: the reference stays valid
      // until the object is really removed, while Exists turns false at the request.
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
    // Destroying the component leaves the object and its transform in place, so these two
    // references survive in exactly those cases.
    EXPECT_EQ(static_cast<bool>(objRef), c.destroyComponent);
    EXPECT_EQ(static_cast<bool>(transformRef), c.destroyComponent) << "a transform dies with its object";
    // Removes the object left over from the component cases, so nothing carries into the next
    // case.
    if (objRef) DestroyImmediate(objRef.Get());
  }
}

// An address alone cannot identify an object, because the allocator may give it out again. A
// reference to the old object must not match a new one in the same place.
TEST_F(RefTest, ComparesByIdentityEvenWhenANewObjectTakesADestroyedOnesMemory) {
  Ref<Probe> oldRef(MakeWith("A"));
  const Probe* oldAddress = oldRef.Get();
  DestroyImmediate(oldRef->gameObject());
  // Allocate until the allocator hands back the old address (it usually does at once), or give up.
  std::vector<SceneObject*> made;
  Probe* reuse = nullptr;
  for (int i = 0; i < 64 && !reuse; ++i) {
    Probe* p = MakeWith("B");
    // The new objects stay alive during the search, so each attempt takes fresh memory and the old
    // address can turn up among them.
    made.push_back(p->gameObject());
    if (p == oldAddress) reuse = p;
  }
  // When the address was found, the loop stopped there and the last object is the one that reuses
  // it. The loop body runs at least once, so the vector is not empty.
  Ref<Probe> newRef(made.back()->GetComponent<Probe>());
  EXPECT_FALSE(oldRef);
  EXPECT_FALSE(oldRef == newRef);
  EXPECT_FALSE(oldRef == newRef.Get());
  // Reuse depends on the allocator, so this check is made only when it happened; the comparisons
  // above hold either way.
  if (reuse) {
    EXPECT_FALSE(oldRef == Ref<Probe>(reuse)) << "same address, different object";
  }
  EXPECT_TRUE(newRef == Ref<Probe>(newRef.Get()));
  EXPECT_TRUE(Ref<Probe>() == Ref<Probe>(nullptr));
}

TEST_F(RefTest, InstanceIdsAreUniqueIncreasingAndNeverReused) {
  std::set<int64_t> seen;
  // Ids must exceed this value, so starting at 0 also requires the first one to be positive. It
  // carries over between rounds, which makes an id reused after the objects are destroyed fail the
  // test.
  int64_t last = 0;
  for (int round = 0; round < 3; ++round) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 50; ++i) {
      auto* obj = Make("O");
      obj->AddComponent<Probe>();
      objects.push_back(obj);
      // The object, its transform and its component are listed in the order they are created,
      // which the increasing check relies on. Three rounds of 50 objects give 450 different ids.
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
  // Two calls are made, and exactly one error with this text is expected from them together.
  EXPECT_EQ(log.Count(LogLevel::Error, "destroy its scene object 'Hero'"), 1);
}

// ---- Component lookup ----------------------------------------------------------------------------

class Weapon : public Component {};
class Sword : public Weapon {};
class Shield : public Component {};

// Hero carries the shield and has two children: Hand with a sword and a plain weapon, and Bag,
// which is inactive, with one more weapon. Searches downwards skip Bag unless true is passed.
TEST_F(RefTest, ComponentLookupOnTheObjectItsChildrenAndItsParents) {
  auto* hero = Make("Hero");
  auto* shield = hero->AddComponent<Shield>();
  auto* hand = Make("Hand", hero->transform());
  auto* sword = hand->AddComponent<Sword>();
  auto* spare = hand->AddComponent<Weapon>();
  auto* bag = Make("Bag", hero->transform());
  bag->SetActive(false);
  auto* hidden = bag->AddComponent<Weapon>();

  EXPECT_EQ(hand->GetComponent<Weapon>(), sword) << "derived types match, first added first";
  EXPECT_EQ(hand->GetComponents<Weapon>(), (std::vector<Weapon*>{sword, spare}));
  EXPECT_EQ(hero->GetComponent<Weapon>(), nullptr);
  EXPECT_EQ(hero->GetComponentInChildren<Weapon>(), sword);
  EXPECT_EQ(hero->GetComponentsInChildren<Weapon>(), (std::vector<Weapon*>{sword, spare}));
  EXPECT_EQ(hero->GetComponentsInChildren<Weapon>(true), (std::vector<Weapon*>{sword, spare, hidden}));
  EXPECT_EQ(bag->GetComponentInChildren<Weapon>(), nullptr) << "an inactive object is skipped unless asked";
  EXPECT_EQ(bag->GetComponentInChildren<Weapon>(true), hidden);
  // The search climbs from Hand to Hero, since Hand has no shield of its own.
  EXPECT_EQ(sword->GetComponentInParent<Shield>(), shield);
  EXPECT_EQ(sword->GetComponentInParent<Sword>(), sword) << "the object itself first";
  Shield* found = nullptr;
  EXPECT_TRUE(hero->TryGetComponent(found));
  EXPECT_EQ(found, shield);
  EXPECT_EQ(sword->GetComponent<Transform>(), hand->transform());

  Destroy(sword);
  // The sword is still in memory until the end of the frame, but lookups already pass over it and
  // return the next match.
  EXPECT_EQ(hand->GetComponent<Weapon>(), spare) << "a component marked for destruction is not found";
}

}  // namespace
