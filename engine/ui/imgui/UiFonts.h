#pragma once
// The UI's fonts in one Dear ImGui font atlas, built up front (ImGui 1.86 cannot add glyphs while it
// draws): Noto Sans regular and bold, each baked at a few pixel sizes with oversampling 1, holding the
// base Latin, Latin-1 and Cyrillic ranges plus every character the game's own strings use (the texts,
// nickname and phrase tables in the assets' JSON). Characters Noto Sans lacks come from the other Noto
// fonts of the system (Arabic, Hebrew, Thai, ...) merged into the same faces.
//
// A text that shows a character the atlas does not hold asks for it (Want); the renderer rebuilds the
// atlas before a later frame. ImGui does no shaping or right-to-left layout: such scripts show as runs
// of separate glyphs.
//
// Font files: assets/Fonts/<file> when the game ships it, else the system's copy (Debian's
// fonts-noto-core, /usr/share/fonts/truetype/noto).
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

namespace Engine {

struct UiFontSettings {
  /// Pixel sizes each style is baked at; a text uses the smallest at least as large as it is drawn
  /// (or the largest), scaled to its size.
  std::vector<float> bakeSizes{20, 48};
  std::string regularFile = "NotoSans-Regular.ttf";
  std::string boldFile = "NotoSans-Bold.ttf";
  /// Folders searched for font files after assets/Fonts.
  std::vector<std::string> systemFolders{"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto"};
  /// Looked into, in order, for characters the main font lacks.
  std::vector<std::string> fallbackFiles{
      "NotoSansArabic-Regular.ttf",     "NotoSansHebrew-Regular.ttf",  "NotoSansThai-Regular.ttf",
      "NotoSansDevanagari-Regular.ttf", "NotoSansBengali-Regular.ttf", "NotoSansTamil-Regular.ttf",
      "NotoSansArmenian-Regular.ttf",   "NotoSansGeorgian-Regular.ttf", "NotoSansCJK-Regular.ttc",
      "NotoSansSymbols2-Regular.ttf"};
};

namespace UiGlyphs {
/// Adds the characters of UTF-8 text (control characters are skipped).
void AddText(std::set<char32_t>& chars, std::string_view utf8);
/// Every character of every string value of the JSON files under the assets root.
std::set<char32_t> FromAssets();
/// Glyph ranges for the atlas: the base ranges plus `chars` (ImGui's ranges builder; characters beyond
/// U+FFFF do not fit ImGui's 16-bit characters and are left out). Zero-terminated pairs.
ImVector<ImWchar> BuildRanges(const std::set<char32_t>& chars);
/// Whether zero-terminated ranges hold a character.
bool RangesContain(const ImWchar* ranges, char32_t c);
}  // namespace UiGlyphs

class UiFonts {
 public:
  UiFonts();
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  /// Fills `atlas` (cleared first) with every style at every bake size for the base ranges plus
  /// `chars`, and builds it. False (logged) when the main font file is missing or the atlas cannot be
  /// built; ImGui's own font is in the atlas then, so text still draws.
  bool Build(ImFontAtlas& atlas, const std::set<char32_t>& chars, const UiFontSettings& settings = {});

  /// The face for a style drawn at `pixelSize`.
  ImFont* Get(bool bold, float pixelSize) const;
  bool loaded() const { return !m_Faces.empty(); }

  /// Asks for a character a text showed and the atlas lacks (ignored when no font has it).
  void Want(char32_t c);
  /// Some text asked for a character a rebuild could add.
  bool wantsRebuild() const { return !m_Wanted.empty(); }
  /// Rebuilds with what was asked for; false when there was nothing to add.
  bool Rebuild(ImFontAtlas& atlas);
  /// The characters the atlas was asked to hold.
  const std::set<char32_t>& characters() const { return m_Chars; }

 private:
  struct FontFile;
  struct Face {
    bool bold;
    float size;
    ImFont* font;
  };
  std::shared_ptr<FontFile> Open(const std::string& file);

  UiFontSettings m_Settings;
  ImFontAtlas* m_Atlas = nullptr;
  std::vector<std::shared_ptr<FontFile>> m_Files;  // the TTF bytes the atlas reads (kept alive)
  std::vector<Face> m_Faces;
  std::set<char32_t> m_Chars, m_Wanted, m_Unavailable;
  std::vector<ImVector<ImWchar>> m_Ranges;  // must outlive the atlas's use of them
};

}  // namespace Engine
