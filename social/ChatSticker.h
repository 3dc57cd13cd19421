#pragma once
// A chat sticker, by its identifier ("Laugh"). The identifiers are data (ChatStickerSet); the picture
// of a sticker is the image at PicturePath() ("ChatStickers/Laugh"), which the chat window shows.
#include <string>
#include <utility>

namespace Framework::Chatting {

struct ChatSticker {
  /// Folder of the sticker pictures under assets/Resources/.
  static constexpr const char* StickerDirectory = "ChatStickers";

  std::string Name;

  /// Resource path of the picture: "ChatStickers/" + Name.
  std::string PicturePath() const { return std::string(StickerDirectory) + "/" + Name; }
  bool operator==(const ChatSticker&) const = default;
};

}  // namespace Framework::Chatting
