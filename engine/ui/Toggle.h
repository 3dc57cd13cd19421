#pragma once
// An on/off switch, optionally one of a ToggleGroup where at most one is on (and, unless the group allows
// switching off, exactly one).
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class ToggleGroup;

class Toggle : public Selectable {
  ENGINE_TYPE(Toggle)
 public:
  bool m_IsOn = true;
  Ref<ToggleGroup> m_Group;
  /// The mark shown while the toggle is on (a tick); the renderer hides it while off.
  Ref<Graphic> m_Graphic;

  Signal<bool> onValueChanged;

  bool isOn() const { return m_IsOn; }
  /// Changes the value and raises onValueChanged when it changed (a group may refuse turning off).
  void SetIsOn(bool value);
  /// Changes the value without raising onValueChanged (restoring saved settings into the UI).
  void SetIsOnWithoutNotify(bool value);
  /// What a tap does: flips the value if interactable; returns whether it acted.
  bool Click();

  ToggleGroup* group() const { return m_Group.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(bool value, bool notify);
};

class ToggleGroup : public UIBehaviour {
  ENGINE_TYPE(ToggleGroup)
 public:
  bool m_AllowSwitchOff = false;

  bool allowSwitchOff() const { return m_AllowSwitchOff; }
  bool AnyTogglesOn() const;
  /// The toggles of the group that are on, in the order they joined.
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Toggle*>& toggles() const { return m_Toggles; }

 private:
  friend class Toggle;
  void Join(Toggle* t);
  void Leave(Toggle* t);
  /// `t` turned on: the others turn off.
  void TurnedOn(Toggle* t, bool notify);
  std::vector<Toggle*> m_Toggles;
};

}  // namespace Engine
