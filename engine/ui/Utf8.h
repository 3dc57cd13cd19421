#pragma once
// The little UTF-8 the UI needs: counting code points and cutting text at a code point boundary.
// Bytes that are not valid UTF-8 count as one character each, so damaged text never loops or overruns.
#include <cstddef>
#include <string_view>

namespace Engine::Utf8 {

/// Bytes of the sequence starting at s[i] (1 for a stray byte).
size_t SequenceLength(std::string_view s, size_t i);
/// Decodes the sequence at s[i] (U+FFFD for a stray byte) and moves i past it.
char32_t Next(std::string_view s, size_t& i);
/// Number of code points.
size_t Length(std::string_view s);
/// The first `count` code points.
std::string_view Prefix(std::string_view s, size_t count);

}  // namespace Engine::Utf8
