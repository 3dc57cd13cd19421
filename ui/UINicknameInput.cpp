#include "ui/UINicknameInput.h"

#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "engine/ui/OutsideText.h"
#include "engine/ui/Utf8.h"
#include "framework/FrameworkData.h"

namespace Framework::UI {

namespace {

// The Unicode White_Space characters.
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

bool UINicknameInput::IsBlank(const std::string& text) {
  // The loop has no step of its own: Utf8::Next moves i past the character it decodes. Empty text
  // never enters it and counts as blank.
  for (size_t i = 0; i < text.size();)
    if (!IsWhiteSpace(Engine::Utf8::Next(text, i))) return false;
  return true;
}

void UINicknameInput::Start() {
  Engine::InputField* field = m_InputField.Get();
  if (!field) {
    Engine::Log::Error("UINicknameInput '{}': m_InputField is not set", name());
    return;
  }
  field->SetText(Framework::FrameworkData::Nickname());
  // Reads the text back from the field, so what gets stored is what the field holds.
  OnEndEdit(field->text());
}

void UINicknameInput::OnEnable() {
  if (Engine::InputField* field = m_InputField.Get()) field->onEndEdit.Add({this, &UINicknameInput::OnEndEdit});
}

void UINicknameInput::OnDisable() {
  if (Engine::InputField* field = m_InputField.Get()) field->onEndEdit.Remove({this, &UINicknameInput::OnEndEdit});
}

void UINicknameInput::OnEndEdit(std::string typed) {
  // The name others see: no controls, no hidden characters, capped (markup stays plain text).
  const std::string newName = Engine::OutsideText::Nickname(typed);
  if (!IsBlank(newName)) {
    Framework::FrameworkData::SetNickname(newName);
    if (Engine::InputField* field = m_InputField.Get(); field && field->text() != newName)
      field->SetTextWithoutNotify(newName);
    return;
  }
  if (Engine::InputField* field = m_InputField.Get()) field->SetText(Framework::FrameworkData::Nickname());
}

}  // namespace Framework::UI
