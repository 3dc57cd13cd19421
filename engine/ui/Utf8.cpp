/*
 * SequenceLength decides where each character ends and the other functions step by it, so
 * counting, cutting and decoding agree; callers of it and of Next must keep i below s.size().
 */
#include "engine/ui/Utf8.h"

namespace Engine::Utf8 {

size_t SequenceLength(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

char32_t Next(std::string_view s, size_t& i) {
  const size_t n = SequenceLength(s, i);
  const auto lead = static_cast<unsigned char>(s[i]);
  char32_t c;
  if (n == 1) c = lead < 0x80 ? lead : 0xFFFD;
  else {
    // Keeps the lead byte's payload bits. For E2 82 AC, n is 3 and the mask 0x0F, so c goes 0x2,
    // 0x82, 0x20AC.
    c = lead & (0xFF >> (n + 1));
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  i += n;
  return c;
}

size_t Length(std::string_view s) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); i += SequenceLength(s, i)) ++count;
  return count;
}

std::string_view Prefix(std::string_view s, size_t count) {
  size_t i = 0;
  while (count > 0 && i < s.size()) {
    i += SequenceLength(s, i);
    --count;
  }
  return s.substr(0, i);
}

}  // namespace Engine::Utf8
