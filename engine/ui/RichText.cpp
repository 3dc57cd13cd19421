#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>

namespace Engine::RichText {
namespace {

enum class TagKind { LessThan, OpenBold, CloseBold, OpenItalic, CloseItalic, OpenColor, CloseColor };

struct Tag {
  TagKind kind;
  size_t length;  // characters of the tag, brackets included
  Color color;    // OpenColor
};

// Takes six or eight digits; with six, alpha keeps its initial 1. "FF8000" gives 1, 128/255 and 0.
std::optional<Color> ParseHexColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, value, 16);
    // from_chars succeeds on "1G" but stops after the 1, so the end pointer must be checked as
    // well.
    if (ec != std::errc() || ptr != hex.data() + 2 * i + 2) return std::nullopt;
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

// A known, well-formed tag starting at text[i] (which is '<'), or nullopt.
std::optional<Tag> ReadTag(std::string_view text, size_t i) {
  const size_t close = text.find('>', i);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view body = text.substr(i + 1, close - i - 1);
  const size_t length = close - i + 1;
  if (body == "lt") return Tag{TagKind::LessThan, length, {}};
  if (body == "b") return Tag{TagKind::OpenBold, length, {}};
  if (body == "/b") return Tag{TagKind::CloseBold, length, {}};
  if (body == "i") return Tag{TagKind::OpenItalic, length, {}};
  if (body == "/i") return Tag{TagKind::CloseItalic, length, {}};
  if (body == "/color") return Tag{TagKind::CloseColor, length, {}};
  if (body.starts_with("color=#")) {
    if (auto c = ParseHexColor(body.substr(7))) return Tag{TagKind::OpenColor, length, *c};
  }
  return std::nullopt;
}

struct Walker {
  std::vector<Color> colors;
  int bold = 0, italic = 0;

  // False for a closing tag with nothing open: that one is ordinary text.
  bool Applies(const Tag& t) const {
    switch (t.kind) {
      case TagKind::CloseBold: return bold > 0;
      case TagKind::CloseItalic: return italic > 0;
      case TagKind::CloseColor: return colors.size() > 1;
      default: return true;
    }
  }
  void Apply(const Tag& t) {
    switch (t.kind) {
      case TagKind::OpenBold: ++bold; break;
      case TagKind::CloseBold: --bold; break;
      case TagKind::OpenItalic: ++italic; break;
      case TagKind::CloseItalic: --italic; break;
      case TagKind::OpenColor: colors.push_back(t.color); break;
      case TagKind::CloseColor: colors.pop_back(); break;
      case TagKind::LessThan: break;
    }
  }
};

template <typename OnText>
void Walk(std::string_view text, const Color& base, OnText&& onText, Walker& w) {
  w.colors.assign(1, base);
  size_t i = 0, textStart = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (auto tag = ReadTag(text, i); tag && w.Applies(*tag)) {
        if (i > textStart) onText(text.substr(textStart, i - textStart), w);
        if (tag->kind == TagKind::LessThan) onText(std::string_view("<"), w);
        w.Apply(*tag);
        i += tag->length;
        textStart = i;
        continue;
      }
    }
    ++i;
  }
  if (text.size() > textStart) onText(text.substr(textStart), w);
}

}  // namespace

std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (c == '<') out += "<lt>";
    else out += c;
  }
  return out;
}

std::string StripTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Walker w;
  Walk(text, Color::White(), [&](std::string_view piece, const Walker&) { out.append(piece); }, w);
  return out;
}

std::vector<TextRun> Parse(std::string_view text, const Color& baseColor, bool baseBold) {
  std::vector<TextRun> runs;
  Walker w;
  Walk(
      text, baseColor,
      [&](std::string_view piece, const Walker& style) {
        const Color c = style.colors.back();
        const bool bold = baseBold || style.bold > 0, italic = style.italic > 0;
        // Tags can cancel out: "a<b></b>c" arrives as two pieces of equal style and becomes the
        // single run "ac".
        if (!runs.empty() && runs.back().color == c && runs.back().bold == bold && runs.back().italic == italic)
          runs.back().text.append(piece);
        else runs.push_back({std::string(piece), c, bold, italic});
      },
      w);
  return runs;
}

}  // namespace Engine::RichText
