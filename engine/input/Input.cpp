#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct AxisState {
  float smoothed = 0;  // the key-driven part of GetAxis
  float raw = 0;
  float value = 0;
};

struct State {
  InputBindings bindings = InputBindings::Defaults();
  std::vector<std::shared_ptr<InputSource>> sources;
  DeviceState now, prev;
  Vector2 lastMousePosition{0, 0};
  float lookScale = 1, stickLookScale = 1;  // the player's look sensitivities
  bool invertY = false;
  std::vector<AxisState> axes;        // parallel to bindings.axes
  std::vector<uint8_t> held, wasHeld; // parallel to bindings.buttons
  std::vector<std::string> reported;  // unknown names already logged
  bool cursorLocked = false;
  Input::Device lastDevice = Input::Device::KeyboardMouse;
  uint32_t bindingsVersion = 0;

  // Has to follow each change of bindings: a name lookup returns an index into the bindings that
  // is then used on these arrays. It also drops all smoothing and held state.
  void Resize() {
    axes.assign(bindings.axes.size(), AxisState{});
    held.assign(bindings.buttons.size(), 0);
    wasHeld.assign(bindings.buttons.size(), 0);
  }
};

State& S() {
  static State s = [] {
    State st;
    st.Resize();
    return st;
  }();
  return s;
}

// Lookups may repeat each frame, so a name is remembered once logged, until the bindings change or
// Input is reset. Axes and buttons share the list: a name unknown as both is logged for the first
// kind asked.
void ReportUnknown(const char* kind, std::string_view name) {
  State& s = S();
  for (const auto& r : s.reported)
    if (r == name) return;
  s.reported.emplace_back(name);
  Log::Error("Input: no {} named '{}' in the bindings", kind, name);
}

int AxisIndex(std::string_view name) {
  const auto& axes = S().bindings.axes;
  for (size_t i = 0; i < axes.size(); ++i)
    if (axes[i].name == name) return static_cast<int>(i);
  ReportUnknown("axis", name);
  return -1;
}

int ButtonIndex(std::string_view name) {
  const auto& buttons = S().bindings.buttons;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].name == name) return static_cast<int>(i);
  ReportUnknown("button", name);
  return -1;
}

bool AnyHeld(const DeviceState& d, const std::vector<KeyCode>& keys) {
  return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return d.Key(k); });
}

// Which device spoke last: presses and clear motion only, so a resting stick's drift or a mouse left
// alone does not flip what the screens name.
void NoteDevice(State& s) {
  const bool keys = (s.now.keys & ~s.prev.keys).any() || (s.now.mouseButtons & ~s.prev.mouseButtons).any() ||
                    s.now.mouseDelta != Vector2(0, 0);
  bool pad = (s.now.gamepadButtons & ~s.prev.gamepadButtons).any();
  for (float v : s.now.gamepadAxes) pad = pad || std::abs(v) > 0.5f;
  if (pad) s.lastDevice = Input::Device::Gamepad;
  else if (keys) s.lastDevice = Input::Device::KeyboardMouse;
}

// On equal magnitude the first argument stays, so 1 against -1 gives 1.
float Largest(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

float ApplyDeadZone(float v, float deadZone) {
  float m = std::abs(v);
  if (m <= deadZone) return 0;
  // Rescaling makes the output start from 0 at the edge of the dead zone instead of jumping. With
  // a dead zone of 0.19, a reading of -0.595 gives 0.405 / 0.81 = 0.5, and the sign is put back
  // for -0.5.
  return std::copysign(std::min(1.0f, (m - deadZone) / (1 - deadZone)), v);
}

void EvaluateAxis(const AxisBinding& b, AxisState& a, float dt) {
  State& s = S();
  const float target = (AnyHeld(s.now, b.positive) ? 1.0f : 0.0f) - (AnyHeld(s.now, b.negative) ? 1.0f : 0.0f);
  if (target != 0) {
    // A negative product means the value still leans the other way. With sensitivity 3 and dt 0.1,
    // reversing from 0.8 gives 0 and then -0.3; without snap it would slide to 0.5.
    if (b.snap && a.smoothed * target < 0) a.smoothed = 0;
    a.smoothed = Mathf::MoveTowards(a.smoothed, target, b.sensitivity * dt);
  } else {
    a.smoothed = Mathf::MoveTowards(a.smoothed, 0, b.gravity * dt);
  }

  float direct = 0;  // inputs that are not smoothed
  const bool look = b.mouse == MouseAxis::X || b.mouse == MouseAxis::Y;
  switch (b.mouse) {
    case MouseAxis::X: direct = s.now.mouseDelta.x * b.sensitivity * s.lookScale; break;
    case MouseAxis::Y: direct = s.now.mouseDelta.y * b.sensitivity * s.lookScale; break;
    case MouseAxis::ScrollWheel: direct = s.now.scrollDelta.y * b.sensitivity; break;
    case MouseAxis::None: break;
  }
  if (b.gamepad) {
    const float stick = ApplyDeadZone(s.now.gamepadAxes[static_cast<size_t>(*b.gamepad)], b.deadZone);
    // The stick's own scale applies on look axes alone, and the binding's sensitivity does not
    // affect sticks at all.
    direct = Largest(direct, look ? stick * s.stickLookScale : stick);
  }
  for (const auto& src : s.sources) {
    float v;
    if (src->ReadAxis(b.name, v)) direct = Largest(direct, v);
  }

  // The two flips cancel each other when both are set. The player's option is tied to the mouse
  // binding, so a stick on that same axis turns over with it.
  const bool flip = b.invert != (s.invertY && b.mouse == MouseAxis::Y);
  const float sign = flip ? -1.0f : 1.0f;
  a.raw = sign * Largest(target, direct);
  a.value = sign * Largest(a.smoothed, direct);
}

bool EvaluateButton(const ButtonBinding& b) {
  State& s = S();
  if (AnyHeld(s.now, b.keys)) return true;
  for (int m : b.mouseButtons)
    if (s.now.mouseButtons.test(static_cast<size_t>(m))) return true;
  for (GamepadButton g : b.gamepadButtons)
    if (s.now.gamepadButtons.test(static_cast<size_t>(g))) return true;
  for (const auto& src : s.sources)
    if (src->ReadButton(b.name)) return true;
  return false;
}

// Codes past the end land on the last slot instead of indexing outside the key set.
size_t KeyIndex(KeyCode k) { return std::min(static_cast<size_t>(k), static_cast<size_t>(kKeyCodeCount - 1)); }
bool MouseIndexOk(int b) { return b >= 0 && b < kMouseButtonCount; }

}  // namespace

float Input::GetAxis(std::string_view name) {
  int i = AxisIndex(name);
  return i < 0 ? 0.0f : S().axes[static_cast<size_t>(i)].value;
}

float Input::GetAxisRaw(std::string_view name) {
  int i = AxisIndex(name);
  return i < 0 ? 0.0f : S().axes[static_cast<size_t>(i)].raw;
}

bool Input::GetButton(std::string_view name) {
  int i = ButtonIndex(name);
  return i >= 0 && S().held[static_cast<size_t>(i)];
}

// The edge is taken on the whole binding: pressing a second bound key while the first is held
// gives no new Down.
bool Input::GetButtonDown(std::string_view name) {
  int i = ButtonIndex(name);
  return i >= 0 && S().held[static_cast<size_t>(i)] && !S().wasHeld[static_cast<size_t>(i)];
}

bool Input::GetButtonUp(std::string_view name) {
  int i = ButtonIndex(name);
  return i >= 0 && !S().held[static_cast<size_t>(i)] && S().wasHeld[static_cast<size_t>(i)];
}

bool Input::GetKey(KeyCode key) { return S().now.keys.test(KeyIndex(key)); }
bool Input::GetKeyDown(KeyCode key) { return S().now.keys.test(KeyIndex(key)) && !S().prev.keys.test(KeyIndex(key)); }
bool Input::GetKeyUp(KeyCode key) { return !S().now.keys.test(KeyIndex(key)) && S().prev.keys.test(KeyIndex(key)); }

bool Input::GetMouseButton(int b) { return MouseIndexOk(b) && S().now.mouseButtons.test(static_cast<size_t>(b)); }
bool Input::GetMouseButtonDown(int b) {
  return MouseIndexOk(b) && S().now.mouseButtons.test(static_cast<size_t>(b)) &&
         !S().prev.mouseButtons.test(static_cast<size_t>(b));
}
bool Input::GetMouseButtonUp(int b) {
  return MouseIndexOk(b) && !S().now.mouseButtons.test(static_cast<size_t>(b)) &&
         S().prev.mouseButtons.test(static_cast<size_t>(b));
}

Vector3 Input::mousePosition() { return Vector3(S().lastMousePosition, 0); }
Vector2 Input::mouseScrollDelta() { return S().now.scrollDelta; }

bool Input::anyKey() {
  const State& s = S();
  return s.now.keys.any() || s.now.mouseButtons.any() || s.now.gamepadButtons.any() ||
         std::any_of(s.held.begin(), s.held.end(), [](uint8_t h) { return h != 0; });
}

bool Input::anyKeyDown() {
  const State& s = S();
  if ((s.now.keys & ~s.prev.keys).any() || (s.now.mouseButtons & ~s.prev.mouseButtons).any() ||
      (s.now.gamepadButtons & ~s.prev.gamepadButtons).any())
    return true;
  // Catches named buttons that a source reports through ReadButton without setting any device bit.
  for (size_t i = 0; i < s.held.size(); ++i)
    if (s.held[i] && !s.wasHeld[i]) return true;
  return false;
}

void Input::ResetInputAxes() {
  // A key still held builds up again from 0 at the next BeginFrame, while direct inputs return in
  // full.
  for (auto& a : S().axes) a = AxisState{};
}

void Input::SetCursorLocked(bool locked) { S().cursorLocked = locked; }
bool Input::cursorLocked() { return S().cursorLocked; }

Input::Device Input::lastDevice() { return S().lastDevice; }
uint32_t Input::bindingsVersion() { return S().bindingsVersion; }

std::optional<KeyCode> Input::FirstKeyDown() {
  const State& s = S();
  const auto pressed = s.now.keys & ~s.prev.keys;
  if (pressed.none()) return std::nullopt;
  for (int k = 1; k < static_cast<int>(KeyCode::Mouse0); ++k)
    if (pressed.test(static_cast<size_t>(k))) return static_cast<KeyCode>(k);
  return std::nullopt;
}

void Input::SetBindings(InputBindings bindings) {
  State& s = S();
  s.bindings = std::move(bindings);
  s.reported.clear();
  s.Resize();
  ++s.bindingsVersion;
}

const InputBindings& Input::bindings() { return S().bindings; }

bool Input::LoadBindings(const std::string& assetPath) {
  InputBindings b = InputBindings::Defaults();
  // A failed read leaves b at the defaults, which are installed either way.
  bool ok = b.ApplyFile(assetPath);
  SetBindings(std::move(b));
  return ok;
}

void Input::AddSource(std::shared_ptr<InputSource> source) {
  auto& v = S().sources;
  if (source && std::find(v.begin(), v.end(), source) == v.end()) v.push_back(std::move(source));
}

void Input::RemoveSource(const std::shared_ptr<InputSource>& source) { std::erase(S().sources, source); }

const std::vector<std::shared_ptr<InputSource>>& Input::sources() { return S().sources; }

void Input::BeginFrame(float unscaledDelta) {
  State& s = S();
  const float dt = std::max(0.0f, unscaledDelta);
  s.prev = s.now;
  s.now.Clear();
  for (const auto& src : s.sources) src->Poll(dt);
  for (const auto& src : s.sources) src->ReadDevices(s.now);
  // KeyCode::Mouse0..4 and the numbered mouse buttons are the same buttons, whichever a source set.
  for (int i = 0; i < kMouseButtonCount; ++i) {
    const auto key = static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + i);
    const bool down = s.now.mouseButtons.test(static_cast<size_t>(i)) || s.now.Key(key);
    s.now.mouseButtons.set(static_cast<size_t>(i), down);
    s.now.SetKey(key, down);
  }
  if (s.now.hasMousePosition) s.lastMousePosition = s.now.mousePosition;
  NoteDevice(s);

  for (size_t i = 0; i < s.axes.size(); ++i) EvaluateAxis(s.bindings.axes[i], s.axes[i], dt);
  for (size_t i = 0; i < s.held.size(); ++i) {
    s.wasHeld[i] = s.held[i];
    s.held[i] = EvaluateButton(s.bindings.buttons[i]) ? 1 : 0;
  }
  for (const auto& src : s.sources) src->FrameRead();
}

void Input::Reset() {
  State& s = S();
  const uint32_t version = s.bindingsVersion;
  s = State{};
  s.Resize();
  s.bindingsVersion = version + 1;
}

// NaN and infinity fall back to 1, and negative scales become 0.
static float FiniteScale(float scale) { return std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f; }

void Input::SetLookSensitivity(float scale) { S().lookScale = FiniteScale(scale); }
float Input::lookSensitivity() { return S().lookScale; }
void Input::SetStickLookSensitivity(float scale) { S().stickLookScale = FiniteScale(scale); }
float Input::stickLookSensitivity() { return S().stickLookScale; }
void Input::SetInvertY(bool invert) { S().invertY = invert; }
bool Input::invertY() { return S().invertY; }

}  // namespace Engine
