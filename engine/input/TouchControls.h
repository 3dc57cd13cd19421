#pragma once
// The on-screen touch controls as an input source: a floating stick on the left half of the screen
// drives "Horizontal" / "Vertical", dragging on the right half drives "Mouse X" / "Mouse Y" (the look
// pad), and round ability buttons hold named buttons ("Jump", "Sprint", ...). The UI renderer draws
// them while they are shown.
//
// They show once the player has touched the screen, while the game is playing (Input::cursorLocked()),
// and hide again when a mouse, keyboard or gamepad is used. A finger that lands on the UI (a pause
// button, a window) belongs to the UI; so does every finger while the controls are hidden (menus).
//
// Coordinates are screen pixels, origin bottom-left. The SDL layer turns finger events into
// FingerDown / FingerMove / FingerUp; tests call them directly.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputSource.h"
#include "engine/input/PointerState.h"

namespace Engine {

class TouchControls : public InputSource {
 public:
  struct AbilityButton {
    /// Named button of the bindings held while a finger is on it.
    std::string button;
    /// Drawn on the button.
    std::string label;
    /// Centre as fractions of the screen (from the bottom-left corner).
    Vector2 center{0.9f, 0.2f};
    /// [Units: fraction of the screen height]
    float radius = 0.07f;
  };
  struct Layout {
    std::string horizontalAxis = "Horizontal", verticalAxis = "Vertical";
    std::string lookXAxis = "Mouse X", lookYAxis = "Mouse Y";
    /// Finger travel for a full deflection. [Units: fraction of the screen height]
    float stickRadius = 0.1f;
    /// Deflection below which the stick reads 0; beyond it the reading is rescaled to 0..1. [Limit: 0..1)
    float stickDeadZone = 0.1f;
    /// Look axis value per pixel dragged (the mouse bindings use 0.1 per pixel).
    float lookSensitivity = 0.1f;
    std::vector<AbilityButton> buttons = DefaultButtons();
  };
  static std::vector<AbilityButton> DefaultButtons();

  TouchControls() = default;
  explicit TouchControls(Layout layout) : m_Layout(std::move(layout)) {}
  const Layout& layout() const { return m_Layout; }
  void SetLayout(Layout layout);

  /// The screen the fingers are on [Units: pixels].
  void SetScreenSize(Vector2 pixels) { m_Screen = glm::max(pixels, Vector2(1)); }
  Vector2 screenSize() const { return m_Screen; }
  /// Asks whether a screen point is over the UI (UiSystem's topmost hit); the UI gets such fingers.
  void SetPointerOverUi(std::function<bool(Vector2)> test) { m_OverUi = std::move(test); }

  // --- Fingers.
  void FingerDown(int64_t finger, Vector2 position);
  void FingerMove(int64_t finger, Vector2 position);
  void FingerUp(int64_t finger);
  /// Every finger lifted (the window lost focus).
  void ReleaseAll();
  /// A mouse, key or gamepad was used: the controls hide until the next touch.
  void NoteOtherInput() { m_TouchUsed = false; }

  /// The controls are on screen and take fingers (touch used, and the game is playing).
  bool shown() const;

  // --- What the renderer draws.
  struct StickView {
    bool held = false;
    Vector2 origin{0, 0}, knob{0, 0};
    float radius = 0;  // pixels
  };
  StickView stick() const;
  /// Centre and radius of an ability button in pixels.
  Vector2 ButtonCenter(const AbilityButton& b) const;
  float ButtonRadius(const AbilityButton& b) const;
  bool ButtonHeld(const std::string& button) const;
  /// The stick's reading for a finger at `offset` pixels from where it landed: x and y in -1..1, with
  /// the dead zone applied and the length capped at 1.
  Vector2 StickValue(Vector2 offset) const;

  /// The finger the UI has, as a pointer.
  const PointerState& pointer() const { return m_Pointer; }
  /// Before the frame's finger events: the UI pointer's latched press and release end.
  void StartEventFrame() { m_Pointer.NextFrame(); }

  // InputSource
  const char* SourceName() const override { return "Touch"; }
  bool ReadAxis(std::string_view name, float& value) const override;
  bool ReadButton(std::string_view name) const override;
  void FrameRead() override { m_Look = Vector2(0); }

 private:
  enum class Role : uint8_t { Ui, Stick, Look, Button, Ignored };
  struct Finger {
    int64_t id;
    Role role;
    Vector2 origin, position;
    size_t button = 0;  // Role::Button: index into the layout's buttons
  };
  Finger* Find(int64_t id);
  int HitButton(Vector2 p) const;

  Layout m_Layout;
  Vector2 m_Screen{1920, 1080};
  std::function<bool(Vector2)> m_OverUi;
  std::vector<Finger> m_Fingers;
  PointerState m_Pointer;
  Vector2 m_Look{0, 0};  // pixels dragged on the look pad this frame
  bool m_TouchUsed = false;
};

}  // namespace Engine
