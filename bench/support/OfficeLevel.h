#pragma once
// The world the character benchmarks walk in: the solid boxes of the "Office" map (floor with its hole,
// walls, pillars, desks, partitions, steps, ramp, ledge, lift) read from assets/Scenes/Office.json, and
// characters built as the game's templates build them (capsule, kinematic body, motor, abilities), so
// every character benchmark measures the same level and the same character.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/CapsuleColliderPositioner.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/CharacterLocomotionHandler.h"
#include "character/LayerManager.h"
#include "character/MovementAbilities.h"
#include "character/MovementType.h"
#include "character/NavMeshAgentMovement.h"
#include "character/NpcCharacter.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace LiftBench {

/// One solid box of the level, in world space.
struct LevelBox {
  Engine::Vector3 position, size;
  Engine::Quaternion rotation;
};

namespace Detail {
// Every solid BoxCollider under `node`, with its object's world pose and scale (the boxes of the map
// are unit cubes scaled by their objects; scales are taken along the objects' own axes).
inline void ReadBoxes(const nlohmann::json& node, const Engine::Vector3& parentPosition,
                      const Engine::Quaternion& parentRotation, const Engine::Vector3& parentScale,
                      std::vector<LevelBox>& out) {
  using Engine::Vector3;
  auto vec = [](const nlohmann::json& v, Vector3 fallback) {
    return v.is_array() && v.size() == 3 ? Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>()) : fallback;
  };
  const Vector3 scale = parentScale * vec(node.value("scale", nlohmann::json()), Vector3(1));
  const Vector3 position =
      parentPosition + parentRotation * (parentScale * vec(node.value("position", nlohmann::json()), Vector3(0)));
  const Engine::Quaternion rotation = parentRotation * Engine::Euler(vec(node.value("rotation", nlohmann::json()), Vector3(0)));
  for (const auto& component : node.value("components", nlohmann::json::array())) {
    if (component.value("$type", "") != "BoxCollider" || component.value("m_IsTrigger", false)) continue;
    const Vector3 center = vec(component.value("m_Center", nlohmann::json()), Vector3(0));
    out.push_back({position + rotation * (scale * center), scale * vec(component.value("m_Size", nlohmann::json()), Vector3(1)),
                   rotation});
  }
  for (const auto& child : node.value("children", nlohmann::json::array())) ReadBoxes(child, position, rotation, scale, out);
}
}  // namespace Detail

/// The Office map's solid boxes from <assets>/Scenes/Office.json, where <assets> is $LIFT_ASSETS or
/// "assets" (run from the repository root). False, with a message, when the file cannot be read or
/// holds no box.
inline bool ReadOfficeBoxes(std::vector<LevelBox>& out) {
  const char* assets = std::getenv("LIFT_ASSETS");
  const std::filesystem::path path = std::filesystem::path(assets && *assets ? assets : "assets") / "Scenes/Office.json";
  std::ifstream file(path);
  const nlohmann::json scene = file ? nlohmann::json::parse(file, nullptr, false) : nlohmann::json();
  if (!file || scene.is_discarded() || !scene.is_object()) {
    std::fprintf(stderr, "cannot read %s (set LIFT_ASSETS to the assets folder)\n", path.string().c_str());
    return false;
  }
  for (const auto& object : scene.value("objects", nlohmann::json::array()))
    Detail::ReadBoxes(object, Engine::Vector3(0), Engine::Quaternion(1, 0, 0, 0), Engine::Vector3(1), out);
  return !out.empty();
}

/// Static BoxColliders for the boxes, in the active scene.
inline void PlaceBoxes(const std::vector<LevelBox>& boxes) {
  for (const LevelBox& box : boxes) {
    Engine::SceneObject* o = Engine::SceneObject::Create("Box");
    o->transform()->SetPositionAndRotation(box.position, box.rotation);
    o->AddComponent<Engine::BoxCollider>()->SetSize(box.size);
  }
}

/// What a benchmark character carries besides its capsule, kinematic body, motor (first person) and
/// its Jump, Fall and SpeedChange abilities.
struct CharacterKit {
  /// A NavMeshAgent and NavMeshAgentMovement (turning by the navmesh, stopping on arrival), first among
  /// the abilities as in the bot and enemy templates.
  bool navMeshMovement = false;
  /// HeightChange and Sprint, as the player has them.
  bool gaits = false;
};

inline constexpr float kCharacterRadius = 0.35f, kCharacterHeight = 1.8f;

/// A character standing at `feet`, activated (its components awake; Start runs at the next tick).
inline Engine::SceneObject* MakeCharacter(const Engine::Vector3& feet, const CharacterKit& kit, float agentSpeed = 1.0f,
                                          float agentAcceleration = 8.0f) {
  using namespace Controller::Character;
  Engine::SceneObject* o = Engine::SceneObject::Create("Character");
  o->SetActive(false);
  o->SetLayer(LayerManager::CharacterLayer);
  o->transform()->SetPosition(feet);
  o->AddComponent<NpcCharacter>();
  auto* capsule = o->AddComponent<Engine::CapsuleCollider>();
  capsule->m_Center = {0, kCharacterHeight / 2, 0};
  capsule->m_Radius = kCharacterRadius;
  capsule->m_Height = kCharacterHeight;
  auto* body = o->AddComponent<Engine::Rigidbody>();
  body->m_IsKinematic = true;
  body->m_UseGravity = false;
  auto* motor = o->AddComponent<CharacterLocomotion>();
  motor->m_CharacterCollider = capsule;
  motor->m_MovementTypes.push_back(std::make_unique<MovementTypes::FirstPerson>());
  if (kit.navMeshMovement) {
    auto* agent = o->AddComponent<Engine::NavMeshAgent>();
    agent->m_Radius = kCharacterRadius;
    agent->m_Height = kCharacterHeight;
    agent->m_Speed = agentSpeed;
    agent->m_Acceleration = agentAcceleration;
    agent->m_ObstacleAvoidanceType = Engine::ObstacleAvoidanceType::MedQualityObstacleAvoidance;
  }
  auto* abilities = o->AddComponent<CharacterAbilities>();
  if (kit.navMeshMovement) {
    auto movement = std::make_unique<NavMeshAgentMovement>();
    movement->m_RotationOverride = NavMeshAgentMovement::RotationOverrideMode::NavMesh;
    movement->m_StopType = Ability::AbilityStopType::Automatic;
    abilities->m_Abilities.push_back(std::move(movement));
  }
  auto fall = std::make_unique<Fall>();
  fall->m_StartType = Ability::AbilityStartType::Automatic;
  fall->m_StopType = Ability::AbilityStopType::Automatic;
  abilities->m_Abilities.push_back(std::make_unique<Jump>());
  abilities->m_Abilities.push_back(std::move(fall));
  if (kit.gaits) {
    abilities->m_Abilities.push_back(std::make_unique<HeightChange>());
    abilities->m_Abilities.push_back(std::make_unique<Sprint>());
  }
  abilities->m_Abilities.push_back(std::make_unique<SpeedChange>());
  o->AddComponent<CharacterLocomotionHandler>();
  o->AddComponent<CapsuleColliderPositioner>();
  o->SetActive(true);
  return o;
}

}  // namespace LiftBench
