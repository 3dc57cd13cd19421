#pragma once
// The little UTF-8 the UI needs: counting code points and cutting text at a code point boundary.
// Bytes that are not valid UTF-8 (stray bytes, cut sequences, overlong forms, surrogates) count as one
// character each, so damaged text never loops or overruns.
#include <cstddef>
#include <string>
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

/// Appends the UTF-8 bytes of a code point (U+FFFD for surrogates and values past U+10FFFF).
void Append(std::string& out, char32_t c);
/// Whether every byte belongs to a well-formed sequence.
bool IsValid(std::string_view s);
/// The text with every byte that is not valid UTF-8 replaced by U+FFFD.
std::string Repair(std::string_view s);

}  // namespace Engine::Utf8
