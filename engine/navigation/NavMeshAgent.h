#pragma once
// NavMeshAgent: moves its object over the navmesh to a destination, as one agent of the navmesh's
// DetourCrowd (steering, avoidance of other agents, path following). NavigationSystem steps the crowd
// after Update and writes the agents' positions to their objects.
//
//   agent->SetDestination(target);
//   ...
//   if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance()) Arrived();
//
// Off-mesh links: with autoTraverseOffMeshLink (the default) the agent walks to the link's start and
// crosses it at its speed. With it off, the agent walks to the start and waits there
// (isOnOffMeshLink, currentOffMeshLinkData) without touching its object, so the game can play a jump;
// CompleteOffMeshLink() then places it at the link's end and it goes on to its destination.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/OffMeshLink.h"

struct dtCrowdAgent;

namespace Engine {

struct NavMeshInstance;
class NavigationSystem;

/// Quality of the avoidance of other agents; None turns it off (separation still applies).
enum class ObstacleAvoidanceType {
  NoObstacleAvoidance,
  LowQualityObstacleAvoidance,
  MedQualityObstacleAvoidance,
  GoodQualityObstacleAvoidance,
  HighQualityObstacleAvoidance,
};

class NavMeshAgent : public Component {
  ENGINE_TYPE(NavMeshAgent)
 public:
  NavMeshAgent() = default;
  ~NavMeshAgent() override;

  // Serialised settings (read when the agent joins the crowd; the setters apply them at once).
  float m_Speed = 3.5f;          ///< top speed [Units: m/s] [Limit: >= 0]
  float m_AngularSpeed = 120.0f; ///< turn rate with updateRotation [Units: degrees/s]
  float m_Acceleration = 8.0f;   ///< [Units: m/s²] [Limit: >= 0]
  float m_StoppingDistance = 0.0f;  ///< stops this far before the destination [Units: m]
  float m_Radius = 0.5f;         ///< [Units: m] [Limit: > 0]
  float m_Height = 2.0f;         ///< [Units: m] [Limit: > 0]
  float m_BaseOffset = 0.0f;     ///< object position above the navmesh point [Units: m]
  int m_AreaMask = NavMesh::AllAreas;
  bool m_AutoTraverseOffMeshLink = true;
  ObstacleAvoidanceType m_ObstacleAvoidanceType = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

  // Destination and path.
  /// Asks for a path to the navmesh point nearest `target`. False (nothing changes) when the agent is
  /// not on a navmesh or the target is not near one. The path is found during the next crowd steps
  /// (pathPending until then).
  bool SetDestination(const Vector3& target);
  /// The navmesh point the agent is heading to (its position when it has none).
  Vector3 destination() const;
  bool hasPath() const { return m_HasPath; }
  bool pathPending() const { return m_PathPending; }
  NavMeshPathStatus pathStatus() const { return m_PathStatus; }
  /// Distance left along the path [Units: m]: infinite while unknown (pending, or no path could be
  /// found), 0 without a destination.
  float remainingDistance() const;
  /// Drops the path; the agent slows down and stays where it is.
  void ResetPath();

  float stoppingDistance() const { return m_StoppingDistance; }
  void SetStoppingDistance(float d) { m_StoppingDistance = d > 0 ? d : 0; }
  /// Stops along the path (slowing down at the acceleration) without dropping it; false resumes.
  bool isStopped() const { return m_IsStopped; }
  void SetIsStopped(bool stopped);

  // Motion.
  /// The velocity the path asks for, before avoidance. [Units: m/s]
  Vector3 desiredVelocity() const;
  /// The velocity the agent moves with. Setting it overrides the steering for this step.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  float speed() const { return m_Speed; }
  void SetSpeed(float v);
  float acceleration() const { return m_Acceleration; }
  void SetAcceleration(float v);
  float angularSpeed() const { return m_AngularSpeed; }
  void SetAngularSpeed(float v) { m_AngularSpeed = v > 0 ? v : 0; }
  float radius() const { return m_Radius; }
  void SetRadius(float v);
  float height() const { return m_Height; }
  void SetHeight(float v);
  float baseOffset() const { return m_BaseOffset; }
  void SetBaseOffset(float v) { m_BaseOffset = std::isfinite(v) ? v : 0.0f; }
  int areaMask() const { return m_AreaMask; }
  void SetAreaMask(int mask);
  ObstacleAvoidanceType obstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
  void SetObstacleAvoidanceType(ObstacleAvoidanceType type);

  // Position.
  /// On a navmesh (placed in a crowd on a walkable polygon).
  bool isOnNavMesh() const;
  /// Moves the agent to the navmesh point nearest `position` at once, dropping its path. False (the
  /// agent stays) when no navmesh is near.
  bool Warp(const Vector3& position);
  /// The simulated position (object space: the navmesh point plus baseOffset). With updatePosition off
  /// the object does not follow it; setting it moves the agent along the navmesh towards the point.
  Vector3 nextPosition() const;
  void SetNextPosition(const Vector3& position);
  /// Write the simulated position to the object each step (default true). Off: the object is never
  /// moved by the agent.
  bool updatePosition() const { return m_UpdatePosition; }
  void SetUpdatePosition(bool v);
  /// Turn the object towards its motion at angularSpeed (default true).
  bool updateRotation() const { return m_UpdateRotation; }
  void SetUpdateRotation(bool v) { m_UpdateRotation = v; }
  /// Keep the object's up axis on world up when turning (default true); off turns about its own up.
  bool updateUpAxis() const { return m_UpdateUpAxis; }
  void SetUpdateUpAxis(bool v) { m_UpdateUpAxis = v; }

  // Off-mesh links.
  bool autoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
  void SetAutoTraverseOffMeshLink(bool v) { m_AutoTraverseOffMeshLink = v; }
  /// Crossing a link, or waiting at its start for CompleteOffMeshLink.
  bool isOnOffMeshLink() const;
  /// The link being crossed or waited at (valid false otherwise).
  OffMeshLinkData currentOffMeshLinkData() const;
  /// Ends the current link: the agent is placed at its end and goes on to its destination.
  void CompleteOffMeshLink();
  /// Closes (false) or reopens (true) the current link for this agent only; closing it makes the
  /// agent find another way. Reopening applies to the link most recently closed this way.
  void ActivateCurrentOffMeshLink(bool activated);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  friend struct NavMeshInstance;
  enum class LinkPhase : uint8_t {
    None,
    Approaching,    // walking to the link start
    Traversing,     // crossing by itself (autoTraverseOffMeshLink)
    Waiting,        // at the start until CompleteOffMeshLink
    CrowdCrossing,  // DetourCrowd started the crossing itself before we could take it over
  };

  dtCrowdAgent* CrowdAgent() const;
  void PushParams();
  float EffectiveMaxSpeed() const;
  unsigned char UpdateFlags() const;
  // Crowd step hooks, called by NavigationSystem around dtCrowd::update.
  void BeforeCrowdStep(float dt);
  void AfterCrowdStep(float dt);
  void WriteTransform(float dt);
  void SyncFromTransform();
  void BeginLink(int cornerIndex);
  void StartCrossing();
  void FinishLink();
  void PlaceAt(uint32_t ref, const Vector3& point);
  void RequestDestinationInternal();
  void RefreshFilter();
  void ClearLinkState();
  void ReleaseLinkExclusions();
  void Unbind();
  void AfterMigration();
  float CornerDistance() const;

  NavMeshInstance* m_Instance = nullptr;
  int m_CrowdIndex = -1;
  int m_FilterSlot = 0;
  bool m_WarnedOffMesh = false;

  bool m_HasDestination = false;
  Vector3 m_Destination{0, 0, 0};
  uint32_t m_DestinationRef = 0;
  bool m_HasPath = false;
  bool m_PathPending = false;
  NavMeshPathStatus m_PathStatus = NavMeshPathStatus::PathComplete;
  bool m_IsStopped = false;
  bool m_HeldByStop = false;     // crowd in zero-velocity mode because of isStopped
  bool m_AtStoppingDistance = false;
  bool m_UpdatePosition = true;
  bool m_UpdateRotation = true;
  bool m_UpdateUpAxis = true;
  bool m_RadiusShrunk = false;   // trigger radius suppressed for one step (see BeforeCrowdStep)
  float m_AppliedMaxSpeed = -1;

  LinkPhase m_LinkPhase = LinkPhase::None;
  int m_LinkIndex = -1;
  uint32_t m_LinkPoly = 0;
  uint32_t m_LinkStartRef = 0;  // polygon the link starts from
  Vector3 m_LinkStart{0, 0, 0}, m_LinkEnd{0, 0, 0};
  float m_LinkTime = 0, m_LinkDuration = 0, m_DistanceAfterLink = 0;
  std::vector<int> m_ExcludedLinks;
  uint16_t m_ExcludeFlags = 0;

  uint64_t m_WrittenVersion = 0;
  mutable int m_RemainingFrame = -1;
  mutable float m_RemainingCache = 0;
};

}  // namespace Engine
