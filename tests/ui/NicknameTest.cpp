// The menu's nickname field in the real start scene: the first start shows a generated "Player"
// name, an entered name is stored, a blank entry is refused and the stored name comes back.
#include <regex>
#include <string>
#include <vector>

#include "engine/settings/StoredSettings.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "framework/FrameworkData.h"
#include "tests/ui/UiTestWorld.h"
#include "ui/UINicknameInput.h"

namespace UiTest {
namespace {

using Framework::FrameworkData;
using Framework::UI::UINicknameInput;

class NicknameTest : public UiFixture {
 protected:
  Engine::InputField* Field() { return FindComponent<Engine::InputField>(kNicknameField); }
};

TEST_F(NicknameTest, TheFirstStartShowsAndStoresAGeneratedPlayerName) {
  ASSERT_FALSE(Engine::StoredSettings::HasKey("Nickname"));
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  const std::string shown = Field()->text();
  std::smatch m;
  ASSERT_TRUE(std::regex_match(shown, m, std::regex("Player([0-9]+)"))) << shown;
  const int n = std::stoi(m[1]);
  EXPECT_GE(n, 87523);
  EXPECT_LT(n, 695718);
  EXPECT_EQ(Engine::StoredSettings::GetString("Nickname"), shown);
  EXPECT_EQ(Field()->m_TextComponent->text(), shown) << "the field's text shows it";
}

TEST_F(NicknameTest, TheStoredNameIsShownOnTheNextStart) {
  FrameworkData::SetNickname("Lina");
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  EXPECT_EQ(Field()->text(), "Lina");
}

TEST_F(NicknameTest, AnEnteredNameIsStoredAndABlankOneIsRefused) {
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  ASSERT_TRUE(Field()->Submit("Rowan"));
  EXPECT_EQ(FrameworkData::Nickname(), "Rowan");

  struct Case {
    const char* what;
    std::string entry;
    std::string stored;  // what the store holds afterwards (and the field shows)
  };
  const std::vector<Case> cases = {
      {"empty", "", "Rowan"},
      {"spaces", "   ", "Rowan"},
      {"tabs and a line break", "\t \t", "Rowan"},
      {"wide and no-break spaces", "\xE3\x80\x80\xC2\xA0", "Rowan"},
      {"a name with spaces around", "  Kit ", "  Kit "},
      {"a name in another script", "\xE5\xB0\x8F\xE6\x98\x8E", "\xE5\xB0\x8F\xE6\x98\x8E"},
      {"a right-to-left override and a zero-width space", "\u202Eni\u200Bmda", "nimda"},
      {"markup stays as typed", "<b>Kit</b>", "<b>Kit</b>"},
      {"only controls: blank", "\u202E\u2066\x01", "<b>Kit</b>"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Field()->Submit(c.entry)) << c.what;
    EXPECT_EQ(FrameworkData::Nickname(), c.stored) << c.what;
    EXPECT_EQ(Field()->text(), c.stored) << c.what;
  }
}

TEST_F(NicknameTest, AHiddenFieldNoLongerStores) {
  ASSERT_NE(LoadGame(), nullptr);
  Step();
  const std::string before = FrameworkData::Nickname();
  FindComponent<UINicknameInput>(kNicknameField)->SetEnabled(false);
  Field()->onEndEdit.Invoke("Ghost");
  EXPECT_EQ(FrameworkData::Nickname(), before);
  FindComponent<UINicknameInput>(kNicknameField)->SetEnabled(true);
  Field()->onEndEdit.Invoke("Ghost");
  EXPECT_EQ(FrameworkData::Nickname(), "Ghost");
}

TEST(NicknameBlankTest, WhiteSpaceIsTheUnicodeSet) {
  EXPECT_TRUE(UINicknameInput::IsBlank(""));
  EXPECT_TRUE(UINicknameInput::IsBlank(" \t\n\r\v\f"));
  EXPECT_TRUE(UINicknameInput::IsBlank("\xE2\x80\x83\xE2\x80\xA8"));  // em space, line separator
  EXPECT_FALSE(UINicknameInput::IsBlank(" a "));
  EXPECT_FALSE(UINicknameInput::IsBlank("\xE2\x80\x8B"));  // zero-width space is not white space
  EXPECT_FALSE(UINicknameInput::IsBlank("\xFF"));          // a stray byte is a character
}

}  // namespace
}  // namespace UiTest
