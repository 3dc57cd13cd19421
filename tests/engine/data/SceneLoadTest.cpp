// A scene file read through the real JSON scene source: hierarchy, object properties, every field
// kind, references by local id and by resource path, and the wake-up order after the load.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/Resources.h"
#include "tests/engine/data/DataTestTypes.h"

namespace DataTest {
namespace {

class SceneLoadTest : public DataFixture {};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(SceneLoadTest, BuildsHierarchyWithNamesLayersFlagsAndPoses) {
  LogCapture log;
  Scene* scene = SceneManager::LoadScene("Level");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);

  std::vector<std::string> roots;
  for (SceneObject* o : scene->GetRootGameObjects()) roots.push_back(o->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"Rig", "Second", "Third", "SceneCrate"}));

  SceneObject* rig = Root(scene, "Rig");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->layer(), 5);
  EXPECT_EQ(rig->tag(), "Machine");
  ExpectNear(rig->transform()->position(), {1, 2, 3});
  ExpectNear(rig->transform()->localScale(), {2, 2, 2});
  ExpectNear(rig->transform()->eulerAngles(), {0, 90, 0});
  ASSERT_EQ(rig->transform()->childCount(), 1);
  Transform* arm = rig->transform()->GetChild(0);
  EXPECT_EQ(arm->name(), "Arm");
  // Child poses are local: one unit up, scaled by the parent's 2.
  ExpectNear(arm->position(), {1, 4, 3});
  Transform* tip = rig->transform()->Find("Arm/Tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->gameObject()->activeSelf());
  EXPECT_TRUE(arm->gameObject()->activeSelf());
  EXPECT_FALSE(Root(scene, "Second")->activeSelf());
  EXPECT_EQ(Root(scene, "Third")->tag(), "Untagged");
}

TEST_F(SceneLoadTest, ReadsEveryFieldKind) {
  Scene* scene = SceneManager::LoadScene("Level");
  ASSERT_NE(scene, nullptr);
  auto* s = Root(scene, "Rig")->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->m_Speed, 2.5f);
  EXPECT_EQ(s->m_Count, 7);
  EXPECT_TRUE(s->m_Clockwise);
  EXPECT_EQ(s->m_Label, "main");
  EXPECT_EQ(s->m_Mode, SpinMode::Fast);  // by name
  ExpectNear(s->m_Axis, {1, 0, 0});
  EXPECT_NEAR(QuaternionAngle(s->m_Tilt, Euler(0, 0, 90)), 0, 0.01f);  // [x, y, z, w]
  EXPECT_FLOAT_EQ(s->m_Tint.r, 1);
  EXPECT_NEAR(s->m_Tint.g, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(s->m_Tint.b, 0);
  EXPECT_NEAR(s->m_Tint.a, 64 / 255.0f, 1e-6f);
  EXPECT_EQ(s->m_Steps, (std::vector<float>{0.5f, 1, 1.5f}));
  EXPECT_FLOAT_EQ(s->m_Range.m_Min, -1);
  EXPECT_FLOAT_EQ(s->m_Range.m_Max, 4);

  ASSERT_EQ(s->m_Moves.size(), 2u);
  auto* jump = dynamic_cast<Jump*>(s->m_Moves[0].get());
  auto* dash = dynamic_cast<Dash*>(s->m_Moves[1].get());
  ASSERT_NE(jump, nullptr);
  ASSERT_NE(dash, nullptr);
  EXPECT_FLOAT_EQ(jump->m_Cost, 1);  // field inherited from the registered base
  EXPECT_FLOAT_EQ(jump->m_Height, 3);
  EXPECT_FLOAT_EQ(dash->m_Cost, 2);
  EXPECT_FLOAT_EQ(dash->m_Distance, 6);

  auto* second = Root(scene, "Second")->GetComponent<Spinner>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->m_Mode, SpinMode::Slow);  // by number
  EXPECT_FLOAT_EQ(second->m_Speed, 1);        // not in the file: the default
  EXPECT_EQ(second->m_Label, "none");
}

TEST_F(SceneLoadTest, ResolvesReferencesByLocalIdInBothDirections) {
  Scene* scene = SceneManager::LoadScene("Level");
  ASSERT_NE(scene, nullptr);
  SceneObject* rig = Root(scene, "Rig");
  SceneObject* second = Root(scene, "Second");
  auto* spinner = rig->GetComponent<Spinner>();
  auto* armMarker = rig->transform()->Find("Arm")->gameObject()->GetComponent<Marker>();
  ASSERT_NE(armMarker, nullptr);

  // Forward: the Rig's spinner points at a component and an object written after it.
  EXPECT_EQ(spinner->m_Partner.Get(), armMarker);
  EXPECT_EQ(spinner->m_Target.Get(), second);
  // Backward: the Arm's marker points at the spinner written before it.
  EXPECT_EQ(armMarker->m_Spinner.Get(), spinner);
  // An object field given a component's id takes that component's object...
  EXPECT_EQ(second->GetComponent<Spinner>()->m_Target.Get(), armMarker->gameObject());
  // ...and a component field given an object's id takes that object's component of the type.
  EXPECT_EQ(Root(scene, "Third")->GetComponent<Marker>()->m_Spinner.Get(), spinner);
  // A template instance in the scene reads overrides that point into the scene file.
  auto* crateSpinner = Root(scene, "SceneCrate")->GetComponent<Spinner>();
  ASSERT_NE(crateSpinner, nullptr);
  EXPECT_FLOAT_EQ(crateSpinner->m_Speed, 11);
  EXPECT_EQ(crateSpinner->m_Partner.Get(), armMarker);
}

TEST_F(SceneLoadTest, AssetsByPathAreLoadedOnceAndShared) {
  Scene* scene = SceneManager::LoadScene("Level");
  ASSERT_NE(scene, nullptr);
  auto first = Root(scene, "Rig")->GetComponent<Spinner>()->m_Tuning;
  auto second = Root(scene, "Second")->GetComponent<Spinner>()->m_Tuning;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, Resources::Load<Tuning>("Data/Tuning/Fast"));
  auto* tuning = dynamic_cast<Tuning*>(first.get());
  ASSERT_NE(tuning, nullptr);
  EXPECT_FLOAT_EQ(tuning->m_Gain, 2.5f);
  EXPECT_EQ(tuning->loadedCalls, 1);
  EXPECT_EQ(tuning->name(), "Fast");
  EXPECT_EQ(tuning->resourcePath(), "Data/Tuning/Fast");
}

TEST_F(SceneLoadTest, AwakeRunsForAllBeforeAnyOnEnableWithFieldsSet) {
  Scene* scene = SceneManager::LoadScene("Level");
  ASSERT_NE(scene, nullptr);
  const auto& ev = Events();
  std::vector<std::string> order;
  for (const Event& e : ev) order.push_back(e.what);
  int lastAwake = -1, firstEnable = -1;
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    if (order[i].rfind("Awake:", 0) == 0) lastAwake = i;
    if (order[i].rfind("OnEnable:", 0) == 0 && firstEnable < 0) firstEnable = i;
  }
  ASSERT_GE(firstEnable, 0);
  EXPECT_LT(lastAwake, firstEnable) << "an OnEnable ran before the last Awake";

  // Awake saw the file's values and resolved references.
  auto rigAwake = std::find_if(ev.begin(), ev.end(), [](const Event& e) { return e.what == "Awake:Rig"; });
  ASSERT_NE(rigAwake, ev.end());
  EXPECT_FLOAT_EQ(rigAwake->speed, 2.5f);
  EXPECT_TRUE(rigAwake->partnerSet);

  auto count = [&](const std::string& what) { return std::count(order.begin(), order.end(), what); };
  // Inactive objects (and children of inactive objects) are not awakened.
  EXPECT_EQ(count("Awake:Second"), 0);
  EXPECT_EQ(count("Awake:Tip"), 0);
  // A disabled component is awakened but not enabled.
  EXPECT_EQ(count("Awake:Third"), 1);
  EXPECT_EQ(count("OnEnable:Third"), 0);
  EXPECT_EQ(count("OnEnable:Arm"), 1);

  // Activating later wakes with the fields already in place.
  Events().clear();
  Root(scene, "Second")->SetActive(true);
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events()[0].what, "Awake:Second");
}

// A scene loaded again (every floor loads its map again) keeps its parsed document only while the file
// is the same: an edited file is read afresh, and a file that breaks is reported, not replaced by the
// last good one.
TEST_F(SceneLoadTest, ASceneLoadedAgainFollowsEditsOfItsFile) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("lift-scene-reload-" + std::to_string(::getpid()));
  fs::create_directories(root / "Scenes");
  AssetIO::SetRoot(root.string());
  auto write = [&](const std::string& text) { std::ofstream(root / "Scenes" / "Reload.json") << text; };
  auto rootNames = [](Scene* scene) {
    std::vector<std::string> names;
    if (scene)
      for (SceneObject* o : scene->GetRootGameObjects()) names.push_back(o->name());
    return names;
  };
  write(R"({"objects": [{"name": "First"}]})");
  EXPECT_EQ(rootNames(SceneManager::LoadScene("Reload", LoadSceneMode::Additive)), std::vector<std::string>{"First"});
  EXPECT_EQ(rootNames(SceneManager::LoadScene("Reload", LoadSceneMode::Additive)), std::vector<std::string>{"First"});
  write(R"({"objects": [{"name": "Second"}, {"name": "Third"}]})");
  EXPECT_EQ(rootNames(SceneManager::LoadScene("Reload", LoadSceneMode::Additive)),
            (std::vector<std::string>{"Second", "Third"}));
  write(R"({"objects": [{"name": "Broken")");
  {
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadScene("Reload", LoadSceneMode::Additive), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scenes/Reload.json:"));
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace DataTest
