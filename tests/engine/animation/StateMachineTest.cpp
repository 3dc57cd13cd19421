// The state machine: each condition kind, any-state transitions, exit times, triggers used once,
// cross-fades and Play.
#include <fmt/format.h>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::AnimationTests {
namespace {

// States A and B (no clips: one second each), with `transitions` out of A and `any` from any state.
std::string Controller(const std::string& transitions, const std::string& any = "[]",
                       const std::string& clipA = "null") {
  // The arguments are inserted as they stand, so they must be complete JSON values, with single
  // braces and their own brackets. B is the name of a state and also of a bool. State B always
  // leads back to A on trigger T, while C has no way out of its own.
  return fmt::format(R"({{"$type": "AnimatorController",
    "m_Parameters": [{{"m_Name": "F", "m_Type": "Float"}}, {{"m_Name": "I", "m_Type": "Int"}},
                     {{"m_Name": "B", "m_Type": "Bool"}}, {{"m_Name": "T", "m_Type": "Trigger"}}],
    "m_Layers": [{{"m_DefaultState": "A", "m_AnyStateTransitions": {1},
                  "m_States": [{{"m_Name": "A", "m_Clip": {2}, "m_Transitions": {0}}},
                               {{"m_Name": "B", "m_Transitions": [{{"m_Destination": "A", "m_Duration": 0,
                                   "m_Conditions": [{{"m_Mode": "If", "m_Parameter": "T"}}]}}]}},
                               {{"m_Name": "C"}}]}}]}})",
                     transitions, any, clipA);
}

// The single key holds the hips still; the tests use only the length and the looping of this clip.
std::string Clip(float length, bool loop) {
  return fmt::format(R"({{"$type": "AnimationClip", "m_Length": {}, "m_Loop": {},
    "m_Curves": [{{"m_Bone": "Hips", "m_Rotation": [{{"t": 0, "v": [0, 0, 0]}}]}}]}})",
                     length, loop ? "true" : "false");
}

// During a cross-fade this is still the state being left. The "?" makes an unexpected state show
// up as a failed comparison.
std::string Current(const Animator* a) {
  for (const char* s : {"A", "B", "C"})
    if (a->GetCurrentAnimatorStateInfo(0).IsName(s)) return s;
  return "?";
}

class StateMachineTest : public AnimationTest {};

TEST_F(StateMachineTest, EachConditionKindDecidesTheTransition) {
  struct Case {
    const char* mode;
    const char* parameter;
    float threshold;
    std::function<void(Animator*)> set;
    bool taken;
  };
  // Each mode has a case that holds and one that does not. Greater and Less are strict: a value
  // equal to the threshold, such as 1.0 against 1 or 2 against 2, takes neither.
  const std::vector<Case> cases = {
      {"Greater", "F", 1, [](Animator* a) { a->SetFloat("F", 1.5f); }, true},
      {"Greater", "F", 1, [](Animator* a) { a->SetFloat("F", 1.0f); }, false},
      {"Less", "F", 1, [](Animator* a) { a->SetFloat("F", 0.5f); }, true},
      {"Less", "F", 1, [](Animator* a) { a->SetFloat("F", 1.0f); }, false},
      {"Greater", "I", 2, [](Animator* a) { a->SetInteger("I", 3); }, true},
      {"Greater", "I", 2, [](Animator* a) { a->SetInteger("I", 2); }, false},
      {"Less", "I", 2, [](Animator* a) { a->SetInteger("I", -1); }, true},
      {"Less", "I", 2, [](Animator* a) { a->SetInteger("I", 2); }, false},
      {"Equals", "I", 3, [](Animator* a) { a->SetInteger("I", 3); }, true},
      {"Equals", "I", 3, [](Animator* a) { a->SetInteger("I", 2); }, false},
      {"NotEqual", "I", 3, [](Animator* a) { a->SetInteger("I", 2); }, true},
      {"NotEqual", "I", 3, [](Animator* a) { a->SetInteger("I", 3); }, false},
      {"If", "B", 0, [](Animator* a) { a->SetBool("B", true); }, true},
      {"If", "B", 0, [](Animator* a) { a->SetBool("B", false); }, false},
      {"IfNot", "B", 0, [](Animator* a) { a->SetBool("B", false); }, true},
      {"IfNot", "B", 0, [](Animator* a) { a->SetBool("B", true); }, false},
      {"If", "T", 0, [](Animator* a) { a->SetTrigger("T"); }, true},
      {"If", "T", 0, [](Animator*) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} {} {} taken={}", c.mode, c.parameter, c.threshold, c.taken));
    // Duration 0 makes the change complete within one Evaluate, so C is already the current state
    // when it is checked.
    std::string tr = fmt::format(
        R"([{{"m_Destination": "C", "m_Duration": 0, "m_Conditions": [{{"m_Mode": "{}", "m_Parameter": "{}", "m_Threshold": {}}}]}}])",
        c.mode, c.parameter, c.threshold);
    // A fresh animator for each case keeps a value set by one from deciding the next.
    Animator* a = MakeAnimated(Make<AnimatorController>(Controller(tr)));
    c.set(a);
    a->Evaluate(0.1f);
    EXPECT_EQ(Current(a), c.taken ? "C" : "A");
  }
}

TEST_F(StateMachineTest, AnyStateTransitionsWinFromEveryStateAndMayRefuseToRestart) {
  const std::string toB = R"([{"m_Destination": "B", "m_Duration": 0, "m_Conditions": [{"m_Mode": "Greater", "m_Parameter": "F", "m_Threshold": 0}]}])";
  const std::string anyC = R"([{"m_Destination": "C", "m_Duration": 0, "m_CanTransitionToSelf": false,
                                "m_Conditions": [{"m_Mode": "If", "m_Parameter": "B"}]}])";
  Animator* a = MakeAnimated(Make<AnimatorController>(Controller(toB, anyC)));
  // Both hold: the any-state transition is tried first.
  a->SetFloat("F", 1);
  a->SetBool("B", true);
  a->Evaluate(0.1f);
  EXPECT_EQ(Current(a), "C");
  // It does not restart C while B stays set.
  a->Evaluate(0.25f);
  a->Evaluate(0.25f);
  EXPECT_EQ(Current(a), "C");
  // The step that enters C leaves it at time 0, and the two steps of 0.25 s then bring the
  // one-second state to 0.5. A restart would have put it back to 0.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);

  // With restarting allowed (the default), a bool that stays set restarts the state every frame.
  const std::string anyA = R"([{"m_Destination": "A", "m_Duration": 0, "m_Conditions": [{"m_Mode": "If", "m_Parameter": "B"}]}])";
  // A is both the state it starts in and the destination. Without restarts the two steps would
  // give 0.5; the expected 0 shows that the second step began A again.
  Animator* b = MakeAnimated(Make<AnimatorController>(Controller("[]", anyA)), "Restarting");
  b->SetBool("B", true);
  b->Evaluate(0.25f);
  b->Evaluate(0.25f);
  EXPECT_EQ(Current(b), "A");
  EXPECT_NEAR(b->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-5f);
}

TEST_F(StateMachineTest, ExitTimeWaitsForTheNormalisedTime) {
  // A plays a two-second clip that does not loop; with exit time 0.75 and no condition it leaves at 1.5 s.
  const std::string exit = R"([{"m_Destination": "C", "m_Duration": 0, "m_HasExitTime": true, "m_ExitTime": 0.75}])";
  Animator* a = MakeAnimated(Make<AnimatorController>(Controller(exit, "[]", Clip(2, false))));
  // Seven steps stop at 0.7, short of 0.75, and the eighth reaches 1.6 s or 0.8. No step lands on
  // the exit time itself, so rounding cannot decide the result.
  for (int i = 0; i < 7; ++i) a->Evaluate(0.2f);  // 1.4 s: 0.7
  EXPECT_EQ(Current(a), "A");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-4f);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, 2.0f, 1e-6f);
  a->Evaluate(0.2f);
  EXPECT_EQ(Current(a), "C");
}

TEST_F(StateMachineTest, ExitTimeBelowOneComesRoundEveryLoop) {
  // Looping one-second clip; leave at 0.5 of a loop once B is set.
  const std::string exit = R"([{"m_Destination": "C", "m_Duration": 0, "m_HasExitTime": true, "m_ExitTime": 0.5,
                                 "m_Conditions": [{"m_Mode": "If", "m_Parameter": "B"}]}])";
  // The cases can share the controller because parameter values and state times belong to each
  // animator.
  auto controller = Make<AnimatorController>(Controller(exit, "[]", Clip(1, true)));
  struct Case {
    const char* name;
    std::vector<float> before;  // steps with B clear
    float step;                 // the step after B is set
    bool taken;
  };
  // The exit time is met when the step passes 0.5 of a loop or ends beyond it in the same loop. So
  // 0.7 → 0.75 leaves without crossing the point, and 0.4 → 1.2 leaves although it ends at 0.2 of
  // the next loop. Passing the point earlier, while B was clear, is not remembered: 1.2 → 1.25
  // stays.
  const std::vector<Case> cases = {
      {"set before the exit point, not reached", {0.1f, 0.1f}, 0.2f, false},     // 0.2 → 0.4
      {"set before the exit point, reached", {0.1f, 0.1f}, 0.35f, true},         // 0.2 → 0.55
      {"set after it in the loop", {0.35f, 0.35f}, 0.05f, true},                  // 0.7 → 0.75
      {"second loop, not reached", {0.6f, 0.6f}, 0.05f, false},                   // 1.2 → 1.25
      {"a wide step across it and the wrap", {0.2f, 0.2f}, 0.8f, true},           // 0.4 → 1.2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Animator* a = MakeAnimated(controller, c.name);
    for (float s : c.before) a->Evaluate(s);
    // Some cases have already passed the exit point here, so still being in A shows that the exit
    // time does not replace the condition.
    ASSERT_EQ(Current(a), "A");
    a->SetBool("B", true);
    a->Evaluate(c.step);
    EXPECT_EQ(Current(a), c.taken ? "C" : "A");
  }
}

TEST_F(StateMachineTest, ATriggerIsUsedByOneTransitionOnly) {
  // A → B and B → A both want T: one SetTrigger moves one step, however many frames follow.
  const std::string toB = R"([{"m_Destination": "B", "m_Duration": 0, "m_Conditions": [{"m_Mode": "If", "m_Parameter": "T"}]}])";
  Animator* a = MakeAnimated(Make<AnimatorController>(Controller(toB)));
  a->SetTrigger("T");
  // The even number of steps matters: if T stayed set, the state would change every frame, B, A,
  // B, A, and end in A.
  for (int i = 0; i < 4; ++i) a->Evaluate(0.1f);
  EXPECT_EQ(Current(a), "B");
  EXPECT_FALSE(a->GetBool("T"));
  a->SetTrigger("T");
  a->Evaluate(0.1f);
  EXPECT_EQ(Current(a), "A");
  // A reset trigger moves nothing.
  a->SetTrigger("T");
  // A leads to B on T, so a trigger that survived the reset would be seen as a move to B.
  a->ResetTrigger("T");
  a->Evaluate(0.1f);
  EXPECT_EQ(Current(a), "A");
}

TEST_F(StateMachineTest, CrossFadeRunsItsDurationAndHoldsTriggersUntilItEnds) {
  const std::string fade = R"([{"m_Destination": "B", "m_Duration": 0.5, "m_Conditions": [{"m_Mode": "If", "m_Parameter": "B"}]}])";
  Animator* a = MakeAnimated(Make<AnimatorController>(Controller(fade)));
  a->SetBool("B", true);
  // This step only starts the fade: B is at time 0 afterwards, and the fade's 0.5 s is made up of
  // the 0.3 and 0.2 that follow.
  a->Evaluate(0.1f);
  ASSERT_TRUE(a->IsInTransition(0));
  EXPECT_EQ(Current(a), "A");
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
  EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
  // B → A would fire on T, but a cross-fade is not interrupted: T waits.
  a->SetTrigger("T");
  a->Evaluate(0.3f);
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetBool("T"));
  a->Evaluate(0.2f);  // 0.5 s of fade: B plays, and takes T in the same frame
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_FALSE(a->GetNextAnimatorStateInfo(0).valid);
  EXPECT_FALSE(a->GetBool("T"));
  // A is current again because B's own transition has duration 0. The frame ends there, although
  // the bool B is still set and would satisfy A's fade once more.
  EXPECT_EQ(Current(a), "A");
}

TEST_F(StateMachineTest, PlayAndCrossFadeByName) {
  // With no transitions out of A, and T never set to lead B back to A, just the direct calls below
  // can change the state.
  Animator* a = MakeAnimated(Make<AnimatorController>(Controller("[]")));
  // Play takes effect at once, with no Evaluate needed, and its last argument is the normalised
  // time to start from.
  a->Play("C", 0, 0.25f);
  EXPECT_EQ(Current(a), "C");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-6f);
  // A state also answers to its name with the layer in front. The JSON gives the layer no name, so
  // "Base Layer" is the default.
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.C"));
  a->CrossFade("B", 0.2f);
  EXPECT_TRUE(a->IsInTransition(0));
  // CrossFade has already begun the fade, so this single step of 0.25 s outlasts its 0.2 s and
  // leaves B current.
  a->Evaluate(0.25f);
  EXPECT_EQ(Current(a), "B");
  LogCapture log;
  // An unknown name gives one warning and leaves the present state playing.
  a->Play("Nowhere");
  EXPECT_EQ(Current(a), "B");
  EXPECT_EQ(log.Count(LogLevel::Warning, "no state 'Nowhere'"), 1);
}

}  // namespace
}  // namespace Engine::AnimationTests
