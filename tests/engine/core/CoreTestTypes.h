#pragma once
// Shared pieces of the engine core tests: a journal of lifecycle calls, a component that writes every
// hook it receives into it (and can run an action from any hook), and a fixture over the test world.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineTestWorld.h"

namespace CoreTest {

/// Every call the probes and recording systems saw, in order, as "label.Hook".
struct Journal {
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void Add(std::string line) { Lines().push_back(std::move(line)); }
  static void Clear() { Lines().clear(); }
  /// The lines that start with `prefix` (e.g. "A." for one probe's hooks).
  static std::vector<std::string> With(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : Lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  static int Count(const std::string& line) {
    int n = 0;
    for (const auto& l : Lines()) n += l == line;
    return n;
  }
};

/// Records every lifecycle hook (including the per-frame ones) as "<label>.<Hook>"; the label defaults to
/// the object's name. `on["Hook"]` runs after the hook is recorded. FixedUpdate is only written when
/// `recordFixed` is set, as the number of fixed steps per frame is the frame-order tests' concern.
class Probe : public Engine::Component {
 public:
  std::string label;
  bool recordFixed = false;
  std::map<std::string, std::function<void(Probe&)>> on;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordFixed) Note("FixedUpdate");
  }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }

 private:
  void Note(const char* hook) {
    Journal::Add((label.empty() ? name() : label) + "." + hook);
    if (auto it = on.find(hook); it != on.end() && it->second) {
      auto action = it->second;  // the action may replace itself
      action(*this);
    }
  }
};

/// Records only the hooks that are not per-frame: the frame loop should never visit it.
class QuietProbe : public Engine::Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  std::function<void()> onDestroy;

 private:
  void Note(const char* hook) {
    Journal::Add(name() + "." + hook);
    if (std::string(hook) == "OnDestroy" && onDestroy) onDestroy();
  }
};

/// An engine system that writes its frame hooks into the journal as "sys.<Hook>".
class RecordingSystem : public Engine::EngineSystem {
 public:
  const char* SystemName() const override { return "Recording"; }
  void FixedStep(float) override { Journal::Add("sys.FixedStep"); }
  void AfterFixedStep() override { Journal::Add("sys.AfterFixedStep"); }
  void BeginFrame() override { Journal::Add("sys.BeginFrame"); }
  void AfterUpdate() override { Journal::Add("sys.AfterUpdate"); }
  void Render() override { Journal::Add("sys.Render"); }
  void EndFrame() override { Journal::Add("sys.EndFrame"); }
  void Shutdown() override { Journal::Add("sys.Shutdown"); }
};

/// A fresh headless world and an empty journal for every test.
class CoreFixture : public ::testing::Test {
 protected:
  CoreFixture() { Journal::Clear(); }
  ~CoreFixture() override { Journal::Clear(); }

  Engine::SceneObject* Make(const std::string& name, Engine::Transform* parent = nullptr) {
    return world.CreateObject(name, parent);
  }
  template <typename T = Probe> T* MakeWith(const std::string& name, Engine::Transform* parent = nullptr) {
    return Make(name, parent)->AddComponent<T>();
  }

  Engine::Testing::EngineTestWorld world;
};

using Lines = std::vector<std::string>;

}  // namespace CoreTest
