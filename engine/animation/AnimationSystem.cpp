/*
 * Keeps a list of animators and evaluates them once per frame, with a file-level pointer naming
 * the system in use. Animators join and leave through Add and Remove, even in the middle of a
 * Step; a removal then leaves a null hole that is swept out after the walk. The list holds raw
 * pointers, so an animator has to be removed before its memory goes.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
AnimationSystem* s_Current = nullptr;
}

AnimationSystem::AnimationSystem() {
  if (s_Current && s_Current != this) Log::Warning("A second AnimationSystem was created; animators join the newest");
  s_Current = this;
}

AnimationSystem::~AnimationSystem() {
  // An older system going away must not clear the pointer of a newer one.
  if (s_Current == this) s_Current = nullptr;
}

AnimationSystem* AnimationSystem::Instance() { return s_Current; }

AnimationSystem& AnimationSystem::Ensure() {
  if (!s_Current) Application::AddSystem(std::make_shared<AnimationSystem>());
  return *s_Current;
}

void AnimationSystem::AfterUpdate() { Step(Time::deltaTime()); }

void AnimationSystem::Shutdown() {
  m_Animators.clear();
  if (s_Current == this) s_Current = nullptr;
}

void AnimationSystem::Step(float dt) {
  m_Walking = true;
  // Read before the loop: an animator added meanwhile lands past count and waits for the next
  // step. Indexing also survives the vector growing.
  const size_t count = m_Animators.size();
  for (size_t i = 0; i < count; ++i)
    // An animator whose destruction is pending (a replaced skin's) no longer poses the rig.
    if (Animator* a = m_Animators[i]; a && a->IsAlive()) a->Evaluate(dt);
  m_Walking = false;
  if (m_HasHoles) {
    m_Animators.erase(std::remove(m_Animators.begin(), m_Animators.end(), nullptr), m_Animators.end());
    m_HasHoles = false;
  }
}

int AnimationSystem::animatorCount() const {
  return static_cast<int>(std::count_if(m_Animators.begin(), m_Animators.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Add(Animator* animator) {
  if (std::find(m_Animators.begin(), m_Animators.end(), animator) == m_Animators.end())
    m_Animators.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) {
  auto it = std::find(m_Animators.begin(), m_Animators.end(), animator);
  if (it == m_Animators.end()) return;
  // Erasing during the walk would shift the later animators down, and Step would skip one.
  if (m_Walking) {
    *it = nullptr;
    m_HasHoles = true;
  } else {
    m_Animators.erase(it);
  }
}

}  // namespace Engine
