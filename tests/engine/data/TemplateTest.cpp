// Templates: instantiation at a pose and under a parent, local references inside each copy, nested
// template instances with overrides, and templates that include themselves.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "tests/engine/data/DataTestTypes.h"

namespace DataTest {
namespace {

class TemplateTest : public DataFixture {};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

Marker* MarkerAt(SceneObject* root, const char* path) {
  Transform* t = root->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<Marker>() : nullptr;
}

TEST_F(TemplateTest, InstantiatesAtPositionAndRotationUnderParent) {
  LogCapture log;
  auto crate = Resources::Load<Template>("Templates/Crate");
  ASSERT_NE(crate, nullptr);
  SceneObject* holder = SceneObject::Create("Holder");
  holder->transform()->SetPositionAndRotation({100, 0, 0}, Euler(0, 90, 0));

  SceneObject* a = crate->Instantiate({1, 2, 3}, Euler(0, 45, 0), holder->transform());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->transform()->parent(), holder->transform());
  ExpectNear(a->transform()->position(), {1, 2, 3});
  EXPECT_NEAR(QuaternionAngle(a->transform()->rotation(), Euler(0, 45, 0)), 0, 0.01f);
  // The child keeps its local offset from the template.
  ExpectNear(a->transform()->Find("Lid")->position(), {1, 3, 3});

  // Without a pose the template's own pose is kept.
  SceneObject* b = crate->Instantiate();
  ASSERT_NE(b, nullptr);
  ExpectNear(b->transform()->position(), {5, 5, 5});
  EXPECT_EQ(b->transform()->parent(), nullptr);

  // Each copy's references point inside that copy.
  for (SceneObject* copy : {a, b}) {
    auto* spinner = copy->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->m_Speed, 3);
    EXPECT_EQ(spinner->m_Target.Get(), copy->transform()->Find("Lid")->gameObject());
    EXPECT_EQ(MarkerAt(copy, "Lid")->m_Spinner.Get(), spinner);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // Component-first form, and the fields are in place by the copy's Awake.
  Events().clear();
  auto* spinner = Instantiate<Spinner>(crate, {0, 0, 0}, Quaternion(1, 0, 0, 0));
  ASSERT_NE(spinner, nullptr);
  ASSERT_FALSE(Events().empty());
  EXPECT_EQ(Events()[0].what, "Awake:Crate");
  EXPECT_FLOAT_EQ(Events()[0].speed, 3);
}

TEST_F(TemplateTest, NestedInstancesTakeOverridesAndTheirOwnIds) {
  LogCapture log;
  auto stack = Resources::Load<Template>("Templates/Stack");
  ASSERT_NE(stack, nullptr);
  SceneObject* root = stack->Instantiate();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);

  ASSERT_EQ(root->transform()->childCount(), 2);
  SceneObject* bottom = root->transform()->Find("Bottom")->gameObject();
  SceneObject* top = root->transform()->Find("Top")->gameObject();
  auto* bottomSpinner = bottom->GetComponent<Spinner>();
  auto* topSpinner = top->GetComponent<Spinner>();
  ASSERT_NE(bottomSpinner, nullptr);
  ASSERT_NE(topSpinner, nullptr);

  // "Spinner" overrides the instance root's component; "Lid:Marker" and "Lid/Handle:Marker" go deeper.
  EXPECT_FLOAT_EQ(bottomSpinner->m_Speed, 9);
  EXPECT_EQ(MarkerAt(bottom, "Lid")->m_Value, 42);
  EXPECT_EQ(MarkerAt(bottom, "Lid/Handle")->m_Value, 43);
  EXPECT_FALSE(MarkerAt(bottom, "Lid/Handle")->enabled());
  // The other instance keeps the template's values.
  EXPECT_FLOAT_EQ(topSpinner->m_Speed, 3);
  EXPECT_EQ(MarkerAt(top, "Lid")->m_Value, 1);
  EXPECT_TRUE(MarkerAt(top, "Lid/Handle")->enabled());
  // References inside each instance stay inside it.
  EXPECT_EQ(MarkerAt(bottom, "Lid")->m_Spinner.Get(), bottomSpinner);
  EXPECT_EQ(MarkerAt(top, "Lid")->m_Spinner.Get(), topSpinner);

  // The instance's own id (10, 11) is usable in the outer file, by its fields and overrides.
  EXPECT_EQ(root->GetComponent<Marker>()->m_Spinner.Get(), bottomSpinner);
  EXPECT_EQ(bottomSpinner->m_Target.Get(), top);
  // The untouched instance still points at its own lid.
  EXPECT_EQ(topSpinner->m_Target.Get(), top->transform()->Find("Lid")->gameObject());

  // Instance properties replace the template root's; extra components are added.
  ExpectNear(top->transform()->localPosition(), {0, 2, 0});
  ExpectNear(top->transform()->localEulerAngles(), {0, 180, 0});
  ExpectNear(bottom->transform()->localPosition(), {0, 0, 0});
  auto markers = top->GetComponents<Marker>();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0]->m_Value, 7);
}

struct LoopCase {
  const char* templatePath;
  const char* errorFile;  // where the repeated inclusion is written
  const char* pointer;
  int childrenOfRoot;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.templatePath; }

class TemplateLoopTest : public DataFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TemplateLoopTest, TemplateThatIncludesItselfIsStoppedAtOnce) {
  const LoopCase& c = GetParam();
  LogCapture log;
  auto t = Resources::Load<Template>(c.templatePath);
  ASSERT_NE(t, nullptr);
  SceneObject* o = t->Instantiate();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(c.errorFile) + ": " + c.pointer + ": "))
      << (log.Entries().empty() ? "" : log.Entries()[0].message);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "includes itself"));
  EXPECT_EQ(o->transform()->childCount(), c.childrenOfRoot);
  // Nothing below the place where the loop closes.
  int depth = 0;
  for (Transform* t2 = o->transform(); t2->childCount() > 0; t2 = t2->GetChild(t2->childCount() - 1)) ++depth;
  EXPECT_LE(depth, 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, TemplateLoopTest,
                         ::testing::Values(LoopCase{"Templates/Loop", "Resources/Templates/Loop.json",
                                                    "/root/children/1/template", 1},
                                           LoopCase{"Templates/Ping", "Resources/Templates/Pong.json",
                                                    "/root/children/0/template", 1}));

TEST_F(TemplateTest, NestingStopsAfterSixteenTemplates) {
  // A chain of distinct templates T0 -> T1 -> ... -> T19, written to a scratch assets root.
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("lift-template-chain-" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources/Templates/Chain");
  const int count = 20;
  for (int i = 0; i < count; ++i) {
    std::ofstream f(root / ("Resources/Templates/Chain/T" + std::to_string(i) + ".json"));
    f << R"({"$type": "Template", "root": {"name": "T)" << i << '"';
    if (i + 1 < count) f << R"(, "children": [{"template": "Templates/Chain/T)" << i + 1 << R"("}])";
    f << "}}";
  }
  AssetIO::SetRoot(root);

  LogCapture log;
  auto t = Resources::Load<Template>("Templates/Chain/T0");
  ASSERT_NE(t, nullptr);
  SceneObject* o = t->Instantiate();
  ASSERT_NE(o, nullptr);
  int levels = 1;
  for (Transform* x = o->transform(); x->childCount() > 0; x = x->GetChild(0)) ++levels;
  EXPECT_EQ(levels, ObjectBuilder::kMaxTemplateDepth);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources/Templates/Chain/T15.json: /root/children/0/template: "
                                            "templates nested more than 16 deep"))
      << (log.Entries().empty() ? "" : log.Entries()[0].message);
  std::error_code ec;
  fs::remove_all(root, ec);
}

int CountObjects(Transform* t) {
  int n = 1;
  for (int i = 0; i < t->childCount(); ++i) n += CountObjects(t->GetChild(i));
  return n;
}

TEST_F(TemplateTest, AnInstantiationThatFansOutStopsAtTheObjectCap) {
  // T0 has four instances of T1, each of those four of T2, ... down to T11: 4^11 objects uncapped.
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("lift-template-fan-" + std::to_string(::getpid()));
  fs::create_directories(root / "Resources/Templates/Fan");
  const int levels = 12;
  for (int i = 0; i < levels; ++i) {
    std::ofstream f(root / ("Resources/Templates/Fan/T" + std::to_string(i) + ".json"));
    f << R"({"$type": "Template", "root": {"name": "T)" << i << '"';
    if (i + 1 < levels) {
      const std::string child = R"({"template": "Templates/Fan/T)" + std::to_string(i + 1) + R"("})";
      f << R"(, "children": [)" << child << ',' << child << ',' << child << ',' << child << ']';
    }
    f << "}}";
  }
  AssetIO::SetRoot(root);

  auto t = Resources::Load<Template>("Templates/Fan/T0");
  ASSERT_NE(t, nullptr);
  for (int copy = 0; copy < 2; ++copy) {  // the cap is per instantiation: a second copy is whole as well
    LogCapture log;
    SceneObject* o = t->Instantiate();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(CountObjects(o->transform()), ObjectBuilder::kMaxObjects);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "more than 10000 objects in one load or instantiation"));
    DestroyImmediate(o);
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
}  // namespace DataTest
