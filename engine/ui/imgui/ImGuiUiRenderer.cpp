#include "engine/ui/imgui/ImGuiUiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"

namespace Engine {
namespace {

// Makes `c` current for the scope (ImGui's backends work on the current context).
struct ContextScope {
  ImGuiContext* previous;
  explicit ContextScope(ImGuiContext* c) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(c); }
  ~ContextScope() { ImGui::SetCurrentContext(previous); }
};

}  // namespace

std::shared_ptr<ImGuiUiRenderer> ImGuiUiRenderer::Create(Window& window, const ImGuiUiSettings& settings) {
  std::shared_ptr<ImGuiUiRenderer> r(new ImGuiUiRenderer());
  r->m_Window = &window;
  r->m_Ui = std::make_unique<ImGuiUi>(settings);
  r->m_Ui->SetTextures(&r->m_Textures);
  ContextScope scope(r->m_Ui->context());
  r->m_SdlBackend = ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext());
  r->m_GlBackend = r->m_SdlBackend && ImGui_ImplOpenGL3_Init(window.isGles() ? "#version 300 es" : "#version 330 core");
  if (!r->m_GlBackend) {
    Log::Error("UI: ImGui's SDL and OpenGL backends could not start; the UI is not drawn");
    return nullptr;
  }
  r->m_Ui->SetOnFontsRebuilt([] {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  });
  // Text input runs only while a field is edited (on a phone that is what opens the keyboard).
  SDL_StopTextInput();
  return r;
}

ImGuiUiRenderer::~ImGuiUiRenderer() {
  if (!m_Ui) return;
  ContextScope scope(m_Ui->context());
  const bool glAlive = SDL_GL_GetCurrentContext() != nullptr;
  m_Textures.Clear(glAlive);
  // Without the GL context its objects are already gone; the backend's own bookkeeping goes with ImGui's.
  if (m_GlBackend && glAlive) ImGui_ImplOpenGL3_Shutdown();
  if (m_SdlBackend) ImGui_ImplSDL2_Shutdown();
  if (m_TextInput) SDL_StopTextInput();
}

void ImGuiUiRenderer::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    // The pointer reaches the UI through the input devices (it must pass the touch controls first).
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return;
    default: break;
  }
  ContextScope scope(m_Ui->context());
  ImGui_ImplSDL2_ProcessEvent(&e);
}

void ImGuiUiRenderer::RenderOverlay(int width, int height) {
  ContextScope scope(m_Ui->context());
  ImGuiIO& io = ImGui::GetIO();
  // While the mouse looks around, ImGui must not show or change the cursor.
  if (Input::cursorLocked()) io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  else io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
  const PointerState pointer = m_Pointer ? m_Pointer() : PointerState{};
  ImDrawData* data = m_Ui->Frame(pointer, Vector2(static_cast<float>(width), static_cast<float>(height)),
                                 Time::unscaledDeltaTime(), [] {
                                   ImGui_ImplOpenGL3_NewFrame();
                                   ImGui_ImplSDL2_NewFrame();
                                 });
  ImGui_ImplOpenGL3_RenderDrawData(data);
  m_Textures.Sweep();
  UpdateTextInput();
}

void ImGuiUiRenderer::UpdateTextInput() {
  const bool want = m_Ui->editingText();
  if (want) {
    // SDL wants window points; ImGui draws in drawable pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_Window->sdlWindow(), &ww, &wh);
    const float sx = m_Window->width() > 0 ? static_cast<float>(ww) / static_cast<float>(m_Window->width()) : 1.0f;
    const float sy = m_Window->height() > 0 ? static_cast<float>(wh) / static_cast<float>(m_Window->height()) : 1.0f;
    const ImVec4& r = m_Ui->textInputRect();
    SDL_Rect rect{static_cast<int>(r.x * sx), static_cast<int>(r.y * sy), static_cast<int>((r.z - r.x) * sx),
                  static_cast<int>((r.w - r.y) * sy)};
    SDL_SetTextInputRect(&rect);
  }
  if (want == m_TextInput) return;
  m_TextInput = want;
  if (want) SDL_StartTextInput();
  else SDL_StopTextInput();
}

}  // namespace Engine
