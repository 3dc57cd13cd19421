#include "app/Autopilot.h"

// Sections: set-up and events; choosing the goal; steering (paths, stick and look, getting unstuck);
// mini-games.

#include <algorithm>
#include <cmath>

#include "camera/CameraController.h"
#include "camera/Ragdoll.h"
#include "framework/GameComponents.h"
#include "engine/core/Log.h"
#include "character/CharacterAbilities.h"
#include "character/CharacterLocomotion.h"
#include "character/Health.h"
#include "character/ILookSource.h"
#include "character/Interact.h"
#include "character/MovementType.h"
#include "character/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "lift/LiftMap.h"
#include "lift/LiftMode.h"
#include "lift/LiftObject.h"
#include "lift/QteMiniGame.h"
#include "lift/Task.h"
#include "toolkit/EventHandler.h"

namespace Lift {
namespace {

using Controller::Character::CharacterLocomotion;
using Controller::Character::PlayerCharacter;
using Engine::Vector2;
using Engine::Vector3;
using Framework::Tasks::QteMiniGame;
using Framework::Tasks::Task;
using Toolkit::EventHandler;
using Toolkit::Events;

// Steering.
constexpr float kCornerReached = 0.35f;     // a corner this close (horizontally) is passed [m]
constexpr float kReplanInterval = 1.0f;     // a path is planned again this often while walking [s]
constexpr float kReplanTargetMove = 0.5f;   // ... or at once when the goal moved this far [m]
constexpr float kSampleDistance = 3.0f;     // how far from the navmesh a start or goal may lie [m]
constexpr float kSlowDownDistance = 0.6f;   // the stick eases off this close to the last corner [m]
constexpr float kSprintDistance = 2.5f;     // farther than this along the path it runs [m]
constexpr float kLookGain = 0.35f;          // share of the view's heading error the mouse turns per physics step
constexpr float kMaxLookTurn = 30.0f;       // the most the view turns in a frame [degrees]
constexpr float kTurnAroundAngle = 150.0f;  // a heading error beyond this keeps the turn's direction [degrees]
// Getting unstuck: no gain of this much within the time counts as stuck.
constexpr float kProgressStep = 0.25f;      // [m]
constexpr float kStuckTime = 1.5f;          // [s]
constexpr float kBackOffDistance = 2.5f;    // how far it steps back from the goal [m]
constexpr float kBackOffTime = 1.5f;        // [s]
// The elevator: an entry counts only while it waits, so one standing inside steps out first.
constexpr float kLiftLeaveMargin = 0.8f;    // outside the volume by this much counts as out [m]
constexpr float kBodyCentreHeight = 0.9f;   // the capsule's centre above the feet [m]
// Unskilled presses happen outside the zone, from a marker value drawn in this range on.
constexpr float kEarlyPressMin = 0.05f, kEarlyPressMax = 0.45f;

float Horizontal(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
Vector3 Flat(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

const Engine::BoxCollider* TriggerBox(const Framework::Lift::LiftObject* lift) {
  if (!lift) return nullptr;
  for (Engine::BoxCollider* box : lift->GetComponents<Engine::BoxCollider>())
    if (box->isTrigger()) return box;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up and events
// ---------------------------------------------------------------------------------------------

void Autopilot::Awake() {
  m_Pad = std::make_shared<Engine::ScriptedInputSource>();
  Engine::Input::AddSource(m_Pad);
  EventHandler::Subscribe(Events::OnMiniGameCompleted, this, &Autopilot::OnMiniGameCompleted);
  EventHandler::Subscribe(Events::OnTaskCompleted, this, &Autopilot::OnTaskCompleted);
}

void Autopilot::OnDisable() { Stop(); }

void Autopilot::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnMiniGameCompleted, this, &Autopilot::OnMiniGameCompleted);
  EventHandler::Unsubscribe(Events::OnTaskCompleted, this, &Autopilot::OnTaskCompleted);
  Attach(nullptr);
  if (m_Pad) {
    m_Pad->ReleaseAll();
    Engine::Input::RemoveSource(m_Pad);
  }
}

void Autopilot::Attach(PlayerCharacter* player) {
  if (PlayerCharacter* previous = m_Player.Get()) {
    EventHandler::Unsubscribe(previous->gameObject(), Events::OnCharacterCanInteract, this, &Autopilot::OnCanInteract);
    EventHandler::Unsubscribe(previous->gameObject(), Toolkit::CharacterEvents::OnPerspectiveChanged, this,
                              &Autopilot::OnPerspectiveChanged);
  }
  m_Player = player;
  m_Motor = player ? player->GetComponent<CharacterLocomotion>() : nullptr;
  m_CanInteract = false;
  if (!player) return;
  EventHandler::Subscribe(player->gameObject(), Events::OnCharacterCanInteract, this, &Autopilot::OnCanInteract);
  EventHandler::Subscribe(player->gameObject(), Toolkit::CharacterEvents::OnPerspectiveChanged, this,
                          &Autopilot::OnPerspectiveChanged);
  // The view the match started in: the player's last choice.
  m_FirstPerson = Controller::Camera::CameraController::IsFirstPersonSaved();
}

void Autopilot::OnCanInteract(bool canInteract) { m_CanInteract = canInteract; }

void Autopilot::OnPerspectiveChanged(bool firstPerson) {
  // Announcements of the view it already shows (a match start) are no switch, and neither is the
  // ragdoll view a knocked-down player gets for a while (it goes back to the chosen one).
  if (firstPerson == m_FirstPerson) return;
  Framework::GameComponents* components = Framework::GameComponents::Instance();
  Controller::Camera::CameraController* camera = components ? components->CameraController() : nullptr;
  if (camera && dynamic_cast<Controller::Camera::Ragdoll*>(camera->ViewType())) return;
  m_FirstPerson = firstPerson;
  ++m_CameraSwitches;
  Engine::Log::Info("Autopilot: the camera switched to {}", firstPerson ? "first person" : "third person");
}

void Autopilot::OnTaskCompleted(Task* task) {
  if (m_SwitchCamera && !m_SwitchedCamera && task && task == m_WorkedAt.Get()) m_SwitchCameraDue = true;
}

void Autopilot::OnMiniGameCompleted(Framework::Tasks::MiniGame* miniGame, bool isSuccess) {
  // Only the player's work shows mini-games (bots add progress directly); a null one is a machine's
  // own completion, not a played game.
  if (!miniGame) return;
  if (isSuccess) ++m_MinigamesWon;
  else ++m_MinigamesFailed;
  if (isSuccess && m_Round.byKey) ++m_MinigamesWonByKey;
  m_Round = QteRound{};
}

void Autopilot::Update() {
  PlayerCharacter* player = PlayerCharacter::Local();
  if (player != m_Player.Get()) Attach(player);
  const Controller::Character::CharacterHealth* health = player ? player->Health() : nullptr;
  if (!player || (health && !health->IsAlive())) {
    m_Goal = Goal::Idle;
    Stop();
    return;
  }

  if (m_SwitchCameraDue) {
    // As a person presses V: one press, seen by the game from the next frame on.
    m_SwitchCameraDue = false;
    m_SwitchedCamera = true;
    m_Pad->TapButton("SwitchCamera");
  }

  const Goal goal = ChooseGoal(player);
  if (goal != m_Goal) {
    m_Goal = goal;
    m_Corners.clear();
    m_PlannedAt = -1000;
    m_StuckCount = 0;
    m_BestDistance = Engine::Mathf::Infinity;
    m_BestDistanceAt = Engine::Time::time();
  }

  switch (m_Goal) {
    case Goal::Idle:
      Stop();
      break;
    case Goal::Work:
      Stop();
      PlayMiniGame();
      break;
    case Goal::Machine: {
      // With an interact button (rather than starting on entry), press it while the HUD offers it:
      // a tap every other frame, so each one is a fresh press.
      m_InteractTapped = m_CanInteract && !m_InteractTapped;
      if (m_InteractTapped) m_Pad->TapButton("Interact");
      SteerTowards(player, m_TargetTask->transform()->position(), 0.0f);
      break;
    }
    case Goal::Lift: {
      Vector3 centre, extents;
      if (LiftVolume(centre, extents)) SteerTowards(player, centre, 0.0f);
      else Stop();
      break;
    }
    case Goal::LeaveLift:
      SteerTowards(player, OutsideLiftPoint(player->transform()->position()), 0.3f);
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Choosing the goal
// ---------------------------------------------------------------------------------------------

Autopilot::Goal Autopilot::ChooseGoal(PlayerCharacter* player) {
  Framework::Lift::LiftMode* mode = Framework::Lift::LiftMode::Current();
  Framework::Lift::LiftMap* map = mode ? mode->Map() : nullptr;
  if (!map) return Goal::Idle;
  const Vector3 position = player->transform()->position();

  Framework::Lift::LiftObject* lift = map->LiftObject();
  if (lift && lift->State() == Framework::Lift::LiftState::WaitingClose) {
    const bool inside = InsideLift(position);
    if (!inside) m_InsideLiftSince = -1;
    else if (m_InsideLiftSince < 0) m_InsideLiftSince = Engine::Time::time();
    if (m_Goal == Goal::LeaveLift) return inside ? Goal::LeaveLift : Goal::Lift;
    // Inside when the wait began, or inside for a while without the entry having counted: out, then
    // in again.
    if (inside && (m_Goal != Goal::Lift || Engine::Time::time() - m_InsideLiftSince > kStuckTime)) return Goal::LeaveLift;
    return Goal::Lift;
  }

  for (const auto& ref : map->Tasks()) {
    Task* task = ref.Get();
    if (task && task->IsInteracting() && task->InteractingCharacter() == player) {
      m_TargetTask = task;
      if (!m_WorkedAt) m_WorkedAt = task;
      return Goal::Work;
    }
  }
  Task* target = m_TargetTask.Get();
  if (!target || target->IsCompleted() || !target->CanInteract(player)) target = NearestOpenTask(position);
  m_TargetTask = target;
  return target ? Goal::Machine : Goal::Idle;
}

Task* Autopilot::NearestOpenTask(const Vector3& from) const {
  Framework::Lift::LiftMode* mode = Framework::Lift::LiftMode::Current();
  Framework::Lift::LiftMap* map = mode ? mode->Map() : nullptr;
  if (!map) return nullptr;
  Task* best = nullptr;
  float bestLength = Engine::Mathf::Infinity;
  for (const auto& ref : map->Tasks()) {
    Task* task = ref.Get();
    if (!task || task->IsCompleted() || !task->CanInteract(m_Player.Get())) continue;
    // Walking distance where the navmesh knows one, else the straight line.
    const Vector3 goal = task->transform()->position();
    float length = Horizontal(goal - from);
    Engine::NavMeshHit start, end;
    Engine::NavMeshPath path;
    if (Engine::NavMesh::SamplePosition(from, start, kSampleDistance, Engine::NavMesh::AllAreas) &&
        Engine::NavMesh::SamplePosition(goal, end, kSampleDistance, Engine::NavMesh::AllAreas) &&
        Engine::NavMesh::CalculatePath(start.position, end.position, Engine::NavMesh::AllAreas, path))
      length = path.Length() + Horizontal(goal - end.position);
    if (length < bestLength) {
      bestLength = length;
      best = task;
    }
  }
  return best;
}

bool Autopilot::LiftVolume(Vector3& centre, Vector3& extents) const {
  Framework::Lift::LiftMode* mode = Framework::Lift::LiftMode::Current();
  Framework::Lift::LiftObject* lift = mode && mode->Map() ? mode->Map()->LiftObject() : nullptr;
  if (!lift) return false;
  if (const Engine::BoxCollider* box = TriggerBox(lift)) {
    const Engine::Bounds bounds = box->bounds();
    centre = Vector3(bounds.center.x, lift->transform()->position().y, bounds.center.z);
    extents = bounds.extents;
  } else {
    centre = lift->transform()->position();
    extents = Vector3(0.5f, 1.0f, 0.5f);
  }
  return true;
}

bool Autopilot::InsideLift(const Vector3& position) const {
  Framework::Lift::LiftMode* mode = Framework::Lift::LiftMode::Current();
  const Engine::BoxCollider* box = mode && mode->Map() ? TriggerBox(mode->Map()->LiftObject()) : nullptr;
  if (!box) return false;
  Engine::Bounds grown = box->bounds();
  grown.extents += Vector3(kLiftLeaveMargin, 0.0f, kLiftLeaveMargin);
  return grown.Contains(position + Vector3(0.0f, kBodyCentreHeight, 0.0f));
}

Vector3 Autopilot::OutsideLiftPoint(const Vector3& position) const {
  Vector3 centre, extents;
  if (!LiftVolume(centre, extents)) return position;
  // Out through the side it stands nearest to the floor's middle (the door side of a lift at a wall).
  Vector3 away = Flat(position - centre);
  if (Engine::SqrMagnitude(away) < 0.01f) away = Flat(-centre);
  if (Engine::SqrMagnitude(away) < 0.01f) away = Vector3(0, 0, -1);
  away = Engine::SafeNormalize(away);
  const float reach = std::max(extents.x, extents.z) + kLiftLeaveMargin + 1.0f;
  return centre + away * reach;
}

// ---------------------------------------------------------------------------------------------
// Steering
// ---------------------------------------------------------------------------------------------

void Autopilot::Plan(const Vector3& from, const Vector3& target) {
  m_Corners.clear();
  m_LinkStarts.clear();
  m_Corner = 0;
  m_PlannedTarget = target;
  m_PlannedAt = Engine::Time::time();

  Engine::NavMeshHit start, end;
  Engine::NavMeshPath path;
  bool found = Engine::NavMesh::SamplePosition(from, start, kSampleDistance, Engine::NavMesh::AllAreas) &&
               Engine::NavMesh::SamplePosition(target, end, kSampleDistance, Engine::NavMesh::AllAreas);
  if (found) {
    // Walk where walking will do; the jump links only when there is no other way.
    const int jump = Engine::NavMesh::GetAreaFromName("Jump");
    const int walking = jump >= 0 ? Engine::NavMesh::AllAreas & ~(1 << jump) : Engine::NavMesh::AllAreas;
    found = (Engine::NavMesh::CalculatePath(start.position, end.position, walking, path) &&
             path.status == Engine::NavMeshPathStatus::PathComplete) ||
            Engine::NavMesh::CalculatePath(start.position, end.position, Engine::NavMesh::AllAreas, path);
  }
  if (found && !path.corners.empty()) {
    for (size_t i = 0; i < path.corners.size(); ++i) {
      m_Corners.push_back(path.corners[i]);
      // A gap is jumped; a drop is walked off (a jump there only loses time in the air).
      m_LinkStarts.push_back(path.IsOffMeshLinkStart(static_cast<int>(i)) &&
                             path.cornerLinks[i].kind != Engine::OffMeshLinkKind::DropDown);
    }
    // The goal itself may lie off the mesh (inside a machine's volume): finish the walk on it.
    if (Horizontal(target - m_Corners.back()) > kCornerReached) {
      m_Corners.push_back(target);
      m_LinkStarts.push_back(false);
    }
    m_Corner = 1 < m_Corners.size() ? 1 : 0;  // the first corner is where it stands
    return;
  }
  if (!m_WarnedNoPath) {
    Engine::Log::Warning("Autopilot: no navmesh path from ({:.1f}, {:.1f}, {:.1f}) to ({:.1f}, {:.1f}, {:.1f}); walking straight",
                         from.x, from.y, from.z, target.x, target.y, target.z);
    m_WarnedNoPath = true;
  }
  m_Corners.push_back(target);
  m_LinkStarts.push_back(false);
}

void Autopilot::SteerTowards(PlayerCharacter* player, const Vector3& goal, float arriveRadius) {
  CharacterLocomotion* motor = m_Player.Get() == player ? m_Motor.Get() : player->GetComponent<CharacterLocomotion>();
  const Vector3 position = motor ? motor->Position() : player->transform()->position();
  const float now = Engine::Time::time();

  // Stuck: first a fresh path, then a jump (a step or a low obstacle), then a step back and around.
  const float distance = Horizontal(goal - position);
  if (distance < m_BestDistance - kProgressStep) {
    m_BestDistance = distance;
    m_BestDistanceAt = now;
  } else if (now - m_BestDistanceAt > kStuckTime && now > m_BackOffUntil) {
    ++m_StuckCount;
    m_BestDistance = distance;
    m_BestDistanceAt = now;
    m_PlannedAt = -1000;
    if (m_StuckCount % 3 == 2) m_Pad->TapButton("Jump");
    if (m_StuckCount % 3 == 0) {
      // Away from the goal, a little to the side, so the next approach comes in on another line.
      const Vector3 back = Engine::SafeNormalize(Flat(position - goal));
      const Vector3 side(back.z, 0.0f, -back.x);
      const float turn = Engine::Random::value() < 0.5f ? -1.0f : 1.0f;
      m_BackOffPoint = position + (back + side * turn * 0.7f) * kBackOffDistance;
      m_BackOffUntil = now + kBackOffTime;
    }
  }
  const bool backingOff = now < m_BackOffUntil;
  const Vector3 target = backingOff ? m_BackOffPoint : goal;

  // In the air (off a drop, across a gap) the path in hand is kept until the feet are down: a path
  // planned from mid-air starts on the navmesh nearest to the body, the ledge it has just left, and
  // steering back there in the air brings the hands onto that ledge, which catches it.
  const bool airborne = motor && !motor->IsGrounded();
  if (m_Corners.empty() ||
      (!airborne && (now - m_PlannedAt > kReplanInterval || Horizontal(target - m_PlannedTarget) > kReplanTargetMove)))
    Plan(position, target);

  // Pass the corners already reached; at a link's start, jump across.
  while (m_Corner + 1 < m_Corners.size() && Horizontal(m_Corners[m_Corner] - position) < kCornerReached) {
    if (m_LinkStarts[m_Corner]) m_Pad->TapButton("Jump");
    ++m_Corner;
  }
  const Vector3 corner = m_Corners.empty() ? target : m_Corners[m_Corner];
  const Vector3 toCorner = Flat(corner - position);
  const float toEnd = Horizontal(target - position);
  if (toEnd <= arriveRadius || Engine::SqrMagnitude(toCorner) < 1e-6f) {
    Stop();
    return;
  }
  const Vector3 direction = Engine::SafeNormalize(toCorner);

  // The stick is read in the look's frame: the camera's when one is attached in third person, the
  // body's otherwise (first person strafes in the body's frame; third person without a camera steers
  // relative to the body).
  const Engine::Quaternion body = motor ? motor->Rotation() : player->transform()->rotation();
  Engine::Quaternion frame = body;
  auto* movement = motor ? motor->MovementType() : nullptr;
  const bool firstPerson = dynamic_cast<Controller::Character::MovementTypes::FirstPerson*>(movement) != nullptr;
  if (!firstPerson && motor)
    if (Controller::Character::ILookSource* look = motor->LookSource())
      frame = look->SceneObject() ? look->SceneObject()->transform()->rotation()
                                  : Engine::LookRotation(Flat(look->GetLookDirection()), Engine::Vec3::up);
  const Vector3 local = glm::inverse(frame) * direction;
  Vector2 stick = Vector2(local.x, local.z);
  if (glm::length(stick) > 1e-4f) stick = glm::normalize(stick);

  // Ease off on the last stretch; in third person also while facing away (the body walks ahead while
  // it turns, so a tight turn at full speed would swing wide).
  float strength = Engine::Mathf::Clamp(toEnd / kSlowDownDistance, 0.35f, 1.0f);
  if (!firstPerson) {
    const Vector3 facing = Engine::SafeNormalize(Flat(body * Engine::Vec3::forward));
    strength *= Engine::Mathf::Clamp(glm::dot(facing, direction), 0.3f, 1.0f);
  }
  m_Pad->SetAxis("Horizontal", stick.x * strength);
  m_Pad->SetAxis("Vertical", stick.y * strength);
  // Long stretches at a run, as a player holds the sprint key; walking the last metres.
  const float remaining = PathRemaining(position);
  if (remaining > kSprintDistance) m_Pad->PressButton("Sprint");
  else m_Pad->ReleaseButton("Sprint");

  // Look the way it walks, as a player does with the mouse: in first person this turns the body, in
  // third person the camera, so the error is the view's (measured from the body, the camera spun on
  // while the body was still turning: tens of degrees a frame).
  const Vector3 facing = Flat(frame * Engine::Vec3::forward);
  float error = Engine::SignedAngle(facing, direction, Engine::Vec3::up);
  // Facing about away, the sign of the error flips from frame to frame: keep turning the way it began.
  if (std::fabs(error) > kTurnAroundAngle) error = std::copysign(std::fabs(error), m_TurnSign);
  else m_TurnSign = error < 0 ? -1.0f : 1.0f;
  const Engine::AxisBinding* mouseX = Engine::Input::bindings().FindAxis("Mouse X");
  const float sensitivity = mouseX && std::fabs(mouseX->sensitivity) > 1e-6f ? mouseX->sensitivity : 1.0f;
  // The view turns at the physics steps by the mouse motion of the frames since the last one: with
  // several frames to a step (a window), each frame moves its share of the step's turn, or the view
  // overshoots and swings.
  const float share = Engine::Mathf::Clamp01(Engine::Time::deltaTime() / std::max(Engine::Time::fixedDeltaTime(), 1e-4f));
  // A turn of at most kMaxLookTurn a frame: the stick was worked out in the view's frame of now, and a
  // view that swings far before the step reads it would send the body another way.
  const float turn = Engine::Mathf::Clamp(error * kLookGain, -kMaxLookTurn, kMaxLookTurn) * share;
  if (std::fabs(error) > 1.0f) m_Pad->MoveMouse(Vector2(turn / sensitivity, 0.0f));
}

float Autopilot::PathRemaining(const Vector3& position) const {
  if (m_Corners.empty()) return 0;
  float length = Horizontal(m_Corners[m_Corner] - position);
  for (size_t i = m_Corner + 1; i < m_Corners.size(); ++i) length += Horizontal(m_Corners[i] - m_Corners[i - 1]);
  return length;
}

void Autopilot::Stop() {
  if (!m_Pad) return;
  m_Pad->ClearAxis("Horizontal");
  m_Pad->ClearAxis("Vertical");
  m_Pad->ReleaseButton("Sprint");
}

// ---------------------------------------------------------------------------------------------
// Mini-games
// ---------------------------------------------------------------------------------------------

QteMiniGame* Autopilot::ActiveQte() {
  std::erase_if(m_QteGames, [](const Engine::Ref<QteMiniGame>& ref) { return !ref; });
  // The panels live in the mode's HUD: looked up again (a scene walk) at most once a second.
  if (m_QteGames.empty() && Engine::Time::time() - m_QteSearchedAt > 1.0f) {
    m_QteSearchedAt = Engine::Time::time();
    for (QteMiniGame* game : Engine::FindObjectsOfType<QteMiniGame>(true)) m_QteGames.emplace_back(game);
  }
  for (const auto& ref : m_QteGames)
    if (ref->IsActive()) return ref.Get();
  return nullptr;
}

void Autopilot::PlayMiniGame() {
  QteMiniGame* game = ActiveQte();
  if (!game) {
    m_Round = QteRound{};  // a round that ended without a result (the work stopped) is over too
    return;
  }
  if (m_Round.game != game) {
    // A new round: whether this press will be well timed is decided once, when it appears.
    m_Round.game = game;
    m_Round.skilled = Engine::Random::value() < m_Skill;
    m_Round.pressAt = Engine::Random::Range(kEarlyPressMin, kEarlyPressMax);
  }
  const bool inside = game->IsInsideRange();
  const bool press = m_Round.skilled ? inside : (!inside && game->Value() >= m_Round.pressAt);
  if (!press) return;
  if (m_QteByKey) {
    // The keyboard's "QTE" button: a fresh press every other frame until the round ends (the game
    // sees a tap from the next frame on).
    m_Round.byKey = true;
    m_Round.keyTapped = !m_Round.keyTapped;
    if (m_Round.keyTapped) m_Pad->TapButton("QTE");
    return;
  }
  // The on-screen button, tapped.
  if (Engine::Button* button = game->m_UseButton.Get()) button->Click();
}

}  // namespace Lift
