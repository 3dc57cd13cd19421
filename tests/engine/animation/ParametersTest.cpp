// Animator parameters: by name and by hash, the four kinds, unknown names, and controller swaps.
#include "tests/engine/animation/AnimationTestSupport.h"

namespace Engine::AnimationTests {
namespace {

// The defaults differ from zero and false, so a parameter that missed its default is noticed. The
// trigger has none and has to start clear.
const char* kParams = R"({"$type": "AnimatorController",
  "m_Parameters": [{"m_Name": "Forward", "m_Type": "Float", "m_DefaultFloat": 0.5},
                   {"m_Name": "AbilityIndex", "m_Type": "Int", "m_DefaultInt": -1},
                   {"m_Name": "IsMoving", "m_Type": "Bool", "m_DefaultBool": true},
                   {"m_Name": "AbilityChange", "m_Type": "Trigger"}],
  "m_Layers": [{"m_States": [{"m_Name": "Idle"}]}]})";

class ParametersTest : public AnimationTest {};

TEST_F(ParametersTest, DefaultsThenSetAndGetByNameAndByHash) {
  Animator* a = MakeAnimated(Make<AnimatorController>(kParams));
  EXPECT_EQ(a->parameterCount(), 4);
  EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 0.5f);
  EXPECT_EQ(a->GetInteger("AbilityIndex"), -1);
  EXPECT_TRUE(a->GetBool("IsMoving"));
  EXPECT_FALSE(a->GetBool("AbilityChange"));

  const int forward = Animator::StringToHash("Forward");
  // The second string is put together at run time, so equal hashes mean that the characters are
  // hashed and not the address of a literal. Case counts, as the next check shows.
  EXPECT_EQ(forward, Animator::StringToHash(std::string("Forw") + "ard"));
  EXPECT_NE(forward, Animator::StringToHash("forward"));
  // Each value is written by one form and read by the other, which proves that name and hash reach
  // the same parameter.
  a->SetFloat(forward, 2.5f);
  EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 2.5f);
  a->SetInteger("AbilityIndex", 4);
  EXPECT_EQ(a->GetInteger(Animator::StringToHash("AbilityIndex")), 4);
  a->SetBool(Animator::StringToHash("IsMoving"), false);
  EXPECT_FALSE(a->GetBool("IsMoving"));

  // Triggers read as bools, and are set and reset by either form.
  a->SetTrigger("AbilityChange");
  EXPECT_TRUE(a->GetBool(Animator::StringToHash("AbilityChange")));
  a->ResetTrigger(Animator::StringToHash("AbilityChange"));
  EXPECT_FALSE(a->GetBool("AbilityChange"));
  EXPECT_TRUE(a->HasParameter(forward));
  EXPECT_FALSE(a->HasParameter(Animator::StringToHash("Height")));
}

TEST_F(ParametersTest, UnknownOrWrongKindIsIgnoredWithOneWarningPerParameter) {
  auto controller = Make<AnimatorController>(kParams);
  Animator* a = MakeAnimated(controller);
  // Both animators share one controller, so a warning kept per animator would show up twice.
  Animator* b = MakeAnimated(controller, "Other");
  LogCapture log;
  // Three rounds of three calls make nine uses of Height, by name and by hash, setting and
  // getting, and they may log one warning between them.
  for (int i = 0; i < 3; ++i) {
    a->SetFloat("Height", 1.0f);
    b->SetFloat(Animator::StringToHash("Height"), 1.0f);
    EXPECT_EQ(a->GetFloat("Height"), 0.0f);
  }
  EXPECT_EQ(log.Count(LogLevel::Warning, "no parameter"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Height'"), 1);

  // The value is refused, not converted: AbilityIndex still holds its default of -1 below. The
  // repeated call must not warn again.
  a->SetFloat("AbilityIndex", 3.0f);  // an int parameter
  a->SetFloat("AbilityIndex", 3.0f);
  a->SetTrigger("IsMoving");  // a bool is not a trigger
  EXPECT_EQ(a->GetInteger("AbilityIndex"), -1);
  EXPECT_TRUE(a->GetBool("IsMoving"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "is an int parameter, not a float"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "is a bool parameter, not a trigger"), 1);
  // Misuse from calling code is a warning; errors would fail this check.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ParametersTest, WithoutControllerEveryCallIsIgnoredAndSaidOnce) {
  // The component is added directly, without MakeAnimated, so no controller is ever set. Stepping
  // the world must not repeat the warning either.
  auto* a = world.CreateObject("Bare")->AddComponent<Animator>();
  LogCapture log;
  a->SetFloat("Forward", 1);
  a->SetTrigger("AbilityChange");
  EXPECT_EQ(a->GetFloat("Forward"), 0.0f);
  world.Step(2);
  EXPECT_EQ(log.Count(LogLevel::Warning, "has no controller"), 1);
}

TEST_F(ParametersTest, ControllerSwapKeepsSharedParametersAndStartsTheRest) {
  Animator* a = MakeAnimated(Make<AnimatorController>(kParams));
  a->SetFloat("Forward", 3);
  a->SetInteger("AbilityIndex", 2);
  a->SetTrigger("AbilityChange");
  // Same names: Forward and AbilityChange keep their kind, AbilityIndex becomes a float, Speed is new.
  a->SetRuntimeAnimatorController(Make<AnimatorController>(R"({"$type": "AnimatorController",
    "m_Parameters": [{"m_Name": "Forward", "m_Type": "Float"}, {"m_Name": "AbilityIndex", "m_Type": "Float"},
                     {"m_Name": "AbilityChange", "m_Type": "Trigger"},
                     {"m_Name": "Speed", "m_Type": "Float", "m_DefaultFloat": 1.5}],
    "m_Layers": [{"m_States": [{"m_Name": "Idle"}]}]})"));
  EXPECT_FLOAT_EQ(a->GetFloat("Forward"), 3.0f);
  EXPECT_TRUE(a->GetBool("AbilityChange"));
  EXPECT_FLOAT_EQ(a->GetFloat("AbilityIndex"), 0.0f);
  EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 1.5f);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
}  // namespace Engine::AnimationTests
