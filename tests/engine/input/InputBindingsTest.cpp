/*
 * Checks that bindings read from JSON agree with the built-in ones and that a fault in the input
 * costs only the faulty part. The first two tests fill InputBindings objects of their own, from
 * the shipped file and from a parsed document. The fixture test goes through the static Input
 * instead, so it swaps the shared asset root for a scratch folder and resets Input before and
 * after. Each test creates its LogCapture before the call whose errors it checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"

namespace Engine::Testing {
namespace {

// Uses EXPECT throughout so that one run reports every field that differs. A field added to
// AxisBinding must be added here too, or a difference in it goes unnoticed.
void ExpectSame(const AxisBinding& a, const AxisBinding& b) {
  // The helper is called in a loop, so without the name a failure would not tell which binding
  // differs.
  SCOPED_TRACE(a.name);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.positive, b.positive);
  EXPECT_EQ(a.negative, b.negative);
  EXPECT_EQ(a.mouse, b.mouse);
  EXPECT_EQ(a.gamepad, b.gamepad);
  EXPECT_FLOAT_EQ(a.sensitivity, b.sensitivity);
  EXPECT_FLOAT_EQ(a.gravity, b.gravity);
  EXPECT_FLOAT_EQ(a.deadZone, b.deadZone);
  EXPECT_EQ(a.snap, b.snap);
  EXPECT_EQ(a.invert, b.invert);
}

void ExpectSame(const ButtonBinding& a, const ButtonBinding& b) {
  SCOPED_TRACE(a.name);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.keys, b.keys);
  EXPECT_EQ(a.mouseButtons, b.mouseButtons);
  EXPECT_EQ(a.gamepadButtons, b.gamepadButtons);
}

// The shipped file and the built-in fallback must not drift apart: the fallback is what a player gets
// when the file is damaged.
TEST(InputBindingsTest, ShippedFileMatchesTheBuiltInBindings) {
  // Deliberately not started from Defaults(): applying a file keeps whatever it does not mention,
  // so entries missing from the file would then go unseen.
  InputBindings fromFile;
  LogCapture log;
  ASSERT_TRUE(fromFile.ApplyFile("Input/Bindings.json")) << AssetIO::Root();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  const InputBindings defaults = InputBindings::Defaults();
  // The loops below use one index for both lists, so the sizes must agree first. Comparing by
  // index also means that the file has to keep the built-in order.
  ASSERT_EQ(fromFile.axes.size(), defaults.axes.size());
  ASSERT_EQ(fromFile.buttons.size(), defaults.buttons.size());
  for (size_t i = 0; i < defaults.axes.size(); ++i) ExpectSame(fromFile.axes[i], defaults.axes[i]);
  for (size_t i = 0; i < defaults.buttons.size(); ++i) ExpectSame(fromFile.buttons[i], defaults.buttons[i]);
  // The comparison above would still pass if a name were gone from both sides; these lists catch
  // that.
  for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"}) EXPECT_TRUE(fromFile.FindAxis(name));
  for (const char* name : {"Jump", "Crouch", "Sprint", "Interact", "Push", "SwitchCamera", "QTE", "Pause"})
    EXPECT_TRUE(fromFile.FindButton(name)) << name;
}

TEST(InputBindingsTest, BadEntriesAreLoggedWithTheirPointerAndTheRestIsKept) {
  const auto json = nlohmann::json::parse(R"({
    "axes": [
      {"name": "Horizontal", "positive": ["D", "Dd"], "sensitivity": "fast", "gravity": 9},
      {"positive": ["W"]},
      {"name": "Lean", "positive": ["Q"], "wobble": 1, "gamepad": "LeftZ", "deadZone": 2}
    ],
    "buttons": [
      {"name": "Jump", "keys": ["Space", 5], "mouse": [0, 9], "gamepad": ["Z"]},
      {"name": "Wave", "keys": ["G"]}
    ],
    "cheats": []
  })");
  // Starting from the built-in values makes it visible which ones a bad entry leaves alone.
  InputBindings b = InputBindings::Defaults();
  LogCapture log;
  // The result is the number of problems: six in the axes, three in the buttons and one for the
  // unknown top-level key, matching the ten messages below.
  EXPECT_EQ(b.Apply(json, "Input/Bad.json"), 10);
  for (const char* pointer :
       {"Input/Bad.json: /axes/0/positive/1: unknown key \"Dd\"", "Input/Bad.json: /axes/0/sensitivity:",
        "Input/Bad.json: /axes/1: the entry needs a \"name\"", "Input/Bad.json: /axes/2/wobble:",
        "Input/Bad.json: /axes/2/gamepad:", "Input/Bad.json: /axes/2/deadZone:",
        "Input/Bad.json: /buttons/0/keys/1:", "Input/Bad.json: /buttons/0/mouse/1:",
        "Input/Bad.json: /buttons/0/gamepad/0:", "Input/Bad.json: /cheats:"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, pointer)) << pointer;

  const AxisBinding* h = b.FindAxis("Horizontal");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->positive, std::vector<KeyCode>{KeyCode::D});  // the good key kept, the bad one dropped
  EXPECT_EQ(h->negative, (std::vector<KeyCode>{KeyCode::A, KeyCode::LeftArrow}));  // not in the file: built-in
  EXPECT_FLOAT_EQ(h->sensitivity, 3);                           // bad value: the previous one stays
  EXPECT_FLOAT_EQ(h->gravity, 9);                               // good value: taken
  const AxisBinding* lean = b.FindAxis("Lean");
  ASSERT_TRUE(lean);
  EXPECT_EQ(lean->positive, std::vector<KeyCode>{KeyCode::Q});
  // The 2 in the file is refused, so the value from before stays. The entry itself survives its
  // three errors.
  EXPECT_FLOAT_EQ(lean->deadZone, 0.19f);
  // Bad items are dropped one by one: ["Space", 5] leaves Space, and the mouse list [0, 9] leaves
  // 0.
  EXPECT_EQ(b.FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::Space});
  EXPECT_EQ(b.FindButton("Jump")->mouseButtons, std::vector<int>{0});
  EXPECT_TRUE(b.FindButton("Wave"));
  EXPECT_TRUE(b.FindAxis("Vertical"));  // untouched built-ins stay
}

class BindingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is shared by the whole process, so it is saved before being replaced. Without the
    // restore in TearDown, later tests would look for their files in a deleted folder.
    m_OldRoot = AssetIO::Root();
    // The process id keeps test processes that run at the same time out of each other's folder.
    m_Dir = std::filesystem::temp_directory_path() / ("lift-input-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir / "Input");
    AssetIO::SetRoot(m_Dir);
    Input::Reset();
  }
  void TearDown() override {
    AssetIO::SetRoot(m_OldRoot);
    std::filesystem::remove_all(m_Dir);
    Input::Reset();
  }
  // The stream is a temporary, closed at the end of the statement, so the text is fully on disk
  // before LoadBindings reads it.
  void Write(const char* name, const char* text) { std::ofstream(m_Dir / "Input" / name) << text; }

  std::filesystem::path m_OldRoot, m_Dir;
};

TEST_F(BindingsFileTest, MissingOrBrokenFilesKeepTheBuiltInBindings) {
  LogCapture log;
  EXPECT_FALSE(Input::LoadBindings("Input/Missing.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input/Missing.json"));
  EXPECT_TRUE(Input::bindings().FindButton("Jump"));

  // The text breaks off after a valid name, so the check below also shows that nothing of a
  // half-read file is applied: Horizontal keeps its two positive keys.
  Write("Broken.json", "{\"axes\": [ {\"name\": \"Horizontal\", ");
  log.Clear();
  EXPECT_FALSE(Input::LoadBindings("Input/Broken.json"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input/Broken.json"));
  EXPECT_EQ(Input::bindings().FindAxis("Horizontal")->positive.size(), 2u);

  Write("Custom.json", R"({"buttons": [{"name": "Jump", "keys": ["J"]}]})");
  log.Clear();
  EXPECT_TRUE(Input::LoadBindings("Input/Custom.json"));
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // The file's list replaces the built-in keys instead of adding to them, while Pause, which the
  // file does not mention, stays bound.
  EXPECT_EQ(Input::bindings().FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::J});
  EXPECT_TRUE(Input::bindings().FindButton("Pause"));
}

}  // namespace
}  // namespace Engine::Testing
