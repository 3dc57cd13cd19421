#pragma once
// The menu's nickname field: shows the stored nickname (on the first start a generated "Player"
// name) and stores what the player enters, unless it is empty or only white space, in which case the
// stored nickname comes back into the field.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class InputField;
}

namespace Framework::UI {

class UINicknameInput : public Engine::Component {
  ENGINE_TYPE(UINicknameInput)
 public:
  /// True for text that is empty or made only of white space (Unicode spaces included).
  static bool IsBlank(const std::string& text);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  /// A single-line field. Set in the editor.
  Engine::Ref<Engine::InputField> m_InputField;

 private:
  void OnEndEdit(std::string newName);
};

}  // namespace Framework::UI
