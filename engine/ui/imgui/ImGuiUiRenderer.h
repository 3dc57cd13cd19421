#pragma once
// The UI on the screen: ImGuiUi with Dear ImGui's SDL2 and OpenGL3 backends, drawn as an overlay after
// the 3D pass (ForwardRenderer::AddOverlay). It reads the pointer from the input devices (the free
// mouse or the UI's finger), hands ImGui the keys and typed text of the window's events, turns SDL's
// text input on while a field is edited (the phone's keyboard opens) and off again, and remakes the
// font texture when the atlas grows.
#include <functional>
#include <memory>

#include <SDL2/SDL.h>

#include "engine/render/OverlayRenderer.h"
#include "engine/ui/imgui/ImGuiUi.h"
#include "engine/ui/imgui/UiGlTextures.h"

namespace Engine {

class Window;

class ImGuiUiRenderer final : public OverlayRenderer {
 public:
  /// Starts the backends on the window and its context (current); null (logged) when they cannot.
  static std::shared_ptr<ImGuiUiRenderer> Create(Window& window, const ImGuiUiSettings& settings = {});
  ~ImGuiUiRenderer() override;
  ImGuiUiRenderer(const ImGuiUiRenderer&) = delete;
  ImGuiUiRenderer& operator=(const ImGuiUiRenderer&) = delete;

  void RenderOverlay(int width, int height) override;
  /// Over every other overlay.
  int OverlayOrder() const override { return 100; }

  /// A window event for ImGui: keys, typed text, focus (the pointer comes from SetPointerSource).
  void HandleEvent(const SDL_Event& e);
  /// Where the UI's pointer comes from each frame.
  void SetPointerSource(std::function<PointerState()> source) { m_Pointer = std::move(source); }

  ImGuiUi& ui() { return *m_Ui; }
  bool editingText() const { return m_Ui->editingText(); }

 private:
  ImGuiUiRenderer() = default;
  void UpdateTextInput();

  Window* m_Window = nullptr;
  std::unique_ptr<ImGuiUi> m_Ui;
  UiGlTextures m_Textures;
  std::function<PointerState()> m_Pointer;
  bool m_SdlBackend = false, m_GlBackend = false;
  bool m_TextInput = false;
};

}  // namespace Engine
