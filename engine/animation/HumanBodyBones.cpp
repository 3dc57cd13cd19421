/*
 * Answers questions about humanoid bones from one constant table, using the enum value as the row
 * index. Lookups by bone check the range first, so LastBone or a stray cast gets a neutral answer
 * instead of reading past the table.
 */
#include "engine/animation/HumanBodyBones.h"

namespace Engine {
namespace {

struct BoneInfo {
  std::string_view name;
  bool required;
  HumanBodyBones parent;
};

using B = HumanBodyBones;
// Rows must stay in enum order, because nothing stores the bone in its row: LeftFoot is 5 and
// reads the sixth row. A missing row still compiles and leaves an empty name at the end. A parent
// may be an optional bone, as Neck is for Head, so a walk upwards can meet bones an avatar leaves
// unmapped.
constexpr std::array<BoneInfo, kHumanBoneCount> kBones = {{
    {"Hips", true, B::LastBone},
    {"LeftUpperLeg", true, B::Hips},
    {"RightUpperLeg", true, B::Hips},
    {"LeftLowerLeg", true, B::LeftUpperLeg},
    {"RightLowerLeg", true, B::RightUpperLeg},
    {"LeftFoot", true, B::LeftLowerLeg},
    {"RightFoot", true, B::RightLowerLeg},
    {"Spine", true, B::Hips},
    {"Chest", false, B::Spine},
    {"Neck", false, B::Chest},
    {"Head", true, B::Neck},
    {"LeftShoulder", false, B::Chest},
    {"RightShoulder", false, B::Chest},
    {"LeftUpperArm", true, B::LeftShoulder},
    {"RightUpperArm", true, B::RightShoulder},
    {"LeftLowerArm", true, B::LeftUpperArm},
    {"RightLowerArm", true, B::RightUpperArm},
    {"LeftHand", true, B::LeftLowerArm},
    {"RightHand", true, B::RightLowerArm},
    {"LeftToes", false, B::LeftFoot},
    {"RightToes", false, B::RightFoot},
}};

bool InRange(HumanBodyBones bone) {
  int i = static_cast<int>(bone);
  return i >= 0 && i < kHumanBoneCount;
}

}  // namespace

std::string_view HumanBoneName(HumanBodyBones bone) {
  return InRange(bone) ? kBones[static_cast<int>(bone)].name : std::string_view();
}

std::optional<HumanBodyBones> HumanBoneFromName(std::string_view name) {
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (kBones[i].name == name) return static_cast<HumanBodyBones>(i);
  // An empty name ends here too, since no row has one.
  return std::nullopt;
}

bool IsRequiredHumanBone(HumanBodyBones bone) { return InRange(bone) && kBones[static_cast<int>(bone)].required; }

HumanBodyBones HumanBoneParent(HumanBodyBones bone) {
  return InRange(bone) ? kBones[static_cast<int>(bone)].parent : HumanBodyBones::LastBone;
}

}  // namespace Engine
