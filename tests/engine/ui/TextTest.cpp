/*
 * Checks the path from marked-up text to a measured size: tags are stripped or parsed into styled
 * runs, the plain text is measured by character count, and the Text widget joins these steps.
 * UTF-8 counting and cutting are tested separately. The measurer is shared state that the last
 * test replaces and then restores; the other tests here construct their own or need none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Utf8.h"
#include "tests/engine/ui/UiFixture.h"

namespace Engine::Testing {
namespace {

// Only recognised tags disappear; other markup stays verbatim, including a closing tag with
// nothing open to close. An opening tag that is never closed is still removed.
TEST(RichTextTest, StripTagsKeepsTextAndUnknownOrBrokenMarkup) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (Case c : {Case{"<b>Ann</b>: hi", "Ann: hi"}, Case{"<color=#FF0000>red</color> and <i>it</i>", "red and it"},
                 Case{"<color=#FF000080>half</color>", "half"}, Case{"<b><color=#00FF00>nested</color></b>", "nested"},
                 Case{"2 < 3 and 5 > 4", "2 < 3 and 5 > 4"}, Case{"<size=20>big</size>", "<size=20>big</size>"},
                 Case{"<color=red>named</color>", "<color=red>named</color>"},
                 Case{"<color=#GG0000>bad hex</color>", "<color=#GG0000>bad hex</color>"},
                 Case{"</b>stray close", "</b>stray close"}, Case{"<b>never closed", "never closed"},
                 Case{"<b", "<b"}, Case{"", ""}})
    EXPECT_EQ(RichText::StripTags(c.in), c.out) << c.in;
}

TEST(RichTextTest, ParseGivesStyledRuns) {
  const Color white = Color::White();
  // Bold and colour cover the same three letters, so they give one run with both styles, not two.
  auto runs = RichText::Parse("Gift from <b><color=#FF8000>Zed</color></b>!", white);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Gift from ");
  EXPECT_EQ(runs[0].color, white);
  EXPECT_FALSE(runs[0].bold);
  EXPECT_EQ(runs[1].text, "Zed");
  EXPECT_TRUE(runs[1].bold);
  EXPECT_NEAR(runs[1].color.r, 1, 1e-6f);
  // Hex 80 is 128 out of 255, hence not exactly one half.
  EXPECT_NEAR(runs[1].color.g, 128 / 255.0f, 1e-6f);
  EXPECT_NEAR(runs[1].color.b, 0, 1e-6f);
  EXPECT_EQ(runs[2].text, "!");
  EXPECT_FALSE(runs[2].bold);

  // Colours nest: closing the inner one goes back to the outer one.
  runs = RichText::Parse("<color=#0000FF>a<color=#00FF00>b</color>c</color>", white);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].color, runs[2].color);
  // Six hex digits carry no alpha, so the colour is opaque.
  EXPECT_EQ(runs[1].color, Color(0, 1, 0, 1));
  // Tags that change nothing merge the text around them.
  runs = RichText::Parse("a<i></i>b", white);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "ab");
}

TEST(TextMeasureTest, ApproximateMeasurerWrapsAtWords) {
  // 10-unit font: 5 per character, 12 per line.
  ApproximateTextMeasurer m;
  struct Case {
    const char* text;
    // Zero turns wrapping off.
    float wrap;
    Vector2 size;
  };
  // At 30 wide, "hello world" (55) breaks at the space, and the widest line is 25. A word too long
  // for the width is split: ten letters at four a line take 3 lines, 36 high. Empty text has no
  // height at all, and the two CJK characters are 10 wide each, twice a Latin one.
  for (Case c : {Case{"hello", 0, {25, 12}}, Case{"hello world", 0, {55, 12}}, Case{"hello world", 30, {25, 24}},
                 Case{"one\ntwo three", 0, {45, 24}}, Case{"abcdefghij", 20, {20, 36}}, Case{"", 100, {0, 0}},
                 Case{"漢字", 0, {20, 12}}})
    EXPECT_EQ(m.Measure(c.text, 10, false, c.wrap, 1), c.size) << c.text << " in " << c.wrap;
}

TEST(Utf8Test, CountsAndCutsAtCharacterBoundaries) {
  // Twelve bytes, since each of these letters takes two.
  EXPECT_EQ(Utf8::Length("Привет"), 6u);
  EXPECT_EQ(Utf8::Prefix("Привет", 2), "Пр");
  EXPECT_EQ(Utf8::Prefix("a😀b", 2), "a😀");
  EXPECT_EQ(Utf8::Prefix("ab", 10), "ab");
  // Joined from two literals because "b" is a hex digit and would otherwise be read as part of the
  // escape.
  const std::string broken = std::string("a\xD0") + "b";  // a lead byte with no continuation
  // The broken byte counts as one character and does not swallow the "b" after it.
  EXPECT_EQ(Utf8::Length(broken), 3u);
  // Three bytes of a four-byte sequence count as one each.
  EXPECT_EQ(Utf8::Length(std::string_view("\xF0\x9F\x98", 3)), 3u);  // cut short at the end
}

using TextWidgetTest = UiFixture;

TEST_F(TextWidgetTest, PreferredSizesUseThePlainTextAndTheInstalledMeasurer) {
  auto* t = MakeCanvas()->gameObject()->AddComponent<Text>();
  t->m_FontSize = 20;
  t->SetText("<color=#FF0000>abc</color>");
  // Three characters at half the font size of 20.
  EXPECT_FLOAT_EQ(t->preferredWidth(), 30);
  EXPECT_EQ(t->plainText(), "abc");
  t->m_RichText = false;
  EXPECT_EQ(t->plainText(), "<color=#FF0000>abc</color>");
  // With rich text off the markup is ordinary text in a single run.
  ASSERT_EQ(t->runs().size(), 1u);

  // Ignores its arguments, so a width of 7 can only have come from this measurer.
  struct Fixed final : TextMeasurer {
    Vector2 Measure(std::string_view, float, bool, float, float) const override { return {7, 9}; }
  };
  TextMeasure::Set(std::make_shared<Fixed>());
  EXPECT_FLOAT_EQ(t->preferredWidth(), 7);
  TextMeasure::Set(nullptr);
  // Null brings the approximate measurer back. Rich text is still off, so all 26 characters count:
  // 26 * 10 = 260.
  EXPECT_FLOAT_EQ(t->preferredWidth(), 260);
}

}  // namespace
}  // namespace Engine::Testing
