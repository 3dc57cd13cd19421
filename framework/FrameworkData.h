#pragma once
// The framework's global data asset ("FrameworkData"): win and loss sounds, two switches, the chat
// stickers and the player's nickname.
#include <memory>
#include <string>
#include <vector>

#include "engine/data/Asset.h"

namespace Framework {

class AudioClipSet;

class FrameworkData : public Engine::DataAsset {
  ENGINE_TYPE(FrameworkData)
 public:
  const std::shared_ptr<AudioClipSet>& WinSounds() const { return m_WinSounds; }
  const std::shared_ptr<AudioClipSet>& LoseSounds() const { return m_LoseSounds; }
  /// Nothing reads it.
  bool HideFinish() const { return m_HideFinish; }
  /// Power-ups cost no coins and their button waits 8 seconds.
  bool ABFreePowerups() const { return m_ABFreePowerups; }

  /// Resource paths of every picture under "ChatStickers/" (path order), found on first use and kept.
  static const std::vector<std::string>& ChatStickers();
  /// The player's nickname (key "Nickname"); created and stored as "Player{0}" on the first read.
  static std::string Nickname();
  static void SetNickname(const std::string& value);
  /// Forgets the sticker cache (code reload, tests).
  static void ResetStatics();

  std::shared_ptr<AudioClipSet> m_WinSounds;
  std::shared_ptr<AudioClipSet> m_LoseSounds;
  bool m_HideFinish = false;
  bool m_ABFreePowerups = false;

 private:
  static inline std::vector<std::string> s_ChatStickers;
  static inline bool s_ChatStickersLoaded = false;
};

}  // namespace Framework
