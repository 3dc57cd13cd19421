#include "ui/ChatBubble.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/Utf8.h"

namespace Framework::Character {

using Engine::Vector2;

std::string ChatBubble::WrapText(std::string_view text, int maxLineLength) {
  std::string result, line;
  size_t lineLength = 0;  // characters in `line`
  auto flush = [&] {
    if (!result.empty()) result += '\n';
    result += line;
    line.clear();
    lineLength = 0;
  };
  size_t start = 0;
  while (true) {
    const size_t space = text.find(' ', start);
    const std::string_view piece = text.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
    const size_t pieceLength = Engine::Utf8::Length(piece);
    if (static_cast<int>(lineLength + pieceLength + 1) > maxLineLength) flush();
    else if (!line.empty()) {
      line += ' ';
      ++lineLength;
    }
    line += piece;
    lineLength += pieceLength;
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  if (!line.empty()) flush();
  return result;
}

float ChatBubble::WorldScaleOf(const Engine::Component& component) {
  return std::abs(component.transform()->lossyScale().x);
}

float ChatBubble::GetWidth(std::string_view text) const {
  const Engine::Text* label = m_Text.Get();
  if (!label) return 0;
  const bool bold = label->m_FontStyle == Engine::FontStyle::Bold || label->m_FontStyle == Engine::FontStyle::BoldAndItalic;
  float widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Unwrapped: the lines are already broken where the bubble wants them.
    const Vector2 size = Engine::TextMeasure::Get().Measure(line, static_cast<float>(label->fontSize()), bold, 0,
                                                            label->m_LineSpacing);
    widest = std::max(widest, size.x);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return widest * WorldScaleOf(*label);
}

void ChatBubble::SetBubbleSize(Vector2 worldSize) {
  m_BubbleSize = worldSize;
  Engine::Image* bubble = m_BubbleSprite.Get();
  if (!bubble) return;
  const float scale = WorldScaleOf(*bubble);
  if (scale <= 0) return;
  Engine::RectTransform::Of(bubble->gameObject())->SetSizeDelta(worldSize / scale);
}

void ChatBubble::Initialize(const Framework::Chatting::ChatMessagePtr& message) {
  if (!message) return;
  m_Message = message;
  Toolkit::Scheduler::Cancel(m_ScheduledDeactivate);
  m_ScheduledDeactivate = nullptr;

  Engine::Text* text = m_Text.Get();
  Engine::Image* sticker = m_StickerSprite.Get();
  Engine::Image* background = m_BackgroundSprite.Get();
  if (text) text->gameObject()->SetActive(false);
  if (sticker) sticker->SetEnabled(false);
  if (background) background->SetEnabled(false);

  Framework::Chatting::ChatSticker picked;
  std::shared_ptr<Engine::Sprite> picture;
  if (message->TryGetSticker(picked)) picture = Engine::Sprite::Load(picked.PicturePath());
  if (picture) {
    const Vector2 size = picture->size();
    if (sticker) {
      sticker->SetSprite(picked.PicturePath());
      sticker->SetEnabled(true);
      const float scale = WorldScaleOf(*sticker);
      if (scale > 0) Engine::RectTransform::Of(sticker->gameObject())->SetSizeDelta(size / scale);
    }
    SetBubbleSize({size.x + 0.3f, size.y + 0.1f});
  } else {
    if (text) text->gameObject()->SetActive(true);
    if (background) background->SetEnabled(true);
    const std::string wrapped = WrapText(message->Text(), kMaxLineLength);
    const auto lines = static_cast<float>(std::count(wrapped.begin(), wrapped.end(), '\n') + 1);
    if (text) {
      text->m_RichText = false;  // a message shows as typed
      text->SetText(wrapped);
    }
    SetBubbleSize({std::max(1.0f, GetWidth(wrapped) + 0.3f), std::max(1.0f, (lines - 1) * 0.4f + 1 + 0.1f)});
  }
  m_ScheduledDeactivate = Toolkit::Scheduler::Schedule(m_DisplayTime, this, &ChatBubble::Hide);
}

void ChatBubble::Hide() {
  m_ScheduledDeactivate = nullptr;
  gameObject()->SetActive(false);
}

void ChatBubble::OnDestroy() {
  Toolkit::Scheduler::Cancel(m_ScheduledDeactivate);
  m_ScheduledDeactivate = nullptr;
}

}  // namespace Framework::Character
