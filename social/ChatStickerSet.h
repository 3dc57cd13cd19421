#pragma once
// The stickers a chat can show: a data asset ("ChatStickerSet", assets/Resources/ChatStickerSet.json)
// listing sticker identifiers, in the order the sticker panel shows them. Bots post a random one; a
// message ":name:" is a sticker exactly when "name" is listed here.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Asset.h"
#include "social/ChatSticker.h"

namespace Framework::Chatting {

class ChatStickerSet : public Engine::DataAsset {
  ENGINE_TYPE(ChatStickerSet)
 public:
  static constexpr const char* kResourcePath = "ChatStickerSet";

  /// The game's set, loaded on first use and kept (empty, logged, when the file is missing).
  static const ChatStickerSet& Default();
  /// Forgets the kept set (code reload, tests).
  static void ResetStatics();

  const std::vector<ChatSticker>& Stickers() const { return m_Resolved; }
  /// The listed sticker of this name (exact, case-sensitive), or null.
  const ChatSticker* Find(std::string_view name) const;

  void OnLoaded() override;

  // ---- Set in the editor ----
  /// Sticker identifiers: letters, digits and '_' only (others are logged and left out), each once.
  std::vector<std::string> m_Stickers;

 private:
  std::vector<ChatSticker> m_Resolved;
  static inline std::shared_ptr<ChatStickerSet> s_Default;
};

}  // namespace Framework::Chatting
