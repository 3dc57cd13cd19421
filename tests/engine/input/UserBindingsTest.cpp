// A player's own Bindings.json in the data directory, read over the shipped bindings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/UserBindings.h"

namespace Engine::Testing {
namespace {

// Checks that a player's bindings file is laid over the shipped bindings, and that a missing or
// malformed file leaves them as they were. Each test writes its file into a temporary directory,
// calls UserBindings::Load on it and reads the outcome from Input's global bindings. Since that
// state is shared by the whole process, it is reset before and after each test.
class UserBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's directory.
    dir = std::filesystem::temp_directory_path() / ("lift-bindings-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Input::Reset();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    Input::Reset();
  }
  std::filesystem::path dir;
};

TEST_F(UserBindingsTest, ThePlayersFileRemapsEntriesAndTheRestStays) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(UserBindings::PathIn(dir)) << R"({
    "buttons": [{"name": "Jump", "keys": ["J"]}, {"name": "Interact", "keys": ["NoSuchKey"]}],
    "axes": [{"name": "Mouse X", "invert": true}]
  })";
  LogCapture log;
  EXPECT_TRUE(UserBindings::Load(dir));
  EXPECT_EQ(Input::bindings().FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::J});
  // The entry gave only keys, so its gamepad buttons keep their shipped value.
  EXPECT_EQ(Input::bindings().FindButton("Jump")->gamepadButtons, std::vector<GamepadButton>{GamepadButton::A});
  EXPECT_TRUE(Input::bindings().FindAxis("Mouse X")->invert);
  EXPECT_EQ(Input::bindings().FindButton("Crouch")->keys, (std::vector<KeyCode>{KeyCode::C, KeyCode::LeftControl}));
  // A bad key is reported with the player's file and where in it, and left out.
  EXPECT_EQ(log.Count(LogLevel::Error, "Bindings.json: /buttons/1/keys/0"), 1) << log.Entries().front().message;
  // The list was given, so it replaces the shipped keys even when no name in it is usable.
  EXPECT_EQ(Input::bindings().FindButton("Interact")->keys, std::vector<KeyCode>{});
}

TEST_F(UserBindingsTest, WithoutAFileOrWithABrokenOneTheShippedBindingsRule) {
  EXPECT_FALSE(UserBindings::Load(dir));
  EXPECT_EQ(Input::bindings().FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::Space});
  std::ofstream(UserBindings::PathIn(dir)) << R"({"buttons": [)";
  LogCapture log;
  EXPECT_FALSE(UserBindings::Load(dir));
  EXPECT_EQ(log.Count(LogLevel::Error, "malformed JSON"), 1);
  EXPECT_EQ(Input::bindings().FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::Space});
}

// A key rebound in the game is written into the player's file beside what the player wrote there by
// hand; putting it back to the shipped key takes it out again, and the hand-written rest stays.
TEST_F(UserBindingsTest, SavedKeysJoinThePlayersFileAndResetTakesThemOut) {
  std::ofstream(UserBindings::PathIn(dir)) << R"({"axes": [{"name": "Mouse Y", "invert": true}]})";
  UserBindings::Load(dir);
  const std::vector<UserBindings::KeySlot> slots = {UserBindings::KeySlot::Parse("Jump"),
                                                    UserBindings::KeySlot::Parse("Vertical+")};
  EXPECT_EQ(slots[1].name, "Vertical");
  EXPECT_EQ(slots[1].axisSign, 1);

  InputBindings b = Input::bindings();
  ASSERT_TRUE(UserBindings::SetFirstKey(b, slots[0], KeyCode::J));
  ASSERT_TRUE(UserBindings::SetFirstKey(b, slots[1], KeyCode::UpArrow));  // already its second key: not twice
  EXPECT_FALSE(UserBindings::SetFirstKey(b, UserBindings::KeySlot::Parse("NoSuchButton"), KeyCode::K));
  EXPECT_EQ(UserBindings::KeysOf(b, slots[1]), std::vector<KeyCode>{KeyCode::UpArrow});
  Input::SetBindings(b);
  ASSERT_TRUE(UserBindings::SaveKeys(dir, slots));

  Input::Reset();
  EXPECT_TRUE(UserBindings::Load(dir));
  EXPECT_EQ(Input::bindings().FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::J});
  EXPECT_EQ(Input::bindings().FindButton("Jump")->gamepadButtons, std::vector<GamepadButton>{GamepadButton::A})
      << "only the keys were written";
  EXPECT_EQ(Input::bindings().FindAxis("Vertical")->positive, std::vector<KeyCode>{KeyCode::UpArrow});
  EXPECT_TRUE(Input::bindings().FindAxis("Mouse Y")->invert) << "the player's own lines stay";

  ASSERT_TRUE(UserBindings::ResetKeys(dir, slots));
  EXPECT_EQ(Input::bindings().FindButton("Jump")->keys, std::vector<KeyCode>{KeyCode::Space});
  EXPECT_EQ(Input::bindings().FindAxis("Vertical")->positive, (std::vector<KeyCode>{KeyCode::W, KeyCode::UpArrow}));
  std::ifstream in(UserBindings::PathIn(dir));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("Jump"), std::string::npos) << text;
  EXPECT_EQ(text.find("Vertical"), std::string::npos) << text;
  EXPECT_NE(text.find("invert"), std::string::npos) << text;
  EXPECT_FALSE(std::filesystem::exists(UserBindings::PathIn(dir).string() + ".new")) << "no half-written file left";
}

}  // namespace
}  // namespace Engine::Testing
