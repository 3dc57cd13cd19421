// Writes the characters' animation content: the humanoid rig template, its avatar, every clip as
// keyframes of procedural poses, and the two animator controllers (characters, enemies).
//
//   lift_animgen <assets folder>
//
// Output (committed; rerun after changing this file):
//   Resources/Templates/Rigs/Humanoid.json   bone hierarchy of a 1.8 m character, feet at y = 0
//   Animation/Avatars/Humanoid.json          bone → transform name (the names are the bone names)
//   Animation/Clips/*.json                   idle, walk/run/sprint, crouch, jump, fall, push, get-ups,
//                                            climb, hit
//   Animation/Controllers/Character.json     players and bots
//   Animation/Controllers/Enemy.json         enemies
//
// Poses are joint angles in degrees (the engine's Euler convention: Z, then X, then Y) as changes
// from the bind pose, plus the hips' offset. Legs of the walking cycles are placed by two-bone IK
// from foot paths, so feet plant, lift and land where the stride says; everything else is keyed.
// The ability index numbers written into the controllers are the ones docs/animation.md lists.
//
// Sections: rig · poses and leg IK · clip writing · the clips · controllers · main.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/rig/HumanoidRig.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
constexpr double kPi = 3.14159265358979323846;
double Deg(double rad) { return rad * 180.0 / kPi; }
double Smooth01(double s) {
  s = std::clamp(s, 0.0, 1.0);
  return s * s * (3 - 2 * s);
}
/// Rounded to `decimals` places (so the files say 22.4, not 22.400000000000002).
double Round(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f + 0.0;
}

// ---- Rig ----------------------------------------------------------------------------------------

using Bone = LiftTools::RigBone;
constexpr const auto& kRig = LiftTools::kHumanoidRig;
constexpr double kHipJointY = 0.90, kAnkleY = 0.08, kThigh = 0.42, kShin = 0.40;

Json RigNode(const Bone& b) {
  Json n;
  n["name"] = b.name;
  n["position"] = {b.x, b.y, b.z};
  Json children = Json::array();
  for (const Bone& c : kRig)
    if (c.parent && std::string(c.parent) == b.name) children.push_back(RigNode(c));
  if (!children.empty()) n["children"] = children;
  return n;
}

Json RigTemplate() {
  Json root;
  root["name"] = "Rig";
  root["children"] = Json::array({RigNode(kRig.front())});
  Json t;
  t["$type"] = "Template";
  t["$comment"] = "Humanoid rig: 1.8 m, feet at y = 0 of the rig root, facing +z. Written by lift_animgen.";
  t["root"] = root;
  return t;
}

Json AvatarAsset() {
  Json bones = Json::array();
  for (const Bone& b : kRig) bones.push_back({{"m_Bone", b.name}, {"m_Name", b.name}});
  return {{"$type", "Avatar"}, {"m_Bones", bones}};
}

// ---- Poses and leg IK ---------------------------------------------------------------------------

struct Euler3 {
  double x = 0, y = 0, z = 0;
};

/// Joint angles by bone name, and the hips' offset.
struct Pose {
  std::map<std::string, Euler3> joints;
  double hx = 0, hy = 0, hz = 0;
  Euler3& operator[](const std::string& bone) { return joints[bone]; }
};

/// Places one leg so its ankle is at (ankleZ forward, ankleY up) in character space, hips unturned,
/// knee in front; the foot is pitched `footPitch` degrees (toes down positive) in the world.
void LegIK(Pose& pose, const std::string& side, double ankleZ, double ankleY, double footPitch = 0,
           double lateral = 0) {
  const double hipY = kHipJointY + pose.hy, hipZ = pose.hz;
  const double dz = ankleZ - hipZ, down = hipY - ankleY;
  // The leg's plane leans sideways towards the lateral offset; within it the thigh swings forward by
  // alpha to point at the ankle, and the knee bends (law of cosines) to make the distance.
  const double sideLean = std::atan2(lateral, down);
  const double planeDown = std::sqrt(down * down + lateral * lateral);
  const double d = std::clamp(std::sqrt(dz * dz + planeDown * planeDown), 0.05, kThigh + kShin - 1e-4);
  const double alpha = std::atan2(dz, planeDown);
  const double beta = std::acos(std::clamp((kThigh * kThigh + d * d - kShin * kShin) / (2 * kThigh * d), -1.0, 1.0));
  const double gamma = std::acos(std::clamp((kShin * kShin + d * d - kThigh * kThigh) / (2 * kShin * d), -1.0, 1.0));
  const double thigh = alpha + beta, shin = alpha - gamma;
  pose[side + "UpperLeg"] = {-Deg(thigh), 0, Deg(sideLean)};
  pose[side + "LowerLeg"] = {Deg(beta + gamma), 0, 0};
  pose[side + "Foot"] = {footPitch + Deg(shin), 0, -Deg(sideLean)};
}

/// Ankle path of a stepping foot at phase u (0..1): on the ground moving back (or sideways) during
/// the stance, lifted and carried forward during the swing.
struct FootPath {
  double along, lift, pitch;
};
FootPath Step(double u, double stride, double height, double stance) {
  u -= std::floor(u);
  if (u < stance) return {stride * (1 - 2 * u / stance), 0, 0};
  const double s = (u - stance) / (1 - stance);
  return {stride * (-1 + 2 * Smooth01(s)), height * std::sin(kPi * s), 18 * std::sin(kPi * s)};
}

// ---- Clip writing -------------------------------------------------------------------------------

struct Key {
  double t;
  Pose pose;
};

struct ClipSpec {
  std::string name;
  double length;
  bool loop;
  std::vector<Key> keys;
  struct Event {
    double t;
    std::string function, parameter;
  };
  std::vector<Event> events;
  std::vector<std::pair<double, Euler3>> root;  // root position keys (x, y, z) [m]
};

Json Vec(double a, double b, double c, int decimals) {
  return Json::array({Round(a, decimals), Round(b, decimals), Round(c, decimals)});
}

Json ClipAsset(const ClipSpec& c) {
  Json j;
  j["$type"] = "AnimationClip";
  j["m_Length"] = c.length;
  j["m_Loop"] = c.loop;
  j["m_Interpolation"] = "Smooth";
  // Every bone any key moves gets a curve over all keys (a bone a key leaves out is at rest there).
  std::vector<std::string> bones;
  for (const Bone& b : kRig)
    for (const Key& k : c.keys)
      if (k.pose.joints.count(b.name)) {
        bones.push_back(b.name);
        break;
      }
  Json curves = Json::array();
  bool hipsMove = std::any_of(c.keys.begin(), c.keys.end(),
                              [](const Key& k) { return k.pose.hx != 0 || k.pose.hy != 0 || k.pose.hz != 0; });
  for (const Bone& b : kRig) {
    const bool rotates = std::find(bones.begin(), bones.end(), b.name) != bones.end();
    const bool moves = hipsMove && std::string(b.name) == "Hips";
    if (!rotates && !moves) continue;
    Json curve;
    curve["m_Bone"] = b.name;
    // A curve that never changes is one key.
    auto settle = [](Json keys) {
      const bool still = std::all_of(keys.begin(), keys.end(), [&](const Json& k) { return k["v"] == keys[0]["v"]; });
      if (still) keys.erase(keys.begin() + 1, keys.end());
      return keys;
    };
    if (rotates) {
      Json keys = Json::array();
      for (const Key& k : c.keys) {
        auto it = k.pose.joints.find(b.name);
        Euler3 e = it == k.pose.joints.end() ? Euler3{} : it->second;
        keys.push_back({{"t", Round(k.t, 3)}, {"v", Vec(e.x, e.y, e.z, 1)}});
      }
      curve["m_Rotation"] = settle(keys);
    }
    if (moves) {
      Json keys = Json::array();
      for (const Key& k : c.keys)
        keys.push_back({{"t", Round(k.t, 3)}, {"v", Vec(k.pose.hx, k.pose.hy, k.pose.hz, 3)}});
      curve["m_Position"] = settle(keys);
    }
    curves.push_back(curve);
  }
  j["m_Curves"] = curves;
  if (!c.events.empty()) {
    Json events = Json::array();
    for (const auto& e : c.events)
      events.push_back({{"m_Time", e.t}, {"m_FunctionName", e.function}, {"m_StringParameter", e.parameter}});
    j["m_Events"] = events;
  }
  if (!c.root.empty()) {
    Json keys = Json::array();
    for (const auto& [t, p] : c.root) keys.push_back({{"t", Round(t, 3)}, {"v", Vec(p.x, p.y, p.z, 3)}});
    j["m_RootPosition"] = keys;
  }
  return j;
}

/// A looping cycle sampled at `samples` evenly spaced keys plus the closing key (= the first).
ClipSpec Cycle(const std::string& name, double length, int samples, const std::function<Pose(double u)>& at) {
  ClipSpec c{name, length, true, {}, {}, {}};
  for (int i = 0; i <= samples; ++i) {
    const double u = static_cast<double>(i % samples) / samples;
    c.keys.push_back({length * i / samples, at(u)});
  }
  return c;
}

// ---- The clips ----------------------------------------------------------------------------------

/// Arms hanging a little away from the body, elbows soft.
void RestArms(Pose& p, double out = 6, double elbow = -8) {
  p["LeftUpperArm"] = {0, 0, -out};
  p["RightUpperArm"] = {0, 0, out};
  p["LeftLowerArm"] = {elbow, 0, 0};
  p["RightLowerArm"] = {elbow, 0, 0};
}

struct Gait {
  double stride;   // ankle travel either side of the hip [m]; negative: backwards
  double lateral;  // sideways travel instead (strafe; + to the right)
  double height;   // swing lift [m]
  double stance;   // share of the cycle a foot is on the ground
  double drop;     // hips lowered [m]
  double bob;      // hips bounce [m]
  double lean;     // spine pitch [deg]
  double arms;     // arm swing [deg]
  double elbow;    // elbow bend [deg]
};

Pose GaitPose(const Gait& g, double u) {
  Pose p;
  p.hy = -g.drop + g.bob * std::cos(4 * kPi * u);
  p.hx = g.lateral != 0 ? 0.02 * std::sin(2 * kPi * u) : 0;
  for (int side = 0; side < 2; ++side) {
    const std::string s = side == 0 ? "Left" : "Right";
    const FootPath f = Step(u + 0.5 * side, g.lateral != 0 ? std::fabs(g.lateral) : g.stride, g.height, g.stance);
    if (g.lateral != 0) {
      // Moving right, a planted foot slides from the right of its hip to the left of it.
      LegIK(p, s, 0.0, kAnkleY + f.lift, 0, g.lateral > 0 ? f.along : -f.along);
    } else {
      LegIK(p, s, f.along, kAnkleY + f.lift, g.stride >= 0 ? f.pitch : -0.5 * f.pitch);
    }
  }
  const double swing = std::cos(2 * kPi * u);  // +1: left foot forward, left arm back
  const double twist = g.lateral != 0 ? 0.3 : 1.0;
  p["Hips"] = {0, 5 * swing * twist, 0};
  p["Spine"] = {g.lean, 0, g.lateral > 0 ? -3.0 : g.lateral < 0 ? 3.0 : 0.0};
  p["Chest"] = {0.3 * g.lean, -9 * swing * twist, 0};
  p["Head"] = {-0.8 * g.lean, 4 * swing * twist, 0};
  p["LeftUpperArm"] = {g.arms * swing, 0, -8};
  p["RightUpperArm"] = {-g.arms * swing, 0, 8};
  p["LeftLowerArm"] = {g.elbow - 0.25 * g.arms * std::max(0.0, -swing), 0, 0};
  p["RightLowerArm"] = {g.elbow - 0.25 * g.arms * std::max(0.0, swing), 0, 0};
  return p;
}

std::vector<ClipSpec> Locomotion() {
  std::vector<ClipSpec> out;
  out.push_back(Cycle("Idle", 2.4, 8, [](double u) {
    Pose p;
    const double b = std::sin(2 * kPi * u);
    p.hy = -0.01 + 0.005 * b;
    LegIK(p, "Left", 0.02, kAnkleY);
    LegIK(p, "Right", -0.02, kAnkleY);
    p["Spine"] = {1.5 + 1.5 * b, 0, 0};
    p["Chest"] = {1.0 * b, 0, 0};
    p["Head"] = {-1.5 * b, 0, 0};
    RestArms(p, 6 + 1.5 * b, -8);
    return p;
  }));
  //                 stride lateral height stance drop  bob    lean arms elbow
  const Gait walk{0.22, 0, 0.10, 0.60, 0.05, 0.015, 3, 22, -15};
  const Gait run{0.32, 0, 0.25, 0.40, 0.10, 0.03, 10, 45, -80};
  const Gait sprint{0.40, 0, 0.33, 0.35, 0.14, 0.03, 18, 60, -95};
  Gait walkBack = walk, runBack = run;
  walkBack.stride = -0.18, walkBack.lean = -2;
  runBack.stride = -0.26, runBack.lean = 2;
  Gait walkRight{0, 0.09, 0.08, 0.60, 0.05, 0.01, 2, 8, -15};
  Gait runRight{0, 0.14, 0.18, 0.45, 0.10, 0.025, 6, 15, -70};
  Gait walkLeft = walkRight, runLeft = runRight;
  walkLeft.lateral = -walkLeft.lateral;
  runLeft.lateral = -runLeft.lateral;
  auto gait = [&](const char* name, double length, const Gait& g) {
    out.push_back(Cycle(name, length, 12, [g](double u) { return GaitPose(g, u); }));
  };
  gait("WalkForward", 1.0, walk);
  gait("RunForward", 0.7, run);
  gait("SprintForward", 0.55, sprint);
  gait("WalkBackward", 1.1, walkBack);
  gait("RunBackward", 0.75, runBack);
  gait("WalkRight", 1.0, walkRight);
  gait("RunRight", 0.7, runRight);
  gait("WalkLeft", 1.0, walkLeft);
  gait("RunLeft", 0.7, runLeft);

  // Crouching: hips low, body leaning over the knees, arms ready.
  auto crouchBase = [](Pose& p) {
    p.hy = -0.35;
    p.hz = -0.04;
    p["Spine"] = {28, 0, 0};
    p["Chest"] = {6, 0, 0};
    p["Head"] = {-25, 0, 0};
    p["LeftUpperArm"] = {-25, 0, -10};
    p["RightUpperArm"] = {-25, 0, 10};
    p["LeftLowerArm"] = {-60, 0, 0};
    p["RightLowerArm"] = {-60, 0, 0};
  };
  out.push_back(Cycle("CrouchIdle", 2.0, 8, [crouchBase](double u) {
    Pose p;
    crouchBase(p);
    const double b = std::sin(2 * kPi * u);
    p.hy += 0.008 * b;
    LegIK(p, "Left", 0.12, kAnkleY);
    LegIK(p, "Right", 0.02, kAnkleY);
    p["Spine"].x += 1.5 * b;
    return p;
  }));
  auto crouchWalk = [&](const char* name, double stride, double lateral) {
    out.push_back(Cycle(name, 1.1, 12, [crouchBase, stride, lateral](double u) {
      Pose p;
      crouchBase(p);
      p.hy += 0.01 * std::cos(4 * kPi * u);
      for (int side = 0; side < 2; ++side) {
        const std::string s = side == 0 ? "Left" : "Right";
        const FootPath f = Step(u + 0.5 * side, lateral != 0 ? std::fabs(lateral) : stride, 0.08, 0.6);
        if (lateral != 0) LegIK(p, s, 0.06, kAnkleY + f.lift, 0, lateral > 0 ? f.along : -f.along);
        else LegIK(p, s, 0.06 + f.along, kAnkleY + f.lift, 0.5 * f.pitch);
      }
      const double swing = std::cos(2 * kPi * u);
      p["LeftUpperArm"].x += 10 * swing;
      p["RightUpperArm"].x -= 10 * swing;
      return p;
    }));
  };
  crouchWalk("CrouchForward", 0.16, 0);
  crouchWalk("CrouchBackward", -0.13, 0);
  crouchWalk("CrouchRight", 0, 0.08);
  crouchWalk("CrouchLeft", 0, -0.08);
  return out;
}

Pose Standing() {
  Pose p;
  LegIK(p, "Left", 0.02, kAnkleY);
  LegIK(p, "Right", -0.02, kAnkleY);
  RestArms(p);
  return p;
}

std::vector<ClipSpec> Airborne() {
  std::vector<ClipSpec> out;
  ClipSpec jump{"Jump", 0.9, false, {}, {}, {}};
  {
    Pose crouch;
    crouch.hy = -0.18;
    LegIK(crouch, "Left", 0.06, kAnkleY);
    LegIK(crouch, "Right", 0.0, kAnkleY);
    crouch["Spine"] = {20, 0, 0};
    crouch["Head"] = {-12, 0, 0};
    crouch["LeftUpperArm"] = {40, 0, -10};
    crouch["RightUpperArm"] = {40, 0, 10};
    crouch["LeftLowerArm"] = {-20, 0, 0};
    crouch["RightLowerArm"] = {-20, 0, 0};
    Pose push;
    push.hy = 0.03;
    LegIK(push, "Left", 0.0, kAnkleY - 0.02, 35);
    LegIK(push, "Right", -0.04, kAnkleY - 0.02, 35);
    push["Spine"] = {4, 0, 0};
    push["LeftUpperArm"] = {-130, 0, -15};
    push["RightUpperArm"] = {-130, 0, 15};
    push["LeftLowerArm"] = {-15, 0, 0};
    push["RightLowerArm"] = {-15, 0, 0};
    Pose tuck;
    LegIK(tuck, "Left", 0.18, 0.42, 10);
    LegIK(tuck, "Right", 0.05, 0.30, 20);
    tuck["Spine"] = {10, 0, 0};
    tuck["LeftUpperArm"] = {-70, 0, -35};
    tuck["RightUpperArm"] = {-70, 0, 35};
    tuck["LeftLowerArm"] = {-40, 0, 0};
    tuck["RightLowerArm"] = {-40, 0, 0};
    Pose air = tuck;
    LegIK(air, "Left", 0.12, 0.30, 15);
    LegIK(air, "Right", -0.02, 0.22, 20);
    air["LeftUpperArm"] = {-45, 0, -45};
    air["RightUpperArm"] = {-45, 0, 45};
    jump.keys = {{0, Standing()}, {0.12, crouch}, {0.25, push}, {0.5, tuck}, {0.9, air}};
  }
  out.push_back(jump);

  out.push_back(Cycle("Fall", 1.0, 8, [](double u) {
    Pose p;
    const double a = std::sin(2 * kPi * u), b = std::cos(2 * kPi * u);
    LegIK(p, "Left", 0.10 + 0.08 * a, 0.22 + 0.07 * b, 25);
    LegIK(p, "Right", 0.04 - 0.08 * a, 0.22 - 0.07 * b, 25);
    p["Spine"] = {-6, 0, 0};
    p["Head"] = {8, 0, 0};
    p["LeftUpperArm"] = {-25 + 20 * b, 0, -75 + 15 * a};
    p["RightUpperArm"] = {-25 - 20 * b, 0, 75 + 15 * a};
    p["LeftLowerArm"] = {-35, 0, 0};
    p["RightLowerArm"] = {-35, 0, 0};
    return p;
  }));
  return out;
}

std::vector<ClipSpec> Actions() {
  std::vector<ClipSpec> out;

  // Push: wind up with the hands at the chest, thrust both arms forward with a lunge, recover.
  {
    ClipSpec c{"Push", 0.9, false, {}, {}, {}};
    Pose wind;
    wind.hz = -0.03;
    LegIK(wind, "Left", 0.22, kAnkleY);
    LegIK(wind, "Right", -0.22, kAnkleY, 10);
    wind["Spine"] = {-4, 0, 0};
    wind["LeftUpperArm"] = {15, 0, -25};
    wind["RightUpperArm"] = {15, 0, 25};
    wind["LeftLowerArm"] = {-110, 0, 0};
    wind["RightLowerArm"] = {-110, 0, 0};
    Pose thrust;
    thrust.hz = 0.10;
    thrust.hy = -0.08;
    LegIK(thrust, "Left", 0.32, kAnkleY);
    LegIK(thrust, "Right", -0.28, kAnkleY, 25);
    thrust["Spine"] = {22, 0, 0};
    thrust["Head"] = {-15, 0, 0};
    thrust["LeftUpperArm"] = {-88, 0, -6};
    thrust["RightUpperArm"] = {-88, 0, 6};
    thrust["LeftLowerArm"] = {-5, 0, 0};
    thrust["RightLowerArm"] = {-5, 0, 0};
    Pose hold = thrust;
    hold["Spine"] = {18, 0, 0};
    c.keys = {{0, Standing()}, {0.2, wind}, {0.32, thrust}, {0.5, hold}, {0.9, Standing()}};
    c.events = {{0.32, "ExecuteEvent", "OnAnimatorPushStart"}, {0.85, "ExecuteEvent", "OnAnimatorPushComplete"}};
    out.push_back(c);
  }

  // Getting up from lying face down (chosen by AbilityIntData 1): push-up, kneel, step, stand.
  {
    ClipSpec c{"GetUpFront", 1.8, false, {}, {}, {}};
    Pose prone;
    prone.hy = -0.80;
    prone["Hips"] = {90, 0, 0};
    prone["Head"] = {-55, 0, 0};
    prone["LeftUpperArm"] = {-90, 0, -20};
    prone["RightUpperArm"] = {-90, 0, 20};
    prone["LeftLowerArm"] = {-70, 0, 0};
    prone["RightLowerArm"] = {-70, 0, 0};
    prone["LeftFoot"] = {50, 0, 0};
    prone["RightFoot"] = {50, 0, 0};
    Pose pushUp;
    pushUp.hy = -0.62;
    pushUp["Hips"] = {62, 0, 0};
    pushUp["Head"] = {-40, 0, 0};
    pushUp["LeftUpperArm"] = {-75, 0, -12};
    pushUp["RightUpperArm"] = {-75, 0, 12};
    pushUp["LeftUpperLeg"] = {-75, 0, 0};
    pushUp["RightUpperLeg"] = {-75, 0, 0};
    pushUp["LeftLowerLeg"] = {95, 0, 0};
    pushUp["RightLowerLeg"] = {95, 0, 0};
    pushUp["LeftFoot"] = {40, 0, 0};
    pushUp["RightFoot"] = {40, 0, 0};
    Pose kneel;
    kneel.hy = -0.45;
    kneel["Hips"] = {8, 0, 0};
    kneel["Spine"] = {12, 0, 0};
    kneel["LeftUpperLeg"] = {-10, 0, 0};
    kneel["RightUpperLeg"] = {-10, 0, 0};
    kneel["LeftLowerLeg"] = {100, 0, 0};
    kneel["RightLowerLeg"] = {100, 0, 0};
    kneel["LeftFoot"] = {60, 0, 0};
    kneel["RightFoot"] = {60, 0, 0};
    kneel["LeftUpperArm"] = {-25, 0, -10};
    kneel["RightUpperArm"] = {-25, 0, 10};
    kneel["LeftLowerArm"] = {-30, 0, 0};
    kneel["RightLowerArm"] = {-30, 0, 0};
    Pose step;
    step.hy = -0.36;
    step["Spine"] = {18, 0, 0};
    step["LeftUpperLeg"] = {-90, 0, 0};
    step["LeftLowerLeg"] = {92, 0, 0};
    step["LeftFoot"] = {0, 0, 0};
    step["RightUpperLeg"] = {5, 0, 0};
    step["RightLowerLeg"] = {100, 0, 0};
    step["RightFoot"] = {55, 0, 0};
    step["LeftUpperArm"] = {-20, 0, -10};
    step["RightUpperArm"] = {-20, 0, 10};
    step["LeftLowerArm"] = {-40, 0, 0};
    step["RightLowerArm"] = {-40, 0, 0};
    Pose rise;
    rise.hy = -0.12;
    rise["Spine"] = {15, 0, 0};
    LegIK(rise, "Left", 0.18, kAnkleY);
    LegIK(rise, "Right", -0.12, kAnkleY, 15);
    RestArms(rise, 10, -25);
    c.keys = {{0, prone}, {0.45, pushUp}, {0.85, kneel}, {1.2, step}, {1.5, rise}, {1.8, Standing()}};
    c.events = {{1.75, "ExecuteEvent", "OnCharacterAnimatorPushRevealComplete"}};
    out.push_back(c);
  }

  // Getting up from lying on the back (AbilityIntData 2): sit up, pull the knees in, crouch, stand.
  {
    ClipSpec c{"GetUpBack", 1.8, false, {}, {}, {}};
    Pose supine;
    supine.hy = -0.84;
    supine["Hips"] = {-90, 0, 0};
    supine["Head"] = {15, 0, 0};
    supine["LeftUpperArm"] = {0, 0, -15};
    supine["RightUpperArm"] = {0, 0, 15};
    supine["LeftFoot"] = {-20, 0, 0};
    supine["RightFoot"] = {-20, 0, 0};
    Pose sit;
    sit.hy = -0.80;
    sit["Hips"] = {-60, 0, 0};
    sit["Spine"] = {45, 0, 0};
    sit["Chest"] = {15, 0, 0};
    sit["Head"] = {-10, 0, 0};
    sit["LeftUpperArm"] = {-55, 0, -10};
    sit["RightUpperArm"] = {-55, 0, 10};
    sit["LeftUpperLeg"] = {-25, 0, 0};
    sit["RightUpperLeg"] = {-25, 0, 0};
    sit["LeftLowerLeg"] = {50, 0, 0};
    sit["RightLowerLeg"] = {50, 0, 0};
    Pose tuck;
    tuck.hy = -0.68;
    tuck["Hips"] = {-20, 0, 0};
    tuck["Spine"] = {35, 0, 0};
    tuck["Head"] = {-10, 0, 0};
    tuck["LeftUpperArm"] = {40, 0, -20};
    tuck["RightUpperArm"] = {40, 0, 20};
    tuck["LeftUpperLeg"] = {-100, 0, 0};
    tuck["RightUpperLeg"] = {-100, 0, 0};
    tuck["LeftLowerLeg"] = {130, 0, 0};
    tuck["RightLowerLeg"] = {130, 0, 0};
    tuck["LeftFoot"] = {-10, 0, 0};
    tuck["RightFoot"] = {-10, 0, 0};
    Pose crouch;
    crouch.hy = -0.42;
    crouch["Spine"] = {32, 0, 0};
    crouch["Head"] = {-25, 0, 0};
    LegIK(crouch, "Left", 0.10, kAnkleY);
    LegIK(crouch, "Right", 0.02, kAnkleY);
    crouch["LeftUpperArm"] = {-30, 0, -10};
    crouch["RightUpperArm"] = {-30, 0, 10};
    crouch["LeftLowerArm"] = {-50, 0, 0};
    crouch["RightLowerArm"] = {-50, 0, 0};
    Pose rise;
    rise.hy = -0.12;
    rise["Spine"] = {12, 0, 0};
    LegIK(rise, "Left", 0.06, kAnkleY);
    LegIK(rise, "Right", -0.02, kAnkleY);
    RestArms(rise, 10, -25);
    c.keys = {{0, supine}, {0.45, sit}, {0.85, tuck}, {1.2, crouch}, {1.5, rise}, {1.8, Standing()}};
    c.events = {{1.75, "ExecuteEvent", "OnCharacterAnimatorPushRevealComplete"}};
    out.push_back(c);
  }

  // Climbing a ledge from the hang: the root rises 1.475 m (the hang's offset below the ledge top)
  // and moves onto the ledge while the body pulls up, knees onto it and stands.
  {
    ClipSpec c{"Climb", 1.7, false, {}, {}, {}};
    Pose hang;
    hang.hy = -0.45;
    hang.hz = -0.12;
    hang["Spine"] = {-4, 0, 0};
    hang["Head"] = {-20, 0, 0};
    hang["LeftUpperArm"] = {-168, 0, 8};
    hang["RightUpperArm"] = {-168, 0, -8};
    hang["LeftLowerArm"] = {-12, 0, 0};
    hang["RightLowerArm"] = {-12, 0, 0};
    hang["LeftUpperLeg"] = {-10, 0, 0};
    hang["RightUpperLeg"] = {-4, 0, 0};
    hang["LeftLowerLeg"] = {25, 0, 0};
    hang["RightLowerLeg"] = {15, 0, 0};
    // The ledge top is 1.475 m above the root at the start and comes down to it as the root rises
    // (rise(t) below): each pose keeps the hands near it.
    Pose pull = hang;  // 0.3 s: ledge 1.25 m up; elbows bent, chin to the edge
    pull.hy = -0.38;
    pull["Spine"] = {10, 0, 0};
    pull["LeftUpperArm"] = {-140, 0, 10};
    pull["RightUpperArm"] = {-140, 0, -10};
    pull["LeftLowerArm"] = {-55, 0, 0};
    pull["RightLowerArm"] = {-55, 0, 0};
    Pose over;  // 0.55 s: ledge 0.6 m up; chest over it, arms pushing down
    over.hy = -0.30;
    over.hz = 0.05;
    over["Spine"] = {55, 0, 0};
    over["Head"] = {-35, 0, 0};
    over["LeftUpperArm"] = {-35, 0, -8};
    over["RightUpperArm"] = {-35, 0, 8};
    over["LeftLowerArm"] = {-35, 0, 0};
    over["RightLowerArm"] = {-35, 0, 0};
    over["LeftUpperLeg"] = {-60, 0, 0};
    over["LeftLowerLeg"] = {90, 0, 0};
    over["RightUpperLeg"] = {5, 0, 0};
    over["RightLowerLeg"] = {30, 0, 0};
    Pose kneel;  // 0.85 s: on top; crouched with the hands on the floor, one knee up
    kneel.hy = -0.45;
    kneel.hz = 0.06;
    kneel["Spine"] = {40, 0, 0};
    kneel["Head"] = {-25, 0, 0};
    kneel["LeftUpperLeg"] = {-95, 0, 0};
    kneel["LeftLowerLeg"] = {110, 0, 0};
    kneel["RightUpperLeg"] = {-40, 0, 0};
    kneel["RightLowerLeg"] = {120, 0, 0};
    kneel["RightFoot"] = {40, 0, 0};
    kneel["LeftUpperArm"] = {-30, 0, -10};
    kneel["RightUpperArm"] = {-30, 0, 10};
    kneel["LeftLowerArm"] = {-20, 0, 0};
    kneel["RightLowerArm"] = {-20, 0, 0};
    Pose rise;  // 1.15 s: standing up
    rise.hy = -0.15;
    rise["Spine"] = {15, 0, 0};
    LegIK(rise, "Left", 0.10, kAnkleY);
    LegIK(rise, "Right", -0.05, kAnkleY);
    RestArms(rise, 10, -25);
    c.keys = {{0, hang}, {0.3, pull}, {0.55, over}, {0.85, kneel}, {1.15, rise}, {1.45, Standing()}, {1.7, Standing()}};
    c.events = {{1.5, "ExecuteEvent", "OnCharacterAnimatorClimbingComplete"}};
    // Root keys every 50 ms of eased rises: up between 0.1 and 0.9 s, onto the ledge between 0.8 and
    // 1.3 s. Dense keys keep the smooth curve on the eased path.
    for (int i = 0; i <= 34; ++i) {
      const double t = i * 0.05;
      const double y = 1.475 * Smooth01((t - 0.1) / 0.8);
      const double z = 0.35 * Smooth01((t - 0.8) / 0.5);
      c.root.push_back({t, {0, y, z}});
    }
    out.push_back(c);
  }

  // The enemy's hit: wind the right arm back, swing it through, recover.
  {
    ClipSpec c{"Hit", 1.2, false, {}, {}, {}};
    Pose wind = Standing();
    LegIK(wind, "Left", 0.15, kAnkleY);
    LegIK(wind, "Right", -0.15, kAnkleY, 10);
    wind["Spine"] = {-5, 0, 0};
    wind["Chest"] = {0, 30, 0};
    wind["RightUpperArm"] = {50, 0, 40};
    wind["RightLowerArm"] = {-90, 0, 0};
    wind["LeftUpperArm"] = {-30, 0, -20};
    wind["LeftLowerArm"] = {-50, 0, 0};
    Pose strike;
    strike.hz = 0.10;
    strike.hy = -0.06;
    LegIK(strike, "Left", 0.32, kAnkleY);
    LegIK(strike, "Right", -0.22, kAnkleY, 25);
    strike["Spine"] = {20, 0, 0};
    strike["Chest"] = {0, -35, 0};
    strike["RightUpperArm"] = {-110, 0, 10};
    strike["RightLowerArm"] = {-10, 0, 0};
    strike["LeftUpperArm"] = {25, 0, -15};
    strike["LeftLowerArm"] = {-40, 0, 0};
    Pose follow = strike;
    follow["RightUpperArm"] = {-70, 0, -10};
    follow["Chest"] = {0, -40, 0};
    c.keys = {{0, Standing()}, {0.3, wind}, {0.5, strike}, {0.7, follow}, {1.2, Standing()}};
    out.push_back(c);
  }
  return out;
}

// ---- Controllers --------------------------------------------------------------------------------

// Ability index numbers (the "AbilityIndex" parameter); docs/animation.md lists them for the
// character templates. 0 and -1 mean no ability.
enum AbilityIndex { kJump = 1, kFall = 2, kHeightChange = 3, kPush = 4, kPushed = 5, kHang = 6, kClimb = 7 };

Json Param(const char* name, const char* type) { return {{"m_Name", name}, {"m_Type", type}}; }
Json Cond(const char* mode, const char* parameter, double threshold = 0) {
  Json c = {{"m_Mode", mode}, {"m_Parameter", parameter}};
  if (std::string(mode) != "If" && std::string(mode) != "IfNot") c["m_Threshold"] = threshold;
  return c;
}
Json Transition(const char* to, double duration, Json conditions) {
  return {{"m_Destination", to}, {"m_Duration", duration}, {"m_Conditions", std::move(conditions)}};
}
Json ExitAtEnd(const char* to, double duration) {
  return {{"m_Destination", to}, {"m_HasExitTime", true}, {"m_ExitTime", 1.0}, {"m_Duration", duration}};
}
Json AbilityStart(const char* to, int index, double duration) {
  Json t = Transition(to, duration, {Cond("If", "AbilityChange"), Cond("Equals", "AbilityIndex", index)});
  t["m_CanTransitionToSelf"] = false;
  return t;
}
Json ClipState(const char* name, const char* clip, Json transitions) {
  return {{"m_Name", name}, {"m_Clip", std::string("Clips/") + clip}, {"m_Transitions", std::move(transitions)}};
}
Json Tree(const std::vector<std::pair<const char*, std::pair<double, double>>>& children) {
  Json ch = Json::array();
  for (const auto& [clip, at] : children)
    ch.push_back({{"m_Clip", std::string("Clips/") + clip}, {"m_Position", {at.first, at.second}}});
  return {{"m_BlendType", "FreeformDirectional2D"},
          {"m_BlendParameter", "Horizontal"},
          {"m_BlendParameterY", "Forward"},
          {"m_Children", ch}};
}

Json Parameters() {
  return Json::array({Param("Horizontal", "Float"), Param("Forward", "Float"), Param("IsMoving", "Bool"),
                      Param("IsDead", "Bool"), Param("AbilityIndex", "Int"), Param("AbilityIntData", "Int"),
                      Param("AbilityChange", "Trigger")});
}

Json LocomotionState(Json transitions) {
  // Walks at 0.5, runs at 1 (full input), the sprint at 3 (input scaled up by the speed abilities).
  return {{"m_Name", "Locomotion"},
          {"m_BlendTree", Tree({{"Idle", {0, 0}},
                                {"WalkForward", {0, 0.5}},
                                {"RunForward", {0, 1}},
                                {"SprintForward", {0, 3}},
                                {"WalkBackward", {0, -0.5}},
                                {"RunBackward", {0, -1}},
                                {"WalkRight", {0.5, 0}},
                                {"RunRight", {1, 0}},
                                {"WalkLeft", {-0.5, 0}},
                                {"RunLeft", {-1, 0}}})},
          {"m_Transitions", std::move(transitions)}};
}

Json Leave(int index, double duration) {
  return Transition("Locomotion", duration, {Cond("NotEqual", "AbilityIndex", index)});
}

Json CharacterController() {
  Json states = Json::array();
  states.push_back(LocomotionState(Json::array()));
  states.push_back({{"m_Name", "Crouch"},
                    {"m_BlendTree", Tree({{"CrouchIdle", {0, 0}},
                                          {"CrouchForward", {0, 0.5}},
                                          {"CrouchBackward", {0, -0.5}},
                                          {"CrouchRight", {0.5, 0}},
                                          {"CrouchLeft", {-0.5, 0}}})},
                    {"m_Transitions", {Leave(kHeightChange, 0.2)}}});
  states.push_back(ClipState("Jump", "Jump", {Leave(kJump, 0.15)}));
  states.push_back(ClipState("Fall", "Fall", {Leave(kFall, 0.15)}));
  states.push_back(ClipState("Push", "Push", {Leave(kPush, 0.15), ExitAtEnd("Locomotion", 0.15)}));
  states.push_back(ClipState("GetUpFront", "GetUpFront", {Leave(kPushed, 0.2), ExitAtEnd("Locomotion", 0.2)}));
  states.push_back(ClipState("GetUpBack", "GetUpBack", {Leave(kPushed, 0.2), ExitAtEnd("Locomotion", 0.2)}));
  states.push_back(ClipState("Climb", "Climb",
                             {Transition("Locomotion", 0.15,
                                         {Cond("NotEqual", "AbilityIndex", kHang), Cond("NotEqual", "AbilityIndex", kClimb)}),
                              ExitAtEnd("Locomotion", 0.15)}));
  Json getUpFront = AbilityStart("GetUpFront", kPushed, 0);
  getUpFront["m_Conditions"].push_back(Cond("Equals", "AbilityIntData", 1));
  Json getUpBack = AbilityStart("GetUpBack", kPushed, 0);
  getUpBack["m_Conditions"].push_back(Cond("Equals", "AbilityIntData", 2));
  Json any = Json::array({AbilityStart("Jump", kJump, 0.1), AbilityStart("Fall", kFall, 0.2),
                          AbilityStart("Crouch", kHeightChange, 0.2), AbilityStart("Push", kPush, 0.1), getUpFront,
                          getUpBack,
                          AbilityStart("GetUpFront", kPushed, 0),  // any other AbilityIntData
                          AbilityStart("Climb", kHang, 0.05), AbilityStart("Climb", kClimb, 0.05)});
  Json layer = {{"m_Name", "Base Layer"}, {"m_DefaultState", "Locomotion"}, {"m_States", states},
                {"m_AnyStateTransitions", any}};
  return {{"$type", "AnimatorController"},
          {"$comment", "Players and bots. Ability indices: docs/animation.md. Written by lift_animgen."},
          {"m_Parameters", Parameters()},
          {"m_Layers", Json::array({layer})}};
}

Json EnemyController() {
  Json states = Json::array();
  states.push_back(LocomotionState(Json::array()));
  states.push_back(ClipState("Jump", "Jump", {Leave(kJump, 0.15)}));
  states.push_back(ClipState("Fall", "Fall", {Leave(kFall, 0.15)}));
  states.push_back(ClipState("Hit", "Hit", {ExitAtEnd("Locomotion", 0.2)}));
  // The hit is the ability-change trigger with no ability running (index 0 or -1).
  Json hit = Transition("Hit", 0.1, {Cond("If", "AbilityChange"), Cond("Less", "AbilityIndex", 1)});
  hit["m_CanTransitionToSelf"] = false;
  Json any = Json::array({AbilityStart("Jump", kJump, 0.1), AbilityStart("Fall", kFall, 0.2), hit});
  Json layer = {{"m_Name", "Base Layer"}, {"m_DefaultState", "Locomotion"}, {"m_States", states},
                {"m_AnyStateTransitions", any}};
  return {{"$type", "AnimatorController"},
          {"$comment", "Enemies. Ability indices: docs/animation.md. Written by lift_animgen."},
          {"m_Parameters", Parameters()},
          {"m_Layers", Json::array({layer})}};
}

// ---- Main ---------------------------------------------------------------------------------------

// Small values (a key, a condition, a vector, an event) on one line; the structure around them
// indented. Clips are mostly keys, so this keeps them short and their diffs readable.
bool OneLine(const Json& j) {
  auto flat = [](const Json& v) {
    return v.is_primitive() || (v.is_array() && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_primitive(); }));
  };
  if (j.is_array()) return flat(j);
  if (j.is_object()) return std::all_of(j.begin(), j.end(), flat);
  return true;
}

void Print(const Json& j, int depth, std::string& out) {
  if (OneLine(j)) {
    out += j.dump();
    return;
  }
  const std::string pad(2 * (depth + 1), ' '), end(2 * depth, ' ');
  const bool object = j.is_object();
  out += object ? "{\n" : "[\n";
  size_t i = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++i) {
    out += pad;
    if (object) out += Json(it.key()).dump() + ": ";
    Print(it.value(), depth + 1, out);
    out += i + 1 < j.size() ? ",\n" : "\n";
  }
  out += end + (object ? "}" : "]");
}

bool Write(const fs::path& path, const Json& j) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
  }
  std::string text;
  Print(j, 0, text);
  out << text << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lift_animgen <assets folder>\n");
    return 2;
  }
  const fs::path assets = argv[1];
  bool ok = Write(assets / "Resources/Templates/Rigs/Humanoid.json", RigTemplate());
  ok = Write(assets / "Animation/Avatars/Humanoid.json", AvatarAsset()) && ok;
  int clips = 0;
  for (const auto& group : {Locomotion(), Airborne(), Actions()})
    for (const ClipSpec& c : group) {
      ok = Write(assets / "Animation/Clips" / (c.name + ".json"), ClipAsset(c)) && ok;
      ++clips;
    }
  ok = Write(assets / "Animation/Controllers/Character.json", CharacterController()) && ok;
  ok = Write(assets / "Animation/Controllers/Enemy.json", EnemyController()) && ok;
  std::printf("lift_animgen: rig, avatar, %d clips and 2 controllers written under %s\n", clips,
              assets.string().c_str());
  return ok ? 0 : 1;
}
