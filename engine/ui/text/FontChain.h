#pragma once
// The UI's fonts as a fallback chain of FreeType faces: Noto Sans, Noto Sans Arabic, Noto Sans Thai,
// Noto Sans CJK, then symbol fonts. A character is drawn with the first face of the chain that has it
// (FaceFor). Faces open on first use, so a run that never shows Chinese never opens the CJK collection,
// and nothing is opened while nothing is drawn.
//
// Font files: assets/Fonts/<file> when the game ships it (read into memory through AssetIO), else the
// system's copy (Debian's fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core), streamed from its file.
// A collection (.ttc) is opened at the face of the text's CJK region, so Han characters take the shapes
// readers of that language expect.
//
// Sizes follow the UI's convention: a font size is the pixel height from the primary face's ascender to
// its descender; every face of the chain is set to the same em size so scripts sit together.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_LibraryRec_* FT_Library;

namespace Engine {

/// Which shapes Han characters take: the collection's face for that region.
enum class CjkRegion : uint8_t { Japanese = 0, Korean = 1, SimplifiedChinese = 2 };

struct FontChainSettings {
  /// The chain, in the order characters look for a face; the first is the primary face.
  std::vector<std::string> regular{"NotoSans-Regular.ttf",     "NotoSansArabic-Regular.ttf", "NotoSansThai-Regular.ttf",
                                   "NotoSansCJK-Regular.ttc",  "NotoSansSymbols2-Regular.ttf",
                                   "NotoSansSymbols-Regular.ttf", "NotoSansMath-Regular.ttf", "DejaVuSans.ttf"};
  std::vector<std::string> bold{"NotoSans-Bold.ttf",        "NotoSansArabic-Bold.ttf", "NotoSansThai-Bold.ttf",
                                "NotoSansCJK-Bold.ttc",     "NotoSansSymbols2-Regular.ttf",
                                "NotoSansSymbols-Bold.ttf", "NotoSansMath-Regular.ttf", "DejaVuSans-Bold.ttf"};
  /// Folders searched for font files after assets/Fonts.
  std::vector<std::string> systemFolders{"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                                         "/usr/share/fonts/truetype/dejavu"};
};

class FontChain {
 public:
  explicit FontChain(FontChainSettings settings = {});
  ~FontChain();
  FontChain(const FontChain&) = delete;
  FontChain& operator=(const FontChain&) = delete;

  /// The face to draw `c` with: the first face of the style's chain that has it, or the primary face
  /// when none does (it draws its missing-glyph box). -1 when not even the primary face can be opened.
  int FaceFor(char32_t c, bool bold, CjkRegion region);
  /// Whether an opened face has a glyph for `c`.
  bool Has(int face, char32_t c) const;
  /// The opened face (null for an id not handed out).
  FT_Face Face(int face) const;
  /// Sets the face's em size [Units: 1/64 pixel] unless it already has it.
  void SetSize(int face, long em26_6);
  /// The file and collection index a face came from, and where it was read.
  const std::string& FileOf(int face) const;
  int IndexOf(int face) const;
  const std::string& PathOf(int face) const;

  /// The primary face can be opened (opens it).
  bool available();
  /// Em size per unit of font size, and the ascender per unit of font size (from the primary face).
  float emPerFontSize();
  float ascentPerFontSize();
  /// Faces opened so far (faces open lazily).
  size_t openedCount() const;

 private:
  struct Opened;
  int Open(const std::string& file, int index);
  const std::vector<std::string>& Chain(bool bold) const { return bold ? m_Settings.bold : m_Settings.regular; }

  FontChainSettings m_Settings;
  FT_Library m_Library = nullptr;
  std::vector<std::unique_ptr<Opened>> m_Faces;
  // Per (style, chain slot, region): the face id, -1 unknown yet, -2 missing.
  std::vector<int> m_Slots;
  float m_EmPerFontSize = 0, m_AscentPerFontSize = 0;
};

}  // namespace Engine
