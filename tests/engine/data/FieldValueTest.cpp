// The accepted forms of each field value kind, and what a wrong value does: an error with the
// field's JSON pointer, and the field keeps its default.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "tests/engine/data/DataTestTypes.h"

namespace DataTest {
namespace {

/// Builds one object from an inline node through a template named "inline.json".
SceneObject* BuildInline(const std::string& node) {
  // The node is pasted in as text under "root", so its first component is reported at
  // /root/components/0. Text that does not parse gives null, which callers must test for.
  Json file;
  if (!JsonFile::Parse("{\"$type\": \"Template\", \"root\": " + node + "}", "inline.json", file)) return nullptr;
  Template t;
  if (!t.Parse(file, "inline.json")) return nullptr;
  // The template is a local and is destroyed on return, so the object handed back has to live
  // without it.
  return t.Instantiate();
}

// One value written into an otherwise default Spinner. The check runs whether or not an error is
// expected, because a refused value must leave the default behind.
struct ValueCase {
  const char* field;  // "m_Name": value, as written inside the component
  const char* error;  // "" when the value is accepted; else "<pointer below the component>: <message start>"
  std::function<void(const Spinner&)> check;
};

// Failing rows are shown by their JSON text instead of by raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.field; }

class FieldValueTest : public DataFixture, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(FieldValueTest, ReadsOrReportsAndKeepsTheDefault) {
  const ValueCase& c = GetParam();
  LogCapture log;
  // For the field text "m_Count": 4.5 this builds {"components": [{"$type": "Spinner", "m_Count":
  // 4.5}]}, so each row must hold valid JSON members without a trailing comma.
  SceneObject* o = BuildInline(std::string(R"({"components": [{"$type": "Spinner", )") + c.field + "}]}");
  ASSERT_NE(o, nullptr);
  auto* s = o->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  if (*c.error) {
    std::string expected = std::string("inline.json: /root/components/0/") + c.error;
    EXPECT_TRUE(log.Contains(LogLevel::Error, expected))
        << "expected: " << expected << "\nlogged: " << (log.Entries().empty() ? "" : log.Entries()[0].message);
  } else {
    // An accepted value must log no error at all. The streamed message is evaluated only on
    // failure, when there is at least one entry to index.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Entries()[0].message;
  }
  c.check(*s);
}

// Compares by the angle between the rotations, so rounding in the conversion from Euler degrees
// does not matter.
bool Same(const Quaternion& a, const Quaternion& b) { return QuaternionAngle(a, b) < 0.01f; }

// Rows have no name generator, so GoogleTest numbers them and a row inserted in the middle
// renumbers those after it. Some worked values: [0, 0, 0, 2] is divided by its length 2 and gives
// w 1. {"y": 1} keeps the default w 1, and (0, 1, 0, 1) normalised is 90 degrees about y. The
// alpha 80 in "#00FF0080" is hexadecimal for 128, hence 128 / 255. 3000000000 lies above the
// 32-bit limit 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldValueTest,
    ::testing::Values(
        // Rotations: Euler degrees, [x, y, z, w] normalised, or an object with some of x/y/z/w.
        ValueCase{R"("m_Tilt": [90, 0, 0])", "", [](auto& s) { EXPECT_TRUE(Same(s.m_Tilt, Euler(90, 0, 0))); }},
        ValueCase{R"("m_Tilt": [0, 0, 0, 2])", "", [](auto& s) { EXPECT_FLOAT_EQ(s.m_Tilt.w, 1); }},
        ValueCase{R"("m_Tilt": {"y": 1})", "", [](auto& s) { EXPECT_TRUE(Same(s.m_Tilt, Euler(0, 90, 0))); }},
        ValueCase{R"("m_Tilt": [0, 0, 0, 0])", "m_Tilt: a rotation cannot be zero",
                  [](auto& s) { EXPECT_FLOAT_EQ(s.m_Tilt.w, 1); }},
        ValueCase{R"("m_Tilt": [1, 2])", "m_Tilt: expected 4 numbers", [](auto& s) { EXPECT_FLOAT_EQ(s.m_Tilt.w, 1); }},
        // Colours: hex with or without alpha, three or four numbers.
        ValueCase{R"("m_Tint": "#00FF0080")", "",
                  [](auto& s) { EXPECT_EQ(s.m_Tint, Color(0, 1, 0, 128 / 255.0f)); }},
        ValueCase{R"("m_Tint": [0.25, 0.5, 0.75])", "", [](auto& s) { EXPECT_EQ(s.m_Tint, Color(0.25f, 0.5f, 0.75f, 1)); }},
        ValueCase{R"("m_Tint": [0.1, 0.2, 0.3, 0.4])", "",
                  [](auto& s) { EXPECT_EQ(s.m_Tint, Color(0.1f, 0.2f, 0.3f, 0.4f)); }},
        ValueCase{R"("m_Tint": "#12345")", "m_Tint: expected a colour", [](auto& s) { EXPECT_EQ(s.m_Tint, Color::White()); }},
        // Vectors: an object form keeps the components it does not name; a bad element changes nothing.
        ValueCase{R"("m_Axis": {"x": 2})", "", [](auto& s) { EXPECT_EQ(s.m_Axis, Vector3(2, 1, 0)); }},
        ValueCase{R"("m_Axis": [5, 6, null])", "m_Axis/2: expected a number",
                  [](auto& s) { EXPECT_EQ(s.m_Axis, Vector3(0, 1, 0)); }},
        ValueCase{R"("m_Axis": "up")", "m_Axis: expected an array of 3 numbers",
                  [](auto& s) { EXPECT_EQ(s.m_Axis, Vector3(0, 1, 0)); }},
        // Numbers.
        ValueCase{R"("m_Count": 4.0)", "", [](auto& s) { EXPECT_EQ(s.m_Count, 4); }},
        ValueCase{R"("m_Count": 4.5)", "m_Count: expected an integer", [](auto& s) { EXPECT_EQ(s.m_Count, 0); }},
        ValueCase{R"("m_Count": 3000000000)", "m_Count: out of range", [](auto& s) { EXPECT_EQ(s.m_Count, 0); }},
        ValueCase{R"("m_Speed": 7)", "", [](auto& s) { EXPECT_FLOAT_EQ(s.m_Speed, 7); }},
        ValueCase{R"("m_Clockwise": 1)", "", [](auto& s) { EXPECT_TRUE(s.m_Clockwise); }},
        ValueCase{R"("m_Mode": 2)", "", [](auto& s) { EXPECT_EQ(s.m_Mode, SpinMode::Fast); }},
        ValueCase{R"("m_Mode": 9000000000)", "m_Mode: out of range", [](auto& s) { EXPECT_EQ(s.m_Mode, SpinMode::Idle); }},
        // Containers and structs.
        ValueCase{R"("m_Steps": 3)", "m_Steps: expected an array", [](auto& s) { EXPECT_TRUE(s.m_Steps.empty()); }},
        ValueCase{R"("m_Range": [1, 2])", "m_Range: expected an object for Range",
                  [](auto& s) { EXPECT_FLOAT_EQ(s.m_Range.m_Max, 1); }},
        // References and polymorphic values.
        ValueCase{R"("m_Partner": null)", "", [](auto& s) { EXPECT_EQ(s.m_Partner.Get(), nullptr); }},
        ValueCase{R"("m_Partner": {"$ref": 1})", "m_Partner: dangling reference to local id 1",
                  [](auto& s) { EXPECT_EQ(s.m_Partner.Get(), nullptr); }},
        ValueCase{R"("m_Moves": [null, {"$type": "Dash"}])", "",
                  [](auto& s) {
                    // An explicit null keeps its place as an empty pointer, unlike an element of a
                    // wrong type, which is dropped from the array.
                    ASSERT_EQ(s.m_Moves.size(), 2u);
                    EXPECT_EQ(s.m_Moves[0], nullptr);
                    EXPECT_NE(dynamic_cast<Dash*>(s.m_Moves[1].get()), nullptr);
                  }},
        // An asset written in place rather than by path: its own fields, and OnLoaded like a file.
        ValueCase{R"("m_Tuning": {"$type": "Tuning", "m_Gain": 7})", "",
                  [](auto& s) {
                    // The field is a pointer to DataAsset, so the cast also proves that the
                    // "$type" decided which class was built.
                    auto* tuning = dynamic_cast<Tuning*>(s.m_Tuning.get());
                    ASSERT_NE(tuning, nullptr);
                    EXPECT_FLOAT_EQ(tuning->m_Gain, 7);
                    // Exactly once: neither skipped for an inline asset nor repeated.
                    EXPECT_EQ(tuning->loadedCalls, 1);
                  }},
        ValueCase{R"("m_Tuning": {"$type": "Jump"})", "m_Tuning/$type: 'Jump' is not of the field's type",
                  [](auto& s) { EXPECT_EQ(s.m_Tuning, nullptr); }},
        ValueCase{R"("m_Tuning": 5)", "m_Tuning: expected an object with a \"$type\"",
                  [](auto& s) { EXPECT_EQ(s.m_Tuning, nullptr); }}));

class FieldRegistrationTest : public DataFixture {};

TEST_F(FieldRegistrationTest, FieldsOfASecondBaseClassLandInThatBase) {
  LogCapture log;
  SceneObject* o = BuildInline(R"({"components": [{"$type": "Mixed", "m_Gain": 3.5, "m_Steps": 4, "m_Own": 5}]})");
  ASSERT_NE(o, nullptr);
  auto* m = o->GetComponent<Mixed>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->m_Gain, 3.5f);
  EXPECT_EQ(m->m_Steps, 4);
  EXPECT_EQ(m->m_Own, 5);
  // The Component part must be unharmed too: a field written at the wrong offset could overwrite
  // the owner or the enabled flag instead of reaching Tunable.
  EXPECT_EQ(m->gameObject(), o);
  EXPECT_TRUE(m->enabled());
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FieldRegistrationTest, IntegersOutsideTheFieldsRangeAreRefused) {
  LogCapture log;
  // 256 is one past the 8-bit maximum 255, and 1e3 is a whole number despite its notation.
  // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so it passes
  // only when read as an integer.
  SceneObject* o = BuildInline(R"({"components": [{"$type": "Counters",
      "m_Small": 256, "m_Int": 1e3, "m_Big": 9007199254740993, "m_Unsigned": -1}]})");
  ASSERT_NE(o, nullptr);
  auto* c = o->GetComponent<Counters>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_Small, 0);
  EXPECT_EQ(c->m_Int, 1000);
  EXPECT_EQ(c->m_Big, 9007199254740993LL);
  EXPECT_EQ(c->m_Unsigned, 0u);
  // The message matters here, because 256 cut down to 8 bits is also 0 and the value alone could
  // not tell refusal from wrapping.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inline.json: /root/components/0/m_Small: out of range"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inline.json: /root/components/0/m_Unsigned: out of range"));
  // Exactly two, so m_Int and m_Big were accepted without complaint.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(FieldRegistrationTest, ACountOutsideItsRangeIsLoggedAndClamped) {
  struct Case {
    const char* field;
    int bots;
    float scale;
    const char* error;  // "" when the value is in range
  };
  const Case cases[] = {
      {R"("m_Bots": 7)", 7, 1, ""},
      {R"("m_Bots": 15)", 15, 1, ""},
      {R"("m_Bots": 2147483647)", 15, 1, "m_Bots: 2147483647 is outside the range 0 to 15; 15 is used"},
      {R"("m_Bots": -1)", 0, 1, "m_Bots: -1 is outside the range 0 to 15; 0 is used"},
      {R"("m_Bots": "many")", 5, 1, "m_Bots: expected"},  // a wrong kind keeps the default, as any field
      {R"("m_Scale": 0.25)", 5, 0.5f, "m_Scale: 0.25 is outside the range 0.5 to 2; 0.5 is used"},
      {R"("m_Scale": 1e9)", 5, 2, "m_Scale: 1000000000 is outside the range 0.5 to 2; 2 is used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    LogCapture log;
    SceneObject* o = BuildInline(std::string(R"({"components": [{"$type": "Counters", )") + c.field + "}]}");
    ASSERT_NE(o, nullptr);
    auto* counters = o->GetComponent<Counters>();
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(counters->m_Bots, c.bots);
    EXPECT_FLOAT_EQ(counters->m_Scale, c.scale);
    if (*c.error) {
      EXPECT_EQ(log.Count(LogLevel::Error), 1);
      const std::string expected = std::string("inline.json: /root/components/0/") + c.error;
      EXPECT_TRUE(log.Contains(LogLevel::Error, expected)) << (log.Entries().empty() ? "" : log.Entries()[0].message);
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
  }
}

TEST_F(FieldRegistrationTest, AnArrayLongerThanTheLimitKeepsItsFirstElements) {
  std::string steps;
  for (size_t i = 0; i < Engine::Detail::kMaxArrayLength + 1000; ++i) steps += (i ? ", " : "") + std::to_string(i);
  LogCapture log;
  SceneObject* o = BuildInline(R"({"components": [{"$type": "Spinner", "m_Steps": [)" + steps + "]}]}");
  ASSERT_NE(o, nullptr);
  auto* s = o->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->m_Steps.size(), Engine::Detail::kMaxArrayLength);
  EXPECT_FLOAT_EQ(s->m_Steps.back(), static_cast<float>(Engine::Detail::kMaxArrayLength - 1));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "inline.json: /root/components/0/m_Steps: an array of 5096 elements"));
}

}  // namespace
}  // namespace DataTest
