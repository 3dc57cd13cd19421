// Delegate equality ("remove the same handler") and Signal's list behaviour, including handlers whose
// target object has been destroyed.
#include "engine/core/Delegate.h"

#include "tests/engine/core/CoreTestTypes.h"

namespace {

using namespace Engine;
using namespace CoreTest;

// OnScore stores the points as they come and OnOther stores them negated, so the one vector shows
// which method ran, with what value and in what order.
class Listener : public Component {
 public:
  void OnScore(int points) { received.push_back(points); }
  void OnOther(int points) { received.push_back(-points); }
  std::vector<int> received;
};

/// Not an engine object: a plain class can be a target too (it is never known to be dead).
struct Plain {
  int calls = 0;
  void Hit(int) { ++calls; }
};

int g_FreeCalls = 0;
void FreeHandler(int) { ++g_FreeCalls; }
void OtherFreeHandler(int) { g_FreeCalls += 100; }

using Handler = Delegate<void(int)>;

using DelegateTest = CoreFixture;

// A method or free-function delegate equals another built from the same parts. A lambda has no
// such identity: each call to Handler::Lambda makes a delegate equal only to itself and its
// copies, even when the same closure object is passed in twice.
TEST_F(DelegateTest, EqualityIsByMethodAndTarget) {
  auto* a = MakeWith<Listener>("A");
  auto* b = MakeWith<Listener>("B");
  Plain plain;
  auto lambda = [](int) {};
  const Handler lambdaOne = Handler::Lambda(a, lambda);
  const Handler lambdaTwo = Handler::Lambda(a, [](int) {});
  struct Row {
    const char* what;
    Handler x, y;
    bool equal;
  };
  const Row rows[] = {
      {"same method, same target", Handler(a, &Listener::OnScore), Handler(a, &Listener::OnScore), true},
      {"same method, other target", Handler(a, &Listener::OnScore), Handler(b, &Listener::OnScore), false},
      {"other method, same target", Handler(a, &Listener::OnScore), Handler(a, &Listener::OnOther), false},
      {"plain target", Handler(&plain, &Plain::Hit), Handler(&plain, &Plain::Hit), true},
      {"same free function", Handler(&FreeHandler), Handler(&FreeHandler), true},
      {"other free function", Handler(&FreeHandler), Handler(&OtherFreeHandler), false},
      {"free function and method", Handler(&FreeHandler), Handler(a, &Listener::OnScore), false},
      {"a lambda delegate and its copy", lambdaOne, lambdaOne, true},
      {"the same lambda wrapped twice", Handler::Lambda(a, lambda), Handler::Lambda(a, lambda), false},
      {"two different lambdas", lambdaOne, lambdaTwo, false},
      {"lambdas of different owners", Handler::Lambda(a, lambda), Handler::Lambda(b, lambda), false},
      {"empty and empty", Handler(), Handler(), true},
      {"empty and bound", Handler(), Handler(&FreeHandler), false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.x == r.y, r.equal) << r.what;
    // Equality must be symmetric, so mixed pairs such as empty against bound are compared from
    // both sides.
    EXPECT_EQ(r.y == r.x, r.equal) << r.what << " (swapped)";
  }
}

TEST_F(DelegateTest, RemoveTakesTheFirstEqualHandlerOnly) {
  auto* a = MakeWith<Listener>("A");
  Signal<int> scored;
  scored.Add(Handler(a, &Listener::OnScore));
  scored.Add(Handler(a, &Listener::OnOther));
  scored.Add(Handler(a, &Listener::OnScore));
  // The list goes from [OnScore, OnOther, OnScore] to [OnOther, OnScore], so Invoke(5) records -5,
  // then 5. Had the last match been taken instead, the record would read 5, -5.
  EXPECT_TRUE(scored.Remove(Handler(a, &Listener::OnScore)));
  scored.Invoke(5);
  EXPECT_EQ(a->received, (std::vector<int>{-5, 5}));
  EXPECT_TRUE(scored.Remove(Handler(a, &Listener::OnScore)));
  EXPECT_FALSE(scored.Remove(Handler(a, &Listener::OnScore))) << "nothing left to remove";
  EXPECT_EQ(scored.Count(), 1u);

  // Lambdas are removed through the delegate that was added, never through another wrapping.
  Signal<int> s;
  int calls = 0;
  auto count = [&calls](int) { ++calls; };
  const Handler first = Handler::Lambda(nullptr, count);
  // The steps of 1 and 10 let one total tell the handlers apart: 1 means only the first ran, 10
  // only the second, 11 both.
  const Handler second = Handler::Lambda(nullptr, [&calls](int) { calls += 10; });
  s.Add(first);
  s.Add(second);
  // This wraps the same closure as the first handler, but as a new delegate, so it matches nothing
  // and both entries stay in the list.
  EXPECT_FALSE(s.Remove(Handler::Lambda(nullptr, count)));
  EXPECT_TRUE(s.Remove(second));
  s.Invoke(0);
  EXPECT_EQ(calls, 1) << "removing the second lambda must leave the first";
}

TEST_F(DelegateTest, HandlersAddedOrRemovedDuringInvokeTakeEffectFromTheNextInvoke) {
  Signal<int> s;
  std::vector<std::string> calls;
  Handler late = Handler::Lambda(nullptr, [&](int) { calls.push_back("late"); });
  Handler second = Handler::Lambda(nullptr, [&](int) { calls.push_back("second"); });
  // This handler edits the signal that is calling it. The running Invoke still calls the removed
  // handler and does not reach the added one; afterwards the list holds first and late.
  Handler first = Handler::Lambda(nullptr, [&](int) {
    calls.push_back("first");
    s.Remove(second);
    s.Add(late);
  });
  s.Add(first);
  s.Add(second);
  s.Invoke(1);  // the call list is fixed when Invoke begins
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  // Without this removal the first handler would run again in the next Invoke and add a second
  // copy of the late one.
  s.Remove(first);
  s.Invoke(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

// The list is a's OnScore, owner's lambda, b's OnScore, the destroying lambda and b's OnOther. The
// first two are dead before Invoke, while b dies halfway through, between its own two entries.
TEST_F(DelegateTest, HandlersOfDestroyedTargetsAreSkippedAndDropped) {
  auto* a = MakeWith<Listener>("A");
  auto* b = MakeWith<Listener>("B");
  auto* owner = MakeWith<Listener>("Owner");
  Signal<int> s;
  int lambdaCalls = 0;
  s.Add(Handler(a, &Listener::OnScore));
  s.Add(Handler::Lambda(owner, [&lambdaCalls](int) { ++lambdaCalls; }));
  s.Add(Handler(b, &Listener::OnScore));
  // A handler that destroys a later target while the list is being called.
  s.Add(Handler::Lambda(nullptr, [&](int) {
    if (b && Exists(b)) DestroyImmediate(b->gameObject());
  }));
  s.Add(Handler(b, &Listener::OnOther));
  // Made while the target is alive and kept outside the signal, so a dead delegate can be examined
  // by itself.
  const Handler dying(a, &Listener::OnScore);

  DestroyImmediate(a->gameObject());
  DestroyImmediate(owner->gameObject());
  EXPECT_FALSE(dying.IsCallable());
  EXPECT_EQ(dying.TargetObject(), nullptr);
  dying(3);  // calling a dead delegate directly is a no-op, not a use after free
  s.Invoke(7);
  EXPECT_EQ(lambdaCalls, 0);
  // The entry for b's OnScore goes too, although b was still alive when its turn came.
  EXPECT_EQ(s.Count(), 1u) << "entries of dead targets are dropped; only the target-less lambda stays";
}

TEST_F(DelegateTest, ReturnValuesAndDescriptions) {
  auto* a = MakeWith<Listener>("Scorer");
  // The lambda never uses its owner, yet the owner's life decides whether it can be called: once
  // that object is destroyed, the same call gives 0 instead of 5.
  Delegate<int(int, int)> add = Delegate<int(int, int)>::Lambda(a, [](int x, int y) { return x + y; });
  EXPECT_EQ(add(2, 3), 5);
  EXPECT_NE(Handler(a, &Listener::OnScore).Describe().find("Scorer"), std::string::npos);
  a->SetName("Renamed");  // a component's name is its object's
  EXPECT_EQ(a->gameObject()->name(), "Renamed");
  EXPECT_NE(Handler(a, &Listener::OnScore).Describe().find("Renamed"), std::string::npos);
  DestroyImmediate(a->gameObject());
  EXPECT_EQ(add(2, 3), 0) << "a dead delegate returns the default value";
}

}  // namespace
