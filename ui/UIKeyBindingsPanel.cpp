#include "ui/UIKeyBindingsPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/input/UserBindings.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "ui/UIKeyBindingRow.h"

namespace Framework::UI {

void UIKeyBindingsPanel::Awake() {
  if (Engine::Button* b = m_ResetButton.Get()) b->onClick.Add({this, &UIKeyBindingsPanel::ResetToDefaults});
}

void UIKeyBindingsPanel::OnDestroy() {
  if (Engine::Button* b = m_ResetButton.Get()) b->onClick.Remove({this, &UIKeyBindingsPanel::ResetToDefaults});
}

std::vector<UIKeyBindingRow*> UIKeyBindingsPanel::Rows() const {
  return gameObject()->GetComponentsInChildren<UIKeyBindingRow>(true);
}

void UIKeyBindingsPanel::ResetToDefaults() {
  std::vector<Engine::UserBindings::KeySlot> slots;
  for (UIKeyBindingRow* row : Rows()) {
    row->CancelRebind();
    slots.push_back(Engine::UserBindings::KeySlot::Parse(row->m_Binding));
  }
  Engine::UserBindings::ResetKeys(Engine::Platform::dataDirectory(), slots);
  for (UIKeyBindingRow* row : Rows()) row->Refresh();
}

}  // namespace Framework::UI
