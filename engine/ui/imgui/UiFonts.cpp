/*
 * Gathers the characters the game's texts need and bakes them into an ImGui atlas, which the UI
 * then draws its text from. The JSON string values give the first set of characters, which Build
 * joins with the base ranges and bakes for regular and bold at each size, filling gaps from the
 * fallback fonts. While text is drawn, Get picks a face and Want notes characters the atlas lacks;
 * Rebuild later runs Build again with those added. The atlas reads font bytes and glyph ranges
 * that UiFonts owns, so both must stay in place while it uses them.
 */
#include "engine/ui/imgui/UiFonts.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonFile.h"  // Json
#include "engine/ui/Utf8.h"

namespace Engine {

// ---- Glyph ranges ----

void UiGlyphs::AddText(std::set<char32_t>& chars, std::string_view utf8) {
  // The loop has no step of its own: Next moves `i` past the character it decodes.
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = Utf8::Next(utf8, i);
    if (c >= 0x20 && c != 0x7F && c != 0xFFFD) chars.insert(c);
  }
}

namespace {

// Reads only the string values of a JSON text, without building it (nlohmann's SAX parser keeps its
// own stack, so no nesting is too deep); a damaged file just ends the scan of that file.
struct StringCollector : nlohmann::json_sax<Json> {
  std::set<char32_t>& chars;
  explicit StringCollector(std::set<char32_t>& c) : chars(c) {}
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t& s) override {
    UiGlyphs::AddText(chars, s);
    return true;
  }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // Returning false stops the parse; strings met before the damage are already in `chars`.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

void AddToBuilder(ImFontGlyphRangesBuilder& b, const std::set<char32_t>& chars) {
  // Without this check the cast to 16 bits would turn U+1F600 into the unrelated U+F600.
  for (char32_t c : chars)
    if (c <= IM_UNICODE_CODEPOINT_MAX) b.AddChar(static_cast<ImWchar>(c));
}

}  // namespace

std::set<char32_t> UiGlyphs::FromAssets() {
  std::set<char32_t> chars;
  for (const std::string& file : AssetIO::ListFiles("")) {
    if (!file.ends_with(".json")) continue;
    std::string text;
    // Damaged files are the data loader's to report; the glyph scan just keeps what it read.
    if (!AssetIO::ReadFile(file, text)) continue;
    StringCollector collector(chars);
    // The last argument turns strict mode off, so text after the first complete JSON value is not
    // an error.
    Json::sax_parse(text, &collector, nlohmann::json::input_format_t::json, false);
  }
  return chars;
}

ImVector<ImWchar> UiGlyphs::BuildRanges(const std::set<char32_t>& chars) {
  ImFontGlyphRangesBuilder builder;
  // ImGui's Cyrillic set is Basic Latin, Latin-1 and Cyrillic; Latin Extended-A covers most other
  // European names.
  static const ImWchar kBase[] = {0x0100, 0x017F, 0};
  // Needed only to ask for ImGui's Cyrillic table, which is static and does not depend on this
  // atlas.
  ImFontAtlas scratch;
  builder.AddRanges(scratch.GetGlyphRangesCyrillic());
  builder.AddRanges(kBase);
  AddToBuilder(builder, chars);
  ImVector<ImWchar> out;
  builder.BuildRanges(&out);
  return out;
}

// Pairs are inclusive at both ends and a zero start ends the list; null ranges hold nothing.
bool UiGlyphs::RangesContain(const ImWchar* ranges, char32_t c) {
  for (; ranges && ranges[0]; ranges += 2)
    if (c >= ranges[0] && c <= ranges[1]) return true;
  return false;
}

// ---- Font files ----

struct UiFonts::FontFile {
  std::string name;
  std::string bytes;  // read by the atlas while it builds; kept for rebuilds
  // Keeps a pointer into `bytes`, so `bytes` must not change once the font is initialised.
  stbtt_fontinfo info{};
  // Glyph index 0 is a font's "missing glyph".
  bool Has(char32_t c) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0; }
};

UiFonts::UiFonts() = default;
UiFonts::~UiFonts() = default;

std::shared_ptr<UiFonts::FontFile> UiFonts::Open(const std::string& file) {
  // Opened files are reused by name across rebuilds. Failures are not remembered, so a missing
  // file is looked for again at the next build.
  for (const auto& f : m_Files)
    if (f->name == file) return f;
  auto f = std::make_shared<FontFile>();
  f->name = file;
  bool read = AssetIO::Exists("Fonts/" + file) && AssetIO::ReadFile("Fonts/" + file, f->bytes);
  for (size_t i = 0; !read && i < m_Settings.systemFolders.size(); ++i) {
    // System fonts are not assets: they are read from their folder, not through the asset root.
    std::ifstream in(m_Settings.systemFolders[i] + "/" + file, std::ios::binary);
    if (!in) continue;
    std::ostringstream s;
    s << in.rdbuf();
    f->bytes = s.str();
    // An empty file counts as not found, and the next folder is tried.
    read = !f->bytes.empty();
  }
  if (!read) return nullptr;
  const auto* data = reinterpret_cast<const unsigned char*>(f->bytes.data());
  // Index 0 takes the first font of a collection (.ttc); a negative offset means the data is no
  // font.
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&f->info, data, offset)) {
    Log::Error("UI fonts: {} is not a font file", file);
    return nullptr;
  }
  m_Files.push_back(f);
  return f;
}

// ---- The atlas ----

bool UiFonts::Build(ImFontAtlas& atlas, const std::set<char32_t>& chars, const UiFontSettings& settings) {
  // Set before the first Open, which searches the folders named here.
  m_Settings = settings;
  m_Atlas = &atlas;
  // Characters add up over builds: one that was baked once is asked for again in each later build.
  m_Chars.insert(chars.begin(), chars.end());
  // The atlas goes first, as it points into `m_Ranges`; clearing it also deletes the fonts
  // `m_Faces` points to.
  atlas.Clear();
  m_Faces.clear();
  m_Ranges.clear();

  const auto regular = Open(settings.regularFile);
  auto bold = Open(settings.boldFile);
  if (!regular) {
    Log::Error("UI fonts: {} was found neither in the assets' Fonts folder nor on the system; the UI draws "
               "with ImGui's built-in font",
               settings.regularFile);
    atlas.AddFontDefault();
    atlas.Build();
    return false;
  }
  if (!bold) {
    Log::Warning("UI fonts: {} is missing; bold text uses the regular face", settings.boldFile);
    bold = regular;
  }

  // Characters the main font lacks, taken from the first fallback that has them.
  std::set<char32_t> missing;
  for (char32_t c : m_Chars)
    if (!regular->Has(c)) missing.insert(c);
  struct Merge {
    std::shared_ptr<FontFile> file;
    // An index, not a pointer: `m_Ranges` can reallocate while it grows, which would move the
    // range data.
    size_t ranges;
  };
  std::vector<Merge> merges;
  for (const std::string& name : settings.fallbackFiles) {
    if (missing.empty()) break;
    const auto file = Open(name);
    if (!file) continue;
    std::set<char32_t> covered;
    for (char32_t c : missing)
      if (file->Has(c)) covered.insert(c);
    if (covered.empty()) continue;
    // Each character is taken from one fallback only, so the order of `fallbackFiles` decides.
    for (char32_t c : covered) missing.erase(c);
    ImFontGlyphRangesBuilder b;
    AddToBuilder(b, covered);
    m_Ranges.emplace_back();
    b.BuildRanges(&m_Ranges.back());
    merges.push_back({file, m_Ranges.size() - 1});
  }
  m_Unavailable.insert(missing.begin(), missing.end());
  // The last addition to `m_Ranges`; from here on its Data pointers hold still and can go to the
  // atlas.
  m_Ranges.push_back(UiGlyphs::BuildRanges(m_Chars));
  const ImWchar* mainRanges = m_Ranges.back().Data;

  std::vector<float> sizes = settings.bakeSizes;
  // Written as a negation so that NaN is dropped too.
  std::erase_if(sizes, [](float s) { return !(s >= 4 && s <= 256); });
  if (sizes.empty()) sizes.push_back(32);
  std::sort(sizes.begin(), sizes.end());
  auto add = [&](FontFile& f, float px, const ImWchar* ranges, bool merge) {
    ImFontConfig cfg;
    // The bytes belong to the FontFile; the atlas must not free them.
    cfg.FontDataOwnedByAtlas = false;
    cfg.OversampleH = cfg.OversampleV = 1;
    cfg.PixelSnapH = false;  // drawn scaled: snapped advances would drift
    cfg.MergeMode = merge;
    return atlas.AddFontFromMemoryTTF(f.bytes.data(), static_cast<int>(f.bytes.size()), px, &cfg, ranges);
  };
  // Merge mode adds glyphs to the font added last, so each face is followed at once by its
  // fallbacks. Sizes 20 and 48 give four faces: regular 20 and 48, then bold 20 and 48.
  for (bool isBold : {false, true}) {
    for (float px : sizes) {
      ImFont* font = add(isBold ? *bold : *regular, px, mainRanges, false);
      for (const Merge& m : merges) add(*m.file, px, m_Ranges[m.ranges].Data, true);
      if (font) m_Faces.push_back({isBold, px, font});
    }
  }
  if (m_Faces.empty() || !atlas.Build()) {
    Log::Error("UI fonts: the font atlas could not be built; the UI draws with ImGui's built-in font");
    atlas.Clear();
    m_Faces.clear();
    atlas.AddFontDefault();
    atlas.Build();
    return false;
  }
  return true;
}

ImFont* UiFonts::Get(bool bold, float pixelSize) const {
  ImFont* best = nullptr;
  for (const Face& f : m_Faces) {
    if (f.bold != bold) continue;
    // Faces are in ascending size: the first large enough wins, else the largest.
    best = f.font;
    // The 5% slack avoids a big jump for a slight enlargement. With faces at 20 and 48, text at 21
    // needs 19.95 and uses 20; at 22 it needs 20.9 and uses 48; at 100 it gets 48, the largest.
    if (f.size >= pixelSize * 0.95f) break;
  }
  if (best) return best;
  // Without the game's fonts: ImGui's own.
  return m_Atlas && !m_Atlas->Fonts.empty() ? m_Atlas->Fonts[0] : nullptr;
}

void UiFonts::Want(char32_t c) {
  if (c < 0x20 || c > IM_UNICODE_CODEPOINT_MAX || m_Chars.count(c) || m_Unavailable.count(c)) return;
  m_Wanted.insert(c);
}

// Replaces the atlas's fonts, so ImFont pointers from an earlier Get are no longer valid. The
// wishes are cleared before Build, so a failed build is not repeated for the same characters.
bool UiFonts::Rebuild(ImFontAtlas& atlas) {
  if (m_Wanted.empty()) return false;
  std::set<char32_t> chars = m_Chars;
  chars.insert(m_Wanted.begin(), m_Wanted.end());
  m_Wanted.clear();
  return Build(atlas, chars, m_Settings);
}

}  // namespace Engine
