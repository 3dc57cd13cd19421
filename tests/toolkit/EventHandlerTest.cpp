// The event bus: publication order, exact signatures, changes to a list while it is being published,
// scoped tables and their cleanup, and handlers of destroyed objects (skipped and dropped).
#include "toolkit/EventHandler.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "tests/toolkit/ToolkitTestWorld.h"

namespace ToolkitTest {
namespace {

using Engine::Delegate;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Object;
using Engine::SceneObject;
using Engine::Vector3;
using Toolkit::EventHandler;

using Calls = std::vector<std::string>;

// A subscriber that writes what it hears into the test's call list; `then` runs after the record.
class Listener : public Engine::Component {
 public:
  Listener(std::string tag, Calls* calls) : m_Tag(std::move(tag)), m_Calls(calls) {}

  void OnEvent() { Record(m_Tag); }
  void OnBool(bool v) { Record(m_Tag + (v ? ":true" : ":false")); }
  void OnFloat(float v) { Record(m_Tag + ":" + std::to_string(v)); }
  void OnInt(int v) { Record(m_Tag + ":" + std::to_string(v)); }
  void OnText(const std::string& text) { Record(m_Tag + ":" + text); }
  void OnDamage(int amount, Vector3 position, const Vector3& force, SceneObject* killer) {
    Record(m_Tag + ":" + std::to_string(amount) + "," + std::to_string(position.x) + "," +
           std::to_string(force.y) + "," + (killer ? killer->name() : "none"));
  }
  void OnSix(int a, int b, int c, int d, int e, int f) {
    Record(m_Tag + ":" + std::to_string(a + b + c + d + e + f));
  }

  std::function<void()> then;

 private:
  void Record(const std::string& s) {
    m_Calls->push_back(s);
    if (then) then();
  }
  std::string m_Tag;
  Calls* m_Calls;
};

class EventHandlerTest : public ToolkitFixture {
 protected:
  Listener* Make(const std::string& tag) { return world.CreateObject(tag)->AddComponent<Listener>(tag, &calls); }
  Calls calls;
};

// ---- The same behaviours on the global table and on an object's table ----

enum class Table { Global, Scoped };

class EventBusTest : public EventHandlerTest, public ::testing::WithParamInterface<Table> {
 protected:
  void SetUp() override { scope = GetParam() == Table::Scoped ? world.CreateObject("Character") : nullptr; }

  template <typename M>
  void Sub(Listener* l, M method, const char* name = "OnPing") {
    if (scope) EventHandler::Subscribe(scope, name, l, method);
    else EventHandler::Subscribe(name, l, method);
  }
  template <typename M>
  void Unsub(Listener* l, M method, const char* name = "OnPing") {
    if (scope) EventHandler::Unsubscribe(scope, name, l, method);
    else EventHandler::Unsubscribe(name, l, method);
  }
  template <typename... A>
  void Pub(const A&... args) {
    if (scope) EventHandler::Execute(scope, "OnPing", args...);
    else EventHandler::Execute("OnPing", args...);
  }
  const EventHandler::ActionList* List() const {
    return scope ? EventHandler::GetActionList(scope, "OnPing") : EventHandler::GetActionsByName("OnPing");
  }
  size_t Entries() const { return List() ? List()->entries.size() : 0; }
  // The tables hold nothing at all: no global name, no object.
  static bool TablesEmpty() { return EventHandler::GlobalEventCount() == 0 && EventHandler::ScopedObjectCount() == 0; }

  SceneObject* scope = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Tables, EventBusTest, ::testing::Values(Table::Global, Table::Scoped),
                         [](const ::testing::TestParamInfo<Table>& p) { return p.param == Table::Global ? "Global" : "Scoped"; });

TEST_P(EventBusTest, TheHandlerSubscribedLastRunsFirst) {
  Listener *a = Make("A"), *b = Make("B"), *c = Make("C");
  Sub(a, &Listener::OnEvent);
  Sub(b, &Listener::OnEvent);
  Sub(c, &Listener::OnEvent);
  Pub();
  EXPECT_EQ(calls, (Calls{"C", "B", "A"}));
}

TEST_P(EventBusTest, AHandlerSubscribedTwiceRunsTwiceAndOneUnsubscribeRemovesOne) {
  Listener* a = Make("A");
  Sub(a, &Listener::OnEvent);
  Sub(a, &Listener::OnEvent);
  Pub();
  EXPECT_EQ(calls, (Calls{"A", "A"}));

  Unsub(a, &Listener::OnEvent);
  calls.clear();
  Pub();
  EXPECT_EQ(calls, (Calls{"A"}));
  EXPECT_EQ(Entries(), 1u);
}

TEST_P(EventBusTest, UnsubscribeMatchesTheSameMethodOnTheSameObjectOnly) {
  Listener *a = Make("A"), *b = Make("B");
  Sub(a, &Listener::OnEvent);
  Sub(b, &Listener::OnEvent);
  Unsub(a, &Listener::OnBool);   // another signature: never matches
  Unsub(a, &Listener::OnFloat);  // another signature
  Unsub(Make("C"), &Listener::OnEvent);  // the same method on another object
  EXPECT_EQ(Entries(), 2u);
  Unsub(a, &Listener::OnEvent);
  Pub();
  EXPECT_EQ(calls, (Calls{"B"}));
}

TEST_P(EventBusTest, AHandlerThatUnsubscribesItselfLetsThePublicationGoOn) {
  Listener *a = Make("A"), *b = Make("B"), *c = Make("C");
  Sub(a, &Listener::OnEvent);
  Sub(b, &Listener::OnEvent);
  Sub(c, &Listener::OnEvent);
  b->then = [&] { Unsub(b, &Listener::OnEvent); };
  Pub();
  EXPECT_EQ(calls, (Calls{"C", "B", "A"}));
  calls.clear();
  Pub();
  EXPECT_EQ(calls, (Calls{"C", "A"}));
}

TEST_P(EventBusTest, AHandlerSubscribedDuringAPublicationWaitsForTheNextOne) {
  Listener *a = Make("A"), *b = Make("B");
  Sub(a, &Listener::OnEvent);
  a->then = [&] {
    Sub(b, &Listener::OnEvent);
    a->then = nullptr;
  };
  Pub();
  EXPECT_EQ(calls, (Calls{"A"}));
  calls.clear();
  Pub();
  EXPECT_EQ(calls, (Calls{"B", "A"}));
}

TEST_P(EventBusTest, OnlyHandlersOfExactlyThePublishedArgumentTypesRun) {
  Listener* l = Make("L");
  Sub(l, &Listener::OnEvent);
  Sub(l, &Listener::OnBool);
  Sub(l, &Listener::OnFloat);
  struct Case {
    std::function<void()> publish;
    Calls expected;
  };
  const std::vector<Case> cases = {
      {[&] { Pub(); }, {"L"}},
      {[&] { Pub(true); }, {"L:true"}},
      {[&] { Pub(2.5f); }, {"L:2.500000"}},
      {[&] { Pub(2.5); }, {}},     // double is not float
      {[&] { Pub(1); }, {}},       // int is neither bool nor float
      {[&] { Pub(true, true); }, {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    calls.clear();
    cases[i].publish();
    EXPECT_EQ(calls, cases[i].expected) << "case " << i;
  }
}

TEST_P(EventBusTest, TheLastUnsubscribeLeavesNoListAndNoObjectBehind) {
  Listener *a = Make("A"), *b = Make("B");
  Sub(a, &Listener::OnEvent);
  Sub(b, &Listener::OnBool);
  Unsub(a, &Listener::OnEvent);
  EXPECT_NE(List(), nullptr);
  Unsub(b, &Listener::OnBool);
  EXPECT_EQ(List(), nullptr);
  EXPECT_TRUE(TablesEmpty());
  if (scope) {
    EXPECT_FALSE(EventHandler::HasScope(scope));
  }
}

TEST_P(EventBusTest, UnsubscribingAHandlerThatIsNotThereChangesNothing) {
  Listener *a = Make("A"), *b = Make("B");
  Unsub(a, &Listener::OnEvent);  // no list at all
  EXPECT_TRUE(TablesEmpty());
  Sub(a, &Listener::OnEvent);
  Unsub(b, &Listener::OnEvent);
  EXPECT_EQ(Entries(), 1u);
}

// Removing an earlier entry during the last-to-first walk shifts the entries above it down by one, so
// the walk meets the running handler again at the next index (as a list walked by index does).
TEST_P(EventBusTest, RemovingAnEarlierEntryDuringAPublicationShiftsTheWalk) {
  Listener *a = Make("A"), *b = Make("B"), *c = Make("C");
  Sub(a, &Listener::OnEvent);
  Sub(b, &Listener::OnEvent);
  Sub(c, &Listener::OnEvent);
  c->then = [&] { Unsub(a, &Listener::OnEvent); };
  Pub();
  EXPECT_EQ(calls, (Calls{"C", "C", "B"}));
}

TEST_P(EventBusTest, AHandlerThatEmptiesItsListEndsThePublicationSafely) {
  Listener *a = Make("A"), *b = Make("B"), *c = Make("C"), *d = Make("D");
  for (Listener* l : {a, b, c, d}) Sub(l, &Listener::OnEvent);
  d->then = [&] {
    for (Listener* l : {a, b, c, d}) Unsub(l, &Listener::OnEvent);
    // A new list under the same name while the old one is still being walked.
    Sub(a, &Listener::OnBool);
  };
  Pub();
  EXPECT_EQ(calls, (Calls{"D"}));
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(Entries(), 1u);
  Pub(false);
  EXPECT_EQ(calls, (Calls{"D", "A:false"}));
}

TEST_P(EventBusTest, ClearDuringAPublicationFinishesTheWalkOverTheListFound) {
  Listener *a = Make("A"), *b = Make("B");
  Sub(a, &Listener::OnEvent);
  Sub(b, &Listener::OnEvent);
  b->then = [] { EventHandler::Clear(); };
  Pub();
  EXPECT_EQ(calls, (Calls{"B", "A"}));
  EXPECT_TRUE(TablesEmpty());
  calls.clear();
  Pub();
  EXPECT_TRUE(calls.empty());
}

// The handler's own state (here a lambda's captures) stays alive until its call returns, even though
// it has just removed itself from the bus.
TEST_P(EventBusTest, AHandlerMayUseItsOwnStateAfterUnsubscribingItself) {
  SceneObject* owner = world.CreateObject("Owner");
  Delegate<void()> handler;
  handler = Delegate<void()>::Lambda(owner, [this, &handler, tag = std::string("once and only once")] {
    if (scope) EventHandler::Unsubscribe(scope, "OnPing", handler);
    else EventHandler::Unsubscribe("OnPing", handler);
    calls.push_back(tag);
  });
  if (scope) EventHandler::Subscribe(scope, "OnPing", handler);
  else EventHandler::Subscribe("OnPing", handler);
  Pub();
  Pub();
  EXPECT_EQ(calls, (Calls{"once and only once"}));
  EXPECT_TRUE(TablesEmpty());
}

// Mended fault: a destroyed subscriber that did not unsubscribe is neither called nor kept.
TEST_P(EventBusTest, ADestroyedSubscriberIsSkippedAndDropped) {
  Listener *a = Make("A"), *b = Make("B"), *c = Make("C");
  Sub(a, &Listener::OnEvent);
  Sub(b, &Listener::OnEvent);
  Sub(c, &Listener::OnEvent);
  Engine::DestroyImmediate(b->gameObject());
  Pub();
  EXPECT_EQ(calls, (Calls{"C", "A"}));
  EXPECT_EQ(Entries(), 2u);

  // When the destroyed subscriber was the last one, its list (and object map) goes too.
  Unsub(a, &Listener::OnEvent);
  Engine::DestroyImmediate(c->gameObject());
  Pub();
  EXPECT_EQ(calls, (Calls{"C", "A"}));
  EXPECT_TRUE(TablesEmpty());
}

TEST_P(EventBusTest, ASubscriberDestroyedByAnEarlierHandlerIsNotCalled) {
  Listener *a = Make("A"), *b = Make("B");
  Sub(a, &Listener::OnEvent);
  Sub(b, &Listener::OnEvent);
  b->then = [&] { Engine::DestroyImmediate(a->gameObject()); };
  Pub();
  EXPECT_EQ(calls, (Calls{"B"}));
  EXPECT_EQ(Entries(), 1u);
}

TEST_P(EventBusTest, ANestedPublicationOfTheSameEventSkipsADestroyedSubscriber) {
  Listener *a = Make("A"), *b = Make("B"), *c = Make("C");
  Sub(a, &Listener::OnEvent);
  Sub(b, &Listener::OnEvent);
  Sub(c, &Listener::OnEvent);
  int depth = 0;
  c->then = [&] {
    if (depth++ > 0) return;
    Engine::DestroyImmediate(b->gameObject());
    Pub();  // the inner walk skips B; the outer one drops it
  };
  Pub();
  EXPECT_EQ(calls, (Calls{"C", "C", "A", "A"}));
  EXPECT_EQ(Entries(), 2u);
}

TEST_P(EventBusTest, ALambdaHandlerIsSkippedOnceItsOwnerIsDestroyed) {
  SceneObject* owner = world.CreateObject("Owner");
  auto handler = Delegate<void(int)>::Lambda(owner, [&](int v) { calls.push_back("lambda:" + std::to_string(v)); });
  if (scope) EventHandler::Subscribe(scope, "OnPing", handler);
  else EventHandler::Subscribe("OnPing", handler);
  Pub(3);
  Engine::DestroyImmediate(owner);
  Pub(4);
  EXPECT_EQ(calls, (Calls{"lambda:3"}));
  EXPECT_TRUE(TablesEmpty());
}

// ---- Global and scoped tables apart ----

TEST_F(EventHandlerTest, PublishingWithoutSubscribersOrOnAnotherObjectDoesNothing) {
  SceneObject* first = world.CreateObject("First");
  SceneObject* second = world.CreateObject("Second");
  Listener* l = Make("L");
  EventHandler::Execute("OnPing");
  EventHandler::Execute(first, "OnPing");

  EventHandler::Subscribe(first, "OnPing", l, &Listener::OnEvent);
  EventHandler::Execute(second, "OnPing");
  EventHandler::Execute("OnPing");  // the global table is another table
  EXPECT_TRUE(calls.empty());
  EventHandler::Execute(first, "OnPing");
  EXPECT_EQ(calls, (Calls{"L"}));
  EXPECT_EQ(EventHandler::GlobalEventCount(), 0u);
}

TEST_F(EventHandlerTest, ArgumentsArriveInOrderForEveryArity) {
  Listener* l = Make("L");
  SceneObject* killer = world.CreateObject("Enemy");
  SceneObject* character = world.CreateObject("Character");
  EventHandler::Subscribe(character, Toolkit::CharacterEvents::OnCharacterDamage, l, &Listener::OnDamage);
  EventHandler::Subscribe("OnSix", l, &Listener::OnSix);
  EventHandler::Subscribe(Toolkit::Events::OnChatUserBlocked, l, &Listener::OnText);

  EventHandler::Execute(character, Toolkit::CharacterEvents::OnCharacterDamage, 25, Vector3(1, 2, 3), Vector3(4, 5, 6),
                        killer);
  // A null killer needs the types named: nullptr alone is another argument type.
  EventHandler::Execute<int, Vector3, Vector3, SceneObject*>(character, Toolkit::CharacterEvents::OnCharacterDamage, 5,
                                                             Vector3(0), Vector3(0), nullptr);
  EventHandler::Execute("OnSix", 1, 2, 3, 4, 5, 6);
  EventHandler::Execute(Toolkit::Events::OnChatUserBlocked, "Bob");  // a literal travels as std::string
  EventHandler::Execute(Toolkit::Events::OnChatUserBlocked, std::string("Ann"));
  EXPECT_EQ(calls, (Calls{"L:25,1.000000,5.000000,Enemy", "L:5,0.000000,0.000000,none", "L:21", "L:Bob", "L:Ann"}));
}

// The scope is the object's identity (its instance id), so a destroyed scope object cannot be confused
// with a new object, and its handlers stay until they are unsubscribed (or swept, below).
TEST_F(EventHandlerTest, ScopesAreObjectIdentitiesThatOutliveTheObject) {
  Listener* l = Make("L");
  SceneObject* old = world.CreateObject("Old");
  const int64_t oldId = old->GetInstanceID();
  EventHandler::Subscribe(old, "OnPing", l, &Listener::OnEvent);
  Engine::DestroyImmediate(old);
  SceneObject* fresh = world.CreateObject("Fresh");
  EXPECT_NE(fresh->GetInstanceID(), oldId);
  EventHandler::Execute(fresh, "OnPing");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(EventHandler::ScopedObjectCount(), 1u);
}

// A subscriber that outlives its scope object cannot unsubscribe from it; such scopes are dropped in
// sweeps, so a run that makes and destroys a character per floor keeps a table of bounded size.
TEST_F(EventHandlerTest, ScopesOfDestroyedObjectsDoNotPileUpOverALongRun) {
  Listener* l = Make("L");
  SceneObject* lasting = world.CreateObject("Lasting");
  EventHandler::Subscribe(lasting, "OnPing", l, &Listener::OnEvent);
  for (int floor = 0; floor < 1000; ++floor) {
    SceneObject* character = world.CreateObject("Character");
    EventHandler::Subscribe(character, "OnPing", l, &Listener::OnEvent);
    Engine::DestroyImmediate(character);
  }
  EXPECT_LE(EventHandler::ScopedObjectCount(), 64u);
  EventHandler::Execute(lasting, "OnPing");
  EXPECT_EQ(calls.size(), 1u) << "a living scope keeps its handlers through the sweeps";
}

TEST_F(EventHandlerTest, ANullScopeIsReportedAndIgnored) {
  LogCapture log;
  Listener* l = Make("L");
  EventHandler::Subscribe(static_cast<const Object*>(nullptr), "OnPing", l, &Listener::OnEvent);
  EventHandler::Execute(static_cast<const Object*>(nullptr), "OnPing");
  EventHandler::Unsubscribe(static_cast<const Object*>(nullptr), "OnPing", l, &Listener::OnEvent);
  EXPECT_EQ(log.Count(LogLevel::Error, "on a null object is ignored"), 3);
  EXPECT_EQ(EventHandler::ScopedObjectCount(), 0u);
}

TEST_F(EventHandlerTest, ClearEmptiesBothTables) {
  Listener* l = Make("L");
  EventHandler::Subscribe("OnPing", l, &Listener::OnEvent);
  EventHandler::Subscribe(l->gameObject(), "OnPing", l, &Listener::OnEvent);
  EventHandler::Clear();
  EventHandler::Execute("OnPing");
  EventHandler::Execute(l->gameObject(), "OnPing");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(EventHandler::GlobalEventCount() + EventHandler::ScopedObjectCount(), 0u);
}

TEST(EventNames, TheAllTasksCompletedTextHasNoSecondS) {
  EXPECT_STREQ(Toolkit::Events::OnAllTasksCompleted, "OnAllTaskCompleted");
}

}  // namespace
}  // namespace ToolkitTest
