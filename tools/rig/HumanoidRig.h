#pragma once
// The humanoid rig every generated character shares: the animation generator writes its template and
// avatar and moves these bones; the skin generator hangs each skin's parts on them. One table, so a
// skin's bones are always the ones the clips animate.
#include <array>

namespace LiftTools {

struct RigBone {
  const char* name;
  const char* parent;  // nullptr: child of the rig root
  double x, y, z;      // local offset from the parent, bind pose [m]
};

// A 1.8 m humanoid: hips at 0.95, hip joints at 0.90, knees at 0.48, ankles at 0.08, head top at 1.8.
// Feet at y = 0 of the rig root; left is -x, forward +z.
inline constexpr std::array<RigBone, 21> kHumanoidRig = {{
    {"Hips", nullptr, 0, 0.95, 0},
    {"Spine", "Hips", 0, 0.10, 0},
    {"Chest", "Spine", 0, 0.20, 0},
    {"Neck", "Chest", 0, 0.22, 0},
    {"Head", "Neck", 0, 0.10, 0},
    {"LeftShoulder", "Chest", -0.06, 0.17, 0},
    {"LeftUpperArm", "LeftShoulder", -0.12, 0, 0},
    {"LeftLowerArm", "LeftUpperArm", 0, -0.28, 0},
    {"LeftHand", "LeftLowerArm", 0, -0.25, 0},
    {"RightShoulder", "Chest", 0.06, 0.17, 0},
    {"RightUpperArm", "RightShoulder", 0.12, 0, 0},
    {"RightLowerArm", "RightUpperArm", 0, -0.28, 0},
    {"RightHand", "RightLowerArm", 0, -0.25, 0},
    {"LeftUpperLeg", "Hips", -0.10, -0.05, 0},
    {"LeftLowerLeg", "LeftUpperLeg", 0, -0.42, 0},
    {"LeftFoot", "LeftLowerLeg", 0, -0.40, 0},
    {"LeftToes", "LeftFoot", 0, -0.05, 0.13},
    {"RightUpperLeg", "Hips", 0.10, -0.05, 0},
    {"RightLowerLeg", "RightUpperLeg", 0, -0.42, 0},
    {"RightFoot", "RightLowerLeg", 0, -0.40, 0},
    {"RightToes", "RightFoot", 0, -0.05, 0.13},
}};

}  // namespace LiftTools
