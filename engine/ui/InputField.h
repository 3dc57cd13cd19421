#pragma once
// A one-line (or multi-line) text entry. The renderer edits it through SetText while the player types
// and calls Submit on Enter; headless code calls Submit(text) directly. characterLimit counts characters
// (code points), not bytes.
#include <string>

#include "engine/core/Delegate.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Text;

class InputField : public Selectable {
  ENGINE_TYPE(InputField)
 public:
  enum class LineType : uint8_t { SingleLine, MultiLine };

  std::string m_Text;
  /// 0: no limit.
  int m_CharacterLimit = 0;
  LineType m_LineType = LineType::SingleLine;
  bool m_ReadOnly = false;
  /// Shows the text (kept in step with it).
  Ref<Text> m_TextComponent;
  /// Shown by the renderer while the text is empty.
  Ref<Text> m_Placeholder;

  Signal<std::string> onValueChanged;
  Signal<std::string> onEndEdit;

  const std::string& text() const { return m_Text; }
  int characterLimit() const { return m_CharacterLimit; }
  void SetCharacterLimit(int limit);
  /// Sets the text (cut to the limit, line breaks removed on a single line); raises onValueChanged when
  /// it changed.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  /// Enter pressed with `text` in the field: sets it, then raises onEndEdit with the final text.
  /// Ignored (false) when not interactable or read-only.
  bool Submit(const std::string& text);

  bool isFocused() const { return m_Focused; }
  void ActivateInputField();
  /// Leaving the field ends the edit: onEndEdit with the text as it is.
  void DeactivateInputField();
  /// Leaving the field with Escape: onEndEdit as for DeactivateInputField, with editCancelled() true
  /// while it runs (a chat closes instead of sending its line).
  void CancelInputField();
  bool editCancelled() const { return m_Cancelling; }

  void OnDisable() override;

 private:
  std::string Limited(const std::string& text) const;
  void Show();
  bool m_Focused = false;
  bool m_Cancelling = false;
};

}  // namespace Engine
