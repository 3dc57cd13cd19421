/*
 * Turns an agent's settings and destination into DetourCrowd parameters and move requests, and
 * copies the simulated position back to the object. Most public calls only update fields and the
 * crowd's request; BeforeCrowdStep then decides who moves the agent in the coming crowd update,
 * and AfterCrowdStep reads the path result and writes the transform. m_LinkPhase is the shared
 * switch: in None the crowd follows the path, in other phases the link code or the crowd's own
 * crossing has control. PlaceAt puts the agent somewhere new and drops the crowd's target, so code
 * that wants to go on must call RequestDestinationInternal after it. CrowdAgent returns null while
 * unbound, and most methods test that first.
 */
#include "engine/navigation/NavMeshAgent.h"

// Sections: settings and parameters · destination and path · position · off-mesh links ·
// crowd step (before / after) · binding.
//
// DetourCrowd would cross off-mesh links by itself with private state (an animation we can neither
// see nor stop). So an agent takes every link over before the crowd does: when the last corner of its
// path is a link start within the crowd's trigger distance, it leaves path following (the crowd gets a
// velocity request), walks to the start, and from there either crosses at its speed or waits for
// CompleteOffMeshLink. While crossing or waiting the crowd agent is in the OFFMESH state, so the crowd
// leaves it alone but other agents still avoid it. See docs/navigation.md.

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/NavMeshInternal.h"
#include "engine/navigation/NavigationSystem.h"

namespace Engine {
namespace {

constexpr float kSnapDistance = 0.05f;     // close enough to a link start to stand on it [m]
constexpr float kApproachTimeout = 3.0f;   // give up walking to a blocked link start [s]
constexpr float kTriggerFactor = 2.25f;    // DetourCrowd triggers links at radius * 2.25
constexpr float kShrunkRadius = 0.001f;   // see PushParams

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }
void Set(float* f, const Vector3& v) {
  f[0] = v.x;
  f[1] = v.y;
  f[2] = v.z;
}
// Horizontal distance only (y is up), so a link end or target slightly above or below the surface
// still counts as near.
float Dist2D(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// The states in which the crowd has a target but no finished path yet. VALID, FAILED, NONE and
// VELOCITY are not pending.
bool PathPendingState(unsigned char s) {
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

NavMeshAgent::~NavMeshAgent() {
  if (auto* nav = NavigationSystem::Instance()) nav->Unregister(this);
}

// --- Settings and parameters -------------------------------------------------------------------

dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
  // Null means the agent is not in a crowd, and callers use it as that test. The pointer goes into
  // the crowd's own agent storage, so fetch it again instead of keeping it.
  return m_Instance && m_CrowdIndex >= 0 ? m_Instance->crowd->getEditableAgent(m_CrowdIndex) : nullptr;
}

// Zero within the stopping distance makes the crowd brake at the agent's acceleration while path
// and target stay, so remainingDistance keeps working and the agent moves again if it is pushed
// out of range.
float NavMeshAgent::EffectiveMaxSpeed() const { return m_AtStoppingDistance ? 0.0f : std::max(m_Speed, 0.0f); }

unsigned char NavMeshAgent::UpdateFlags() const {
  // No DT_CROWD_SEPARATION: it pushes agents apart across the whole collision range (12 radii) even at
  // rest, so an agent that has arrived drifts away from its destination. Avoidance keeps them apart.
  unsigned char f = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (m_ObstacleAvoidanceType != ObstacleAvoidanceType::NoObstacleAvoidance) f |= DT_CROWD_OBSTACLE_AVOIDANCE;
  return f;
}

// Rebuilds the whole parameter block from the fields, so setters change a field and call this.
// Unbound, it does nothing and the field simply keeps the new value.
void NavMeshAgent::PushParams() {
  if (!m_Instance || m_CrowdIndex < 0) return;
  dtCrowdAgentParams p{};
  const float r = std::max(m_Radius, 0.01f);
  // A tiny radius makes the crowd's link trigger distance (2.25 radii) negligible for this step
  // (BeforeCrowdStep). Not zero: the crowd divides by the radius when it slows down at the goal.
  p.radius = m_RadiusShrunk ? kShrunkRadius : r;
  p.height = std::max(m_Height, 0.01f);
  p.maxAcceleration = std::max(m_Acceleration, 0.0f);
  p.maxSpeed = EffectiveMaxSpeed();
  // The ranges use the real radius even while the link trigger is shrunk, so neighbours are still
  // found in that step: radius 0.5 gives 6 m for collisions and 15 m for path optimisation.
  p.collisionQueryRange = r * 12.0f;
  p.pathOptimizationRange = r * 30.0f;
  p.updateFlags = UpdateFlags();
  // The enum starts with "none", so it is shifted by one: High (4) becomes 3 and Low (1) becomes
  // 0. None would give -1 and is clamped to 0, which has no effect because UpdateFlags leaves
  // avoidance off.
  const int quality = static_cast<int>(m_ObstacleAvoidanceType) - 1;
  p.obstacleAvoidanceType = static_cast<unsigned char>(std::min(std::max(quality, 0), 3));
  p.queryFilterType = static_cast<unsigned char>(m_FilterSlot);
  p.userData = this;
  m_Instance->crowd->updateAgentParameters(m_CrowdIndex, &p);
  // BeforeCrowdStep compares against this to push parameters only when the effective speed has
  // changed.
  m_AppliedMaxSpeed = p.maxSpeed;
}

void NavMeshAgent::SetSpeed(float v) {
  // Written as "v > 0 ? v : 0" so that NaN, which fails every comparison, also ends up as 0. The
  // setters below use the same form.
  m_Speed = v > 0 ? v : 0;
  PushParams();
}
void NavMeshAgent::SetAcceleration(float v) {
  m_Acceleration = v > 0 ? v : 0;
  PushParams();
}
void NavMeshAgent::SetRadius(float v) {
  m_Radius = v > 0.01f ? v : 0.01f;
  PushParams();
}
void NavMeshAgent::SetHeight(float v) {
  m_Height = v > 0.01f ? v : 0.01f;
  PushParams();
}
void NavMeshAgent::SetObstacleAvoidanceType(ObstacleAvoidanceType type) {
  m_ObstacleAvoidanceType = type;
  PushParams();
}

void NavMeshAgent::SetAreaMask(int mask) {
  if (m_AreaMask == mask) return;
  m_AreaMask = mask;
  if (!m_Instance) return;
  RefreshFilter();
  // The current path was found with the old mask, so it is asked for again. During a link the
  // request waits, since FinishLink makes one anyway.
  if (m_LinkPhase == LinkPhase::None) RequestDestinationInternal();
}

void NavMeshAgent::RefreshFilter() {
  if (!m_Instance) return;
  // The new slot is acquired before the old one is released, so the agent holds a filter
  // throughout. The slot depends on both the area mask and this agent's own link exclusions, so a
  // change to either must come through here.
  const int slot = m_Instance->AcquireFilter(IncludeFlags(m_AreaMask), m_ExcludeFlags);
  m_Instance->ReleaseFilter(m_FilterSlot);
  m_FilterSlot = slot;
  PushParams();
}

// --- Destination and path ----------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!CrowdAgent()) {
    Log::Error("NavMeshAgent '{}': SetDestination needs an active agent placed on a navmesh", name());
    return false;
  }
  const NavMeshData& data = *m_Instance->data;
  uint32_t ref;
  Vector3 nearest;
  // Searching with the agent's own filter keeps the destination off polygons that filter rejects.
  // On failure nothing has been changed yet, so the old destination and path stay in force.
  if (!data.FindNearest(target, data.queryExtents(), *m_Instance->crowd->getFilter(m_FilterSlot), ref, nearest))
    return false;
  m_HasDestination = true;
  m_Destination = nearest;
  m_DestinationRef = ref;
  // Stays true until AfterCrowdStep sees the search succeed or fail, or until
  // RequestDestinationInternal answers at once for a stopped agent.
  m_PathPending = true;
  // Without this an agent resting at its old destination would keep a top speed of 0; the
  // PushParams at the end sends the restored speed to the crowd.
  m_AtStoppingDistance = false;
  m_RemainingFrame = -1;
  switch (m_LinkPhase) {
    case LinkPhase::Traversing:
    case LinkPhase::Waiting:
    case LinkPhase::CrowdCrossing:
      // Finish the link first; FinishLink asks for the new destination.
      break;
    case LinkPhase::Approaching:
      ClearLinkState();
      RequestDestinationInternal();
      break;
    case LinkPhase::None:
      RequestDestinationInternal();
      break;
  }
  PushParams();
  return true;
}

// The single place where m_Destination reaches the crowd. It does nothing without a destination,
// so code that has just placed the agent can call it unconditionally.
void NavMeshAgent::RequestDestinationInternal() {
  dtCrowdAgent* ag = CrowdAgent();
  if (!ag || !m_HasDestination) return;
  if (m_IsStopped) {
    // Held in place; the path the crowd would follow is found when the agent resumes. Until then
    // status and distance come from a direct query.
    const float zero[3] = {0, 0, 0};
    m_Instance->crowd->requestMoveVelocity(m_CrowdIndex, zero);
    m_HeldByStop = true;
    NavMeshPath path;
    const bool found = m_Instance->data->CalculatePath(V(ag->npos), m_Destination, m_AreaMask, path);
    m_HasPath = found;
    // Must be settled here, because AfterCrowdStep skips the path status while m_HeldByStop is set
    // and pending would otherwise never end.
    m_PathPending = false;
    m_PathStatus = found ? path.status : NavMeshPathStatus::PathInvalid;
    return;
  }
  m_HeldByStop = false;
  m_Instance->crowd->requestMoveTarget(m_CrowdIndex, m_DestinationRef, &m_Destination.x);
}

Vector3 NavMeshAgent::destination() const {
  if (m_HasDestination) return m_Destination;
  if (const dtCrowdAgent* ag = CrowdAgent()) return V(ag->npos);
  return transform()->position();
}

// Adds the legs from the agent through the corners the crowd has looked up: corners 3 m and then 4
// m further on give 7. The crowd keeps only the next few corners, so this is the full remaining
// distance only when the last one carries the END flag; callers check that. The agent must be
// bound.
float NavMeshAgent::CornerDistance() const {
  const dtCrowdAgent* ag = CrowdAgent();
  float d = 0;
  Vector3 prev = V(ag->npos);
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vector3 c = V(&ag->cornerVerts[i * 3]);
    d += glm::distance(prev, c);
    prev = c;
  }
  return d;
}

float NavMeshAgent::remainingDistance() const {
  const dtCrowdAgent* ag = CrowdAgent();
  if (!ag || m_PathPending) return Mathf::Infinity;
  if (!m_HasDestination) return 0.0f;
  if (!m_HasPath) return Mathf::Infinity;
  // Walking the corridor costs time and games often ask several times a frame, so the result is
  // kept for the frame. Code that moves the agent or changes its path sets m_RemainingFrame to -1
  // to drop it.
  if (m_RemainingFrame == Time::frameCount()) return m_RemainingCache;
  const NavMeshData& data = *m_Instance->data;
  const float linkLength = glm::distance(m_LinkStart, m_LinkEnd);
  float d = Mathf::Infinity;
  switch (m_LinkPhase) {
    // Walk to the start, cross, then the part measured in BeginLink: 2 m to go, a 4 m link and 10
    // m after it give 16.
    case LinkPhase::Approaching:
      d = glm::distance(V(ag->npos), m_LinkStart) + linkLength + m_DistanceAfterLink;
      break;
    case LinkPhase::Traversing:
      d = glm::distance(V(ag->npos), m_LinkEnd) + m_DistanceAfterLink;
      break;
    case LinkPhase::Waiting:
      d = linkLength + m_DistanceAfterLink;
      break;
    // When the crowd starts a crossing it moves the corridor past the link at once, so the
    // corridor's position is already the landing point while npos is still on the way.
    case LinkPhase::CrowdCrossing: {
      const Vector3 landing = V(ag->corridor.getPos());
      d = glm::distance(V(ag->npos), landing) +
          data.StraightPathLength(landing, V(ag->corridor.getTarget()), ag->corridor.getPath(),
                                  ag->corridor.getPathCount());
      break;
    }
    case LinkPhase::None:
      if (m_HeldByStop) {
        NavMeshPath path;
        d = data.CalculatePath(V(ag->npos), m_Destination, m_AreaMask, path) ? path.Length() : Mathf::Infinity;
      } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
        // With the end among the known corners their sum is exact and cheap; otherwise the whole
        // corridor has to be measured.
        if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d = CornerDistance();
        else
          d = data.StraightPathLength(V(ag->npos), V(ag->corridor.getTarget()), ag->corridor.getPath(),
                                      ag->corridor.getPathCount());
      }
      break;
  }
  m_RemainingCache = d;
  m_RemainingFrame = Time::frameCount();
  return d;
}

// The destination is dropped first, so when a crossing under way ends, the request in FinishLink
// finds none and the agent stays there.
void NavMeshAgent::ResetPath() {
  m_HasDestination = false;
  m_HasPath = false;
  m_PathPending = false;
  m_PathStatus = NavMeshPathStatus::PathComplete;
  m_HeldByStop = false;
  m_AtStoppingDistance = false;
  m_RemainingFrame = -1;
  dtCrowdAgent* ag = CrowdAgent();
  if (!ag) return;
  // In these two phases the agent is still on the start side, so the link can be abandoned.
  // PlaceAt puts it back on the surface where it stands and ends the velocity request or the
  // OFFMESH state.
  if (m_LinkPhase == LinkPhase::Approaching || m_LinkPhase == LinkPhase::Waiting) {
    const uint32_t ref = m_LinkPhase == LinkPhase::Waiting ? m_LinkStartRef : ag->corridor.getFirstPoly();
    const Vector3 at = V(ag->npos);
    ClearLinkState();
    PlaceAt(ref, at);
  }
  // A crossing under way is finished; the agent then stays at the link's end.
  if (m_LinkPhase == LinkPhase::None) m_Instance->crowd->resetMoveTarget(m_CrowdIndex);
  PushParams();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  if (m_IsStopped == stopped) return;
  m_IsStopped = stopped;
  // On a link only the flag changes. BeforeCrowdStep reads it each step to halt the approach or
  // the crossing, and the request in FinishLink honours it afterwards.
  if (!CrowdAgent() || m_LinkPhase != LinkPhase::None) return;
  if (stopped) {
    if (m_HasDestination) RequestDestinationInternal();
  } else if (m_HeldByStop) {
    RequestDestinationInternal();
  }
}

// --- Motion and position -----------------------------------------------------------------------

Vector3 NavMeshAgent::desiredVelocity() const {
  const dtCrowdAgent* ag = CrowdAgent();
  if (!ag) return Vec3::zero;
  // The crowd's velocities are zero while the link code moves the agent, so the speed comes from
  // the link itself: 7 m in 2 s is reported as 3.5 m/s along the link.
  if (m_LinkPhase == LinkPhase::Traversing && m_LinkDuration > 0 && !m_IsStopped)
    return (m_LinkEnd - m_LinkStart) / m_LinkDuration;
  if (m_LinkPhase == LinkPhase::Waiting) return Vec3::zero;
  return V(ag->dvel);
}

Vector3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ag = CrowdAgent();
  if (!ag) return Vec3::zero;
  if (m_LinkPhase == LinkPhase::Traversing && m_LinkDuration > 0 && !m_IsStopped)
    return (m_LinkEnd - m_LinkStart) / m_LinkDuration;
  if (m_LinkPhase == LinkPhase::Waiting) return Vec3::zero;
  return V(ag->vel);
}

void NavMeshAgent::SetVelocity(const Vector3& v) {
  dtCrowdAgent* ag = CrowdAgent();
  // Refused on a link, where the velocity belongs to the link code. NaN or infinity would spread
  // into the position at the next crowd step.
  if (!ag || m_LinkPhase != LinkPhase::None || !Finite(v)) return;
  // The crowd accelerates from this value towards its steering velocity, so the effect fades at
  // the agent's acceleration.
  Set(ag->vel, v);
}

bool NavMeshAgent::isOnNavMesh() const {
  const dtCrowdAgent* ag = CrowdAgent();
  // An agent on a link is in the OFFMESH state and still counts; INVALID is what PlaceAt sets when
  // it gets no polygon.
  return ag && ag->active && ag->state != DT_CROWDAGENT_STATE_INVALID;
}

Vector3 NavMeshAgent::nextPosition() const {
  const dtCrowdAgent* ag = CrowdAgent();
  if (!ag) return transform()->position();
  return V(ag->npos) + Vector3(0, m_BaseOffset, 0);
}

void NavMeshAgent::SetNextPosition(const Vector3& position) {
  dtCrowdAgent* ag = CrowdAgent();
  if (!ag || m_LinkPhase != LinkPhase::None || ag->state != DT_CROWDAGENT_STATE_WALKING || !Finite(position)) return;
  const Vector3 target = position - Vector3(0, m_BaseOffset, 0);
  NavMeshData& data = *m_Instance->data;
  const dtQueryFilter* filter = m_Instance->crowd->getFilter(m_FilterSlot);
  // Along the surface from where the agent is, as the crowd itself moves agents; a point the surface
  // walk cannot reach (through a wall, across a gap) is a teleport.
  ag->corridor.movePosition(&target.x, data.query(), filter);
  Vector3 moved = V(ag->corridor.getPos());
  // With radius 0.5, a walk that ends 0.3 m short of the target is accepted, while one stopped 0.8
  // m short by a wall becomes a teleport. The floor of 0.1 m keeps very thin agents from
  // teleporting over small errors.
  if (Dist2D(moved, target) > std::max(m_Radius, 0.1f)) {
    uint32_t ref;
    Vector3 nearest;
    if (data.FindNearest(target, data.queryExtents(), *filter, ref, nearest)) {
      // PlaceAt clears the target, so the path has to be requested again from the new place. If no
      // navmesh point is found, the agent stays where the surface walk ended.
      PlaceAt(ref, nearest);
      RequestDestinationInternal();
      moved = nearest;
    }
  }
  Set(ag->npos, moved);
  m_RemainingFrame = -1;
}

bool NavMeshAgent::Warp(const Vector3& position) {
  dtCrowdAgent* ag = CrowdAgent();
  if (!ag) {
    // Not on a navmesh yet: try to join one at the new place.
    if (m_UpdatePosition) transform()->SetPosition(position);
    auto* nav = NavigationSystem::Instance();
    return nav && isActiveAndEnabled() && nav->TryBind(this, true);
  }
  const NavMeshData& data = *m_Instance->data;
  uint32_t ref;
  Vector3 nearest;
  // Tested before any state is touched, so a failed warp leaves path and link as they were.
  if (!data.FindNearest(position - Vector3(0, m_BaseOffset, 0), data.queryExtents(),
                        *m_Instance->crowd->getFilter(m_FilterSlot), ref, nearest))
    return false;
  // Has to come before WriteTransform, which writes nothing in the Waiting phase.
  ClearLinkState();
  PlaceAt(ref, nearest);
  m_HasDestination = m_HasPath = m_PathPending = m_HeldByStop = m_AtStoppingDistance = false;
  m_PathStatus = NavMeshPathStatus::PathComplete;
  PushParams();
  // A dt of 0 writes the position without turning the object.
  WriteTransform(0.0f);
  return true;
}

void NavMeshAgent::SetUpdatePosition(bool v) {
  m_UpdatePosition = v;
  // From now on moves of the object by game code are not the agent's.
  m_WrittenVersion = transform()->Version();
}

// Resets what the crowd remembers about the old place: corridor, nearby walls, velocities and
// corners. A ref of 0 leaves the agent INVALID, and the crowd then skips it. The agent must be
// bound. With a destination set, a request has to follow, or AfterCrowdStep reads the empty target
// as an invalid path.
void NavMeshAgent::PlaceAt(uint32_t ref, const Vector3& p) {
  dtCrowdAgent* ag = CrowdAgent();
  ag->corridor.reset(ref, &p.x);
  ag->boundary.reset();
  Set(ag->npos, p);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  ag->desiredSpeed = 0;
  // Old corners would otherwise still be there for BeforeCrowdStep to read as a link start or a
  // near goal.
  ag->ncorners = 0;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
  m_Instance->crowd->resetMoveTarget(m_CrowdIndex);
  m_RemainingFrame = -1;
}

void NavMeshAgent::SyncFromTransform() {
  dtCrowdAgent* ag = CrowdAgent();
  const Vector3 p = transform()->position() - Vector3(0, m_BaseOffset, 0);
  // Ignores version changes that left the position alone. The offset is added back because
  // SetNextPosition subtracts it again.
  if (glm::distance(p, V(ag->npos)) > 1e-4f && m_LinkPhase == LinkPhase::None) SetNextPosition(p + Vector3(0, m_BaseOffset, 0));
  // Taken even when the move was ignored on a link, so the same change is not looked at again
  // every step.
  m_WrittenVersion = transform()->Version();
}

void NavMeshAgent::WriteTransform(float dt) {
  const dtCrowdAgent* ag = CrowdAgent();
  // While waiting, the object belongs to the game, which may be animating a jump.
  if (!ag || m_LinkPhase == LinkPhase::Waiting) return;
  Transform* t = transform();
  if (m_UpdatePosition) t->SetPosition(V(ag->npos) + Vector3(0, m_BaseOffset, 0));
  if (m_UpdateRotation && dt > 0) {
    Vector3 dir = m_LinkPhase == LinkPhase::Traversing ? m_LinkEnd - m_LinkStart : V(ag->vel);
    const Vector3 up = m_UpdateUpAxis ? Vec3::up : t->up();
    // Removes the part along the up axis, so the object turns towards its motion without pitching
    // on slopes or steep links.
    dir -= up * glm::dot(dir, up);
    // The squared length is compared, so below about 0.01 m/s the object keeps its facing. This
    // also avoids building a rotation from a zero direction.
    if (glm::dot(dir, dir) > 1e-4f)
      t->SetRotation(RotateTowards(t->rotation(), LookRotation(dir, up), m_AngularSpeed * dt));
  }
  // Read after the writes above, so the agent's own changes are not mistaken for a move by the
  // game.
  m_WrittenVersion = t->Version();
}

// --- Off-mesh links ----------------------------------------------------------------------------

bool NavMeshAgent::isOnOffMeshLink() const {
  // Approaching is left out because the agent is then still walking on the navmesh.
  return m_LinkPhase == LinkPhase::Traversing || m_LinkPhase == LinkPhase::Waiting ||
         m_LinkPhase == LinkPhase::CrowdCrossing;
}

OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
  if (!isOnOffMeshLink() || !m_Instance) return {};
  OffMeshLinkData d = m_Instance->data->LinkData(m_LinkIndex, m_LinkStart, m_LinkEnd);
  return d;
}

// Takes over the link at the given corner. It leaves the phase at None when the link cannot be
// resolved, so the caller must check the phase afterwards.
void NavMeshAgent::BeginLink(int corner) {
  dtCrowdAgent* ag = CrowdAgent();
  const NavMeshData& data = *m_Instance->data;
  const dtPolyRef linkRef = ag->cornerPolys[corner];
  const dtPolyRef* path = ag->corridor.getPath();
  const int n = ag->corridor.getPathCount();
  int k = 0;
  while (k < n && path[k] != linkRef) ++k;
  if (k == 0 || k >= n) return;  // not on the corridor (yet): the next step looks again
  float s[3], e[3];
  // A link can be crossed both ways; the polygon before it in the corridor tells Detour which end
  // is the start, so s is the near end and e the far one.
  if (dtStatusFailed(data.navMesh()->getOffMeshConnectionPolyEndPoints(path[k - 1], linkRef, s, e))) return;
  m_LinkPhase = LinkPhase::Approaching;
  m_LinkIndex = data.LinkIndexOfPoly(linkRef);
  m_LinkPoly = linkRef;
  // Remembered now, because StartCrossing needs the polygon later, when the corridor may have
  // changed.
  m_LinkStartRef = path[k - 1];
  m_LinkStart = V(s);
  m_LinkEnd = V(e);
  // Times the approach first; StartCrossing resets it and it then times the crossing.
  m_LinkTime = 0;
  // Measures only the polygons behind the link: with n = 6 and k = 2 it starts at path[3] and
  // covers 3 polygons.
  m_DistanceAfterLink = data.StraightPathLength(m_LinkEnd, V(ag->corridor.getTarget()), path + k + 1, n - k - 1);
}

void NavMeshAgent::StartCrossing() {
  dtCrowdAgent* ag = CrowdAgent();
  // Snaps exactly onto the start, also after an approach timeout from further away. PlaceAt sets
  // the WALKING state, so OFFMESH has to be set after it.
  PlaceAt(m_LinkStartRef, m_LinkStart);
  // OFFMESH: the crowd skips the agent's steering and movement but others still steer around it.
  ag->state = DT_CROWDAGENT_STATE_OFFMESH;
  m_LinkTime = 0;
  if (m_AutoTraverseOffMeshLink) {
    m_LinkPhase = LinkPhase::Traversing;
    // A 7 m link at 3.5 m/s takes 2 s. The lower bound of 0.1 m/s avoids dividing by zero. The
    // duration is fixed here, so a later SetSpeed does not change a crossing under way.
    m_LinkDuration = glm::distance(m_LinkStart, m_LinkEnd) / std::max(m_Speed, 0.1f);
  } else {
    m_LinkPhase = LinkPhase::Waiting;
  }
}

void NavMeshAgent::FinishLink() {
  dtCrowdAgent* ag = CrowdAgent();
  const NavMeshData& data = *m_Instance->data;
  uint32_t ref = 0;
  Vector3 landing = m_LinkEnd;
  // The landing may lie on an area this agent's filter excludes, so filter slot 0 is tried next.
  // If both fail, the agent stays at its current position.
  if (!data.FindNearest(m_LinkEnd, data.queryExtents(), *m_Instance->crowd->getFilter(m_FilterSlot), ref, landing) &&
      !data.FindNearest(m_LinkEnd, data.queryExtents(), *m_Instance->crowd->getFilter(0), ref, landing))
    landing = V(ag->npos);
  ClearLinkState();
  PlaceAt(ref, landing);
  // Uses the latest m_Destination, so one set during the crossing takes effect here.
  RequestDestinationInternal();
}

// Resets only this object's bookkeeping. The crowd agent may still be in velocity mode or OFFMESH,
// so follow it with PlaceAt or a new request where the agent should move on.
void NavMeshAgent::ClearLinkState() {
  m_LinkPhase = LinkPhase::None;
  m_LinkIndex = -1;
  m_LinkPoly = 0;
  m_LinkTime = m_LinkDuration = m_DistanceAfterLink = 0;
  m_RemainingFrame = -1;
}

void NavMeshAgent::CompleteOffMeshLink() {
  if (!CrowdAgent()) return;
  // A crossing run by the crowd cannot be cut short here. Approaching and Traversing can: the
  // agent then jumps to the link's end.
  if (m_LinkPhase == LinkPhase::None || m_LinkPhase == LinkPhase::CrowdCrossing) return;
  FinishLink();
  PushParams();
  WriteTransform(0.0f);
}

void NavMeshAgent::ActivateCurrentOffMeshLink(bool activated) {
  dtCrowdAgent* ag = CrowdAgent();
  if (!ag) return;
  NavMeshData& data = *m_Instance->data;
  if (!activated) {
    if (m_LinkIndex < 0 || m_LinkPhase == LinkPhase::None) {
      Log::Warning("NavMeshAgent '{}': ActivateCurrentOffMeshLink(false) with no current off-mesh link", name());
      return;
    }
    const int link = m_LinkIndex;
    // Each link is marked at most once per agent, so every acquired mark is matched by one
    // release.
    if (std::find(m_ExcludedLinks.begin(), m_ExcludedLinks.end(), link) == m_ExcludedLinks.end()) {
      const uint16_t bit = data.AcquireLinkMark(link);
      // Without a mark bit the link cannot be told apart in the filter, so it stays open for this
      // agent.
      if (!bit) return;
      m_ExcludedLinks.push_back(link);
      m_ExcludeFlags |= bit;
      RefreshFilter();
    }
    // Only an agent still on the start side turns back. One already crossing finishes, and the
    // exclusion counts from its next path on.
    if (m_LinkPhase == LinkPhase::Approaching || m_LinkPhase == LinkPhase::Waiting) {
      const uint32_t ref = m_LinkPhase == LinkPhase::Waiting ? m_LinkStartRef : ag->corridor.getFirstPoly();
      const Vector3 at = V(ag->npos);
      ClearLinkState();
      PlaceAt(ref, at);
      RequestDestinationInternal();
    }
    return;
  }
  if (m_ExcludedLinks.empty()) return;
  // The last closed link is reopened unless the agent is currently on another one it has closed:
  // with 4 and 7 closed in that order, 7 is reopened, but 4 when the current link is 4.
  int link = m_ExcludedLinks.back();
  if (m_LinkIndex >= 0 && std::find(m_ExcludedLinks.begin(), m_ExcludedLinks.end(), m_LinkIndex) != m_ExcludedLinks.end())
    link = m_LinkIndex;
  std::erase(m_ExcludedLinks, link);
  data.ReleaseLinkMark(link);
  // Rebuilt from the links that remain instead of clearing one bit, so a bit shared with another
  // closed link stays set.
  m_ExcludeFlags = 0;
  for (int l : m_ExcludedLinks) m_ExcludeFlags |= data.link(l).markBit;
  RefreshFilter();
  if (m_LinkPhase == LinkPhase::None) RequestDestinationInternal();
}

// The marks live in the instance's navmesh data, so this has to run while m_Instance is still set,
// as Unbind does.
void NavMeshAgent::ReleaseLinkExclusions() {
  if (m_Instance)
    for (int l : m_ExcludedLinks) m_Instance->data->ReleaseLinkMark(l);
  m_ExcludedLinks.clear();
  m_ExcludeFlags = 0;
}

// --- Crowd step ---------------------------------------------------------------------------------

void NavMeshAgent::BeforeCrowdStep(float dt) {
  dtCrowdAgent* ag = CrowdAgent();
  if (!ag) return;
  // The game moved the object since the last write, so the agent follows before anything below
  // uses its position.
  if (m_UpdatePosition && m_WrittenVersion != transform()->Version()) SyncFromTransform();

  switch (m_LinkPhase) {
    case LinkPhase::Approaching: {
      const NavMeshData& data = *m_Instance->data;
      if (m_LinkIndex >= 0 && (!data.link(m_LinkIndex).open || (m_ExcludeFlags & data.link(m_LinkIndex).markBit))) {
        // Closed while the agent was on its way: find another way.
        ClearLinkState();
        RequestDestinationInternal();
        break;
      }
      m_LinkTime += dt;
      Vector3 d = m_LinkStart - V(ag->npos);
      // Steering is horizontal; the surface supplies the height.
      d.y = 0;
      const float dist = glm::length(d);
      const float speed = m_IsStopped ? 0.0f : std::max(m_Speed, 0.0f);
      // At 3.5 m/s and dt 0.02 half a step is 0.035 m, so the 0.05 m minimum applies; at dt 0.05
      // it is 0.0875 m. This keeps a fast agent from stepping back and forth over the start. The
      // timeout does not fire while the agent is stopped.
      if (dist <= std::max(kSnapDistance, speed * dt * 0.5f) || (m_LinkTime > kApproachTimeout && !m_IsStopped)) {
        StartCrossing();
      } else {
        // Slows the last step so it ends on the start: 0.06 m away at dt 0.02 asks for 3 m/s, not
        // 3.5. dist cannot be zero here, since the branch above takes everything within the snap
        // distance.
        const Vector3 v = d / dist * std::min(speed, dist / std::max(dt, 1e-4f));
        m_Instance->crowd->requestMoveVelocity(m_CrowdIndex, &v.x);
      }
      break;
    }
    case LinkPhase::Traversing: {
      // Freezes the agent in the middle of the link, and the clock with it, so it resumes from the
      // same point.
      if (m_IsStopped) break;
      m_LinkTime += dt;
      // A link of zero length has no duration and counts as crossed at once.
      const float t = m_LinkDuration > 0 ? std::min(m_LinkTime / m_LinkDuration, 1.0f) : 1.0f;
      // The position is written directly, since the crowd does not move an agent in the OFFMESH
      // state.
      Set(ag->npos, m_LinkStart + (m_LinkEnd - m_LinkStart) * t);
      if (t >= 1.0f) FinishLink();
      break;
    }
    case LinkPhase::Waiting:
    case LinkPhase::CrowdCrossing:
      break;
    case LinkPhase::None: {
      const int n = ag->ncorners;
      if (ag->state == DT_CROWDAGENT_STATE_WALKING && ag->targetState == DT_CROWDAGENT_TARGET_VALID && n > 0 &&
          (ag->cornerFlags[n - 1] & DT_STRAIGHTPATH_OFFMESH_CONNECTION)) {
        // Wider than the crowd's own trigger by one step's travel and the snap distance, so this
        // code gets there first. Radius 0.5 at 3.5 m/s and dt 0.02 gives 1.125 + 0.07 + 0.05 =
        // 1.245 m.
        const float reach = m_Radius * kTriggerFactor + m_Speed * dt + kSnapDistance;
        if (Dist2D(V(ag->npos), V(&ag->cornerVerts[(n - 1) * 3])) < reach) {
          BeginLink(n - 1);
          if (m_LinkPhase == LinkPhase::Approaching) {
            // Recurses once at most: the phase is now Approaching, and that case does not call
            // back.
            BeforeCrowdStep(dt);  // first step towards the start
            return;
          }
        }
      }
      // Evaluated afresh each step. Without the END flag the corners cover only part of the path,
      // and a far destination could look close.
      m_AtStoppingDistance = m_StoppingDistance > 0 && ag->targetState == DT_CROWDAGENT_TARGET_VALID && n > 0 &&
                             (ag->cornerFlags[n - 1] & DT_STRAIGHTPATH_END) && CornerDistance() <= m_StoppingDistance;
      // A path found during this step could start with a link within the trigger distance, and the
      // crowd would cross it before we see it: for that one step its trigger distance is zero.
      bool shrink = false;
      if (PathPendingState(ag->targetState) && !m_Instance->linkEnds.empty()) {
        const float reach = m_Radius * kTriggerFactor + m_Speed * dt + kSnapDistance;
        const Vector3 p = V(ag->npos);
        // Any link end counts, since the path is not known yet and links may be entered from
        // either side. The height test leaves out links on other floors.
        for (const Vector3& e : m_Instance->linkEnds)
          if (Dist2D(p, e) < reach && std::fabs(p.y - e.y) < m_Height) {
            shrink = true;
            break;
          }
      }
      // Parameters are pushed only on a change. The speed comparison also catches m_Speed being
      // written directly, without SetSpeed.
      if (shrink != m_RadiusShrunk || EffectiveMaxSpeed() != m_AppliedMaxSpeed) {
        m_RadiusShrunk = shrink;
        PushParams();
      }
      break;
    }
  }
}

void NavMeshAgent::AfterCrowdStep(float dt) {
  dtCrowdAgent* ag = CrowdAgent();
  if (!ag) return;
  m_RemainingFrame = -1;  // the agent moved: a distance asked earlier this frame is stale
  if (m_RadiusShrunk) {
    m_RadiusShrunk = false;
    PushParams();
  }
  // StartCrossing sets OFFMESH together with a phase of its own, so OFFMESH while the phase is
  // None can only come from the crowd.
  if (ag->state == DT_CROWDAGENT_STATE_OFFMESH && m_LinkPhase == LinkPhase::None) {
    // The crowd began a crossing itself (the path changed inside the step). Report it; it ends by itself.
    m_LinkPhase = LinkPhase::CrowdCrossing;
    const Vector3 landing = V(ag->corridor.getPos());
    const auto& ends = m_Instance->linkEnds;
    // linkEnds holds two points per link, so link i / 2 owns entries i and i + 1. A landing at
    // entry 5 is found at i = 4: link 2, crossed forward from entry 4. Points match within 5 cm.
    for (size_t i = 0; i + 1 < ends.size(); i += 2) {
      const bool forward = glm::distance(ends[i + 1], landing) < 0.05f;
      if (forward || glm::distance(ends[i], landing) < 0.05f) {
        m_LinkIndex = static_cast<int>(i / 2);
        m_LinkStart = forward ? ends[i] : ends[i + 1];
        m_LinkEnd = landing;
        break;
      }
    }
    if (!m_AutoTraverseOffMeshLink)
      Log::Warning("NavMeshAgent '{}' was carried over an off-mesh link by the crowd without waiting for "
                   "CompleteOffMeshLink (its new path started at the link)",
                   name());
  } else if (m_LinkPhase == LinkPhase::CrowdCrossing && ag->state == DT_CROWDAGENT_STATE_WALKING) {
    // The crowd has set the agent walking again on the far side, and normal path following
    // resumes.
    ClearLinkState();
  }

  // On a link or held by a stop, the crowd's target state says nothing about the path to the
  // destination, so the last known status is kept.
  if (m_HasDestination && m_LinkPhase == LinkPhase::None && !m_HeldByStop) {
    switch (ag->targetState) {
      case DT_CROWDAGENT_TARGET_VALID:
        m_HasPath = true;
        m_PathPending = false;
        // The crowd keeps the wanted polygon in targetRef even when the search ends short of it,
        // so a corridor ending elsewhere is a partial path.
        m_PathStatus = ag->corridor.getLastPoly() == ag->targetRef ? NavMeshPathStatus::PathComplete
                                                                     : NavMeshPathStatus::PathPartial;
        break;
      case DT_CROWDAGENT_TARGET_FAILED:
      case DT_CROWDAGENT_TARGET_NONE:
        m_HasPath = false;
        m_PathPending = false;
        m_PathStatus = NavMeshPathStatus::PathInvalid;
        break;
      default:
        break;
    }
  }
  // Comes last, since what is written depends on the phase settled above.
  WriteTransform(dt);
}

// --- Binding ------------------------------------------------------------------------------------

void NavMeshAgent::OnEnable() {
  if (auto* nav = NavigationSystem::Instance()) nav->Register(this);
}

void NavMeshAgent::OnDisable() {
  if (auto* nav = NavigationSystem::Instance()) nav->Unregister(this);
}

// Gives back everything taken from the instance while the pointer is still valid, then resets the
// path and link state. Settings and m_IsStopped are kept, so a stopped agent is still stopped
// after it joins another navmesh.
void NavMeshAgent::Unbind() {
  if (m_Instance) {
    ReleaseLinkExclusions();
    m_Instance->ReleaseFilter(m_FilterSlot);
    if (m_CrowdIndex >= 0) m_Instance->crowd->removeAgent(m_CrowdIndex);
    std::erase(m_Instance->agents, this);
  }
  m_Instance = nullptr;
  m_CrowdIndex = -1;
  m_FilterSlot = 0;
  ClearLinkState();
  m_HasDestination = m_HasPath = m_PathPending = m_HeldByStop = m_AtStoppingDistance = m_RadiusShrunk = false;
  m_PathStatus = NavMeshPathStatus::PathComplete;
  // The effective speed is not negative, so this value makes the next BeforeCrowdStep in the None
  // phase push the parameters.
  m_AppliedMaxSpeed = -1;
}

// Makes the crowd agent now behind m_CrowdIndex match this object's link phase, because crowd-side
// state such as OFFMESH or a move target has to be set again.
void NavMeshAgent::AfterMigration() {
  dtCrowdAgent* ag = CrowdAgent();
  if (!ag) return;
  PushParams();
  switch (m_LinkPhase) {
    case LinkPhase::None:
    case LinkPhase::Approaching:
      // Approaching needs no request: BeforeCrowdStep sends a velocity at each step of the walk.
      if (m_LinkPhase == LinkPhase::None) RequestDestinationInternal();
      break;
    case LinkPhase::CrowdCrossing:
      // The old crowd's crossing died with it: finish it ourselves from here.
      m_LinkStart = V(ag->npos);
      // From here BeforeCrowdStep moves the agent in a straight line to the link end recorded in
      // AfterCrowdStep, and FinishLink then asks for the destination.
      m_LinkPhase = LinkPhase::Traversing;
      m_LinkTime = 0;
      m_LinkDuration = glm::distance(m_LinkStart, m_LinkEnd) / std::max(m_Speed, 0.1f);
      ag->state = DT_CROWDAGENT_STATE_OFFMESH;
      break;
    case LinkPhase::Traversing:
    case LinkPhase::Waiting:
      // Without this the crowd would steer the agent as a walking one. m_LinkTime is kept, so a
      // crossing goes on from where it was.
      ag->state = DT_CROWDAGENT_STATE_OFFMESH;
      break;
  }
}

}  // namespace Engine
