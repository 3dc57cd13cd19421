#pragma once
// The report-and-block window: the other players of the current match (every character but the
// player's), each by nickname with a Block and a Report button. Both buttons block the nickname: it
// joins the stored blocked list, its chat lines leave the chat window, its later messages are dropped
// and its name reads "BLOCKED" here and over its head. Reporting sends nothing anywhere.
//
//   creation      centred in its parent and hidden; the open button shows or hides it, the close button
//                 hides it; subscribes "OnMatchStarted"
//   match start   the rows are made again for the match's characters in match order (the player left
//                 out); a row whose nickname is already blocked (any letter case) reads "BLOCKED" with
//                 both buttons off
//   a row's click that button goes off, then the nickname is blocked and its chat lines deleted
//   "OnChatUserBlocked"  a row whose nickname is exactly that one reads "BLOCKED"
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
class RectTransform;
class Template;
class Text;
}  // namespace Engine
namespace Framework::Character {
class FrameworkCharacter;
}

namespace Framework::UI::Chatting {

class UIReportUserWindowItem;

class UIReportUserWindow : public Engine::Component {
  ENGINE_TYPE(UIReportUserWindow)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.Chatting.UIReportUserWindow";

  /// Shows or hides the window (the name is as the game's other code knows it).
  void ShorOrHide(bool show);
  std::vector<UIReportUserWindowItem*> Rows() const;

  void Awake() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  /// Parent of the rows.
  Engine::Ref<Engine::RectTransform> m_Content;
  /// One row; its root carries a UIReportUserWindowItem.
  std::shared_ptr<Engine::Template> m_ItemPrefab;
  Engine::Ref<Engine::Button> m_OpenButton;
  Engine::Ref<Engine::Button> m_CloseButton;

 private:
  void OnMatchStarted();
  void OnOpenClicked();
  void OnCloseClicked();
};

class UIReportUserWindowItem : public Engine::Component {
  ENGINE_TYPE(UIReportUserWindowItem)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.Chatting.UIReportUserWindowItem";

  void Initialize(Framework::Character::FrameworkCharacter* character);
  /// The nickname of the row's character ("" without one).
  std::string Nickname() const;

  void Awake() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  /// The nickname, or "BLOCKED".
  Engine::Ref<Engine::Text> m_NickNameText;
  Engine::Ref<Engine::Button> m_ReportButton;
  Engine::Ref<Engine::Button> m_BlockButton;
  Engine::Ref<Framework::Character::FrameworkCharacter> m_Character;

 private:
  void OnBlockClicked();
  void OnReportClicked();
  void Block();
  void OnChatUserBlocked(std::string nickname);
  bool m_Subscribed = false;
};

}  // namespace Framework::UI::Chatting
