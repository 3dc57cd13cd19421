// Writes the skin catalogue: one skin template per look (the humanoid rig with its bones, a body
// renderer and an arms renderer on the overlay layer, each a list of low-poly parts on the bones), the
// SkinData asset that sells it, the shared colour materials the parts name, and the small pattern
// textures some clothes wear. Also writes the enemies' skins in the same form. Every look is a row
// of the tables below: proportions, colours, clothes, hair and hats. Deterministic: the same source
// writes the same bytes.
//
//   lift_skingen <assets folder>
//
// Sections: output · the rig · the parts of a look · the catalogue · main.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/rig/HumanoidRig.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// ---- Output ---------------------------------------------------------------------------------------

/// Short arrays and small objects on one line, the rest one member a line.
void Print(const Json& j, int depth, std::string& out) {
  const std::string flat = j.dump();
  if (!j.is_structured() || flat.size() + depth * 2 <= 110) {
    out += flat;
    return;
  }
  const bool object = j.is_object();
  out += object ? "{\n" : "[\n";
  const std::string pad((depth + 1) * 2, ' ');
  size_t i = 0;
  for (auto it = j.begin(); it != j.end(); ++it, ++i) {
    out += pad;
    if (object) out += Json(it.key()).dump() + ": ";
    Print(it.value(), depth + 1, out);
    out += i + 1 < j.size() ? ",\n" : "\n";
  }
  out += std::string(depth * 2, ' ') + (object ? "}" : "]");
}

bool Write(const fs::path& path, const Json& j) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "skingen: cannot write %s\n", path.string().c_str());
    return false;
  }
  std::string text;
  Print(j, 0, text);
  out << text << "\n";
  return static_cast<bool>(out);
}

double Round(double v) { return std::round(v * 1000.0) / 1000.0; }
Json Vec(double x, double y, double z) { return Json::array({Round(x), Round(y), Round(z)}); }

// ---- The rig --------------------------------------------------------------------------------------

// The humanoid rig of the animation content (tools/rig, shared with tools/animgen), bind pose.
using Bone = LiftTools::RigBone;
constexpr const auto& kBones = LiftTools::kHumanoidRig;
constexpr int kBoneCount = static_cast<int>(kBones.size());
constexpr int kFirstBoneId = 100;  // local ids of the bones in a skin file: 100 + index

int BoneIndex(const std::string& name) {
  for (int i = 0; i < kBoneCount; ++i)
    if (name == kBones[i].name) return i;
  std::fprintf(stderr, "skingen: unknown bone %s\n", name.c_str());
  std::exit(1);
}

Json BoneNode(int index) {
  const Bone& b = kBones[index];
  Json node = {{"id", kFirstBoneId + index}, {"name", b.name}, {"position", Vec(b.x, b.y, b.z)}};
  Json children = Json::array();
  for (int i = 0; i < kBoneCount; ++i)
    if (kBones[i].parent && std::string(kBones[i].parent) == b.name) children.push_back(BoneNode(i));
  if (!children.empty()) node["children"] = children;
  return node;
}

// ---- The parts of a look --------------------------------------------------------------------------

enum class Hair { None, Short, Long, Ponytail, Mohawk, Bun, Spiky };
enum class Hat { None, Cap, TopHat, ChefHat, HardHat, Helmet, Crown, Headband, Beanie, Bucket, Antenna, Visor };
enum class Legs { Trousers, Shorts, Skirt };
enum class Sleeves { Long, Short };

/// A material: a colour, optionally a pattern texture, optionally unlit (glowing eyes, visors).
struct Paint {
  std::string color;
  std::string pattern;  // "" or a texture under Textures/Skins/
  bool unlit = false;
  std::string Path() const {
    std::string p = "Materials/Skins/" + color.substr(1);
    if (!pattern.empty()) p += "_" + pattern;
    if (unlit) p += "_Glow";
    return p;
  }
};

struct Look {
  std::string name;
  int price = 0;
  int sortIndex = 0;
  double height = 1.0;      // uniform scale of the rig
  double width = 1.0;       // torso and hips breadth
  double belly = 1.0;       // torso depth
  double headSize = 1.0;
  double limbs = 1.0;       // arm and leg thickness
  Paint skin{"#E0B08A"};
  Paint shirt{"#2F6FE0"};   // the body renderer's own material (CharacterSkin recolours it)
  Paint legs{"#23324F"};
  Paint shoes{"#1E1F22"};
  Paint hair{"#3B2A20"};
  Paint accent{"#FFFFFF"};  // hats, ties, belts, trims
  Paint eyes{"#1A1A1E"};
  Hair hairStyle = Hair::Short;
  Hat hat = Hat::None;
  Legs legwear = Legs::Trousers;
  Sleeves sleeves = Sleeves::Long;
  bool tie = false, backpack = false, belt = false, glasses = false, beard = false, cape = false;
  bool boots = false, gloves = false, apron = false, coat = false, scarf = false;
  std::string controllerComment;
};

struct Part {
  std::string bone;
  const char* primitive;
  double px, py, pz;
  double sx, sy, sz;
  std::string material;  // "" = the renderer's
  double rx = 0, ry = 0, rz = 0;
};

class PartList {
 public:
  std::vector<Part> body, arms;
  std::map<std::string, Paint> materials;

  void Add(std::vector<Part>& to, std::string bone, const char* primitive, double px, double py, double pz, double sx,
           double sy, double sz, const Paint* paint, double rx = 0, double ry = 0, double rz = 0) {
    std::string material;
    if (paint) {
      material = paint->Path();
      materials[material] = *paint;
    }
    to.push_back({std::move(bone), primitive, px, py, pz, sx, sy, sz, material, rx, ry, rz});
  }
  void Body(std::string bone, const char* primitive, double px, double py, double pz, double sx, double sy, double sz,
            const Paint* paint, double rx = 0, double ry = 0, double rz = 0) {
    Add(body, std::move(bone), primitive, px, py, pz, sx, sy, sz, paint, rx, ry, rz);
  }
  void Arm(std::string bone, const char* primitive, double px, double py, double pz, double sx, double sy, double sz,
           const Paint* paint) {
    Add(arms, std::move(bone), primitive, px, py, pz, sx, sy, sz, paint);
  }
};

/// Every part of a look. The shirt parts name no material: they take the body renderer's.
PartList BuildParts(const Look& l) {
  PartList p;
  const Paint* shirt = nullptr;
  const double w = l.width, d = l.belly, h = l.headSize, t = l.limbs;

  // Head, on the head bone (hidden in first person).
  p.Body("Head", "Cube", 0, 0.11 * h, 0, 0.24 * h, 0.26 * h, 0.24 * h, &l.skin);
  p.Body("Head", "Cube", -0.055 * h, 0.13 * h, 0.121 * h, 0.04 * h, 0.045 * h, 0.01, &l.eyes);
  p.Body("Head", "Cube", 0.055 * h, 0.13 * h, 0.121 * h, 0.04 * h, 0.045 * h, 0.01, &l.eyes);
  p.Body("Neck", "Cylinder", 0, 0.04, 0, 0.12, 0.05, 0.12, &l.skin);
  switch (l.hairStyle) {
    case Hair::None: break;
    case Hair::Short:
      p.Body("Head", "Cube", 0, 0.235 * h, -0.01 * h, 0.26 * h, 0.06 * h, 0.26 * h, &l.hair);
      p.Body("Head", "Cube", 0, 0.16 * h, -0.115 * h, 0.26 * h, 0.14 * h, 0.04 * h, &l.hair);
      break;
    case Hair::Long:
      p.Body("Head", "Cube", 0, 0.235 * h, -0.01 * h, 0.27 * h, 0.07 * h, 0.27 * h, &l.hair);
      p.Body("Head", "Cube", 0, 0.06 * h, -0.12 * h, 0.28 * h, 0.36 * h, 0.05 * h, &l.hair);
      p.Body("Head", "Cube", -0.13 * h, 0.1 * h, -0.03 * h, 0.03 * h, 0.26 * h, 0.16 * h, &l.hair);
      p.Body("Head", "Cube", 0.13 * h, 0.1 * h, -0.03 * h, 0.03 * h, 0.26 * h, 0.16 * h, &l.hair);
      break;
    case Hair::Ponytail:
      p.Body("Head", "Cube", 0, 0.235 * h, -0.01 * h, 0.26 * h, 0.06 * h, 0.26 * h, &l.hair);
      p.Body("Head", "Cube", 0, 0.16 * h, -0.115 * h, 0.26 * h, 0.14 * h, 0.04 * h, &l.hair);
      p.Body("Head", "Capsule", 0, 0.08 * h, -0.17 * h, 0.08, 0.14, 0.08, &l.hair, 20);
      break;
    case Hair::Mohawk:
      p.Body("Head", "Cube", 0, 0.29 * h, -0.02 * h, 0.05 * h, 0.12 * h, 0.26 * h, &l.hair);
      break;
    case Hair::Bun:
      p.Body("Head", "Cube", 0, 0.235 * h, -0.01 * h, 0.26 * h, 0.06 * h, 0.26 * h, &l.hair);
      p.Body("Head", "Sphere", 0, 0.3 * h, -0.06 * h, 0.12 * h, 0.12 * h, 0.12 * h, &l.hair);
      break;
    case Hair::Spiky:
      for (int i = -1; i <= 1; ++i)
        p.Body("Head", "Cube", 0.07 * i * h, 0.27 * h, -0.01 * h, 0.07 * h, 0.1 * h, 0.24 * h, &l.hair, 0, 0, -18.0 * i);
      break;
  }
  switch (l.hat) {
    case Hat::None: break;
    case Hat::Cap:
      p.Body("Head", "Cube", 0, 0.255 * h, 0, 0.27 * h, 0.07 * h, 0.27 * h, &l.accent);
      p.Body("Head", "Cube", 0, 0.225 * h, 0.16 * h, 0.27 * h, 0.02 * h, 0.12 * h, &l.accent);
      break;
    case Hat::TopHat:
      p.Body("Head", "Cylinder", 0, 0.25 * h, 0, 0.36 * h, 0.02 * h, 0.36 * h, &l.accent);
      p.Body("Head", "Cylinder", 0, 0.36 * h, 0, 0.24 * h, 0.1 * h, 0.24 * h, &l.accent);
      break;
    case Hat::ChefHat:
      p.Body("Head", "Cylinder", 0, 0.3 * h, 0, 0.27 * h, 0.07 * h, 0.27 * h, &l.accent);
      p.Body("Head", "Sphere", 0, 0.43 * h, 0, 0.34 * h, 0.2 * h, 0.34 * h, &l.accent);
      break;
    case Hat::HardHat:
      p.Body("Head", "Sphere", 0, 0.24 * h, 0, 0.3 * h, 0.2 * h, 0.3 * h, &l.accent);
      p.Body("Head", "Cylinder", 0, 0.24 * h, 0.01, 0.36 * h, 0.01 * h, 0.36 * h, &l.accent);
      break;
    case Hat::Helmet:
      p.Body("Head", "Cube", 0, 0.14 * h, -0.005, 0.29 * h, 0.33 * h, 0.29 * h, &l.accent);
      p.Body("Head", "Cube", 0, 0.13 * h, 0.146 * h, 0.22 * h, 0.05 * h, 0.01, &l.eyes);
      p.Body("Head", "Cube", 0, 0.36 * h, -0.04, 0.04 * h, 0.12 * h, 0.2 * h, &l.hair);
      break;
    case Hat::Crown:
      p.Body("Head", "Cylinder", 0, 0.28 * h, 0, 0.26 * h, 0.05 * h, 0.26 * h, &l.accent);
      for (int i = 0; i < 5; ++i) {
        const double a = i * 2 * 3.14159265 / 5;
        p.Body("Head", "Cube", 0.11 * h * std::sin(a), 0.34 * h, 0.11 * h * std::cos(a), 0.04 * h, 0.07 * h, 0.04 * h,
               &l.accent, 0, i * 72.0, 0);
      }
      break;
    case Hat::Headband:
      p.Body("Head", "Cube", 0, 0.2 * h, 0, 0.255 * h, 0.04 * h, 0.255 * h, &l.accent);
      p.Body("Head", "Cube", 0.03, 0.19 * h, -0.15 * h, 0.04, 0.03, 0.12, &l.accent, 30, 0, 0);
      break;
    case Hat::Beanie:
      p.Body("Head", "Sphere", 0, 0.22 * h, -0.005, 0.28 * h, 0.2 * h, 0.28 * h, &l.accent);
      p.Body("Head", "Sphere", 0, 0.34 * h, -0.01, 0.07 * h, 0.07 * h, 0.07 * h, &l.hair);
      break;
    case Hat::Bucket:
      p.Body("Head", "Cylinder", 0, 0.23 * h, 0, 0.38 * h, 0.015 * h, 0.38 * h, &l.accent);
      p.Body("Head", "Cylinder", 0, 0.28 * h, 0, 0.27 * h, 0.06 * h, 0.27 * h, &l.accent);
      break;
    case Hat::Antenna:
      p.Body("Head", "Cylinder", 0, 0.33 * h, 0, 0.02, 0.08 * h, 0.02, &l.accent);
      p.Body("Head", "Sphere", 0, 0.43 * h, 0, 0.06, 0.06, 0.06, &l.eyes);
      break;
    case Hat::Visor:
      p.Body("Head", "Sphere", 0, 0.12 * h, 0, 0.38 * h, 0.38 * h, 0.38 * h, &l.accent);
      p.Body("Head", "Cube", 0, 0.13 * h, 0.14 * h, 0.26 * h, 0.13 * h, 0.1 * h, &l.eyes);
      break;
  }
  if (l.glasses) {
    p.Body("Head", "Cube", 0, 0.13 * h, 0.128 * h, 0.22 * h, 0.06 * h, 0.01, &l.accent);
  }
  if (l.beard) {
    p.Body("Head", "Cube", 0, 0.015 * h, 0.09 * h, 0.22 * h, 0.09 * h, 0.08 * h, &l.hair);
  }

  // Torso and hips.
  p.Body("Spine", "Cube", 0, 0.19, 0, 0.38 * w, 0.44, 0.24 * d, shirt);
  if (l.scarf) p.Body("Chest", "Cube", 0, 0.21, 0.0, 0.3 * w, 0.07, 0.26 * d, &l.accent);
  if (l.tie) {
    p.Body("Chest", "Cube", 0, 0.1, 0.122 * d, 0.06, 0.22, 0.01, &l.accent);
    p.Body("Chest", "Cube", 0, 0.2, 0.122 * d, 0.08, 0.04, 0.012, &l.accent);
  }
  if (l.apron) p.Body("Spine", "Cube", 0, 0.0, 0.125 * d, 0.3 * w, 0.55, 0.01, &l.accent);
  if (l.backpack) {
    p.Body("Chest", "Cube", 0, 0.02, -0.19 * d, 0.3 * w, 0.36, 0.14, &l.accent);
    p.Body("Chest", "Cube", 0, -0.08, -0.27 * d, 0.24 * w, 0.14, 0.04, &l.legs);
  }
  if (l.cape) p.Body("Chest", "Cube", 0, -0.25, -0.15 * d, 0.42 * w, 0.9, 0.02, &l.accent, -6, 0, 0);
  if (l.coat) {
    p.Body("Hips", "Cube", 0, -0.2, 0, 0.4 * w, 0.42, 0.26 * d, shirt);
  }
  p.Body("Hips", "Cube", 0, -0.02, 0, 0.36 * w, 0.2, 0.22 * d, &l.legs);
  if (l.belt) p.Body("Hips", "Cube", 0, 0.07, 0, 0.37 * w, 0.04, 0.23 * d, &l.accent);
  if (l.legwear == Legs::Skirt) p.Body("Hips", "Cylinder", 0, -0.14, 0, 0.46 * w, 0.18, 0.34 * d, &l.legs);

  // Legs: trousers, shorts (bare lower legs) or a skirt (bare legs).
  for (const char* side : {"Left", "Right"}) {
    const std::string s = side;
    const Paint* upper = l.legwear == Legs::Skirt ? &l.skin : &l.legs;
    const Paint* lower = l.legwear == Legs::Trousers ? &l.legs : &l.skin;
    p.Body(s + "UpperLeg", "Cube", 0, -0.2, 0, 0.16 * t, 0.42, 0.16 * t, upper);
    p.Body(s + "LowerLeg", "Cube", 0, -0.2, 0, 0.14 * t, 0.4, 0.14 * t, lower);
    if (l.boots) p.Body(s + "LowerLeg", "Cube", 0, -0.3, 0, 0.16 * t, 0.22, 0.16 * t, &l.shoes);
    p.Body(s + "Foot", "Cube", 0, -0.04, 0.04, 0.14 * t, 0.08, 0.26, &l.shoes);
  }

  // Arms: the overlay renderer, so the first-person camera draws them over the world.
  for (const char* side : {"Left", "Right"}) {
    const std::string s = side;
    const double x = s == "Left" ? -0.04 : 0.04;
    const Paint* forearm = l.sleeves == Sleeves::Long ? shirt : &l.skin;
    p.Arm(s + "UpperArm", "Cube", x, -0.14, 0, 0.12 * t, 0.32, 0.12 * t, shirt);
    p.Arm(s + "LowerArm", "Cube", x, -0.12, 0, 0.1 * t, 0.26, 0.1 * t, forearm);
    p.Arm(s + "Hand", "Cube", x, -0.05, 0, 0.08 * t, 0.11, 0.09 * t, l.gloves ? &l.accent : &l.skin);
  }
  p.materials[l.shirt.Path()] = l.shirt;
  return p;
}

Json PartJson(const Part& part) {
  Json j = {{"m_Bone", BoneIndex(part.bone)}, {"m_Primitive", part.primitive}, {"m_Position", Vec(part.px, part.py, part.pz)}};
  if (part.rx != 0 || part.ry != 0 || part.rz != 0) j["m_Rotation"] = Vec(part.rx, part.ry, part.rz);
  j["m_Scale"] = Vec(part.sx, part.sy, part.sz);
  if (!part.material.empty()) j["m_Material"] = part.material;
  return j;
}

Json Renderer(const Look& look, const std::vector<Part>& parts) {
  Json bones = Json::array();
  for (int i = 0; i < kBoneCount; ++i) bones.push_back({{"$ref", kFirstBoneId + i}});
  Json list = Json::array();
  for (const Part& part : parts) list.push_back(PartJson(part));
  return {{"$type", "SkinnedMeshRenderer"},
          {"m_Material", look.shirt.Path()},
          {"m_Bones", bones},
          {"m_RootBone", {{"$ref", kFirstBoneId}}},
          {"m_LocalBounds", {{"m_Center", Vec(0, -0.05, 0)}, {"m_Extents", Vec(0.6, 1.05, 0.6)}}},
          {"m_Parts", list}};
}

/// The skin template: CharacterSkin and an animator with the humanoid avatar on the root (the
/// character takes the avatar over), the rig, the body and the overlay arms.
Json SkinTemplate(const Look& look, const PartList& parts, const std::string& comment) {
  Json rig = {{"name", "Rig"}, {"scale", Vec(look.height, look.height, look.height)}, {"children", Json::array({BoneNode(0)})}};
  // The body hides in first person (the camera stands inside it); the arms then draw over the world.
  Json body = {{"name", "Body"}, {"components", Json::array({{{"$type", "ThirdPersonObject"}}, Renderer(look, parts.body)})}};
  Json arms = {{"name", "Arms"}, {"layer", 6}, {"components", Json::array({Renderer(look, parts.arms)})}};
  Json root = {{"name", look.name},
               {"components", Json::array({{{"$type", "CharacterSkin"}},
                                           {{"$type", "Animator"}, {"m_Avatar", "Avatars/Humanoid"}, {"m_ApplyRootMotion", false}}})},
               {"children", Json::array({rig, body, arms})}};
  return {{"$type", "Template"}, {"$comment", comment}, {"root", root}};
}

// ---- Textures and materials -----------------------------------------------------------------------

/// A 32 x 32 grey pattern (the material's colour tints it).
bool WritePattern(const fs::path& path, const std::string& pattern) {
  constexpr int n = 32;
  std::vector<uint8_t> rgba(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double v = 1;
      if (pattern == "Stripes") v = (y / 4) % 2 ? 1.0 : 0.62;
      else if (pattern == "Checks") v = ((x / 8) + (y / 8)) % 2 ? 1.0 : 0.55;
      else if (pattern == "Dots") v = std::hypot((x % 8) - 3.5, (y % 8) - 3.5) < 2.2 ? 0.5 : 1.0;
      else if (pattern == "Plates") v = (x % 16 == 0 || y % 11 == 0) ? 0.45 : 0.9 + 0.1 * ((x + y) % 16) / 16.0;
      else if (pattern == "Denim") v = 0.8 + 0.2 * (((x + 2 * y) % 5) == 0) - 0.12 * (((x * 7 + y * 3) % 11) == 0);
      const uint8_t g = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
      uint8_t* px = &rgba[(y * n + x) * 4];
      px[0] = px[1] = px[2] = g;
      px[3] = 255;
    }
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  return stbi_write_png(path.string().c_str(), n, n, 4, rgba.data(), n * 4) != 0;
}

Json MaterialJson(const Paint& paint) {
  Json j = {{"$type", "Material"}, {"m_Color", paint.color}};
  if (!paint.pattern.empty()) {
    j["m_MainTexture"] = "Textures/Skins/" + paint.pattern;
    j["m_MainTextureScale"] = Json::array({2, 2});
  }
  if (paint.unlit) j["m_Lit"] = false;
  return j;
}

// ---- The catalogue --------------------------------------------------------------------------------

Paint P(const char* color, const char* pattern = "") { return Paint{color, pattern, false}; }
Paint Glow(const char* color) { return Paint{color, "", true}; }

/// The player skins, in shop order. Character_2 is the default (GameData's DefaultPlayerSkin).
std::vector<Look> PlayerLooks() {
  std::vector<Look> looks;
  auto add = [&](Look l) { looks.push_back(std::move(l)); };
  {  // Character_1: the intern in a white shirt and a tie.
    Look l; l.name = "Character_1"; l.price = 0; l.sortIndex = 1;
    l.shirt = P("#F2F2EE"); l.legs = P("#4A4E57"); l.accent = P("#B3202A"); l.hair = P("#1F1A17");
    l.tie = true; l.hairStyle = Hair::Short; add(l);
  }
  {  // Character_2: the office worker in blue (the look a new player has).
    Look l; l.name = "Character_2"; l.price = 0; l.sortIndex = 2;
    l.shirt = P("#2F6FE0"); l.legs = P("#23324F"); add(l);
  }
  {  // Character_3: the courier: cap, striped shirt, shorts, backpack.
    Look l; l.name = "Character_3"; l.price = 250; l.sortIndex = 3;
    l.shirt = P("#F5C518", "Stripes"); l.legs = P("#3A3F2C"); l.accent = P("#D62E2E"); l.skin = P("#C68A62");
    l.hat = Hat::Cap; l.legwear = Legs::Shorts; l.sleeves = Sleeves::Short; l.backpack = true; add(l);
  }
  {  // Character_4: the chef: tall hat, apron, checked trousers.
    Look l; l.name = "Character_4"; l.price = 500; l.sortIndex = 4;
    l.shirt = P("#FAFAFA"); l.legs = P("#2B2B2B", "Checks"); l.accent = P("#FFFFFF"); l.shoes = P("#FFFFFF");
    l.hat = Hat::ChefHat; l.apron = true; l.belly = 1.25; l.width = 1.1; l.hairStyle = Hair::None; add(l);
  }
  {  // Character_5: the punk: green mohawk, black vest, denim, boots.
    Look l; l.name = "Character_5"; l.price = 750; l.sortIndex = 5;
    l.shirt = P("#151515"); l.legs = P("#3B5C95", "Denim"); l.hair = P("#39E639"); l.accent = P("#C0C0C0");
    l.hairStyle = Hair::Mohawk; l.sleeves = Sleeves::Short; l.boots = true; l.belt = true; l.skin = P("#F0C8A8");
    add(l);
  }
  {  // Character_6: the doctor: long white coat, glasses, teal scrubs.
    Look l; l.name = "Character_6"; l.price = 1000; l.sortIndex = 6;
    l.shirt = P("#F4F7F8"); l.legs = P("#2A9D8F"); l.accent = P("#222222"); l.hair = P("#8A6A44");
    l.coat = true; l.glasses = true; l.hairStyle = Hair::Bun; l.skin = P("#8D5B3E"); add(l);
  }
  {  // Character_7: the builder: hard hat, hi-vis vest with stripes, tool belt, boots, broad.
    Look l; l.name = "Character_7"; l.price = 1500; l.sortIndex = 7;
    l.shirt = P("#FF7A00", "Stripes"); l.legs = P("#4B3A26"); l.accent = P("#FFD400"); l.shoes = P("#5A3A1A");
    l.hat = Hat::HardHat; l.belt = true; l.boots = true; l.width = 1.18; l.limbs = 1.15; l.height = 1.04;
    l.beard = true; l.sleeves = Sleeves::Short; add(l);
  }
  {  // Character_8: the ninja: black, red headband, slim and tall.
    Look l; l.name = "Character_8"; l.price = 2000; l.sortIndex = 8;
    l.shirt = P("#1B1B22"); l.legs = P("#1B1B22"); l.shoes = P("#0E0E12"); l.accent = P("#D01C1F");
    l.hair = P("#1B1B22"); l.hat = Hat::Headband; l.width = 0.9; l.limbs = 0.9; l.height = 1.06; l.gloves = true;
    l.accent = P("#D01C1F"); add(l);
  }
  {  // Character_9: the knight: plated armour, closed helmet with a plume.
    Look l; l.name = "Character_9"; l.price = 2500; l.sortIndex = 9;
    l.shirt = P("#A9B1BB", "Plates"); l.legs = P("#7D858F", "Plates"); l.accent = P("#C9CED6", "Plates");
    l.shoes = P("#5B6068"); l.hair = P("#C62828"); l.eyes = P("#101014"); l.hat = Hat::Helmet; l.gloves = true;
    l.hairStyle = Hair::None; l.width = 1.12; l.boots = true; add(l);
  }
  {  // Character_10: the astronaut: bulky white suit, gold visor, life-support pack.
    Look l; l.name = "Character_10"; l.price = 3000; l.sortIndex = 10;
    l.shirt = P("#EDEDED"); l.legs = P("#DADADA"); l.accent = P("#F0F0F0"); l.shoes = P("#9E9E9E");
    l.eyes = Glow("#E7B43A"); l.hat = Hat::Visor; l.hairStyle = Hair::None; l.backpack = true; l.gloves = true;
    l.width = 1.2; l.belly = 1.2; l.limbs = 1.3; l.boots = true; add(l);
  }
  {  // Character_11: the monarch: crown, cape, beard, purple robes.
    Look l; l.name = "Character_11"; l.price = 4000; l.sortIndex = 11;
    l.shirt = P("#5E2B97"); l.legs = P("#3A1B5E"); l.accent = P("#F2C230"); l.hair = P("#D9D9D9");
    l.hat = Hat::Crown; l.cape = true; l.beard = true; l.coat = true; l.belt = true; l.height = 1.03;
    l.belly = 1.15; add(l);
  }
  {  // Character_12: the robot: chrome, a bigger box head with an antenna and glowing eyes, stocky.
    Look l; l.name = "Character_12"; l.price = 5000; l.sortIndex = 12;
    l.skin = P("#B8C2CC", "Plates"); l.shirt = P("#8F9BA8", "Plates"); l.legs = P("#6E7A87"); l.shoes = P("#3E4650");
    l.accent = P("#D0D6DC"); l.eyes = Glow("#35E0FF"); l.hat = Hat::Antenna; l.hairStyle = Hair::None;
    l.headSize = 1.25; l.height = 0.92; l.width = 1.15; l.limbs = 1.1; add(l);
  }
  {  // Character_13: the gardener: bucket hat, checked shirt, long hair, dungarees.
    Look l; l.name = "Character_13"; l.price = 1200; l.sortIndex = 13;
    l.shirt = P("#C23B3B", "Checks"); l.legs = P("#4E7A3A"); l.accent = P("#D8C38A"); l.hair = P("#C8872E");
    l.hat = Hat::Bucket; l.hairStyle = Hair::Long; l.legwear = Legs::Skirt; l.skin = P("#F3D2B5"); add(l);
  }
  {  // Character_14: the winter hiker: beanie, scarf, dotted jumper, ponytail.
    Look l; l.name = "Character_14"; l.price = 800; l.sortIndex = 14;
    l.shirt = P("#2E8B57", "Dots"); l.legs = P("#3F3F4F"); l.accent = P("#E94F37"); l.hair = P("#2A1B12");
    l.hat = Hat::Beanie; l.hairStyle = Hair::Ponytail; l.scarf = true; l.boots = true; l.gloves = true;
    l.skin = P("#B27A55"); add(l);
  }
  return looks;
}

/// The enemies' skins (worn by the enemy template; "Enemies/" in the resources).
std::vector<Look> EnemyLooks() {
  std::vector<Look> looks;
  const Paint red = P("#C8302A"), glow = Glow("#FFD23A");
  {  // The guard: navy uniform, peaked cap, big.
    Look l; l.name = "Enemy_Guard"; l.skin = red; l.eyes = glow; l.shirt = P("#1C2333"); l.legs = P("#1C2333");
    l.accent = P("#101522"); l.hat = Hat::Cap; l.hairStyle = Hair::None; l.height = 1.2; l.width = 1.1; l.belt = true;
    l.boots = true; looks.push_back(l);
  }
  {  // The janitor: orange overalls with a stripe, bucket hat, apron.
    Look l; l.name = "Enemy_Janitor"; l.skin = red; l.eyes = glow; l.shirt = P("#E07A1E", "Stripes");
    l.legs = P("#9C4F12"); l.accent = P("#5A1812"); l.hat = Hat::Bucket; l.hairStyle = Hair::None; l.height = 1.15;
    l.belly = 1.3; l.apron = true; l.gloves = true; looks.push_back(l);
  }
  {  // The manager: grey suit and tie, spiky hair, glasses, tall and thin.
    Look l; l.name = "Enemy_Manager"; l.skin = red; l.eyes = glow; l.shirt = P("#55585F"); l.legs = P("#3A3C41");
    l.accent = P("#7A0F0F"); l.hair = P("#111111"); l.hairStyle = Hair::Spiky; l.tie = true; l.glasses = true;
    l.height = 1.25; l.width = 0.95; l.coat = true; looks.push_back(l);
  }
  return looks;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lift_skingen <assets folder>\n");
    return 2;
  }
  const fs::path resources = fs::path(argv[1]) / "Resources";
  bool ok = true;
  std::map<std::string, Paint> materials;
  std::set<std::string> patterns;
  auto writeSkin = [&](const Look& look, const fs::path& file, const std::string& comment) {
    const PartList parts = BuildParts(look);
    for (const auto& [path, paint] : parts.materials) {
      materials[path] = paint;
      if (!paint.pattern.empty()) patterns.insert(paint.pattern);
    }
    ok = Write(file, SkinTemplate(look, parts, comment)) && ok;
    std::printf("%-16s %3zu body parts, %2zu arm parts\n", look.name.c_str(), parts.body.size(), parts.arms.size());
  };
  for (const Look& look : PlayerLooks()) {
    writeSkin(look, resources / "Templates/Skins" / (look.name + ".json"),
              "A player skin of the catalogue. Written by lift_skingen.");
    Json data = {{"$type", "SkinData"},
                 {"m_SkinPrefab", "Templates/Skins/" + look.name},
                 {"m_Price", look.price},
                 {"m_SortIndex", look.sortIndex}};  // no m_Icon: the shop renders each icon from the model
    ok = Write(resources / "Skins" / (look.name + ".json"), data) && ok;
  }
  for (const Look& look : EnemyLooks())
    writeSkin(look, resources / "Enemies" / (look.name + ".json"), "An enemy's skin. Written by lift_skingen.");
  for (const auto& [path, paint] : materials) ok = Write(resources / (path + ".json"), MaterialJson(paint)) && ok;
  for (const std::string& pattern : patterns) {
    const fs::path file = resources / "Textures/Skins" / (pattern + ".png");
    if (!WritePattern(file, pattern)) {
      std::fprintf(stderr, "skingen: cannot write %s\n", file.string().c_str());
      ok = false;
    }
  }
  std::printf("%zu materials, %zu textures\n", materials.size(), patterns.size());
  return ok ? 0 : 1;
}
