#include "engine/ui/OutsideText.h"

#include "engine/ui/Utf8.h"

namespace Engine::OutsideText {
namespace {

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsJoiner(char32_t c) { return c == 0x200C || c == 0x200D; }

bool IsLineBreakOrTab(char32_t c) {
  return c == '\t' || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == 0xA0 || c == 0x1680 || In(c, 0x2000, 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Combining marks of the common blocks (enough to bound stacking; marks of other blocks just pass).
bool IsCombiningMark(char32_t c) {
  return In(c, 0x0300, 0x036F) || In(c, 0x0483, 0x0489) || In(c, 0x0591, 0x05BD) || In(c, 0x0610, 0x061A) ||
         In(c, 0x064B, 0x065F) || c == 0x0670 || In(c, 0x06D6, 0x06DC) || In(c, 0x06DF, 0x06E4) ||
         c == 0x0E31 || In(c, 0x0E34, 0x0E3A) || In(c, 0x0E47, 0x0E4E) || In(c, 0x1AB0, 0x1AFF) ||
         In(c, 0x1DC0, 0x1DFF) || In(c, 0x20D0, 0x20FF) || In(c, 0xFE20, 0xFE2F);
}

}  // namespace

bool IsRemoved(char32_t c) {
  if (c < 0x20 || In(c, 0x7F, 0x9F)) return true;                                        // C0, DEL, C1
  if (In(c, 0x202A, 0x202E) || In(c, 0x2066, 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C)
    return true;                                                                          // bidi controls
  if (c == 0x200B || c == 0x2060 || c == 0xFEFF || c == 0x180E || c == 0x00AD) return true;  // invisible
  if (In(c, 0xFFF9, 0xFFFB)) return true;                                 // interlinear annotations
  if (In(c, 0x2061, 0x2064) || In(c, 0x206A, 0x206F)) return true;       // invisible operators, deprecated
  if (In(c, 0xFDD0, 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return true;      // noncharacters
  return false;
}

std::string Clean(std::string_view text, size_t limit) {
  std::string out;
  out.reserve(std::min<size_t>(text.size(), limit ? limit * 4 : text.size()));
  size_t count = 0, marks = 0;
  bool pendingJoiner = false;
  char32_t joiner = 0;
  bool visibleBefore = false;  // the last character kept is visible (not a space)
  for (size_t i = 0; i < text.size();) {
    char32_t c = Utf8::Next(text, i);
    if (IsLineBreakOrTab(c)) c = ' ';
    else if (IsRemoved(c)) continue;
    if (IsJoiner(c)) {
      if (visibleBefore) {
        pendingJoiner = true;
        joiner = c;
      }
      continue;
    }
    if (IsCombiningMark(c) && visibleBefore && !pendingJoiner) {
      // A mark belongs to the character before it: it does not count against the cap, the stack does.
      if (++marks <= kMarksPerCharacter) Utf8::Append(out, c);
      continue;
    }
    marks = 0;
    const bool visible = !IsSpace(c);
    if (!visible) pendingJoiner = false;  // a joiner before a space joins nothing
    const size_t n = pendingJoiner ? 2 : 1;
    if (limit != 0 && count + n > limit) break;
    if (pendingJoiner) Utf8::Append(out, joiner);
    Utf8::Append(out, c);
    count += n;
    pendingJoiner = false;
    visibleBefore = visible;
  }
  return out;
}

std::string Isolate(std::string_view cleaned) { return "\u2068" + std::string(cleaned) + "\u2069"; }

std::string Nickname(std::string_view text) { return Clean(text, kNicknameLimit); }
std::string ChatLine(std::string_view text) { return Clean(text, kChatLineLimit); }

}  // namespace Engine::OutsideText
