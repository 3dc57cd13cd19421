/*
 * Starts the whole application around each test and turns the physics notifications into lines of
 * text that a test can count. PhysicsTest opens an active scene, its helpers build objects in it,
 * and Frames drives the application forward. During those ticks the Recorder components write to
 * the one log behind Heard, which CountHeard searches. The log and the physics settings are shared
 * by the whole process, so they are reset between tests. A derived fixture has to call the base
 * SetUp before it builds anything.
 */
#pragma once
// A small world for physics tests: a fresh application and scene per test, helpers that build
// colliders and bodies in code, a frame stepper, and a component that records what it hears.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine::PhysicsTests {

/// Every notification any Recorder hears, in order: "<receiver> <event> <other>".
inline std::vector<std::string>& Heard() {
  // A local static in an inline function is a single object for the whole program, so test files
  // that include this header share one log.
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Component {
 public:
  // Copies of the collisions, in order of arrival, so a test can look into them after the frames
  // have run.
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider* other) override { Heard().push_back(name() + " enter " + other->name()); }
  void OnTriggerExit(Collider* other) override { Heard().push_back(name() + " exit " + other->name()); }
  void OnCollisionEnter(const Collision& c) override {
    Heard().push_back(name() + " collide " + c.collider->name());
    collisions.push_back(c);
  }
};

// Compares whole lines, so "Gate enter A" does not count "Gate enter AB".
inline int CountHeard(const std::string& line) {
  int n = 0;
  for (const auto& l : Heard()) n += l == line;
  return n;
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Heard().clear();
    ApplicationOptions options;
    Application::Initialize(options);
    scene = SceneManager::CreateScene("PhysicsTest");
    SceneManager::SetActiveScene(scene);
  }
  // Static settings that a test may have changed go back to their defaults here. The log is
  // cleared after Shutdown, so lines written while the world goes down are dropped too.
  void TearDown() override {
    Application::Shutdown();
    Physics::ResetLayerCollisionMatrix();
    Physics::queriesHitTriggers = true;
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    Heard().clear();
  }

  /// One frame of 0.02 s: exactly one fixed step.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Application::Tick(0.02f);
  }

  // The position is in world space even with a parent: a child made at (0, 2, 0) under a parent at
  // (0, 2, 0) sits exactly on it.
  SceneObject* Object(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(position);
    return o;
  }
  BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(position);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }
  SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius) {
    SceneObject* o = Object(name, position);
    auto* s = o->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    return s;
  }
  CapsuleCollider* Capsule(const std::string& name, const Vector3& position, float radius, float height) {
    SceneObject* o = Object(name, position);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    return c;
  }
  // Colliders on this object, or on a child of it, belong to the new body.
  Rigidbody* Body(SceneObject* o, bool kinematic, float mass = 1.0f) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    rb->SetIsKinematic(kinematic);
    return rb;
  }
  /// A 20 x 1 x 20 static floor whose top is at y = 0.
  BoxCollider* Floor(const std::string& name = "Floor") { return Box(name, Vector3(0, -0.5f, 0), Vector3(20, 1, 20)); }

  Scene* scene = nullptr;
};

}  // namespace Engine::PhysicsTests
