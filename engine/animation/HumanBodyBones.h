#pragma once
// The bones of a humanoid rig that clips animate and game code asks the animator for
// (Animator::GetBoneTransform). The enum names are the names clips and avatars use in data files.
#include <array>
#include <optional>
#include <string_view>

namespace Engine {

enum class HumanBodyBones {
  Hips = 0,
  LeftUpperLeg,
  RightUpperLeg,
  LeftLowerLeg,
  RightLowerLeg,
  LeftFoot,
  RightFoot,
  Spine,
  Chest,
  Neck,
  Head,
  LeftShoulder,
  RightShoulder,
  LeftUpperArm,
  RightUpperArm,
  LeftLowerArm,
  RightLowerArm,
  LeftHand,
  RightHand,
  LeftToes,
  RightToes,
  LastBone  ///< the number of bones; not a bone
};

inline constexpr int kHumanBoneCount = static_cast<int>(HumanBodyBones::LastBone);

/// "Hips", "LeftUpperLeg", ...; "" for LastBone or a value out of range.
std::string_view HumanBoneName(HumanBodyBones bone);
/// The bone of that name (exact spelling), or nothing.
std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name);
/// A bone a humanoid avatar must map (hips, spine, head, both arms and both legs with hands and feet);
/// chest, neck, shoulders and toes are optional.
bool IsRequiredHumanBone(HumanBodyBones bone);
/// The parent bone in the humanoid hierarchy (Hips has none: LastBone).
HumanBodyBones HumanBoneParent(HumanBodyBones bone);

}  // namespace Engine
