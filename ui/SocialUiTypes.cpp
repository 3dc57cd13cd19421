// The social layer on screen: name labels, speech bubbles, the chat window with its sticker picker and
// switches, the report-and-block window. Registered with the rest of the game's UI.
#include "engine/data/Template.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/render/Camera.h"
#include "character/FrameworkCharacter.h"
#include "social/Chat.h"
#include "ui/ChatBubble.h"
#include "ui/ChatBubbleHolder.h"
#include "ui/NpcNickname.h"
#include "ui/UIChat.h"
#include "ui/UIChatMessage.h"
#include "ui/UIChatStickerPanel.h"
#include "ui/UIChatToggle.h"
#include "ui/UIReportUserWindow.h"

void RegisterSocialUiTypes() {
  using Engine::TypeRegistry;
  using namespace Framework::Character;
  using namespace Framework::UI::Chatting;
  TypeRegistry::Register<NpcNickname>(NpcNickname::kFullTypeName)
      .Field("m_Text", &NpcNickname::m_Text)
      .Field("m_FrameworkCharacter", &NpcNickname::m_FrameworkCharacter)
      .Field("m_Camera", &NpcNickname::m_Camera);
  TypeRegistry::Register<ChatBubble>(ChatBubble::kFullTypeName)
      .Field("m_BackgroundSprite", &ChatBubble::m_BackgroundSprite)
      .Field("m_BubbleSprite", &ChatBubble::m_BubbleSprite)
      .Field("m_StickerSprite", &ChatBubble::m_StickerSprite)
      .Field("m_Text", &ChatBubble::m_Text)
      .Field("m_DisplayTime", &ChatBubble::m_DisplayTime)
      .Field("editor_TestText", &ChatBubble::editor_TestText);
  TypeRegistry::Register<ChatBubbleHolder>(ChatBubbleHolder::kFullTypeName)
      .Field("m_Character", &ChatBubbleHolder::m_Character)
      .Field("m_Bubble", &ChatBubbleHolder::m_Bubble)
      .Field("m_Camera", &ChatBubbleHolder::m_Camera);
  TypeRegistry::Register<UIChat>(UIChat::kFullTypeName)
      .Field("m_ShowOnStart", &UIChat::m_ShowOnStart)
      .Field("m_MessagePrefab", &UIChat::m_MessagePrefab)
      .Field("m_Chat", &UIChat::m_Chat)
      .Field("m_StickerPanel", &UIChat::m_StickerPanel)
      .Field("m_ChatTransform", &UIChat::m_ChatTransform)
      .Field("m_ScrollRect", &UIChat::m_ScrollRect)
      .Field("m_InputField", &UIChat::m_InputField)
      .Field("m_InactiveOnShow", &UIChat::m_InactiveOnShow)
      .Field("m_NewMessageIcon", &UIChat::m_NewMessageIcon)
      .Field("m_SendButton", &UIChat::m_SendButton)
      .Field("m_OpenCloseButton", &UIChat::m_OpenCloseButton)
      .Field("m_IsShowed", &UIChat::m_IsShowed);
  TypeRegistry::Register<UIChatMessage>(UIChatMessage::kFullTypeName)
      .Field("m_SenderText", &UIChatMessage::m_SenderText)
      .Field("m_MessageText", &UIChatMessage::m_MessageText)
      .Field("m_MessageImage", &UIChatMessage::m_MessageImage)
      .Field("m_BlockButton", &UIChatMessage::m_BlockButton)
      .Field("m_ReportButton", &UIChatMessage::m_ReportButton);
  TypeRegistry::Register<UIChatStickerPanel>(UIChatStickerPanel::kFullTypeName)
      .Field("m_ChatUI", &UIChatStickerPanel::m_ChatUI)
      .Field("m_OpenCloseButton", &UIChatStickerPanel::m_OpenCloseButton)
      .Field("m_ItemPrefab", &UIChatStickerPanel::m_ItemPrefab)
      .Field("m_Content", &UIChatStickerPanel::m_Content)
      .Field("m_Window", &UIChatStickerPanel::m_Window);
  TypeRegistry::Register<UIChatStickerPanelItem>(UIChatStickerPanelItem::kFullTypeName)
      .Field("m_Button", &UIChatStickerPanelItem::m_Button)
      .Field("m_StickerImage", &UIChatStickerPanelItem::m_StickerImage)
      .Field("m_Panel", &UIChatStickerPanelItem::m_Panel);
  TypeRegistry::Register<UIChatToggle>(UIChatToggle::kFullTypeName);
  TypeRegistry::Register<UIChatFilterToggle>(UIChatFilterToggle::kFullTypeName);
  TypeRegistry::Register<UIReportUserWindow>(UIReportUserWindow::kFullTypeName)
      .Field("m_Content", &UIReportUserWindow::m_Content)
      .Field("m_ItemPrefab", &UIReportUserWindow::m_ItemPrefab)
      .Field("m_OpenButton", &UIReportUserWindow::m_OpenButton)
      .Field("m_CloseButton", &UIReportUserWindow::m_CloseButton);
  TypeRegistry::Register<UIReportUserWindowItem>(UIReportUserWindowItem::kFullTypeName)
      .Field("m_NickNameText", &UIReportUserWindowItem::m_NickNameText)
      .Field("m_ReportButton", &UIReportUserWindowItem::m_ReportButton)
      .Field("m_BlockButton", &UIReportUserWindowItem::m_BlockButton)
      .Field("m_Character", &UIReportUserWindowItem::m_Character);
}
