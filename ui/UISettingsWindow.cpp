#include "ui/UISettingsWindow.h"

#include <cmath>
#include <string>

#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/UIControlsText.h"
#include "ui/UIKeyBindingRow.h"
#include "ui/UIKeyBindingsPanel.h"
#include "ui/UISliderValue.h"
#include "ui/UIWindowManager.h"

namespace Framework::UI {

using Option = GameSettings::Option;

namespace {

void ShowValue(const Engine::Ref<Engine::Slider>& slider, Option option) {
  if (Engine::Slider* s = slider.Get()) {
    const GameSettings::Spec& spec = GameSettings::SpecOf(option);
    // The control's range is the option's, whatever was authored.
    s->m_MinValue = static_cast<float>(spec.min);
    s->m_MaxValue = static_cast<float>(spec.max);
    s->m_WholeNumbers = true;
    // The range is in place before the value, so the value meets the option's limits and not the
    // authored ones. Setting it silently keeps it from landing in Changed and being stored again.
    s->SetValueWithoutNotify(static_cast<float>(GameSettings::Get(option)));
  }
}

void ShowValue(const Engine::Ref<Engine::Toggle>& toggle, Option option) {
  // Options are read as integers, so for a toggle 0 is off and anything else is on.
  if (Engine::Toggle* t = toggle.Get()) t->SetIsOnWithoutNotify(GameSettings::Get(option) != 0);
}

// One template serves sliders and toggles, whose handlers take float and bool. Removal builds its
// delegate from the same window and method as adding did, so both must name the same pair.
template <typename W, typename M>
void Hook(const Engine::Ref<W>& widget, UISettingsWindow* window, M method, bool add) {
  if (W* w = widget.Get()) {
    if (add)
      w->onValueChanged.Add({window, method});
    else
      w->onValueChanged.Remove({window, method});
  }
}

}  // namespace

void UISettingsWindow::Awake() {
  UIBaseWindow::Awake();
  Connect(true);
  Refresh();
  Hide(false);
}

void UISettingsWindow::OnDestroy() { Connect(false); }

void UISettingsWindow::Connect(bool add) {
  Hook(m_MasterVolume, this, &UISettingsWindow::OnMasterVolume, add);
  Hook(m_MusicVolume, this, &UISettingsWindow::OnMusicVolume, add);
  Hook(m_EffectsVolume, this, &UISettingsWindow::OnEffectsVolume, add);
  Hook(m_MouseSensitivity, this, &UISettingsWindow::OnMouseSensitivity, add);
  Hook(m_StickSensitivity, this, &UISettingsWindow::OnStickSensitivity, add);
  Hook(m_InvertY, this, &UISettingsWindow::OnInvertY, add);
  Hook(m_FieldOfView, this, &UISettingsWindow::OnFieldOfView, add);
  Hook(m_Vsync, this, &UISettingsWindow::OnVsync, add);
  Hook(m_FrameCap, this, &UISettingsWindow::OnFrameCap, add);
  if (Engine::Button* open = m_OpenButton.Get()) {
    if (add)
      open->onClick.Add({this, &UISettingsWindow::OnOpenClicked});
    else
      open->onClick.Remove({this, &UISettingsWindow::OnOpenClicked});
  }
  if (Engine::Button* close = m_CloseButton.Get()) {
    if (add)
      close->onClick.Add({this, &UISettingsWindow::OnClickClose});
    else
      close->onClick.Remove({this, &UISettingsWindow::OnClickClose});
  }
}

void UISettingsWindow::Show(bool silent) {
  Refresh();
  UIWindowManager* windows = UIWindowManager::Instance();
  UIBaseWindow* from = windows ? windows->CurrentWindow() : nullptr;
  if (from != this) m_OpenedFrom = from && from->IsOpened() ? from : nullptr;
  UIBaseWindow::Show(silent);
}

void UISettingsWindow::OnClickClose() {
  Hide(false);
  UIBaseWindow* back = m_OpenedFrom.Get();
  m_OpenedFrom = nullptr;
  if (!back) back = m_ReturnWindow.Get();
  if (back) back->Show(false);
}

void UISettingsWindow::Refresh() {
  ShowValue(m_MasterVolume, Option::MasterVolume);
  ShowValue(m_MusicVolume, Option::MusicVolume);
  ShowValue(m_EffectsVolume, Option::EffectsVolume);
  ShowValue(m_MouseSensitivity, Option::MouseSensitivity);
  ShowValue(m_StickSensitivity, Option::StickSensitivity);
  ShowValue(m_InvertY, Option::InvertY);
  ShowValue(m_FieldOfView, Option::FieldOfView);
  ShowValue(m_Vsync, Option::Vsync);
  ShowValue(m_FrameCap, Option::FrameCap);
  if (Engine::Text* text = m_FrameCapText.Get()) {
    const int cap = GameSettings::Get(Option::FrameCap);
    text->SetText(GameSettings::FrameCapLabel(cap));
  }
}

void UISettingsWindow::Changed(Option option, float value) {
  const int kept = GameSettings::Set(option, static_cast<int>(std::lround(value)));
  if (option == Option::FrameCap) {
    if (Engine::Slider* s = m_FrameCap.Get()) s->SetValueWithoutNotify(static_cast<float>(kept));
    if (Engine::Text* text = m_FrameCapText.Get()) text->SetText(GameSettings::FrameCapLabel(kept));
  }
}

void RegisterSettingsTypes() {
  using Engine::TypeRegistry;
  TypeRegistry::Register<GameSettings>(GameSettings::kFullTypeName);
  TypeRegistry::Register<UISliderValue>("Framework.UI.UISliderValue")
      .Field("m_Slider", &UISliderValue::m_Slider)
      .Field("m_Text", &UISliderValue::m_Text)
      .Field("m_Format", &UISliderValue::m_Format)
      .Field("m_MinText", &UISliderValue::m_MinText);
  TypeRegistry::Register<UIKeyBindingRow>("Framework.UI.UIKeyBindingRow")
      .Field("m_Binding", &UIKeyBindingRow::m_Binding)
      .Field("m_Button", &UIKeyBindingRow::m_Button)
      .Field("m_KeysText", &UIKeyBindingRow::m_KeysText);
  TypeRegistry::Register<UIKeyBindingsPanel>("Framework.UI.UIKeyBindingsPanel")
      .Field("m_ResetButton", &UIKeyBindingsPanel::m_ResetButton);
  TypeRegistry::Register<UIControlsText>("Framework.UI.UIControlsText")
      .Field("m_OneEntryPerLine", &UIControlsText::m_OneEntryPerLine)
      .Field("m_FirstFloorOnly", &UIControlsText::m_FirstFloorOnly);
  TypeRegistry::Register<UISettingsWindow>("Framework.UI.UISettingsWindow")
      .Base<UIBaseWindow>()
      .Field("m_MasterVolume", &UISettingsWindow::m_MasterVolume)
      .Field("m_MusicVolume", &UISettingsWindow::m_MusicVolume)
      .Field("m_EffectsVolume", &UISettingsWindow::m_EffectsVolume)
      .Field("m_MouseSensitivity", &UISettingsWindow::m_MouseSensitivity)
      .Field("m_StickSensitivity", &UISettingsWindow::m_StickSensitivity)
      .Field("m_InvertY", &UISettingsWindow::m_InvertY)
      .Field("m_FieldOfView", &UISettingsWindow::m_FieldOfView)
      .Field("m_Vsync", &UISettingsWindow::m_Vsync)
      .Field("m_FrameCap", &UISettingsWindow::m_FrameCap)
      .Field("m_FrameCapText", &UISettingsWindow::m_FrameCapText)
      .Field("m_OpenButton", &UISettingsWindow::m_OpenButton)
      .Field("m_CloseButton", &UISettingsWindow::m_CloseButton)
      .Field("m_ReturnWindow", &UISettingsWindow::m_ReturnWindow);
}

}  // namespace Framework::UI
