#pragma once
// The name over a bot's head: the bot's nickname, or "BLOCKED" once the player has blocked it. The
// label is a Text on a world-space canvas above the bot (drawn facing the camera, engine/ui/WorldCanvas.h);
// it hides while the bot is dead and shows again when it revives.
//
//   creation             takes the main camera; listens to the bot's "OnCharacterDeath" and
//                        "OnCharacterRevive" and to the global "OnChatUserBlocked"
//   before the first frame  "BLOCKED" when the blocked list holds the nickname (any letter case), else
//                        the nickname
//   after every update   turns to face the camera about the vertical axis
//   "OnChatUserBlocked"  a nickname exactly equal to the bot's (letter case too) shows "BLOCKED"; one
//                        differing only in case waits for the next start's case-blind check
//
// The nickname is shown as plain text: a Text whose rich text is off, so markup in a name shows as
// typed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Camera;
class SceneObject;
class Text;
}  // namespace Engine

namespace Framework::Character {

class FrameworkCharacter;

class NpcNickname : public Engine::Component {
  ENGINE_TYPE(NpcNickname)
 public:
  static constexpr const char* kFullTypeName = "Framework.Character.NpcNickname";
  /// Shown in place of a blocked nickname.
  static constexpr const char* kBlockedText = "BLOCKED";

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // ---- Set in the editor ----
  /// The label.
  Engine::Ref<Engine::Text> m_Text;
  /// The bot whose nickname is shown.
  Engine::Ref<FrameworkCharacter> m_FrameworkCharacter;
  /// The main camera, taken at creation.
  Engine::Ref<Engine::Camera> m_Camera;

 private:
  std::string Nickname() const;
  void OnCharacterDeath(Engine::Vector3 position, Engine::Vector3 force, Engine::SceneObject* killer);
  void OnCharacterRevive();
  void OnChatUserBlocked(std::string nickname);
  void ShowLabel(bool shown);

  // The object the character events were taken on (the bot's), to leave them on destruction.
  Engine::Ref<Engine::SceneObject> m_CharacterObject;
};

}  // namespace Framework::Character
