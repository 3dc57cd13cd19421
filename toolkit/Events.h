#pragma once
// The names of the game's events. Publishers and subscribers use these constants, never free text.
// Argument lists (publishers and subscribers must use exactly these types) are noted beside each.

namespace Toolkit {

/// Match-level and world events.
class Events {
 public:
  Events() = delete;
  static constexpr const char* OnMatchWillStart = "OnMatchWillStart";      // global, no arguments
  static constexpr const char* OnMatchStarted = "OnMatchStarted";          // global, no arguments
  static constexpr const char* OnMatchEnded = "OnMatchEnded";              // global (GameMatchResult)
  static constexpr const char* OnMatchPaused = "OnMatchPaused";            // global (bool isPaused)
  static constexpr const char* OnGameFinished = "OnGameFinished";          // global (GameFinish)
  static constexpr const char* OnFakeChatMessage = "OnFakeChatMessage";    // per character (ChatMessage)
  static constexpr const char* OnPowerUpStartStop = "OnPowerUpStartStop";  // per character (PowerUp*, bool)
  static constexpr const char* OnCollectGift = "OnCollectGift";            // global (GiftData)
  static constexpr const char* OnCharacterCanInteract = "OnCharacterCanInteract";  // per character (bool)
  static constexpr const char* OnChatUserBlocked = "OnChatUserBlocked";    // global (std::string nickname)
  static constexpr const char* OnMiniGameCompleted = "OnMiniGameCompleted";  // global (MiniGame*, bool)
  static constexpr const char* OnTaskStartEnd = "OnTaskStartEnd";          // global (Task*, bool isStart)
  static constexpr const char* OnTaskCompleted = "OnTaskCompleted";        // global (Task*)
  /// The text has no second "s"; saved content and animation events use it as it is.
  static constexpr const char* OnAllTasksCompleted = "OnAllTaskCompleted";  // global, no arguments
  static constexpr const char* OnAnimatorPushComplete = "OnAnimatorPushComplete";  // per character, none
  static constexpr const char* OnAnimatorPushStart = "OnAnimatorPushStart";        // per character, none
  static constexpr const char* OnCharacterStartStopPushed = "OnCharacterStartStopPushed";  // per character (bool)
};

/// Events scoped to one character's scene object (except OnLocalCharacterSpawned, which is global).
class CharacterEvents {
 public:
  CharacterEvents() = delete;
  static constexpr const char* OnCharacterIsGroundedChanged = "OnCharacterIsGroundedChanged";  // (bool)
  static constexpr const char* OnCharacterAbilityActive = "OnCharacterAbilityActive";  // (Ability*, bool)
  static constexpr const char* OnHeightChangeAdjustHeight = "OnHeightChangeAdjustHeight";  // (float amount)
  static constexpr const char* OnLocalCharacterSpawned = "OnLocalCharacterSpawned";  // global (BaseCharacter*)
  static constexpr const char* OnCharacterAttachLookSource = "OnCharacterAttachLookSource";  // (ILookSource*)
  static constexpr const char* OnCharacterSkinChanged = "OnCharacterSkinChanged";  // (CharacterSkin*)
  /// (int amount, Vector3 position, Vector3 force, SceneObject* killer)
  static constexpr const char* OnCharacterDamage = "OnCharacterDamage";
  /// (Vector3 position, Vector3 force, SceneObject* killer)
  static constexpr const char* OnCharacterDeath = "OnCharacterDeath";
  static constexpr const char* OnCharacterPush = "OnCharacterPush";  // (BaseCharacter* from, Vector3 force)
  static constexpr const char* OnCharacterRevive = "OnCharacterRevive";  // no arguments
  static constexpr const char* OnPerspectiveChanged = "OnPerspectiveChanged";  // (bool isFirstPerson)
};

/// Events that animations raise on their character through the animator monitor; no arguments.
class AnimatorEvents {
 public:
  AnimatorEvents() = delete;
  static constexpr const char* OnCharacterAnimatorClimbingComplete = "OnCharacterAnimatorClimbingComplete";
  static constexpr const char* OnCharacterAnimatorPushRevealComplete = "OnCharacterAnimatorPushRevealComplete";
};

}  // namespace Toolkit
