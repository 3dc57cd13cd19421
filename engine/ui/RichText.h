#pragma once
// The markup the game's texts use, kept in the string: <b>bold</b>, <i>italic</i> and
// <color=#RRGGBB>...</color> (or #RRGGBBAA). Tags nest. Anything that is not a well-formed known tag,
// or a closing tag with nothing open, is ordinary text and shows as written. <lt> shows a '<': Escape
// writes every '<' of outside text that way, so text placed inside markup shows exactly as typed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

/// A stretch of text in one style.
struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  bool italic = false;
};

namespace RichText {
/// `text` as markup that shows it exactly as written (every '<' becomes <lt>).
std::string Escape(std::string_view text);
/// The text without its tags (what is measured and what screen readers would say).
std::string StripTags(std::string_view text);
/// Runs in order; `baseColor` where no colour tag applies. Adjacent runs always differ in style.
std::vector<TextRun> Parse(std::string_view text, const Color& baseColor, bool baseBold = false);
}  // namespace RichText

}  // namespace Engine
