// Broken scene files: every fault is logged at error level as "<file>: <JSON pointer>: <message>"
// (malformed JSON as "<file>:<line>:<column>"), and everything else in the file still loads.
// Each file but the unreadable ones holds a faulty object first and an intact one after it.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/JsonFile.h"
#include "tests/engine/data/DataTestTypes.h"

namespace DataTest {
namespace {

// One row of the table: a broken file, the errors it must log, and what must remain in memory
// afterwards. With loads false the test stops after checking that nothing was created, so
// checkFaulty is never run for such a row.
struct BrokenScene {
  const char* scene;                // under Scenes/Broken/
  std::vector<std::string> errors;  // "<pointer>: <message start>" after the file name, or a whole fragment
  bool loads = true;
  std::function<void(SceneObject& faulty)> checkFaulty = nullptr;
};

// The pointer of the first array nested past the depth cap inside the faulty spinner's m_Steps
// (m_Steps itself is the sixth level: root, objects, node, components, component, m_Steps).
std::string TooDeepPointer() {
  // With the cap at 64 the loop runs for levels 6 to 64 and appends 59 times "/0". The array at
  // m_Steps is level 6, the first "/0" is level 7, and the last one is level 65, the first level
  // past the cap.
  std::string p = "/objects/0/components/0/m_Steps";
  for (int level = 6; level <= JsonFile::kMaxDepth; ++level) p += "/0";
  return p;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenScene. Without it a failing row would be printed as raw bytes.
void PrintTo(const BrokenScene& c, std::ostream* os) { *os << c.scene; }

// ADD_FAILURE records the failure but does not stop the test, so the caller goes on with a default
// Spinner (m_Speed 1, m_Count 0). That object is shared by every call, so checks should only read
// from it.
Spinner& SpinnerOf(SceneObject& o) {
  static Spinner missing;  // keeps a failed check from touching null
  auto* s = o.GetComponent<Spinner>();
  if (!s) ADD_FAILURE() << "no Spinner on " << o.name();
  return s ? *s : missing;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one DataFixture already has.
class BrokenSceneTest : public DataFixture, public ::testing::WithParamInterface<BrokenScene> {};

TEST_P(BrokenSceneTest, IsLoggedWithFileAndPointerAndTheRestLoads) {
  const BrokenScene& c = GetParam();
  const std::string name = std::string("Broken/") + c.scene;
  const std::string file = "Scenes/" + name + ".json";
  // The capture has to exist before LoadScene runs, since the errors are logged during the load.
  LogCapture log;
  Scene* scene = SceneManager::LoadScene(name);

  for (const std::string& e : c.errors) {
    // The rfind calls with position 0 are prefix tests. An entry that names its own file is used
    // as it stands, ":4:5: malformed JSON" becomes "Scenes/Broken/Malformed.json:4:5: malformed
    // JSON", and "/objects: ..." becomes "Scenes/Broken/NoObjects.json: /objects: ...".
    std::string expected = e.rfind("Resources/", 0) == 0 || e.rfind("Scenes/", 0) == 0 ? e
                           : e[0] == ':'                                            ? file + e
                                                                                    : file + ": " + e;
    EXPECT_TRUE(log.Contains(LogLevel::Error, expected)) << "not logged: " << expected;
  }
  // After a miss the whole captured log is printed, so the actual wording can be compared with the
  // expected one.
  if (HasFailure())
    for (auto& entry : log.Entries()) ADD_FAILURE() << "logged: " << entry.message;
  // This is a lower bound: further errors do not fail the row, but one logged message cannot stand
  // in for two listed ones.
  EXPECT_GE(log.Count(LogLevel::Error), static_cast<int>(c.errors.size()));

  // A refused file must leave no scene, neither returned nor findable by name, and no Spinner
  // built halfway. The checks below need a scene, hence the early return.
  if (!c.loads) {
    EXPECT_EQ(scene, nullptr);
    EXPECT_EQ(SceneManager::GetSceneByName(name), nullptr);
    EXPECT_EQ(FindObjectOfType<Spinner>(true), nullptr);
    return;
  }
  ASSERT_NE(scene, nullptr);
  SceneObject* intact = Root(scene, "Intact");
  ASSERT_NE(intact, nullptr);
  ASSERT_NE(intact->GetComponent<Spinner>(), nullptr);
  // 4 and "ok" differ from the Spinner defaults 1 and "none", so they prove that the object after
  // the fault was really read.
  EXPECT_FLOAT_EQ(intact->GetComponent<Spinner>()->m_Speed, 4);
  EXPECT_EQ(intact->GetComponent<Spinner>()->m_Label, "ok");
  SceneObject* faulty = Root(scene, "Faulty");
  ASSERT_NE(faulty, nullptr);
  if (c.checkFaulty) c.checkFaulty(*faulty);
}

// Prefix for rows whose faulty component comes first on the first object. Rows with the fault
// elsewhere spell the pointer out, as UnknownField does with components/1.
const std::string kSpinner = "/objects/0/components/0/";

// The last argument names each test after its scene, so scene names must be unique and hold only
// letters, digits and underscores. In the checks, a refused field is compared with its default
// from DataTestTypes.h, while values such as m_Count 3 differ from the default and show that
// reading went on past the fault.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    ::testing::Values(
        BrokenScene{"Malformed", {":4:5: malformed JSON"}, false},
        BrokenScene{"NoObjects", {"/objects: a scene needs an \"objects\" array"}, false},
        BrokenScene{"UnknownComponent",
                    {"/objects/0/components/0/$type: unknown component type 'Nope'"},
                    true,
                    [](SceneObject& o) {
                      EXPECT_EQ(o.components().size(), 2u);  // Transform and the Spinner after it
                      EXPECT_FLOAT_EQ(SpinnerOf(o).m_Speed, 3);
                    }},
        BrokenScene{"UnknownField",
                    {"/objects/0/components/1/m_Sped: unknown field 'm_Sped' of Spinner"},
                    true,
                    [](SceneObject& o) {
                      // The misspelt key is not matched to the nearest field: m_Speed keeps its
                      // default 1, while m_Count of the same component is still read.
                      EXPECT_FLOAT_EQ(SpinnerOf(o).m_Speed, 1);
                      EXPECT_EQ(SpinnerOf(o).m_Count, 3);
                      EXPECT_NE(o.GetComponent<Marker>(), nullptr);
                    }},
        BrokenScene{"DanglingReference",
                    {kSpinner + "m_Partner: dangling reference to local id 99"},
                    true,
                    [](SceneObject& o) {
                      EXPECT_EQ(SpinnerOf(o).m_Partner.Get(), nullptr);
                      EXPECT_EQ(SpinnerOf(o).m_Count, 3);
                    }},
        BrokenScene{"WrongTypes",
                    {"/objects/0/position: expected 3 numbers", kSpinner + "m_Speed: expected a number",
                     kSpinner + "m_Axis: expected 3 numbers", kSpinner + "m_Mode: unknown enumeration value 'Sideways'",
                     kSpinner + "m_Label: expected a string", kSpinner + "m_Clockwise: expected a boolean",
                     kSpinner + "m_Tint: expected a colour", kSpinner + "m_Steps/1: expected a number",
                     kSpinner + "m_Partner: expected a reference", kSpinner + "m_Range/m_Mid: unknown field 'm_Mid' of Range"},
                    true,
                    [](SceneObject& o) {
                      Spinner& s = SpinnerOf(o);
                      EXPECT_EQ(o.transform()->localPosition(), Vector3(0, 0, 0));
                      EXPECT_FLOAT_EQ(s.m_Speed, 1);
                      EXPECT_EQ(s.m_Axis, Vector3(0, 1, 0));
                      EXPECT_EQ(s.m_Mode, SpinMode::Idle);
                      EXPECT_EQ(s.m_Label, "none");
                      EXPECT_FALSE(s.m_Clockwise);
                      EXPECT_EQ(s.m_Tint, Color::White());
                      // The refused element is dropped and the others close up, so three entries
                      // in the file give two here and no zero marks the gap.
                      EXPECT_EQ(s.m_Steps, (std::vector<float>{1, 3}));
                      // An unknown field inside a struct costs only that field: m_Max is 5 from
                      // the file, not the default 1.
                      EXPECT_FLOAT_EQ(s.m_Range.m_Max, 5);
                      EXPECT_EQ(s.m_Count, 3);
                    }},
        BrokenScene{"DuplicateId",
                    {"/objects/0/components/0/id: duplicate local id 5"},
                    true,
                    [](SceneObject& o) {
                      EXPECT_EQ(o.GetComponent<Marker>()->m_Value, 3);
                      // The id stays with what claimed it first.
                      auto* intact = DataFixture::Root(o.scene(), "Intact");
                      // A reference held by the other object shows who owns the id: it resolves to
                      // the faulty object itself.
                      EXPECT_EQ(intact->GetComponent<Spinner>()->m_Target.Get(), &o);
                    }},
        BrokenScene{"TooDeep",
                    {TooDeepPointer() + ": nested deeper than 64 levels"},
                    true,
                    [](SceneObject& o) { EXPECT_EQ(SpinnerOf(o).m_Count, 3); }},
        BrokenScene{"ClimbingPath",
                    {kSpinner + "m_Tuning: no resource of the field's type at '../Secret'",
                     "/objects/0/children/0/template: no template at '../Resources/Templates/Crate'"},
                    true,
                    [](SceneObject& o) {
                      EXPECT_EQ(SpinnerOf(o).m_Tuning, nullptr);
                      EXPECT_EQ(SpinnerOf(o).m_Count, 3);
                      // A child whose template cannot be found is left out altogether, not created
                      // as an empty object.
                      EXPECT_EQ(o.transform()->childCount(), 0);
                    }},
        BrokenScene{"TransformComponent",
                    {"/objects/0/components/0/$type: a scene object has its own Transform"},
                    true,
                    [](SceneObject& o) {
                      EXPECT_EQ(o.GetComponents<Transform>().size(), 1u);
                      EXPECT_EQ(SpinnerOf(o).m_Count, 3);
                    }},
        BrokenScene{"NotAComponent",
                    {"/objects/0/components/0/$type: 'Tuning' is not a component type"},
                    true,
                    [](SceneObject& o) { EXPECT_EQ(SpinnerOf(o).m_Count, 3); }},
        BrokenScene{"WrongPolymorphic",
                    {kSpinner + "m_Moves/1/$type: 'Tuning' is not a Move", kSpinner + "m_Moves/2/$type: 'Marker' is not a Move",
                     kSpinner + "m_Moves/3/$type: unknown type 'Nope'",
                     kSpinner + "m_Moves/4: expected an object with a \"$type\""},
                    true,
                    [](SceneObject& o) {
                      // Elements 1 to 4 of the file are all refused, so only the Jump at index 0
                      // is left. The pointers in the errors count positions in the file, not in
                      // this vector. The ASSERT guards the indexing on the next line.
                      ASSERT_EQ(SpinnerOf(o).m_Moves.size(), 1u);
                      EXPECT_NE(dynamic_cast<Jump*>(SpinnerOf(o).m_Moves[0].get()), nullptr);
                      EXPECT_EQ(SpinnerOf(o).m_Count, 3);
                    }},
        BrokenScene{"BadObjectKeys",
                    {"/objects/0/colour: unknown key 'colour'", "/objects/0/layer: a layer is 0 to 31",
                     "/objects/0/active: expected a boolean"},
                    true,
                    [](SceneObject& o) {
                      // The refused layer stays at 0 and the refused active flag stays true, so a
                      // bad key neither moves nor hides the object.
                      EXPECT_EQ(o.layer(), 0);
                      EXPECT_TRUE(o.activeSelf());
                      EXPECT_EQ(SpinnerOf(o).m_Count, 3);
                    }},
        BrokenScene{"BadAssets",
                    {"/objects/0/components/1/m_Tuning: no resource of the field's type at 'Templates/Crate'",
                     "/objects/0/components/2/m_Tuning: no resource of the field's type at 'Data/Nothing'"},
                    true,
                    [](SceneObject& o) {
                      // The list holds Spinners only, so components/1 of the file is spinners[0]
                      // and components/2 is spinners[1].
                      auto spinners = o.GetComponents<Spinner>();
                      ASSERT_EQ(spinners.size(), 2u);
                      EXPECT_EQ(spinners[0]->m_Tuning, nullptr);
                      EXPECT_EQ(spinners[1]->m_Tuning, nullptr);
                      EXPECT_EQ(spinners[1]->m_Count, 3);
                      EXPECT_EQ(o.GetComponent<Marker>()->m_Value, 1);
                    }},
        BrokenScene{"BadOverrides",
                    {"/objects/0/overrides/Ghost:Marker: the template has no child 'Ghost'",
                     "/objects/0/overrides/Lid~1Ghost:Marker: the template has no child 'Lid/Ghost'",
                     "/objects/0/overrides/Lid:Spinner: no component 'Spinner' to override",
                     "/objects/0/overrides/Spinner/m_Nope: unknown field 'm_Nope' of Spinner"},
                    true,
                    [](SceneObject& o) {
                      EXPECT_FLOAT_EQ(SpinnerOf(o).m_Speed, 3);  // from the template
                      EXPECT_EQ(SpinnerOf(o).m_Count, 3);        // from the override
                      // Overrides aimed at a missing child leave the template's real children
                      // alone. In a JSON pointer a slash inside a key is written "~1", which is
                      // why the key "Lid/Ghost:Marker" is logged as "Lid~1Ghost:Marker".
                      EXPECT_NE(o.transform()->Find("Lid/Handle"), nullptr);
                    }},
        BrokenScene{"BadTemplate",
                    {"Resources/Templates/BadCrate.json: /root/components/0/$type: unknown component type 'Gizmo'",
                     "Resources/Templates/BadCrate.json: /root/components/1/m_Speed: expected a number",
                     "Resources/Templates/NoRoot.json: /root: a template needs a \"root\" object node",
                     "/objects/0/children/1/template: no template at 'Templates/NoRoot'",
                     "/objects/0/children/2/template: no template at 'Data/Tuning/Fast'"},
                    true,
                    [](SceneObject& o) {
                      EXPECT_EQ(SpinnerOf(o).m_Count, 3);
                      // Of three children only the first is created. Faults inside a template are
                      // logged under the template's own file and it stays usable, whereas one
                      // without a root is also reported by the scene as not found.
                      ASSERT_EQ(o.transform()->childCount(), 1);
                      SceneObject* crate = o.transform()->GetChild(0)->gameObject();
                      EXPECT_EQ(crate->name(), "BadCrate");
                      EXPECT_EQ(SpinnerOf(*crate).m_Count, 5);
                      // m_Speed was refused inside the template, so the copy has the default 1,
                      // next to m_Count 5 which the template did supply.
                      EXPECT_FLOAT_EQ(SpinnerOf(*crate).m_Speed, 1);
                      EXPECT_NE(crate->transform()->Find("Lid"), nullptr);
                    }}),
    [](const ::testing::TestParamInfo<BrokenScene>& row) { return std::string(row.param.scene); });

}  // namespace
}  // namespace DataTest
