#pragma once
// Footstep and landing sounds without step events in the clips: every physics step while the
// character walks on the ground it watches each foot bone's height in the character's own space, and a
// foot that has been going down for more than m_MoveDirectionFrameCount steps sounds a step (never the
// same foot twice in a row, so steps alternate). A fall that ends sounds a landing. The sound carries
// m_WalkSpreadDistance, m_RunSpreadDistance while sprinting, m_CrouchSpreadDistance while crouching
// (crouching wins). The feet are found again at every skin change; a skin without a humanoid rig with
// both feet switches the component off until the next one.
//
// The feet must move in runs where nobody sees the character (headless, or off screen), where an
// animator that culls its transforms writes no bones: with m_PoseFeetWhileUnseen the component asks the
// animator to keep posing the legs (Animator::SetBonesPosedWhileCulled), which costs a third of a full
// pose.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class AudioSource;
class Transform;
}  // namespace Engine
namespace Framework {
class AudioClipSet;
}

namespace Controller::Character {

class Ability;
class BaseCharacter;
class CharacterAbilities;
class CharacterLocomotion;
class CharacterSkin;

class CharacterFootEffects : public Engine::Component {
  ENGINE_TYPE(CharacterFootEffects)
 public:
  struct Foot {
    Engine::Ref<Engine::Transform> transform;
  };

  /// Plays `clipSet` on m_AudioSource through the audio manager, with the gait's audible range as the
  /// source's maximum distance.
  virtual void FootStep(const Framework::AudioClipSet* clipSet);
  /// The landing sound (for an animation event; the logic plays it when a fall ends).
  void OnCharacterLand();
  /// The audible range for the current gait. [Units: world units]
  float SpreadDistance() const;
  const std::vector<Foot>& Feet() const { return m_Feet; }

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;

  // ---- Set in the editor ----
  /// A foot must have moved down in more than this many physics steps before it sounds. [Limit: >= 0]
  int m_MoveDirectionFrameCount = 7;
  Engine::Ref<Engine::AudioSource> m_AudioSource;
  std::shared_ptr<Framework::AudioClipSet> m_StepClipSet;
  std::shared_ptr<Framework::AudioClipSet> m_LandClipSet;
  float m_WalkSpreadDistance = 20;
  float m_RunSpreadDistance = 30;
  float m_CrouchSpreadDistance = 10;
  /// Keep the legs posed while the animator culls its transforms (nobody sees the character), so the
  /// steps sound there too. Off, an unseen character's steps are silent.
  bool m_PoseFeetWhileUnseen = true;

 private:
  void OnCharacterSkinChanged(CharacterSkin* skin);
  void OnCharacterAbilityActive(Ability* ability, bool active);
  float LocalHeight(const Engine::Transform* foot) const;

  Engine::Ref<CharacterLocomotion> m_CharacterLocomotion;
  Engine::Ref<CharacterAbilities> m_CharacterAbilities;
  Engine::Ref<BaseCharacter> m_Character;
  std::vector<Foot> m_Feet;
  Engine::Ref<Engine::Transform> m_LastFootDown;
  std::vector<float> m_VerticalOffset;
  std::vector<float> m_LastVerticalOffset;
  std::vector<int> m_UpCount;
  std::vector<int> m_DownCount;
};

}  // namespace Controller::Character
