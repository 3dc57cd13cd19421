#pragma once
// Text that comes from outside the game's own authoring — nicknames (the player's own field too), chat
// phrases from the tables, lines the player types — made inert before it is stored or shown:
//
// - invalid UTF-8 is replaced by U+FFFD;
// - bidirectional controls are removed (embeddings and overrides U+202A-U+202E, isolates
//   U+2066-U+2069, the marks U+200E, U+200F, U+061C), so a name cannot reverse or hide the text
//   around it; so are all other control characters (C0 and C1, interlinear annotation marks) and
//   noncharacters; tabs, line breaks and the line and paragraph separators become spaces;
// - invisible characters that only hide or pad (zero-width space, word joiner, byte order mark,
//   Mongolian vowel separator, soft hyphen) are removed; zero-width joiners and non-joiners are kept
//   between two visible characters (emoji sequences, Persian and Indic spelling need them) and dropped
//   elsewhere;
// - at most 8 combining marks follow one character (stacks taller than that only paint over the
//   lines above and below; Vietnamese and Thai need at most 3);
// - spaces are kept as typed (a blank result is the caller's to refuse);
// - the result is capped at a number of characters (code points; a character's combining marks do not
//   count), never leaving a joiner or a mark without its character.
//
// Clean removes isolates from outside text; Isolate adds the game's own around a cleaned piece.
// Markup is not touched here: outside text is shown through a Text with rich text off, or placed
// inside markup with RichText::Escape, so tags in it show as written.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::OutsideText {

/// Longest nickname kept [Units: characters].
inline constexpr size_t kNicknameLimit = 24;
/// Longest chat line kept (a typed line or a phrase) [Units: characters].
inline constexpr size_t kChatLineLimit = 160;
/// Most combining marks kept after one character.
inline constexpr size_t kMarksPerCharacter = 8;

/// The text made inert and cut to `limit` characters (0: no cap).
std::string Clean(std::string_view text, size_t limit);
/// A nickname: Clean(text, kNicknameLimit).
std::string Nickname(std::string_view text);
/// A chat line: Clean(text, kChatLineLimit).
std::string ChatLine(std::string_view text);

/// Cleaned outside text wrapped in a first-strong isolate (U+2068 ... U+2069) for placing beside other
/// text on one line: an Arabic name before a Latin message (or the reverse) keeps each on its own side
/// of the boundary, and neither decides the direction of the line around it.
std::string Isolate(std::string_view cleaned);

/// Whether Clean removes the character wherever it stands.
bool IsRemoved(char32_t c);

}  // namespace Engine::OutsideText
