#pragma once
// Test-only types for the data layer: a component with one field of every kind, a second component
// to reference, a polymorphic move hierarchy, data assets, and the fixture every data test uses
// (assets root on tests/fixtures/data, a fresh scene, the lifecycle event log).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Asset.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace DataTest {

using namespace Engine;

enum class SpinMode { Idle, Slow, Fast };

struct Range {
  float m_Min = 0;
  float m_Max = 1;
};

/// Polymorphic base for arrays of moves written as {"$type": "Jump", ...}.
class Move : public Object {
  ENGINE_TYPE(Move)
 public:
  float m_Cost = 0;
};
class Jump : public Move {
  ENGINE_TYPE(Jump)
 public:
  float m_Height = 1;
};
class Dash : public Move {
  ENGINE_TYPE(Dash)
 public:
  float m_Distance = 2;
};

class Tuning : public DataAsset {
  ENGINE_TYPE(Tuning)
 public:
  void OnLoaded() override { ++loadedCalls; }
  float m_Gain = 1;
  std::vector<std::unique_ptr<Move>> m_Moves;
  std::shared_ptr<DataAsset> m_Next;
  int loadedCalls = 0;
};

class Palette : public DataAsset {
  ENGINE_TYPE(Palette)
 public:
  std::vector<Color> m_Colors;
};

/// What each Awake/OnEnable saw, in call order, over every test component.
struct Event {
  std::string what;  // "Awake:<object>" or "OnEnable:<object>"
  float speed = 0;   // Spinner: m_Speed as seen then
  bool partnerSet = false;
};
std::vector<Event>& Events();

class Spinner : public Component {
  ENGINE_TYPE(Spinner)
 public:
  void Awake() override { Events().push_back({"Awake:" + name(), m_Speed, static_cast<bool>(m_Partner)}); }
  void OnEnable() override { Events().push_back({"OnEnable:" + name(), m_Speed, static_cast<bool>(m_Partner)}); }

  float m_Speed = 1;
  int m_Count = 0;
  bool m_Clockwise = false;
  std::string m_Label = "none";
  SpinMode m_Mode = SpinMode::Idle;
  Vector3 m_Axis{0, 1, 0};
  Quaternion m_Tilt{1, 0, 0, 0};
  Color m_Tint = Color::White();
  Ref<Component> m_Partner;
  Ref<SceneObject> m_Target;
  std::vector<float> m_Steps;
  Range m_Range;
  std::vector<std::unique_ptr<Move>> m_Moves;
  std::shared_ptr<DataAsset> m_Tuning;
};

class Marker : public Component {
  ENGINE_TYPE(Marker)
 public:
  void Awake() override { Events().push_back({"Awake:" + name(), 0, static_cast<bool>(m_Spinner)}); }
  void OnEnable() override { Events().push_back({"OnEnable:" + name(), 0, static_cast<bool>(m_Spinner)}); }

  int m_Value = 0;
  Ref<Spinner> m_Spinner;
};

/// A component whose serialised field lives in a second, non-Object base class.
struct Tunable {
  float m_Gain = 1;
  int m_Steps = 0;
};
class Mixed : public Component, public Tunable {
  ENGINE_TYPE(Mixed)
 public:
  int m_Own = 0;
};

/// Integer fields of several widths, for range checks.
class Counters : public Component {
  ENGINE_TYPE(Counters)
 public:
  uint8_t m_Small = 0;
  int m_Int = 0;
  int64_t m_Big = 0;
  unsigned m_Unsigned = 0;
  int m_Bots = 5;       // registered with the range 0 to 15
  float m_Scale = 1;    // registered with the range 0.5 to 2
};

/// Registers the types above (idempotent).
void RegisterTestTypes();

/// Every data test: fixtures as the assets root, the data layer initialised, a clean world after.
class DataFixture : public ::testing::Test {
 public:
  /// The loaded scene's root object by name (fails the test when missing).
  static SceneObject* Root(Scene* scene, const std::string& name);

 protected:
  void SetUp() override;
  void TearDown() override;

 private:
  std::string m_SavedRoot;
};

}  // namespace DataTest
