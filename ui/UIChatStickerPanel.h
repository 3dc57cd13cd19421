#pragma once
// The sticker picker beside the chat: one button per sticker of the game's set, in the set's order. A
// pick posts the sticker as the player's message and leaves the picker open; opening the picker closes
// the chat window and opening the chat closes the picker. It is shown at a match start only while the
// chat is switched on.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "social/ChatSticker.h"

namespace Engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Template;
}  // namespace Engine

namespace Framework::UI::Chatting {

class UIChat;
class UIChatStickerPanelItem;

class UIChatStickerPanel : public Engine::Component {
  ENGINE_TYPE(UIChatStickerPanel)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.Chatting.UIChatStickerPanel";

  void ShowOrHide(bool show);
  /// Posts `sticker` through the chat window.
  void SendSticker(const Framework::Chatting::ChatSticker& sticker);
  std::vector<UIChatStickerPanelItem*> Items() const;

  void Awake() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  Engine::Ref<UIChat> m_ChatUI;
  Engine::Ref<Engine::Button> m_OpenCloseButton;
  /// One sticker button; its root carries a UIChatStickerPanelItem.
  std::shared_ptr<Engine::Template> m_ItemPrefab;
  /// Parent of the items.
  Engine::Ref<Engine::RectTransform> m_Content;
  /// The picker, shown while open.
  Engine::Ref<Engine::SceneObject> m_Window;

 private:
  void OnMatchStarted();
  void OnOpenCloseClicked();
};

/// One sticker button of the picker.
class UIChatStickerPanelItem : public Engine::Component {
  ENGINE_TYPE(UIChatStickerPanelItem)
 public:
  static constexpr const char* kFullTypeName = "Framework.UI.Chatting.UIChatStickerPanelItem";

  void Initialize(UIChatStickerPanel* panel, const Framework::Chatting::ChatSticker& sticker);
  const Framework::Chatting::ChatSticker& Sticker() const { return m_Sticker; }

  void Awake() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  Engine::Ref<Engine::Button> m_Button;
  Engine::Ref<Engine::Image> m_StickerImage;
  Engine::Ref<UIChatStickerPanel> m_Panel;

 private:
  void OnClick();
  Framework::Chatting::ChatSticker m_Sticker;
};

}  // namespace Framework::UI::Chatting
