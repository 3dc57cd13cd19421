// The UI's ImGui frame. Sections: set-up, the frame, the walk, images, texts, input fields, touch controls.
#include "engine/ui/imgui/ImGuiUi.h"

#include <algorithm>
#include <cfloat>

#include <SDL2/SDL_scancode.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/imgui/UiGeometry.h"
#include "engine/ui/imgui/UiText.h"

namespace Engine {
namespace {

using UiGeometry::Quad;

// Multiplies channel by channel, alpha included, so a white tint leaves a colour as it is. A
// pressed tint of 0.78 over a red of 0.5 gives 0.39.
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
ImU32 ToU32(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, Mathf::Clamp01(c.a))); }
ImVec2 Im(Vector2 v) { return {v.x, v.y}; }

// The default colour block of the game's buttons.
Color TintFor(UiPointerRouter::Visual v) {
  // The result is a multiplier for the graphic's own colour, not a replacement. Disabled also
  // halves alpha, and a state without a case of its own draws unchanged.
  switch (v) {
    case UiPointerRouter::Visual::Highlighted: return {0.96f, 0.96f, 0.96f, 1};
    case UiPointerRouter::Visual::Pressed: return {0.78f, 0.78f, 0.78f, 1};
    case UiPointerRouter::Visual::Disabled: return {0.78f, 0.78f, 0.78f, 0.5f};
    default: return Color::White();
  }
}

// A slider's filled part of the track and its knob.
constexpr Color kSliderFill{0.35f, 0.71f, 0.95f, 1};
constexpr Color kSliderKnob{1, 1, 1, 1};
constexpr Color kFocusMark{1.0f, 0.84f, 0.16f, 1};  // amber: reads on the game's blues, greens and reds

// Canvas units to screen pixels for an element: its quad's height over its rectangle's.
float PixelScale(const RectTransform& rt, const Quad& q) {
  // A rectangle 50 units high whose quad is 100 pixels high gives 2, so a font size of 14 becomes
  // 28 pixels. A rectangle with almost no height would divide by zero, so it takes the root
  // canvas's scale, or 1 without a canvas.
  const float h = rt.rect().height;
  if (h > 1e-4f) return glm::length(q.corner[1] - q.corner[0]) / h;
  const Canvas* c = rt.canvas();
  return c ? c->rootCanvas()->scaleFactor() : 1.0f;
}

// Keeps a field's text within its character limit while it is typed (ImGui counts bytes, the field
// characters).
int LimitCharacters(ImGuiInputTextCallbackData* data) {
  // UserData points at the local limit in DrawInputField, which is valid because ImGui calls back
  // from inside the InputText call. Zero or less means no limit.
  const int limit = *static_cast<const int*>(data->UserData);
  if (limit <= 0 || data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
  const std::string_view text(data->Buf, static_cast<size_t>(data->BufTextLen));
  // Cuts on a character boundary. With a limit of 3, "añbc" is 5 bytes and its first three
  // characters take 4, so one byte is deleted from offset 4. DeleteChars is used rather than
  // writing to Buf so that ImGui keeps its length and caret in step.
  const size_t keep = Utf8::Prefix(text, static_cast<size_t>(limit)).size();
  if (keep < text.size()) data->DeleteChars(static_cast<int>(keep), static_cast<int>(text.size() - keep));
  return 0;
}

}  // namespace

// ---- Set-up ----

ImGuiUi::ImGuiUi(const ImGuiUiSettings& settings) : m_Settings(settings), m_FontChain(settings.textFonts) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  m_Context = ImGui::CreateContext();
  ImGui::SetCurrentContext(m_Context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini: the UI is laid out by the game, not remembered by ImGui
  io.LogFilename = nullptr;
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  // Keys as SDL scancodes, as the SDL backend maps them (tests type into fields without it).
  const std::pair<ImGuiKey, int> keys[] = {
      {ImGuiKey_Tab, SDL_SCANCODE_TAB},        {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
      {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
      {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN}, {ImGuiKey_PageUp, SDL_SCANCODE_PAGEUP},
      {ImGuiKey_PageDown, SDL_SCANCODE_PAGEDOWN}, {ImGuiKey_Home, SDL_SCANCODE_HOME},
      {ImGuiKey_End, SDL_SCANCODE_END},        {ImGuiKey_Insert, SDL_SCANCODE_INSERT},
      {ImGuiKey_Delete, SDL_SCANCODE_DELETE},  {ImGuiKey_Backspace, SDL_SCANCODE_BACKSPACE},
      {ImGuiKey_Space, SDL_SCANCODE_SPACE},    {ImGuiKey_Enter, SDL_SCANCODE_RETURN},
      {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},  {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
      {ImGuiKey_A, SDL_SCANCODE_A},            {ImGuiKey_C, SDL_SCANCODE_C},
      {ImGuiKey_V, SDL_SCANCODE_V},            {ImGuiKey_X, SDL_SCANCODE_X},
      {ImGuiKey_Y, SDL_SCANCODE_Y},            {ImGuiKey_Z, SDL_SCANCODE_Z},
  };
  for (const auto& [key, scancode] : keys) io.KeyMap[key] = scancode;
  ImGui::StyleColorsDark();

  std::set<char32_t> chars;
  if (settings.scanAssetsForGlyphs) chars = UiGlyphs::FromAssets();
  UiGlyphs::AddText(chars, settings.extraCharacters);
  m_Fonts.Build(*io.Fonts, chars, settings.fonts);

  if (settings.installTextMeasurer) {
    m_Measurer = std::make_shared<UiTextMeasurer>(m_Layouts);
    TextMeasure::Set(m_Measurer);
  }
  ImGui::SetCurrentContext(previous ? previous : m_Context);
}

ImGuiUi::~ImGuiUi() {
  // Only if it is still ours: something installed later stays.
  if (m_Measurer && &TextMeasure::Get() == m_Measurer.get()) TextMeasure::Set(nullptr);
  // Clears the current context only when it is this one. Another context that is current stays so
  // while this one is destroyed.
  if (ImGui::GetCurrentContext() == m_Context) ImGui::SetCurrentContext(nullptr);
  ImGui::DestroyContext(m_Context);
}

// ---- The frame ----

ImDrawData* ImGuiUi::Frame(const PointerState& pointer, Vector2 screen, float unscaledDelta,
                           const std::function<void()>& platformNewFrame) {
  ImGui::SetCurrentContext(m_Context);
  ImGuiIO& io = ImGui::GetIO();
  // New characters join the atlas between frames, a few at a time rather than one rebuild each.
  if (++m_FramesSinceRebuild >= m_Settings.rebuildInterval && m_Fonts.wantsRebuild()) {
    m_FramesSinceRebuild = 0;
    m_Fonts.Rebuild(*io.Fonts);
    if (m_OnFontsRebuilt) m_OnFontsRebuilt();
  }
  if (platformNewFrame) platformNewFrame();
  // The canvases lay out in drawable pixels: ImGui draws in the same space.
  io.DisplaySize = ImVec2(std::max(1.0f, screen.x), std::max(1.0f, screen.y));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  io.DeltaTime = std::max(unscaledDelta, 1e-4f);
  const bool hasPointer = pointer.present || pointer.down || pointer.released;
  io.MousePos = hasPointer ? Im(UiGeometry::ToImGui(pointer.position, screen.y)) : ImVec2(-FLT_MAX, -FLT_MAX);
  // A press and release within one frame still shows ImGui a frame with the button down.
  io.MouseDown[0] = pointer.down || pointer.pressed;
  for (int i = 1; i < 5; ++i) io.MouseDown[i] = false;
  io.MouseWheel = io.MouseWheelH = 0;

  ImGui::NewFrame();
  if (!hasPointer) m_Router.Cancel();
  m_Router.Update(pointer);
  DrawAll(screen);
  ImGui::Render();
  ImDrawData* data = ImGui::GetDrawData();
  if (data) ResolveGlyphs(*data);
  m_Layouts.EndFrame();
  return data;
}

void ImGuiUi::ResolveGlyphs(ImDrawData& data) {
  ImTextureID texture = nullptr;
  if (m_Textures && m_Glyphs.glyphCount() > 0) {
    // The GPU copy follows the atlas once a frame, after every text of the frame has been drawn.
    if (!m_GlyphTexture || m_GlyphTexture->height() != m_Glyphs.height()) {
      m_GlyphTexture = std::make_shared<Texture2D>(m_Glyphs.width(), m_Glyphs.height(), Texture2D::Format::Alpha8);
      m_GlyphVersion = 0;
    }
    if (m_GlyphVersion != m_Glyphs.version()) {
      m_GlyphTexture->SetPixelData(m_Glyphs.pixels());
      m_GlyphVersion = m_Glyphs.version();
    }
    texture = m_Textures->TextureOf(m_GlyphTexture);
  }
  ResolveGlyphQuads(data, texture, m_Glyphs.width(), m_Glyphs.height());
}

// Works out in one pass over the selectables what the walk needs to know about single graphics:
// their tint and whether to skip them. The maps hold raw pointers, so they are rebuilt each frame
// and must not be used beyond it.
void ImGuiUi::PrepareFrame() {
  m_Tints.clear();
  m_Hidden.clear();
  m_ClipAt.clear();
  for (Selectable* s : UiSystem::selectables()) {
    if (Graphic* g = s->m_TargetGraphic.Get()) m_Tints[g] = TintFor(m_Router.VisualOf(s));
    // An off toggle hides only its mark. Its target graphic is still drawn, with the tint stored
    // above.
    if (auto* t = dynamic_cast<Toggle*>(s); t && !t->isOn())
      if (Graphic* mark = t->m_Graphic.Get()) m_Hidden.push_back(mark);
    if (auto* f = dynamic_cast<InputField*>(s)) {
      // A focused field hides its own Text because DrawInputField draws the live buffer in the
      // same place, and both together would show doubled letters. The placeholder goes as soon as
      // the field is focused, even while it is empty.
      const bool editing = f->isFocused();
      if (editing || !f->text().empty())
        if (Text* p = f->m_Placeholder.Get()) m_Hidden.push_back(p);
      if (editing)
        if (Text* t = f->m_TextComponent.Get()) m_Hidden.push_back(t);
    }
  }
}

void ImGuiUi::DrawAll(Vector2 screen) {
  m_ScreenHeight = screen.y;
  m_EditingText = false;
  for (auto& [id, e] : m_Fields) e.seen = false;
  PrepareFrame();

  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(screen.x, screen.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
  ImGui::Begin("##ui", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoFocusOnAppearing |
                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollWithMouse);
  m_DrawList = ImGui::GetWindowDrawList();
  DrawWorldCanvases();
  for (Canvas* c : UiSystem::canvases())
    if (c->coversScreen() && c->transform()) Walk(c->transform());
  DrawTouchControls();
  ImGui::End();
  ImGui::PopStyleVar(2);
  m_DrawList = nullptr;

  // Fields no longer drawn (hidden, destroyed, or their edit ended by code) let go of their edit.
  for (auto it = m_Fields.begin(); it != m_Fields.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    if (it->second.active) ImGui::ClearActiveID();
    it = m_Fields.erase(it);
  }
  // Edits reach the fields now that the walk is over (their handlers may change the UI).
  std::vector<std::function<void()>> after;
  after.swap(m_After);
  for (auto& f : after) f();
}

// ---- The walk ----

Quad ImGuiUi::QuadOf(const RectTransform& rt) const {
  if (m_WorldCanvas) return UiGeometry::WorldCanvasQuad(rt, *m_WorldCanvas, m_WorldPlacement, m_ScreenHeight);
  return UiGeometry::ScreenQuad(rt, m_ScreenHeight);
}

void ImGuiUi::DrawWorldCanvases() {
  const Camera* camera = Camera::main();
  if (!camera) return;
  const WorldCanvasView view = UiGeometry::ViewOf(*camera);
  struct Placed {
    Canvas* canvas;
    WorldCanvasPlacement placement;
  };
  std::vector<Placed> placed;
  for (Canvas* c : UiSystem::canvases()) {
    if (c->m_RenderMode != Canvas::RenderMode::WorldSpace || !c->transform()) continue;
    if (!c->gameObject() || !c->gameObject()->activeInHierarchy()) continue;
    const WorldCanvasPlacement p = PlaceWorldCanvas(*c, view);
    if (p.drawn()) placed.push_back({c, p});
  }
  // The farthest first, so nearer labels cover farther ones; equal depths keep the canvases' order.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.placement.depth > b.placement.depth; });
  for (const Placed& p : placed) {
    m_WorldCanvas = p.canvas->transform();
    m_WorldPlacement = p.placement;
    Walk(p.canvas->transform());
  }
  m_WorldCanvas = nullptr;
}

void ImGuiUi::Walk(const Transform* t) {
  const SceneObject* o = t->gameObject();
  if (!o || !o->activeInHierarchy()) return;
  const auto& components = o->components();
  for (const auto& c : components)
    if (auto* sr = dynamic_cast<ScrollRect*>(c.get()); sr && sr->isActiveAndEnabled())
      if (RectTransform* view = sr->viewport()) m_ClipAt.push_back(view->transform());

  const bool clip = std::find(m_ClipAt.begin(), m_ClipAt.end(), t) != m_ClipAt.end();
  if (clip) {
    const Quad q = QuadOf(*RectTransform::Find(o));
    m_DrawList->PushClipRect(Im(q.min()), Im(q.max()), true);
  }
  for (const auto& c : components) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g && g->isActiveAndEnabled() && std::find(m_Hidden.begin(), m_Hidden.end(), g) == m_Hidden.end())
      DrawGraphic(*g);
  }
  for (const auto& c : components)
    if (auto* f = dynamic_cast<InputField*>(c.get()); f && f->isActiveAndEnabled() && f->isFocused())
      DrawInputField(*f);
  for (const auto& c : components)
    if (auto* sl = dynamic_cast<Slider*>(c.get()); sl && sl->isActiveAndEnabled()) DrawSlider(*sl);
  for (const Transform* child : t->children()) Walk(child);
  if (clip) m_DrawList->PopClipRect();
  // The keyboard / gamepad focus: a frame around the focused widget, over its children (its label).
  if (Selectable* focus = UiSystem::selected(); focus && focus->gameObject() == o && focus->IsInteractable())
    if (const RectTransform* rt = RectTransform::Find(o)) {
      const Quad q = QuadOf(*rt);
      const float pad = 4, thickness = 5;
      Color mark = kFocusMark;
      mark.a *= CanvasGroup::On(o).alpha;
      m_DrawList->AddRect(ImVec2(q.min().x - pad, q.min().y - pad), ImVec2(q.max().x + pad, q.max().y + pad),
                          ToU32(mark), 6, 0, thickness);
    }
}

void ImGuiUi::DrawSlider(const Slider& slider) {
  const RectTransform* rt = RectTransform::Find(slider.gameObject());
  if (!rt) return;
  // Over the track (the slider's own graphic): the filled part up to the value, then the knob.
  const Quad q = QuadOf(*rt);
  const Vector2 lo = q.min(), hi = q.max();
  const float at = lo.x + slider.normalizedValue() * (hi.x - lo.x);
  const Graphic* track = slider.m_TargetGraphic.Get();
  auto tint = track ? m_Tints.find(track) : m_Tints.end();
  Color t = tint == m_Tints.end() ? TintFor(m_Router.VisualOf(&slider)) : tint->second;
  t.a *= CanvasGroup::On(slider.gameObject()).alpha;
  const float inset = (hi.y - lo.y) * 0.25f;
  m_DrawList->AddRectFilled(ImVec2(lo.x, lo.y + inset), ImVec2(at, hi.y - inset), ToU32(Multiply(kSliderFill, t)));
  const float radius = (hi.y - lo.y) * 0.6f;
  m_DrawList->AddCircleFilled(ImVec2(at, (lo.y + hi.y) * 0.5f), radius, ToU32(Multiply(kSliderKnob, t)));
}

void ImGuiUi::DrawGraphic(Graphic& g) {
  RectTransform* rt = g.rectTransform();
  if (!rt) return;
  const Quad q = QuadOf(*rt);
  auto tint = m_Tints.find(&g);
  const Color t = tint == m_Tints.end() ? Color::White() : tint->second;
  const float groupAlpha = CanvasGroup::On(g.gameObject()).alpha;
  if (auto* image = dynamic_cast<Image*>(&g)) {
    Color c = Multiply(image->color(), t);
    c.a *= groupAlpha;
    DrawImage(*image, q, c);
  } else if (auto* text = dynamic_cast<Text*>(&g)) {
    DrawTextGraphic(*text, q, t, groupAlpha);
  }
}

// ---- Images ----

std::shared_ptr<Sprite> ImGuiUi::SpriteOf(const std::string& path) {
  auto it = m_Sprites.find(path);
  // Entries stay for the life of this object, null ones included, so a file that appears after a
  // failed load is not picked up.
  if (it != m_Sprites.end()) return it->second;
  // Loaded once per path, missing ones too: a missing picture is reported once, not every frame.
  auto sprite = Sprite::Load(path);
  m_Sprites.emplace(path, sprite);
  return sprite;
}

void ImGuiUi::DrawImage(Image& image, const Quad& quadIn, const Color& color) {
  if (color.a <= 0) return;
  const ImU32 col = ToU32(color);
  ImTextureID tex = nullptr;
  Vector4 uv(0, 0, 1, 1);
  std::shared_ptr<Sprite> sprite;
  if (const RenderTexture* live = image.renderTexture().get()) {
    // A camera's target: its texture rows run bottom to top like a Texture2D's, so the whole picture
    // is the uv rectangle 0..1 as for a sprite over a whole texture.
    if (live->nativeColorTexture()) tex = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(live->nativeColorTexture()));
  } else if (image.runtimeSprite() || !image.sprite().empty()) {
    sprite = image.runtimeSprite() ? image.runtimeSprite() : SpriteOf(image.sprite());
    if (sprite && sprite->texture() && m_Textures) tex = m_Textures->TextureOf(sprite->texture());
    if (tex) uv = sprite->uvRect();
  }
  if (!tex && image.renderTexture()) return;  // not drawn into yet: nothing rather than a white box
  Quad q = quadIn;
  const Image::Type type = image.type();
  if (image.m_PreserveAspect && sprite && type != Image::Type::Sliced) {
    // The picture's shape, as large as fits, centred.
    const Vector4 r = sprite->rect();
    const float w = glm::length(q.corner[3] - q.corner[0]), h = glm::length(q.corner[1] - q.corner[0]);
    if (r.z > 0 && r.w > 0 && w > 0 && h > 0) {
      const float aspect = r.z / r.w;
      const Vector2 f = aspect > w / h ? Vector2(1, (w / aspect) / h) : Vector2((h * aspect) / w, 1);
      const Vector2 lo = (Vector2(1) - f) * 0.5f, hi = lo + f;
      q = Quad{{quadIn.At(lo.x, lo.y), quadIn.At(lo.x, hi.y), quadIn.At(hi.x, hi.y), quadIn.At(hi.x, lo.y)}};
    }
  }
  const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
  auto texUv = [&](Vector2 p) {
    return tex ? ImVec2(uv.x + p.x * (uv.z - uv.x), uv.y + p.y * (uv.w - uv.y)) : white;
  };
  // A fan of triangles over points of the unit square (the first point is the fan's centre).
  auto fan = [&](const std::vector<Vector2>& poly) {
    if (poly.size() < 3) return;
    if (tex) m_DrawList->PushTextureID(tex);
    const int n = static_cast<int>(poly.size());
    m_DrawList->PrimReserve((n - 2) * 3, n);
    const auto base = static_cast<ImDrawIdx>(m_DrawList->_VtxCurrentIdx);
    for (const Vector2& p : poly) m_DrawList->PrimWriteVtx(Im(q.At(p)), texUv(p), col);
    for (int i = 1; i + 1 < n; ++i) {
      m_DrawList->PrimWriteIdx(base);
      m_DrawList->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
      m_DrawList->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
    if (tex) m_DrawList->PopTextureID();
  };
  auto rectangle = [&](Vector2 lo, Vector2 hi) { fan({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}); };

  if (type == Image::Type::Filled) {
    fan(UiGeometry::FillPolygon(image.fillMethod(), image.m_FillOrigin, image.fillAmount(), image.m_FillClockwise));
    return;
  }
  if (type == Image::Type::Sliced && tex && sprite->border() != Vector4(0) && sprite->rect().z > 0 &&
      sprite->rect().w > 0) {
    // Nine pieces: the corners keep their size, the edges stretch one way, the middle both.
    const Vector4 b = sprite->border(), r = sprite->rect();
    const float w = glm::length(q.corner[3] - q.corner[0]), h = glm::length(q.corner[1] - q.corner[0]);
    const float scale = PixelScale(*image.rectTransform(), q) * 100.0f / sprite->pixelsPerUnit();
    float l = b.x * scale, bo = b.y * scale, ri = b.z * scale, t = b.w * scale;
    if (l + ri > w && l + ri > 0) {
      const float f = w / (l + ri);
      l *= f;
      ri *= f;
    }
    if (bo + t > h && bo + t > 0) {
      const float f = h / (bo + t);
      bo *= f;
      t *= f;
    }
    const float xs[4] = {0, w > 0 ? l / w : 0, w > 0 ? 1 - ri / w : 1, 1};
    const float ys[4] = {0, h > 0 ? bo / h : 0, h > 0 ? 1 - t / h : 1, 1};
    // The border in the texture's own coordinates.
    const float us[4] = {0, b.x / r.z, 1 - b.z / r.z, 1}, vs[4] = {0, b.y / r.w, 1 - b.w / r.w, 1};
    m_DrawList->PushTextureID(tex);
    for (int yi = 0; yi < 3; ++yi)
      for (int xi = 0; xi < 3; ++xi) {
        auto at = [&](int dx, int dy) { return Im(q.At(xs[xi + dx], ys[yi + dy])); };
        auto tc = [&](int dx, int dy) { return texUv({us[xi + dx], vs[yi + dy]}); };
        m_DrawList->AddImageQuad(tex, at(0, 1), at(1, 1), at(1, 0), at(0, 0), tc(0, 1), tc(1, 1), tc(1, 0), tc(0, 0), col);
      }
    m_DrawList->PopTextureID();
    return;
  }
  rectangle({0, 0}, {1, 1});
}

// ---- Texts ----

void ImGuiUi::DrawTextGraphic(Text& text, const Quad& q, const Color& tint, float groupAlpha) {
  if (text.text().empty()) return;
  float px = static_cast<float>(text.fontSize()) * PixelScale(*text.rectTransform(), q);
  if (px < 1) return;
  std::vector<TextRun> runs = text.runs();
  for (TextRun& r : runs) r.color = Multiply(r.color, tint);
  const Vector2 lo = q.min(), hi = q.max();
  float wrap = text.m_HorizontalOverflow == HorizontalWrapMode::Wrap ? std::max(1.0f, hi.x - lo.x) : 0.0f;
  if (m_WorldCanvas) {
    // A world canvas changes size with every step of the camera: shaping and glyphs are kept per whole
    // pixel size (the wrap width follows, so lines break where they did).
    const float whole = std::max(1.0f, std::round(px));
    wrap *= whole / px;
    px = whole;
  }
  const UiTextLayout& layout = m_Layouts.Get(runs, px, wrap, text.m_LineSpacing);
  const auto placed = layout.Place(lo, hi, text.alignment(), text.m_VerticalOverflow == VerticalWrapMode::Truncate);
  DrawText(*m_DrawList, m_Glyphs, layout, placed, groupAlpha);
}

// ---- Input fields ----

void ImGuiUi::DrawInputField(InputField& field) {
  const int64_t id = field.GetInstanceID();
  auto [it, fresh] = m_Fields.try_emplace(id);
  FieldEdit& e = it->second;
  if (fresh) {
    e.field = &field;
    e.buffer = field.text();
  }
  e.seen = true;

  Text* shown = field.m_TextComponent.Get();
  RectTransform* rt = shown && shown->rectTransform() ? shown->rectTransform() : field.rectTransform();
  if (!rt) return;
  const Quad q = QuadOf(*rt);
  const Vector2 lo = q.min(), hi = q.max();
  const float px = shown ? static_cast<float>(shown->fontSize()) * PixelScale(*rt, q) : (hi.y - lo.y) * 0.6f;
  const bool bold = shown && (shown->m_FontStyle == FontStyle::Bold || shown->m_FontStyle == FontStyle::BoldAndItalic);
  ImFont* font = m_Fonts.Get(bold, px);
  if (!font || px < 1) return;
  Color color = shown ? shown->color() : Color::White();
  color.a *= CanvasGroup::On(field.gameObject()).alpha;

  ImGui::PushFont(font);
  ImGui::SetWindowFontScale(px / font->FontSize);
  ImGui::PushStyleColor(ImGuiCol_Text, ToU32(color));
  ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 0));
  ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, ToU32({color.r, color.g, color.b, 0.35f}));
  const bool multi = field.m_LineType == InputField::LineType::MultiLine;
  const float padY = multi ? 0 : std::max(0.0f, (hi.y - lo.y - px) * 0.5f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, padY));
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);

  // ImGui edits left-aligned: a centred or right-aligned field places the box around its text.
  float x = lo.x, width = hi.x - lo.x;
  const int column = shown ? static_cast<int>(shown->alignment()) % 3 : 0;
  if (column != 0 && !multi) {
    const float textWidth = ImGui::CalcTextSize(e.buffer.c_str()).x + px * 0.5f + 4;
    const float boxWidth = std::min(width, textWidth);
    x = column == 1 ? lo.x + (width - boxWidth) * 0.5f : hi.x - boxWidth;
    width = boxWidth;
  }
  ImGui::SetCursorScreenPos(ImVec2(x, lo.y));
  if (!e.active && e.waited == 0) ImGui::SetKeyboardFocusHere();
  ImGui::PushID(static_cast<int>(id));
  int limit = field.characterLimit();
  const ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackEdit | (field.m_ReadOnly ? ImGuiInputTextFlags_ReadOnly : 0);
  bool changed = false;
  if (multi) {
    changed = ImGui::InputTextMultiline("##text", &e.buffer, ImVec2(width, hi.y - lo.y), flags, LimitCharacters, &limit);
  } else {
    ImGui::SetNextItemWidth(width);
    changed = ImGui::InputText("##text", &e.buffer, flags, LimitCharacters, &limit);
  }
  const bool active = ImGui::IsItemActive();
  const bool entered = !multi && (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
                                  ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter)));
  const bool escaped = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
  ImGui::PopID();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor(5);
  ImGui::SetWindowFontScale(1);
  ImGui::PopFont();

  const Ref<InputField> ref(&field);
  const std::string text = e.buffer;
  if (changed) m_After.push_back([ref, text] {
    if (InputField* f = ref.Get()) f->SetText(text);
  });
  if (active) {
    e.active = true;
    e.waited = 0;
    m_EditingText = true;
    m_TextInputRect = ImVec4(lo.x, lo.y, hi.x, hi.y);
  } else if (e.active || ++e.waited > 3) {
    // The edit ended: Enter submits, Escape cancels, anything else (a click elsewhere) just ends it.
    m_After.push_back([ref, text, entered, escaped] {
      InputField* f = ref.Get();
      if (!f || !f->isFocused()) return;
      if (entered) f->Submit(text);
      else if (escaped) {
        f->SetText(text);
        f->CancelInputField();
      } else {
        f->SetText(text);
        f->DeactivateInputField();
      }
    });
    m_Fields.erase(it);
  } else {
    m_EditingText = true;  // asked for the keyboard, not given it yet: keys are the field's already
  }
}

// ---- Touch controls ----

void ImGuiUi::DrawTouchControls() {
  if (!m_Touch || !m_Touch->shown()) return;
  const TouchControls& t = *m_Touch;
  const float h = m_ScreenHeight;
  auto at = [h](Vector2 p) { return Im(UiGeometry::ToImGui(p, h)); };
  const TouchControls::StickView stick = t.stick();
  // Where the stick rests until a thumb lands (it then follows the thumb).
  const Vector2 rest = Vector2(0.15f, 0.25f) * t.screenSize();
  const Vector2 origin = stick.held ? stick.origin : rest;
  const Vector2 knob = stick.held ? stick.knob : rest;
  m_DrawList->AddCircleFilled(at(origin), stick.radius, IM_COL32(255, 255, 255, stick.held ? 60 : 35), 48);
  m_DrawList->AddCircle(at(origin), stick.radius, IM_COL32(255, 255, 255, 110), 48, 2);
  m_DrawList->AddCircleFilled(at(knob), stick.radius * 0.45f, IM_COL32(255, 255, 255, stick.held ? 170 : 90), 32);
  for (const auto& b : t.layout().buttons) {
    const bool held = t.ButtonHeld(b.button);
    const Vector2 c = t.ButtonCenter(b);
    const float r = t.ButtonRadius(b);
    m_DrawList->AddCircleFilled(at(c), r, IM_COL32(255, 255, 255, held ? 140 : 55), 40);
    m_DrawList->AddCircle(at(c), r, IM_COL32(255, 255, 255, 150), 40, 2);
    if (b.label.empty()) continue;
    const float size = r * 0.5f;
    const std::vector<TextRun> runs{TextRun{b.label, Color(1, 1, 1, 230.0f / 255.0f), true, false}};
    const UiTextLayout& layout = m_Layouts.Get(runs, size, 0, 1);
    const ImVec2 p = at(c);
    const Vector2 half = layout.extent * 0.5f;
    const auto placed = layout.Place({p.x - half.x, p.y - half.y}, {p.x + half.x, p.y + half.y}, TextAnchor::MiddleCenter, false);
    DrawText(*m_DrawList, m_Glyphs, layout, placed, 1);
  }
}

}  // namespace Engine
