/*
 * Lays out text as one quad per visible glyph and queues the result as a single draw item.
 * BlockRect places the whole block around the origin from the anchor, and GetMesh then walks the
 * lines from the top, moving a pen along each baseline. The mesh is kept until the text, font,
 * atlas version or a layout setting changes. GetWorldSphere uses the same block, so culling
 * follows the layout without baking glyphs. Layout is in local units; GetTextWidth alone adds the
 * world scale.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Utf8.h"

namespace Engine {
namespace {

// Empty lines count: "a\n\nb" gives "a", "" and "b", and an empty text gives one empty line. The
// views point into `text`, which must outlive them.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Running one step past the end closes the last line, which has no newline of its own.
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return lines;
}

// Column and row of an anchor: 0 left/upper, 1 centre/middle, 2 right/lower.
int AnchorColumn(TextAnchor a) { return static_cast<int>(a) % 3; }
// Value 5, for example, is column 2, row 1: middle right.
int AnchorRow(TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

TextMesh::TextMesh() { m_CastShadows = false; }

std::shared_ptr<Font> TextMesh::font() const { return m_Font ? m_Font : Font::Default(m_FontStyle); }

int TextMesh::EffectiveFontSize() const { return m_FontSize > 0 ? m_FontSize : Font::kDefaultFontSize; }

float TextMesh::GetTextWidth(std::string_view text) const {
  auto f = font();
  if (!f) return 0;
  return f->MeasureWidth(text, EffectiveFontSize()) * m_CharacterSize * std::fabs(transform()->lossyScale().x) *
         kUnitsPerPixel;
}

float TextMesh::GetLineHeight() const {
  auto f = font();
  return f ? f->lineHeight(EffectiveFontSize()) * m_LineSpacing * m_CharacterSize * kUnitsPerPixel : 0;
}

Vector4 TextMesh::BlockRect(const Font& f) const {
  const float unit = m_CharacterSize * kUnitsPerPixel;
  const auto lines = Lines(m_Text);
  const float width = f.MeasureWidth(m_Text, EffectiveFontSize()) * unit;
  const float height = lines.size() * f.lineHeight(EffectiveFontSize()) * m_LineSpacing * unit;
  // Each step of column or row moves the block by half its size. A 10 x 4 block at column 1, row 2
  // has left = -5 and top = 4, so it spans x -5..5 and y 0..4, with its lower edge on the origin.
  const float left = -width * 0.5f * AnchorColumn(m_Anchor);
  const float top = height * 0.5f * AnchorRow(m_Anchor);
  return {left, top - height, left + width, top};
}

const Mesh* TextMesh::GetMesh() {
  auto f = font();
  if (!f || m_Text.empty()) return nullptr;
  // Must come before the atlas and its version are read, so that the check below and the stored
  // texture coordinates refer to an atlas prepared for this text.
  f->RequestCharacters(m_Text);
  const Texture2D* atlas = f->atlas();
  if (!atlas) return nullptr;
  const std::array<float, 6> key{float(EffectiveFontSize()), m_CharacterSize, m_LineSpacing, float(m_Anchor),
                                 float(m_Alignment), 0};
  // The atlas version is compared because the quads hold coordinates into the atlas. Colour is
  // left out, as Collect passes it as a tint.
  if (m_Mesh && m_BuiltText == m_Text && m_BuiltFont == f.get() && m_BuiltAtlas == f->atlasVersion() && m_BuiltKey == key)
    return m_Mesh.get();
  m_BuiltText = m_Text;
  m_BuiltFont = f.get();
  m_BuiltAtlas = f->atlasVersion();
  m_BuiltKey = key;

  const int size = EffectiveFontSize();
  const float unit = m_CharacterSize * kUnitsPerPixel;
  // Glyph quads are measured at the bake size; a font size of half kBakeSize scales them by 0.5.
  const float bakeScale = size / float(Font::kBakeSize);
  const Vector4 block = BlockRect(*f);
  const float blockWidth = block.z - block.x;
  const float lineStep = f->lineHeight(size) * m_LineSpacing * unit;

  std::vector<Vector3> pos, nrm;
  std::vector<Vector2> uv;
  std::vector<uint32_t> tri;
  // The block's top is the top of the first line, so the baseline lies one ascent below it.
  float baseline = block.w - f->ascent(size) * unit;
  for (std::string_view line : Lines(m_Text)) {
    const float lineWidth = f->MeasureWidth(line, size) * unit;
    // The alignment value 0, 1 or 2 takes none, half or all of the spare width: a line of 6 in a
    // block of 10 starts 0, 2 or 4 units in.
    float pen = block.x + (blockWidth - lineWidth) * 0.5f * static_cast<float>(m_Alignment);
    for (size_t i = 0; i < line.size();) {
      // Next moves i past the whole character; the loop has no other increment.
      const char32_t c = Utf8::Next(line, i);
      float advance;
      if (!f->GetCharacterAdvance(c, size, advance)) continue;
      Font::Glyph g;
      // A glyph without width, such as a space, makes no quad, but the pen still advances below.
      if (f->GetGlyph(c, g) && g.quad.z > g.quad.x) {
        const float x0 = pen + g.quad.x * bakeScale * unit, x1 = pen + g.quad.z * bakeScale * unit;
        const float y0 = baseline + g.quad.y * bakeScale * unit, y1 = baseline + g.quad.w * bakeScale * unit;
        const uint32_t b = static_cast<uint32_t>(pos.size());
        // Bottom left, top left, top right, bottom right: the index order below relies on this to
        // face -z, as sprites do.
        pos.insert(pos.end(), {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
        nrm.insert(nrm.end(), 4, Vec3::back);
        uv.insert(uv.end(), {{g.uv.x, g.uv.y}, {g.uv.x, g.uv.w}, {g.uv.z, g.uv.w}, {g.uv.z, g.uv.y}});
        tri.insert(tri.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
      }
      pen += advance * unit;
    }
    baseline -= lineStep;
  }
  if (!m_Mesh) {
    m_Mesh = std::make_shared<Mesh>();
    m_Mesh->SetName("TextMesh");
  }
  m_Mesh->SetVertices(std::move(pos));
  m_Mesh->SetNormals(std::move(nrm));
  m_Mesh->SetUV(std::move(uv));
  m_Mesh->SetTriangles(std::move(tri));
  return m_Mesh.get();
}

bool TextMesh::GetWorldSphere(Vector3& centre, float& radius) const {
  auto f = font();
  if (!f || m_Text.empty()) return false;
  Vector4 b = BlockRect(*f);
  // A little beyond the block: glyphs may reach past the advances and the line boxes.
  Vector2 mid((b.x + b.z) * 0.5f, (b.y + b.w) * 0.5f), half((b.z - b.x) * 0.5f, (b.w - b.y) * 0.5f);
  Vector3 scale = glm::abs(transform()->lossyScale());
  centre = transform()->TransformPoint(Vector3(mid, 0));
  // The margin is a tenth of the half diagonal plus one font pixel: half sizes of 3 and 4 at
  // character size 1 give 5 x 1.1 + 0.1 = 5.6 before scaling.
  radius = (glm::length(half) * 1.1f + 0.1f * m_CharacterSize) * std::max({scale.x, scale.y, scale.z});
  return true;
}

void TextMesh::Collect(const RenderView& view, std::vector<DrawItem>& out) {
  const Mesh* mesh = GetMesh();
  // Text made only of spaces gives a mesh with no triangles, which ends here.
  if (!mesh || mesh->triangleCount() == 0) return;
  DrawItem item = MakeItem(m_Material ? m_Material.get() : SpriteRenderer::defaultSpriteMaterial().get());
  item.mesh = mesh;
  item.model = transform()->localToWorldMatrix();
  // Read after GetMesh, which may have had new glyphs baked.
  item.texture = font()->atlas();
  item.tint = m_Color;
  item.transparent = true;
  item.doubleSided = true;
  item.unlit = true;
  out.push_back(item);
}

}  // namespace Engine
