/*
 * Keeps an array of transform names indexed by humanoid bone and derives the two validity flags
 * from it. Rebuild filters m_Bones down to usable entries, and BoneName then reads only the array.
 * An edit to m_Bones therefore shows up only after another Rebuild.
 */
#include "engine/animation/Avatar.h"

namespace Engine {

const std::string& Avatar::BoneName(HumanBodyBones bone) const {
  // The return type is a reference, so the empty answer must outlive the call.
  static const std::string none;
  const int b = static_cast<int>(bone);
  return b >= 0 && b < kHumanBoneCount ? m_Names[b] : none;
}

void Avatar::Rebuild(ReadContext& ctx) {
  // Without this clearing, a second Rebuild would find its own earlier names and report each bone
  // as mapped twice.
  m_Names.fill(std::string());
  std::vector<HumanBone> kept;
  for (size_t i = 0; i < m_Bones.size(); ++i) {
    const HumanBone& hb = m_Bones[i];
    const std::string ptr = ReadContext::Child("/m_Bones", i);
    const int b = static_cast<int>(hb.m_Bone);
    if (b < 0 || b >= kHumanBoneCount) {
      ctx.Error(ReadContext::Child(ptr, "m_Bone"), "not a humanoid bone; left out");
      continue;
    }
    if (hb.m_Name.empty()) {
      ctx.Error(ReadContext::Child(ptr, "m_Name"), "a bone needs the name of its transform; left out");
      continue;
    }
    // A filled slot marks a duplicate: with Hips mapped to "A" and then "B", "A" stays and the
    // second entry leaves m_Bones too.
    if (!m_Names[b].empty()) {
      ctx.Error(ReadContext::Child(ptr, "m_Bone"),
                std::string(HumanBoneName(hb.m_Bone)) + " is mapped twice; the first is kept");
      continue;
    }
    m_Names[b] = hb.m_Name;
    kept.push_back(hb);
  }
  m_Bones = std::move(kept);
  // One kept entry makes the avatar valid; being human also needs every required bone. An empty
  // avatar is neither, and logs no missing list.
  m_Valid = !m_Bones.empty();
  m_IsHuman = m_Valid;
  std::string missing;
  for (int b = 0; b < kHumanBoneCount; ++b) {
    if (IsRequiredHumanBone(static_cast<HumanBodyBones>(b)) && m_Names[b].empty()) {
      m_IsHuman = false;
      if (!missing.empty()) missing += ", ";
      missing += HumanBoneName(static_cast<HumanBodyBones>(b));
    }
  }
  if (m_Valid && !m_IsHuman) ctx.Error("/m_Bones", "not humanoid: " + missing + " not mapped");
}

std::shared_ptr<Avatar> Avatar::MakeDefaultHumanoid() {
  auto avatar = std::make_shared<Avatar>();
  for (int b = 0; b < kHumanBoneCount; ++b) {
    auto bone = static_cast<HumanBodyBones>(b);
    avatar->m_Bones.push_back({bone, std::string(HumanBoneName(bone))});
  }
  avatar->SetName("DefaultHumanoid");
  ReadContext ctx("DefaultHumanoid");
  avatar->Prepare(ctx);
  return avatar;
}

}  // namespace Engine
