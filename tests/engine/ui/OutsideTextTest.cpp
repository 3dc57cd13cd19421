// Outside text (nicknames, phrases, typed lines) made inert, and the UTF-8 checks under it.
#include <gtest/gtest.h>

#include "engine/ui/OutsideText.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

namespace Engine::Testing {
namespace {

TEST(OutsideTextTest, ControlsAndHiddenCharactersGoMarkupAndScriptsStay) {
  struct Case {
    const char* name;
    std::string in, out;
  };
  const Case cases[] = {
      {"plain", "ShadowHawk", "ShadowHawk"},
      {"markup is left for the display to show literally", "<color=red><b>Admin</b>", "<color=red><b>Admin</b>"},
      {"right-to-left override", "abc\u202Egnp.exe", "abcgnp.exe"},
      {"every embedding, override and isolate", "\u202A1\u202B2\u202C3\u202D4\u2066" "5\u2067" "6\u2068" "7\u2069", "1234567"},
      {"bidi marks", "a\u200Eb\u200Fc\u061Cd", "abcd"},
      {"zero-width space, word joiner, BOM, soft hyphen", "a\u200Bb\u2060c\uFEFFd\u00ADe", "abcde"},
      {"C0, DEL and C1 controls", std::string("a\x01" "b\x7F" "c\xC2\x9B" "d\x1B[31m", 14), "abcd[31m"},
      {"line breaks and tabs become spaces", "Hi\n\tthere\r\n", "Hi  there  "},
      {"spaces stay as typed", "  a \u3000 b ", "  a \u3000 b "},
      {"line and paragraph separators", "a\u2028b\u2029c", "a b c"},
      {"a joiner between two visible characters stays (family emoji)", "👨\u200D👩\u200D👧", "👨\u200D👩\u200D👧"},
      {"a joiner at an end or by a space goes", "\u200Da\u200D b\u200D", "a b"},
      {"non-joiner inside a Persian word stays", "می\u200Cخواهم", "می\u200Cخواهم"},
      {"Arabic, Thai, Vietnamese, CJK untouched", "مرحبا สวัสดี Xin chào 你好 안녕", "مرحبا สวัสดี Xin chào 你好 안녕"},
      {"skin tone and flag sequences untouched", "👍🏽🇯🇵", "👍🏽🇯🇵"},
      {"invalid bytes become U+FFFD", std::string("a\xFF" "b\xC0\xBC" "c\xED\xA0\x80", 10), "a\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFD"},
      {"noncharacters", "a\uFFFEb\uFDD0c", "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutsideText::Clean(c.in, 0), c.out) << c.name;
    EXPECT_TRUE(Utf8::IsValid(OutsideText::Clean(c.in, 0))) << c.name;
  }
  // Stacked marks are capped at eight per character.
  std::string zalgo = "Z";
  for (int i = 0; i < 20; ++i) zalgo += "\u0301";
  std::string capped = "Z";
  for (size_t i = 0; i < OutsideText::kMarksPerCharacter; ++i) capped += "\u0301";
  EXPECT_EQ(OutsideText::Clean(zalgo + "o", 0), capped + "o");
}

TEST(OutsideTextTest, CapsCountCharactersAndNeverStrandAJoinerOrAMark) {
  EXPECT_EQ(Utf8::Length(OutsideText::Nickname(std::string(100, 'x'))), OutsideText::kNicknameLimit);
  EXPECT_EQ(Utf8::Length(OutsideText::ChatLine(std::string(10000, 'y'))), OutsideText::kChatLineLimit);
  const std::string cyr = OutsideText::Clean("ЖЖЖЖЖ", 3);
  EXPECT_EQ(cyr, "ЖЖЖ");  // characters, not bytes
  // The cap falls on the joiner of an emoji sequence: the sequence ends cleanly before it.
  EXPECT_EQ(OutsideText::Clean("ab👨\u200D👩", 3), "ab👨");
  // A letter's marks come with it and do not count.
  EXPECT_EQ(OutsideText::Clean("ae\u0301\u0302x", 2), "ae\u0301\u0302");
  EXPECT_EQ(OutsideText::Clean("", 5), "");
  EXPECT_EQ(OutsideText::Clean("\u202E\u200B \n", 5), "  ");  // nothing visible: blank (the caller refuses it)
}

TEST(OutsideTextTest, EscapedTextShowsEveryTagAsWritten) {
  const std::string typed = "<b>hi</b> <color=#FF0000>x</color> <lt> <";
  const std::string shown = "<color=#00FF00>Zed</color>: " + RichText::Escape(typed);
  const auto runs = RichText::Parse(shown, Color::White());
  std::string text;
  for (const TextRun& r : runs) {
    text += r.text;
    if (r.text.find("hi") != std::string::npos) EXPECT_FALSE(r.bold);
  }
  EXPECT_EQ(text, "Zed: " + typed);
  EXPECT_EQ(RichText::StripTags(shown), "Zed: " + typed);
  EXPECT_EQ(runs.front().color, Color(0, 1, 0, 1));  // the game's own markup around it still works
}

TEST(Utf8Test, OverlongSurrogateAndOutOfRangeFormsAreStrayBytes) {
  struct Case {
    std::string bytes;
    size_t length;  // code points counted
  };
  const Case cases[] = {
      {"\xC0\xBC", 2},          // an overlong '<'
      {"\xE0\x80\xBC", 3},      // another
      {"\xED\xA0\x80", 3},      // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", 4},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 4},
      {"\xE2\x82", 2},          // cut short
      {"\xF0\x9F\x98\x80", 1},  // a real emoji
      {"\xC3\xA9", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8::Length(c.bytes), c.length) << c.bytes.size();
    EXPECT_EQ(Utf8::IsValid(c.bytes), c.length == 1);
    EXPECT_TRUE(Utf8::IsValid(Utf8::Repair(c.bytes)));
    size_t i = 0;
    if (c.length > 1) EXPECT_EQ(Utf8::Next(c.bytes, i), U'\uFFFD');  // never decoded as '<'
  }
}

}  // namespace
}  // namespace Engine::Testing
