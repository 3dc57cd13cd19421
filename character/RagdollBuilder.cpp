#include "character/RagdollBuilder.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Controller::Character {

using Engine::HumanBodyBones;
using Engine::Vector3;

namespace {

/// One body of the ragdoll: the bone it sits on, the bone its collider reaches to (and how far past
/// it, for the hand and the foot), its thickness, its share of the mass and its joint to the body above.
struct BodySpec {
  HumanBodyBones bone;
  HumanBodyBones tip;      // LastBone: a sphere (the head) or the hips' cross capsule
  float beyondTip;         // metres past the tip bone along the limb
  float radius;            // [Units: metres at the rig's scale]
  float massShare;         // of kTotalMass
  HumanBodyBones parent;   // LastBone: the root of the ragdoll (no joint)
  float twist, swing1, swing2;  // joint limits in degrees: about the bone, forward/back, sideways
};

// Shares after the usual segment masses of a human body (trunk about half, each leg about a sixth).
// Neighbouring bodies stay within 10:1 of each other, which the solver needs to hold the joints.
constexpr BodySpec kBodies[] = {
    {HumanBodyBones::Hips, HumanBodyBones::LastBone, 0, 0.13f, 0.17f, HumanBodyBones::LastBone, 0, 0, 0},
    {HumanBodyBones::Spine, HumanBodyBones::Neck, 0, 0.14f, 0.26f, HumanBodyBones::Hips, 15, 30, 20},
    {HumanBodyBones::Head, HumanBodyBones::LastBone, 0, 0.12f, 0.07f, HumanBodyBones::Spine, 40, 40, 25},
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, 0, 0.055f, 0.035f, HumanBodyBones::Spine, 40, 80, 60},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, 0, 0.055f, 0.035f, HumanBodyBones::Spine, 40, 80, 60},
    {HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand, 0.1f, 0.045f, 0.03f, HumanBodyBones::LeftUpperArm, 30, 70, 30},
    {HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand, 0.1f, 0.045f, 0.03f, HumanBodyBones::RightUpperArm, 30, 70, 30},
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, 0, 0.08f, 0.11f, HumanBodyBones::Hips, 20, 70, 25},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, 0, 0.08f, 0.11f, HumanBodyBones::Hips, 20, 70, 25},
    {HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot, 0.06f, 0.06f, 0.065f, HumanBodyBones::LeftUpperLeg, 10, 60, 20},
    {HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot, 0.06f, 0.06f, 0.065f, HumanBodyBones::RightUpperLeg, 10, 60, 20},
};

/// The axis (0 x, 1 y, 2 z) a local vector mostly points along.
int DominantAxis(const Vector3& v) {
  const Vector3 a = glm::abs(v);
  return a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
}

/// A capsule from the ankle to past the toes on the foot bone (it joins the lower leg's body).
void AddFootCollider(Engine::Animator* animator, HumanBodyBones footBone, int layer) {
  Engine::Transform* foot = animator->GetBoneTransform(footBone);
  if (!foot) return;
  const HumanBodyBones toesBone = footBone == HumanBodyBones::LeftFoot ? HumanBodyBones::LeftToes : HumanBodyBones::RightToes;
  Engine::Transform* toes = animator->GetBoneTransform(toesBone);
  const float scale = std::max(1e-4f, glm::compMax(glm::abs(foot->lossyScale())));
  const float radius = 0.045f / scale;
  Vector3 toTip = toes ? foot->InverseTransformPoint(toes->position()) : Vector3(0, -0.05f, 0.13f);
  const float length = glm::length(toTip);
  if (length > 1e-4f) toTip *= (length + 0.04f / scale) / length;
  foot->gameObject()->SetLayer(layer);
  auto* capsule = foot->gameObject()->AddComponent<Engine::CapsuleCollider>();
  capsule->SetDirection(DominantAxis(toTip));
  capsule->SetRadius(radius);
  capsule->SetHeight(std::max(glm::length(toTip), 2 * radius));
  capsule->SetCenter(toTip * 0.5f);
  capsule->SetEnabled(false);
}

}  // namespace

bool RagdollBuilder::Build(Engine::Animator* animator, int layer) {
  if (!animator || !animator->isHuman()) {
    Engine::Log::Error("RagdollBuilder: '{}' has no humanoid rig to build a ragdoll on",
                       animator ? animator->name() : std::string("(no animator)"));
    return false;
  }
  for (const BodySpec& spec : kBodies) {
    Engine::Transform* bone = animator->GetBoneTransform(spec.bone);
    if (bone && bone->gameObject()->GetComponent<Engine::Rigidbody>()) return true;  // authored already
  }

  const int group = static_cast<int>(animator->GetInstanceID() & 0x7fffffff) | 1;
  for (const BodySpec& spec : kBodies) {
    Engine::Transform* bone = animator->GetBoneTransform(spec.bone);
    if (!bone) continue;  // an optional bone the rig leaves out: its part rides on the body above
    Engine::SceneObject* object = bone->gameObject();
    object->SetLayer(layer);
    const float scale = std::max(1e-4f, glm::compMax(glm::abs(bone->lossyScale())));

    auto* body = object->AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetMass(kTotalMass * spec.massShare);
    body->SetDrag(0.1f);
    body->SetAngularDrag(2.0f);  // a limp body settles instead of rocking on its joints
    body->SetCollisionDetection(Engine::CollisionDetectionMode::Continuous);
    // A body on the floor trembles a little on its joints; it may sleep through that.
    body->SetSleepThresholds(1.6f, 2.5f);
    // The limbs rest against the trunk: one ragdoll's bodies do not collide with one another.
    body->SetCollisionGroup(group);

    Engine::Collider* collider = nullptr;
    if (spec.bone == HumanBodyBones::Head) {
      auto* sphere = object->AddComponent<Engine::SphereCollider>();
      sphere->SetRadius(spec.radius / scale);
      // The head bone sits at the base of the skull; the sphere fills the skull above it.
      sphere->SetCenter(Vector3(0, spec.radius / scale * 0.9f, 0));
      collider = sphere;
    } else if (spec.tip == HumanBodyBones::LastBone) {
      // Across the hips, from one hip joint to the other.
      Engine::Transform* left = animator->GetBoneTransform(HumanBodyBones::LeftUpperLeg);
      Engine::Transform* right = animator->GetBoneTransform(HumanBodyBones::RightUpperLeg);
      const Vector3 a = left ? bone->InverseTransformPoint(left->position()) : Vector3(-0.1f, -0.05f, 0);
      const Vector3 b = right ? bone->InverseTransformPoint(right->position()) : Vector3(0.1f, -0.05f, 0);
      auto* capsule = object->AddComponent<Engine::CapsuleCollider>();
      capsule->SetDirection(DominantAxis(b - a));
      capsule->SetRadius(spec.radius / scale);
      capsule->SetHeight(glm::length(b - a) + 2 * spec.radius / scale);
      capsule->SetCenter((a + b) * 0.5f + Vector3(0, 0.03f / scale, 0));
      collider = capsule;
    } else {
      Engine::Transform* tip = animator->GetBoneTransform(spec.tip);
      Vector3 toTip = tip ? bone->InverseTransformPoint(tip->position()) : Vector3(0, -0.3f, 0);
      const float length = glm::length(toTip);
      if (length > 1e-4f) toTip *= (length + spec.beyondTip / scale) / length;
      auto* capsule = object->AddComponent<Engine::CapsuleCollider>();
      capsule->SetDirection(DominantAxis(toTip));
      capsule->SetRadius(spec.radius / scale);
      capsule->SetHeight(std::max(glm::length(toTip), 2 * spec.radius / scale));
      capsule->SetCenter(toTip * 0.5f);
      collider = capsule;
    }
    collider->SetEnabled(false);
    // The foot rides on the lower leg's body; a collider of its own keeps the toes out of the floor.
    const HumanBodyBones footBone = spec.bone == HumanBodyBones::LeftLowerLeg    ? HumanBodyBones::LeftFoot
                                    : spec.bone == HumanBodyBones::RightLowerLeg ? HumanBodyBones::RightFoot
                                                                                 : HumanBodyBones::LastBone;
    if (footBone != HumanBodyBones::LastBone) AddFootCollider(animator, footBone, layer);

    if (spec.parent == HumanBodyBones::LastBone) continue;
    Engine::Transform* parentBone = animator->GetBoneTransform(spec.parent);
    Engine::Rigidbody* parentBody = parentBone ? parentBone->gameObject()->GetComponent<Engine::Rigidbody>() : nullptr;
    if (!parentBody) continue;
    auto* joint = object->AddComponent<Engine::CharacterJoint>();
    Engine::Transform* tip = spec.tip == HumanBodyBones::LastBone ? nullptr : animator->GetBoneTransform(spec.tip);
    Vector3 along = tip ? bone->InverseTransformPoint(tip->position()) : Vector3(0, 1, 0);
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : Vector3(0, 1, 0);
    joint->m_ConnectedBody = parentBody;
    joint->m_Anchor = Vector3(0);
    joint->m_Axis = along;
    // Limbs and spine bend forward and back about the rig's sideways axis.
    joint->m_SwingAxis = std::fabs(along.x) > 0.9f ? Vector3(0, 0, 1) : Vector3(1, 0, 0);
    joint->m_TwistLimit = spec.twist;
    joint->m_Swing1Limit = spec.swing1;
    joint->m_Swing2Limit = spec.swing2;
    joint->Refresh();
  }
  return true;
}

}  // namespace Controller::Character
