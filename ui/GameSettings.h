#pragma once
// The player's options, kept in the stored settings as whole numbers and applied live: volumes to the
// audio mixer, look sensitivity and invert Y to the input, the field of view to the main camera, vsync
// and the frame cap to the window and the application's target frame rate.
//
// Every option has a key ("Settings.MasterVolume"), a range and a default; a stored value out of its
// range is clamped (and stored back clamped) when read. The GameSettings component on the start scene's
// managers loads and applies them all when it wakes, and applies the field of view again at every match
// start and whenever the main camera changes. The settings window changes them through Set.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Camera;
}

namespace Framework::UI {

class GameSettings : public Engine::Component {
  ENGINE_TYPE(GameSettings)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.GameSettings";

  enum class Option {
    MasterVolume,      // 0..100 [%]
    MusicVolume,       // 0..100 [%]
    EffectsVolume,     // 0..100 [%]
    MouseSensitivity,  // 10..500 [x100: 100 = as bound]
    StickSensitivity,  // 10..500 [x100]
    InvertY,           // 0 / 1
    FieldOfView,       // 50..110 [degrees, vertical]
    Vsync,             // 0 / 1
    FrameCap,          // -1 (the display's rate unless vsync paces), 0 (no cap) or 30..300 [frames per second]
  };
  static constexpr int kOptionCount = 9;

  struct Spec {
    Option option;
    const char* key;
    int min, max, defaultValue;
  };
  /// Every option in declaration order.
  static const std::array<Spec, kOptionCount>& Specs();
  static const Spec& SpecOf(Option option);

  /// Frame cap values besides 30..300: the display's rate whenever vsync is not in force (the default),
  /// and no cap at all.
  static constexpr int kFrameCapDisplay = -1;
  static constexpr int kFrameCapOff = 0;
  /// What the settings window shows for a frame cap: "Auto", "Off" or the number.
  static std::string FrameCapLabel(int value);

  /// `value` brought into the option's range (a frame cap of 1..29 becomes 30).
  static int Clamp(Option option, int value);
  /// The stored value (the default when none is stored), clamped; a stored value out of range is
  /// logged as a warning and stored back clamped.
  static int Get(Option option);
  /// Clamps, stores and applies at once; returns the value kept.
  static int Set(Option option, int value);

  /// Applies one option's current value where it belongs.
  static void Apply(Option option);
  /// Reads every option (clamping what is out of range) and applies it.
  static void LoadAndApplyAll();

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void OnMatchStarted();
  static void ApplyFieldOfView();

  /// The camera the field of view was last given to (applied again when the main camera changes).
  static inline Engine::Ref<Engine::Camera> s_CameraApplied;
};

/// Registers GameSettings and the settings window (called from the game UI's type registration).
void RegisterSettingsTypes();

}  // namespace Framework::UI
