#include "engine/ui/text/FontChain.h"

#include <cmath>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"

namespace Engine {
namespace {

constexpr int kRegions = 3;

bool IsCollection(const std::string& file) {
  return file.size() > 4 && (file.ends_with(".ttc") || file.ends_with(".TTC") || file.ends_with(".otc"));
}

}  // namespace

struct FontChain::Opened {
  std::string file, path;
  int index = 0;
  FT_Face face = nullptr;
  std::string bytes;  // a face read from the assets lives in memory as long as the face
  long size = -1;
  ~Opened() {
    if (face) FT_Done_Face(face);
  }
};

FontChain::FontChain(FontChainSettings settings) : m_Settings(std::move(settings)) {
  const size_t slots = std::max(m_Settings.regular.size(), m_Settings.bold.size());
  m_Slots.assign(2 * slots * kRegions, -1);
}

FontChain::~FontChain() {
  m_Faces.clear();  // faces before the library that made them
  if (m_Library) FT_Done_FreeType(m_Library);
}

int FontChain::Open(const std::string& file, int index) {
  for (size_t i = 0; i < m_Faces.size(); ++i)
    if (m_Faces[i]->file == file && m_Faces[i]->index == index) return static_cast<int>(i);
  if (!m_Library && FT_Init_FreeType(&m_Library) != 0) {
    m_Library = nullptr;
    Log::Error("UI text: FreeType could not start; no text is drawn");
    return -1;
  }
  auto o = std::make_unique<Opened>();
  o->file = file;
  o->index = index;
  const std::string asset = "Fonts/" + file;
  if (AssetIO::Exists(asset) && AssetIO::ReadFile(asset, o->bytes) && !o->bytes.empty()) {
    o->path = (AssetIO::Root() / asset).string();
    if (FT_New_Memory_Face(m_Library, reinterpret_cast<const FT_Byte*>(o->bytes.data()),
                           static_cast<FT_Long>(o->bytes.size()), index, &o->face) != 0) {
      Log::Error("UI text: {} is not a font file (or has no face {})", asset, index);
      o->face = nullptr;
    }
  } else {
    // System fonts are not assets: FreeType streams them from their folder (a CJK collection is large).
    for (const std::string& folder : m_Settings.systemFolders) {
      const std::string path = folder + "/" + file;
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      if (FT_New_Face(m_Library, path.c_str(), index, &o->face) != 0) {
        Log::Error("UI text: {} is not a font file (or has no face {})", path, index);
        o->face = nullptr;
      }
      o->path = path;
      break;
    }
  }
  if (!o->face) return -1;
  m_Faces.push_back(std::move(o));
  return static_cast<int>(m_Faces.size() - 1);
}

int FontChain::FaceFor(char32_t c, bool bold, CjkRegion region) {
  const std::vector<std::string>& chain = Chain(bold);
  const size_t slotsPerStyle = m_Slots.size() / 2;
  int primary = -1;
  for (size_t i = 0; i < chain.size(); ++i) {
    const int r = IsCollection(chain[i]) ? static_cast<int>(region) : 0;
    int& slot = m_Slots[(bold ? slotsPerStyle : 0) + i * kRegions + static_cast<size_t>(r)];
    if (slot == -1) {
      slot = Open(chain[i], r);
      if (slot < 0) {
        slot = -2;
        Log::Warning("UI text: the font {} was found neither in the assets' Fonts folder nor on the system; "
                     "characters only it has show as boxes",
                     chain[i]);
      }
    }
    if (slot < 0) continue;
    if (primary < 0) primary = slot;
    if (FT_Get_Char_Index(m_Faces[static_cast<size_t>(slot)]->face, c) != 0) return slot;
  }
  // Bold text with no bold face at all still draws with the regular chain.
  if (primary < 0 && bold) return FaceFor(c, false, region);
  return primary;
}

bool FontChain::Has(int face, char32_t c) const {
  const FT_Face f = Face(face);
  return f && FT_Get_Char_Index(f, c) != 0;
}

FT_Face FontChain::Face(int face) const {
  return face >= 0 && static_cast<size_t>(face) < m_Faces.size() ? m_Faces[static_cast<size_t>(face)]->face : nullptr;
}

void FontChain::SetSize(int face, long em26_6) {
  if (face < 0 || static_cast<size_t>(face) >= m_Faces.size()) return;
  Opened& o = *m_Faces[static_cast<size_t>(face)];
  if (o.size == em26_6) return;
  if (FT_Set_Char_Size(o.face, 0, em26_6, 0, 0) == 0) o.size = em26_6;
}

const std::string& FontChain::FileOf(int face) const { return m_Faces.at(static_cast<size_t>(face))->file; }
int FontChain::IndexOf(int face) const { return m_Faces.at(static_cast<size_t>(face))->index; }
const std::string& FontChain::PathOf(int face) const { return m_Faces.at(static_cast<size_t>(face))->path; }

bool FontChain::available() { return FaceFor(U'A', false, CjkRegion::Japanese) >= 0; }

float FontChain::emPerFontSize() {
  if (m_EmPerFontSize > 0) return m_EmPerFontSize;
  const FT_Face f = Face(FaceFor(U'A', false, CjkRegion::Japanese));
  // A font size is the height from the highest ascender to the lowest descender (the horizontal header's).
  if (f && f->units_per_EM > 0 && f->ascender - f->descender > 0) {
    m_EmPerFontSize = static_cast<float>(f->units_per_EM) / static_cast<float>(f->ascender - f->descender);
    m_AscentPerFontSize = static_cast<float>(f->ascender) / static_cast<float>(f->ascender - f->descender);
  } else {
    m_EmPerFontSize = 0.75f;
    m_AscentPerFontSize = 0.8f;
  }
  return m_EmPerFontSize;
}

float FontChain::ascentPerFontSize() {
  emPerFontSize();
  return m_AscentPerFontSize;
}

size_t FontChain::openedCount() const { return m_Faces.size(); }

}  // namespace Engine
