// Broken animation files: each fault is logged with the file and JSON pointer, the faulty piece is
// left out, and the rest still plays.
#include <fmt/format.h>

#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::AnimationTests {
namespace {

// Every test here loads its JSON text through the fixture's helpers and reads the log through a
// LogCapture made just before the load, so the messages written while loading are the ones
// counted.
class DataTest : public AnimationTest {};

// A working controller with one piece replaced.
std::string Controller(const std::string& transition, const std::string& extraState = "",
                       const std::string& defaultState = "Idle") {
  // In the format string "{{" stands for one brace. The tested transition {0} goes before the good
  // one, so its pointer is always /m_Transitions/0. {1} follows the states Idle and Run, so an
  // extra state is /m_States/2 and has to bring its own leading comma.
  return fmt::format(R"({{"$type": "AnimatorController",
    "m_Parameters": [{{"m_Name": "Speed", "m_Type": "Float"}}, {{"m_Name": "Grounded", "m_Type": "Bool"}}],
    "m_Layers": [{{"m_DefaultState": "{2}", "m_States": [
      {{"m_Name": "Idle", "m_Transitions": [{0}, {{"m_Destination": "Run", "m_Duration": 0,
          "m_Conditions": [{{"m_Mode": "Greater", "m_Parameter": "Speed", "m_Threshold": 0.5}}]}}]}},
      {{"m_Name": "Run"}}{1}]}}]}})",
                     transition, extraState, defaultState);
}

TEST_F(DataTest, BrokenControllerPiecesAreLoggedAndLeftOut) {
  struct Case {
    std::string json;
    // Part of the message is enough: the first case includes the file name, the others only the
    // end of the pointer or the text after it.
    std::string error;
  };
  // Exit time without conditions is allowed, so this transition raises no error of its own. It
  // fills the slot in the cases whose fault lies elsewhere.
  const std::string ok = R"({"m_Destination": "Run", "m_HasExitTime": true})";
  const std::vector<Case> cases = {
      {Controller(R"({"m_Destination": "Nope", "m_HasExitTime": true})"),
       "test.json: /m_Layers/0/m_States/0/m_Transitions/0/m_Destination: no state 'Nope'"},
      {Controller(R"({"m_Destination": "Run", "m_Conditions": [{"m_Mode": "If", "m_Parameter": "Ghost"}]})"),
       "/m_Transitions/0/m_Conditions/0/m_Parameter: no parameter 'Ghost' in the controller"},
      {Controller(R"({"m_Destination": "Run", "m_Conditions": [{"m_Mode": "Equals", "m_Parameter": "Speed"}]})"),
       "/m_Conditions/0/m_Mode: Equals does not apply to a float parameter"},
      {Controller(R"({"m_Destination": "Run", "m_Conditions": [{"m_Mode": "Greater", "m_Parameter": "Grounded"}]})"),
       "Greater does not apply to a bool parameter"},
      {Controller(R"({"m_Destination": "Run"})"), "/m_Transitions/0: a transition without conditions needs an exit time"},
      {Controller(ok, R"(, {"m_Name": "Run"})"), "/m_Layers/0/m_States/2/m_Name: a second state named 'Run'"},
      {Controller(ok, "", "Missing"), "/m_Layers/0/m_DefaultState: no state 'Missing'; the first state is the default"},
      {Controller(ok, R"(, {"m_Name": "Blend", "m_BlendTree": {"m_BlendParameter": "Grounded",
          "m_Children": [{"m_Clip": {"$type": "AnimationClip", "m_Length": 1}}]}})"),
       "/m_States/2/m_BlendTree/m_BlendParameter: 'Grounded' is a bool parameter; a float or an int is needed"},
      {Controller(ok, R"(, {"m_Name": "Gone", "m_Clip": "Nope/Missing"})"),
       "/m_States/2/m_Clip: no AnimationClip at 'Animation/Nope/Missing.json'"},
      {Controller(ok, R"(, {"m_Name": "Slow", "m_Lenght": 2})"), "/m_States/2/m_Lenght: unknown field 'm_Lenght'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    LogCapture log;
    auto controller = Make<AnimatorController>(c.json);
    // The controller itself has to survive its faulty piece. An ASSERT ends the whole test, so the
    // cases after a failing one do not run.
    ASSERT_TRUE(controller);
    // At least one match is asked for, not exactly one. The lambda runs only when the check fails
    // and then prints the whole log, which shows what was reported instead.
    EXPECT_GE(log.Count(LogLevel::Error, c.error), 1) << [&] {
      std::string all;
      for (const auto& e : log.Entries()) all += e.message + "\n";
      return all;
    }();
    // The good transition still works.
    Animator* a = MakeAnimated(controller);
    // Speed 1 is above the threshold of 0.5 and the transition has duration 0, so a single
    // Evaluate must end in Run. With the missing default state this also shows that Idle, the
    // first state, was entered.
    a->SetFloat("Speed", 1);
    a->Evaluate(0.1f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Run"));
  }
}

TEST_F(DataTest, BrokenClipPiecesAreLoggedAndLeftOut) {
  struct Case {
    std::string piece;
    std::string error;
  };
  const std::vector<Case> cases = {
      {R"("m_Curves": [{"m_Bone": "Hips", "m_Rotation": [{"t": 0, "v": [0, 0, 0]}, {"t": 3, "v": [0, 9, 0]}]}])",
       "/m_Curves/0/m_Rotation/1/t: key time 3.000000 is outside the clip"},
      {R"("m_Curves": [{"m_Bone": "Tail", "m_Rotation": []}])", "/m_Curves/0/m_Bone: unknown enumeration value 'Tail'"},
      {R"("m_Curves": [{"m_Bone": "Head", "m_Rotation": [{"t": 0.5, "v": [0, 1, 0]}, {"t": 0.2, "v": [0, 2, 0]}]}])",
       "/m_Curves/0/m_Rotation: keys are not in time order; sorted"},
      {R"("m_Curves": [{"m_Bone": "Head"}, {"m_Bone": "Head"}])", "/m_Curves/1/m_Bone: a second curve for Head"},
      {R"("m_Events": [{"m_Time": 0.5}])", "/m_Events/0/m_FunctionName: an animation event needs a function name"},
      {R"("m_Events": [{"m_Time": 2, "m_FunctionName": "Late"}])", "/m_Events/0/m_Time: event time 2.000000 is outside"},
      {R"("m_Lenght": 2)", "/m_Lenght: unknown field 'm_Lenght' of AnimationClip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    LogCapture log;
    // The piece comes after a comma, so it must not start with one. The length of 1 is what puts
    // the key at 3 and the event at 2 outside the clip.
    auto clip = Make<AnimationClip>(R"({"$type": "AnimationClip", "m_Length": 1, )" + c.piece + "}");
    ASSERT_TRUE(clip);
    // Exactly one here, so a fault reported twice fails as well.
    EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
    // Neither the key at 3 nor the misspelt length of 2 may change the clip's length.
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  }
  // Malformed JSON loads nothing and says where.
  LogCapture log;
  EXPECT_EQ(AnimationAssets::FromText(R"({"$type": "AnimationClip", "m_Length": })", "bad.json"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "bad.json:1:"), 1);
  // This one is well-formed JSON, so the error comes from the type check and carries a JSON
  // pointer in place of a line number.
  EXPECT_EQ(AnimationAssets::FromText(R"({"$type": "Animator"})", "odd.json"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "odd.json: /$type: 'Animator' is not an animation asset type"), 1);
}

}  // namespace
}  // namespace Engine::AnimationTests
