#pragma once
// Avatar: which transform of a rig stands for which humanoid bone, by the transform's name.
//
//   {"$type": "Avatar", "m_Bones": [{"m_Bone": "Hips", "m_Name": "Hips"}, ...]}
//
// The animator finds each named transform under its own object (Animator::Rebind). An avatar that maps
// every required bone (IsRequiredHumanBone) is humanoid.
#include <array>
#include <string>
#include <vector>

#include "engine/animation/AnimationAsset.h"
#include "engine/animation/HumanBodyBones.h"

namespace Engine {

struct HumanBone {
  HumanBodyBones m_Bone = HumanBodyBones::Hips;
  std::string m_Name;  ///< name of the transform under the animator's object
};

class Avatar : public AnimationAsset {
  ENGINE_TYPE(Avatar)
 public:
  std::vector<HumanBone> m_Bones;

  /// Every required bone is mapped.
  bool isHuman() const { return m_IsHuman; }
  bool isValid() const { return m_Valid; }
  /// The transform name mapped to a bone ("" when unmapped).
  const std::string& BoneName(HumanBodyBones bone) const;

  /// An avatar whose transform names are the bone names themselves ("Hips", "LeftUpperLeg", ...).
  static std::shared_ptr<Avatar> MakeDefaultHumanoid();

  /// Rebuilds the lookup from m_Bones (tests and tools that edit the fields).
  void Rebuild(ReadContext& ctx);

 protected:
  void OnPrepare(ReadContext& ctx) override { Rebuild(ctx); }

 private:
  std::array<std::string, kHumanBoneCount> m_Names;
  bool m_IsHuman = false;
  bool m_Valid = false;
};

}  // namespace Engine
