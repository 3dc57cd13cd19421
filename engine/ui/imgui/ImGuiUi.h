#pragma once
// Draws the engine's retained UI through Dear ImGui, one ImGui frame per game frame. This half needs no
// window or GPU (tests run it headless and read ImGui's draw lists); ImGuiUiRenderer adds the SDL and
// OpenGL backends and puts it on the screen.
//
// Each frame: the pointer goes to the widgets first (UiPointerRouter: hover, press, click, drag, wheel),
// then every screen-space root canvas is drawn in UiSystem's order into one full-screen ImGui window's
// draw list, depth first, parents under children:
//   Image     its sprite (a GPU texture from UiTextureSource) or its colour; Simple, Sliced (the
//             sprite's border kept unstretched), Filled (horizontal, vertical, radial 90/180/360);
//             Tiled draws as Simple.
//   Text      rich-text runs shaped and laid out (UiText.h), aligned and wrapped in its rectangle,
//             drawn from the glyph atlas.
//   Selectable its target graphic tinted by state: highlighted 0.96, pressed 0.78, disabled 0.78 at
//             half alpha. A Toggle's m_Graphic shows only while it is on.
//   InputField while it has the keyboard, an ImGui InputText over its text (typing, caret, selection,
//             clipboard); each edit sets the field's text, Enter submits, leaving ends the edit. The
//             placeholder shows while the field is empty and not being edited.
//   Slider    over its track (its target graphic): the part up to the value filled, and a round knob
//             at the value, tinted by state; holding the pointer on it drags the value.
//   ScrollRect its viewport clips what is inside it.
// World-space canvases are drawn first, under the screen's, the farthest first: each faces the main
// camera at its placement (WorldCanvas.h) and its widgets are drawn as on the screen. Then the on-screen
// touch controls, when they are shown.
//
// Widget actions (clicks, edits) never run in the middle of the walk: clicks run before it, text edits
// after it.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <imgui.h>

#include "engine/input/PointerState.h"
#include "engine/ui/WorldCanvas.h"
#include "engine/ui/imgui/UiFonts.h"
#include "engine/ui/imgui/UiPointerRouter.h"
#include "engine/ui/imgui/UiText.h"
#include "engine/ui/text/FontChain.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "engine/ui/text/TextShaper.h"

namespace Engine {

class Graphic;
class Image;
class RectTransform;
class InputField;
class Slider;
class Sprite;
class Text;
class Texture2D;
class TouchControls;
class Transform;
struct TextRun;
namespace UiGeometry {
struct Quad;
}

/// GPU textures for pictures; the headless half has none and draws images as their colour.
class UiTextureSource {
 public:
  virtual ~UiTextureSource() = default;
  /// The texture to draw `texture` with, or null when it cannot be had.
  virtual ImTextureID TextureOf(const std::shared_ptr<Texture2D>& texture) = 0;
};

struct ImGuiUiSettings {
  /// The faces texts are shaped and drawn with.
  FontChainSettings textFonts;
  /// ImGui's own atlas: only the text field being edited draws with it.
  UiFontSettings fonts;
  /// Adds the characters of the assets' strings to the atlas.
  bool scanAssetsForGlyphs = true;
  /// More characters to hold from the start.
  std::string extraCharacters;
  /// Installs a text measurer that uses these fonts, so layouts measure what is drawn.
  bool installTextMeasurer = true;
  /// Frames between two rebuilds of the atlas for characters texts asked for.
  int rebuildInterval = 30;
};

class ImGuiUi {
 public:
  explicit ImGuiUi(const ImGuiUiSettings& settings = {});
  ~ImGuiUi();
  ImGuiUi(const ImGuiUi&) = delete;
  ImGuiUi& operator=(const ImGuiUi&) = delete;

  ImGuiContext* context() const { return m_Context; }
  UiFonts& fonts() { return m_Fonts; }
  FontChain& fontChain() { return m_FontChain; }
  TextShaper& shaper() { return m_Shaper; }
  GlyphAtlas& glyphs() { return m_Glyphs; }
  UiTextLayoutCache& layouts() { return m_Layouts; }
  const UiPointerRouter& router() const { return m_Router; }
  void SetTextures(UiTextureSource* textures) { m_Textures = textures; }
  void SetTouchControls(std::shared_ptr<TouchControls> touch) { m_Touch = std::move(touch); }
  /// Called after the atlas was rebuilt (the GPU copy of the font texture must be remade).
  void SetOnFontsRebuilt(std::function<void()> f) { m_OnFontsRebuilt = std::move(f); }

  /// Runs one frame [screen: pixels; unscaledDelta: seconds]. `platformNewFrame` runs just before
  /// ImGui::NewFrame (the SDL and OpenGL backends' NewFrame). Returns the frame's draw data.
  ImDrawData* Frame(const PointerState& pointer, Vector2 screen, float unscaledDelta,
                    const std::function<void()>& platformNewFrame = {});

  /// A text field has the keyboard (the game must not read keys; phones show their keyboard).
  bool editingText() const { return m_EditingText; }
  /// The edited field's rectangle in ImGui space (for the on-screen keyboard to keep it visible).
  const ImVec4& textInputRect() const { return m_TextInputRect; }

 private:
  struct FieldEdit {
    Ref<InputField> field;
    std::string buffer;
    bool active = false;  // ImGui's InputText has the keyboard
    int waited = 0;       // frames since the focus was asked for
    bool seen = false;    // drawn this frame
  };

  void PrepareFrame();
  void DrawAll(Vector2 screen);
  void DrawWorldCanvases();
  UiGeometry::Quad QuadOf(const RectTransform& rt) const;
  void Walk(const Transform* t);
  void DrawGraphic(Graphic& g);
  void DrawImage(Image& image, const UiGeometry::Quad& quad, const Color& color);
  void DrawTextGraphic(Text& text, const UiGeometry::Quad& quad, const Color& tint, float groupAlpha);
  void DrawInputField(InputField& field);
  void DrawSlider(const Slider& slider);
  void DrawTouchControls();
  void ResolveGlyphs(ImDrawData& data);
  std::shared_ptr<Sprite> SpriteOf(const std::string& path);

  ImGuiContext* m_Context = nullptr;
  ImGuiUiSettings m_Settings;
  // Text: faces open on the first text drawn; glyphs are rasterised as they are first drawn.
  FontChain m_FontChain;
  TextShaper m_Shaper{m_FontChain};
  GlyphAtlas m_Glyphs{m_FontChain};
  UiTextLayoutCache m_Layouts{m_Shaper};
  std::shared_ptr<Texture2D> m_GlyphTexture;
  uint64_t m_GlyphVersion = 0;
  UiFonts m_Fonts;
  UiPointerRouter m_Router;
  UiTextureSource* m_Textures = nullptr;
  std::shared_ptr<TouchControls> m_Touch;
  std::function<void()> m_OnFontsRebuilt;
  int m_FramesSinceRebuild = 0;
  std::shared_ptr<class TextMeasurer> m_Measurer;

  // This frame's drawing state.
  ImDrawList* m_DrawList = nullptr;
  float m_ScreenHeight = 0;
  const Transform* m_WorldCanvas = nullptr;  // the world-space canvas being walked, else null
  WorldCanvasPlacement m_WorldPlacement;
  std::unordered_map<const Graphic*, Color> m_Tints;
  std::vector<const Graphic*> m_Hidden;
  std::vector<const Transform*> m_ClipAt;
  std::vector<std::function<void()>> m_After;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> m_Sprites;
  std::unordered_map<int64_t, FieldEdit> m_Fields;
  bool m_EditingText = false;
  ImVec4 m_TextInputRect{0, 0, 0, 0};
};

}  // namespace Engine
