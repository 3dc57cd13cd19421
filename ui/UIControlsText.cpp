#include "ui/UIControlsText.h"

#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "lift/LiftGameData.h"
#include "ui/ControlNames.h"

namespace Framework::UI {

using Engine::UserBindings::KeySlot;

std::string UIControlsText::Compose(Engine::Input::Device device, bool oneEntryPerLine) {
  std::vector<std::pair<std::string, std::string>> entries;  // (controls, what they do)
  if (device == Engine::Input::Device::Gamepad) {
    entries = {{"Left stick", "walk"},
               {"Right stick", "look"},
               {ControlNames::PadOf("Sprint"), "sprint"},
               {ControlNames::PadOf("Jump"), "jump"},
               {ControlNames::PadOf("Crouch"), "crouch"},
               {ControlNames::PadOf("Interact"), "interact"},
               {ControlNames::PadOf("QTE"), "mini-game"},
               {ControlNames::PadOf("SwitchCamera"), "view"},
               {ControlNames::PadOf("Pause"), "pause"}};
  } else {
    auto first = [](const char* slot) {
      const std::string keys = ControlNames::KeysOf(KeySlot::Parse(slot));
      return keys.substr(0, keys.find(" / "));
    };
    entries = {{first("Vertical+") + " " + first("Horizontal-") + " " + first("Vertical-") + " " + first("Horizontal+"), "walk"},
               {"Mouse", "look"},
               {ControlNames::KeysOf(KeySlot::Parse("Sprint")), "sprint"},
               {ControlNames::KeysOf(KeySlot::Parse("Jump")), "jump"},
               {ControlNames::KeysOf(KeySlot::Parse("Crouch")), "crouch"},
               {ControlNames::KeysOf(KeySlot::Parse("Interact")), "interact"},
               {ControlNames::KeysOf(KeySlot::Parse("QTE")), "mini-game"},
               {ControlNames::KeysOf(KeySlot::Parse("SwitchCamera")), "view"},
               {ControlNames::KeysOf(KeySlot::Parse("Pause")), "pause"},
               {first("FreeCursor"), "cursor"}};
  }
  std::erase_if(entries, [](const auto& e) { return e.first.empty(); });
  // A list: one entry a line. A hint: two lines, split between entries rather than wherever the
  // text runs out of room.
  const size_t half = (entries.size() + 1) / 2;
  std::string out;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += oneEntryPerLine || i == half ? "\n" : "  \u00b7  ";
    out += "<b>" + entries[i].first + "</b> " + entries[i].second;
  }
  return out;
}

void UIControlsText::OnEnable() {
  // The in-match layer comes up with each match: the floor is read then.
  if (Engine::Text* text = GetComponent<Engine::Text>())
    text->SetEnabled(!m_FirstFloorOnly || Framework::Lift::LiftGameData::SavedFloor() <= 1);
  m_BindingsVersion = UINT32_MAX;  // written again on showing
  Refresh();
}

void UIControlsText::Update() { Refresh(); }

void UIControlsText::Refresh() {
  const Engine::Input::Device device = Engine::Input::lastDevice();
  if (device == m_Device && Engine::Input::bindingsVersion() == m_BindingsVersion) return;
  m_Device = device;
  m_BindingsVersion = Engine::Input::bindingsVersion();
  if (Engine::Text* text = GetComponent<Engine::Text>()) text->SetText(Compose(device, m_OneEntryPerLine));
}

}  // namespace Framework::UI
