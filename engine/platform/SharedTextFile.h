#pragma once
// Writing text that came from outside the program (a nickname, a phrase, a link) into a file the
// player or another program opens: the text is cleaned of control characters, and the file is
// replaced whole instead of written through, so a link planted in its place is never followed.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

/// `utf8` with every control character taken out: C0 and C1 controls and DEL (line breaks and tabs
/// become one space), the bidirectional marks, embeddings, overrides and isolates (U+200E, U+200F,
/// U+061C, U+202A..U+202E, U+2066..U+2069), and the line and paragraph separators U+2028 and U+2029.
/// Bytes that are not UTF-8 become U+FFFD.
std::string StripControlCharacters(std::string_view utf8);

/// Writes `contents` to a new file beside `file` and renames it over `file`: readers see the old
/// file or the new one, never a part, and a symbolic link at `file` is replaced, not followed.
/// False with `error` when it cannot; `file` is then as it was.
bool ReplaceFileWith(const std::filesystem::path& file, std::string_view contents, std::string& error);

}  // namespace Engine
