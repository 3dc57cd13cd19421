#include "engine/input/InputBindings.h"

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ReadContext.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// The new list replaces the old one as a whole: ["D", "Bogus"] leaves just D and logs one error,
// and [] unbinds everything. A value that is not an array leaves the old list alone.
template <typename T, typename Parse>
void ReadList(std::vector<T>& out, const Json& j, ReadContext& ctx, const std::string& ptr, const char* what,
              Parse&& parse) {
  if (!j.is_array()) {
    ctx.Error(ptr, "expected an array of " + std::string(what));
    return;
  }
  out.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    std::optional<T> v = parse(j[i]);
    if (v) out.push_back(*v);
    else ctx.Error(ReadContext::Child(ptr, i), "unknown " + std::string(what) + " " + j[i].dump());
  }
}

// None is refused like an unknown name, so it cannot end up in a list of bound keys.
std::optional<KeyCode> ParseKey(const Json& j) {
  if (!j.is_string()) return std::nullopt;
  auto k = KeyCodeFromName(j.get<std::string>());
  return k && *k != KeyCode::None ? k : std::nullopt;
}
std::optional<GamepadButton> ParseGamepadButton(const Json& j) {
  return j.is_string() ? GamepadButtonFromName(j.get<std::string>()) : std::nullopt;
}
std::optional<int> ParseMouseButton(const Json& j) {
  // Whole numbers only: 1 is accepted, 1.0 and "1" are not.
  if (!j.is_number_integer()) return std::nullopt;
  int b = j.get<int>();
  return b >= 0 && b < kMouseButtonCount ? std::optional<int>(b) : std::nullopt;
}

// Both bounds are allowed, and on an error the old value stays. For the dead zone, the upper bound
// of 0.99 keeps the division by 1 - deadZone in Input.cpp away from zero.
void ReadFloat(float& out, const Json& j, ReadContext& ctx, const std::string& ptr, float lo, float hi) {
  if (!j.is_number()) return ctx.Error(ptr, "expected a number");
  double v = j.get<double>();
  if (v < lo || v > hi) return ctx.Error(ptr, fmt::format("{} is outside {}..{}", v, lo, hi));
  out = static_cast<float>(v);
}

void ReadBool(bool& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_boolean()) return ctx.Error(ptr, "expected true or false");
  out = j.get<bool>();
}

// The entry's name, or nullopt (logged) when it has none.
std::optional<std::string> EntryName(const Json& e, ReadContext& ctx, const std::string& ptr) {
  if (!e.is_object()) {
    ctx.Error(ptr, "expected an object");
    return std::nullopt;
  }
  auto it = e.find("name");
  if (it == e.end() || !it->is_string() || it->get<std::string>().empty()) {
    ctx.Error(ptr, "the entry needs a \"name\"");
    return std::nullopt;
  }
  return it->get<std::string>();
}

// Each key is handled by itself, so a bad or unknown one is logged and the others still apply. The
// name is skipped because the caller has already read it.
void ReadAxis(AxisBinding& a, const Json& e, ReadContext& ctx, const std::string& ptr) {
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& key = it.key();
    const std::string p = ReadContext::Child(ptr, key);
    const Json& v = it.value();
    if (key == "name") continue;
    if (key == "positive") ReadList(a.positive, v, ctx, p, "key", ParseKey);
    else if (key == "negative") ReadList(a.negative, v, ctx, p, "key", ParseKey);
    else if (key == "mouse") {
      auto m = v.is_string() ? MouseAxisFromName(v.get<std::string>()) : std::nullopt;
      if (m) a.mouse = *m;
      else ctx.Error(p, "unknown mouse axis " + v.dump() + " (X, Y, ScrollWheel)");
    } else if (key == "gamepad") {
      // null unbinds the gamepad axis; leaving the key out would keep the earlier one.
      if (v.is_null()) a.gamepad.reset();
      else if (auto g = v.is_string() ? GamepadAxisFromName(v.get<std::string>()) : std::nullopt) a.gamepad = g;
      else ctx.Error(p, "unknown gamepad axis " + v.dump());
    } else if (key == "sensitivity") ReadFloat(a.sensitivity, v, ctx, p, 0, 1e6f);
    else if (key == "gravity") ReadFloat(a.gravity, v, ctx, p, 0, 1e6f);
    else if (key == "deadZone") ReadFloat(a.deadZone, v, ctx, p, 0, 0.99f);
    else if (key == "snap") ReadBool(a.snap, v, ctx, p);
    else if (key == "invert") ReadBool(a.invert, v, ctx, p);
    else ctx.Error(p, "unknown field of an axis");
  }
}

void ReadButton(ButtonBinding& b, const Json& e, ReadContext& ctx, const std::string& ptr) {
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& key = it.key();
    const std::string p = ReadContext::Child(ptr, key);
    if (key == "name") continue;
    if (key == "keys") ReadList(b.keys, it.value(), ctx, p, "key", ParseKey);
    else if (key == "mouse") ReadList(b.mouseButtons, it.value(), ctx, p, "mouse button", ParseMouseButton);
    else if (key == "gamepad") ReadList(b.gamepadButtons, it.value(), ctx, p, "gamepad button", ParseGamepadButton);
    else ctx.Error(p, "unknown field of a button");
  }
}

}  // namespace

// The pointer leads into the vector, so it is good only until a new axis is added.
const AxisBinding* InputBindings::FindAxis(std::string_view name) const {
  for (const auto& a : axes)
    if (a.name == name) return &a;
  return nullptr;
}

const ButtonBinding* InputBindings::FindButton(std::string_view name) const {
  for (const auto& b : buttons)
    if (b.name == name) return &b;
  return nullptr;
}

// An entry of the same name is overwritten in place and keeps its position; a new name goes to the
// end. The void cast lets the assignment stand in the return of a void function.
void InputBindings::SetAxis(AxisBinding axis) {
  for (auto& a : axes)
    if (a.name == axis.name) return void(a = std::move(axis));
  axes.push_back(std::move(axis));
}

void InputBindings::SetButton(ButtonBinding button) {
  for (auto& b : buttons)
    if (b.name == button.name) return void(b = std::move(button));
  buttons.push_back(std::move(button));
}

// Merges field by field: {"name": "Jump", "keys": ["J"]} over the defaults changes the key to J
// and keeps gamepad A. If a name occurs twice, the second entry builds on the first.
int InputBindings::Apply(const Json& root, const std::string& file) {
  ReadContext ctx(file);
  if (!root.is_object()) {
    ctx.Error("", "expected an object with \"axes\" and \"buttons\"");
    return ctx.errorCount();
  }
  for (auto it = root.begin(); it != root.end(); ++it) {
    const std::string p = ReadContext::Child("", it.key());
    const Json& list = it.value();
    const bool isAxes = it.key() == "axes";
    if (!isAxes && it.key() != "buttons") {
      ctx.Error(p, "unknown section (axes, buttons)");
      continue;
    }
    if (!list.is_array()) {
      ctx.Error(p, "expected an array");
      continue;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string ep = ReadContext::Child(p, i);
      auto name = EntryName(list[i], ctx, ep);
      if (!name) continue;
      // Start from the entry being replaced, so a field the file gets wrong keeps its previous value.
      if (isAxes) {
        AxisBinding a;
        if (const AxisBinding* old = FindAxis(*name)) a = *old;
        // A new name starts from the struct's defaults, which have no name yet.
        a.name = *name;
        ReadAxis(a, list[i], ctx, ep);
        SetAxis(std::move(a));
      } else {
        ButtonBinding b;
        if (const ButtonBinding* old = FindButton(*name)) b = *old;
        b.name = *name;
        ReadButton(b, list[i], ctx, ep);
        SetButton(std::move(b));
      }
    }
  }
  return ctx.errorCount();
}

bool InputBindings::ApplyFile(const std::string& assetPath) {
  Json root;
  if (!JsonFile::Load(assetPath, root)) return false;
  // The error count is dropped: true means the file was loaded, even if some of its entries were
  // refused.
  Apply(root, assetPath);
  return true;
}

InputBindings InputBindings::Defaults() {
  using K = KeyCode;
  InputBindings b;
  auto axis = [&](const char* name, std::vector<KeyCode> pos, std::vector<KeyCode> neg, std::optional<GamepadAxis> pad) {
    AxisBinding a;
    a.name = name;
    a.positive = std::move(pos);
    a.negative = std::move(neg);
    a.gamepad = pad;
    b.axes.push_back(std::move(a));
  };
  auto mouse = [&](const char* name, MouseAxis m, std::optional<GamepadAxis> pad = std::nullopt) {
    AxisBinding a;
    a.name = name;
    a.mouse = m;
    a.gamepad = pad;  // the right stick looks around as the mouse does
    a.sensitivity = 0.1f;
    b.axes.push_back(std::move(a));
  };
  auto button = [&](const char* name, std::vector<KeyCode> keys, std::vector<int> mouseButtons,
                    std::vector<GamepadButton> pad) {
    b.buttons.push_back({name, std::move(keys), std::move(mouseButtons), std::move(pad)});
  };
  axis("Horizontal", {K::D, K::RightArrow}, {K::A, K::LeftArrow}, GamepadAxis::LeftX);
  axis("Vertical", {K::W, K::UpArrow}, {K::S, K::DownArrow}, GamepadAxis::LeftY);
  mouse("Mouse X", MouseAxis::X, GamepadAxis::RightX);
  mouse("Mouse Y", MouseAxis::Y, GamepadAxis::RightY);
  mouse("Mouse ScrollWheel", MouseAxis::ScrollWheel);
  using G = GamepadButton;
  button("Jump", {K::Space}, {}, {G::A});
  button("Crouch", {K::C, K::LeftControl}, {}, {G::B});
  button("Sprint", {K::LeftShift}, {}, {G::LeftStick});
  button("Interact", {K::E}, {1}, {G::X});  // also the right mouse button
  button("Push", {K::F}, {0}, {G::RightShoulder});
  button("SwitchCamera", {K::V}, {}, {G::Y});
  button("QTE", {K::Space, K::E}, {}, {G::A, G::X});
  button("Pause", {K::Escape}, {}, {G::Start});
  button("Submit", {K::Return, K::KeypadEnter}, {}, {G::A});
  button("Cancel", {K::Escape}, {}, {G::B});
  button("Chat", {K::T, K::Return, K::KeypadEnter}, {}, {});  // opens the in-match chat
  // Moving the focus in windows (the movement axes move it too), and the cursor held free while playing.
  button("MenuUp", {K::UpArrow}, {}, {G::DPadUp});
  button("MenuDown", {K::DownArrow}, {}, {G::DPadDown});
  button("MenuLeft", {K::LeftArrow}, {}, {G::DPadLeft});
  button("MenuRight", {K::RightArrow}, {}, {G::DPadRight});
  button("MenuNext", {K::Tab}, {}, {});
  button("FreeCursor", {K::LeftAlt, K::RightAlt}, {2}, {});  // also the middle mouse button
  return b;
}

}  // namespace Engine
