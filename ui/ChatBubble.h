#pragma once
// The speech bubble over a character: its latest chat message for m_DisplayTime seconds, as wrapped
// text on a background sized to it, or as a sticker. It lives on the character's world-space canvas
// (the one its name label stands on), so it faces the camera and scales with distance like the label.
//
//   Initialize(message)  cancels a pending hide; a sticker shows its picture on a bubble of (picture
//                        width + 0.3, height + 0.1); a text is wrapped at 18 characters a line and
//                        shown on a bubble of (max(1, width + 0.3), max(1, (lines - 1) x 0.4 + 1.1));
//                        then the bubble hides after m_DisplayTime (a new message restarts the time)
//
// Sizes are in world units (metres); the bubble's canvas turns them into its own units by its scale.
// The text is plain: markup in a message shows as typed.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "social/ChatMessage.h"
#include "toolkit/Scheduler.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Framework::Character {

class ChatBubble : public Engine::Component {
  ENGINE_TYPE(ChatBubble)
 public:
  static constexpr const char* kFullTypeName = "Framework.Character.ChatBubble";
  /// Characters a wrapped line holds at most (a longer word stands alone on its line).
  static constexpr int kMaxLineLength = 18;

  /// Shows `message` (null: nothing).
  void Initialize(const Framework::Chatting::ChatMessagePtr& message);

  /// Breaks `text` at single spaces into lines of at most `maxLineLength` characters (code points);
  /// a piece longer than that stands alone on its line and is not cut. Empty pieces (from double
  /// spaces) are kept.
  static std::string WrapText(std::string_view text, int maxLineLength);
  /// Width of the widest line of the label's text as drawn [Units: world units].
  float GetWidth(std::string_view text) const;

  /// The size the bubble was given last [Units: world units].
  Engine::Vector2 BubbleSize() const { return m_BubbleSize; }
  /// The message shown last.
  const Framework::Chatting::ChatMessagePtr& Message() const { return m_Message; }

  void OnDestroy() override;

  // ---- Set in the editor ----
  /// Shown behind text.
  Engine::Ref<Engine::Image> m_BackgroundSprite;
  /// The bubble's shape, resized to what it shows.
  Engine::Ref<Engine::Image> m_BubbleSprite;
  /// Shows a sticker.
  Engine::Ref<Engine::Image> m_StickerSprite;
  /// Shows text.
  Engine::Ref<Engine::Text> m_Text;
  /// Seconds a message stays. [Units: seconds of game time]
  float m_DisplayTime = 2.5f;
  /// A text for trying the bubble out in the editor.
  std::string editor_TestText;

 private:
  void SetBubbleSize(Engine::Vector2 worldSize);
  void Hide();
  /// World units per unit of `component`'s own rectangle.
  static float WorldScaleOf(const Engine::Component& component);

  Toolkit::ScheduledEventPtr m_ScheduledDeactivate;
  Framework::Chatting::ChatMessagePtr m_Message;
  Engine::Vector2 m_BubbleSize{0, 0};
};

}  // namespace Framework::Character
