#include "tests/engine/data/DataTestTypes.h"

#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace DataTest {

std::vector<Event>& Events() {
  static std::vector<Event> events;
  return events;
}

void RegisterTestTypes() {
  TypeRegistry::RegisterEnum<SpinMode>({{"Idle", 0}, {"Slow", 1}, {"Fast", 2}});
  TypeRegistry::RegisterStruct<Range>("Range").Field("m_Min", &Range::m_Min).Field("m_Max", &Range::m_Max);
  TypeRegistry::Register<Move>().Field("m_Cost", &Move::m_Cost);
  TypeRegistry::Register<Jump>().Base<Move>().Field("m_Height", &Jump::m_Height);
  TypeRegistry::Register<Dash>().Base<Move>().Field("m_Distance", &Dash::m_Distance);
  TypeRegistry::Register<Tuning>()
      .Field("m_Gain", &Tuning::m_Gain)
      .Field("m_Moves", &Tuning::m_Moves)
      .Field("m_Next", &Tuning::m_Next);
  TypeRegistry::Register<Palette>().Field("m_Colors", &Palette::m_Colors);
  TypeRegistry::Register<Spinner>()
      .Field("m_Speed", &Spinner::m_Speed)
      .Field("m_Count", &Spinner::m_Count)
      .Field("m_Clockwise", &Spinner::m_Clockwise)
      .Field("m_Label", &Spinner::m_Label)
      .Field("m_Mode", &Spinner::m_Mode)
      .Field("m_Axis", &Spinner::m_Axis)
      .Field("m_Tilt", &Spinner::m_Tilt)
      .Field("m_Tint", &Spinner::m_Tint)
      .Field("m_Partner", &Spinner::m_Partner)
      .Field("m_Target", &Spinner::m_Target)
      .Field("m_Steps", &Spinner::m_Steps)
      .Field("m_Range", &Spinner::m_Range)
      .Field("m_Moves", &Spinner::m_Moves)
      .Field("m_Tuning", &Spinner::m_Tuning);
  TypeRegistry::Register<Marker>().Field("m_Value", &Marker::m_Value).Field("m_Spinner", &Marker::m_Spinner);
  TypeRegistry::Register<Mixed>()
      .Field("m_Gain", &Mixed::m_Gain)
      .Field("m_Steps", &Mixed::m_Steps)
      .Field("m_Own", &Mixed::m_Own);
  TypeRegistry::Register<Counters>()
      .Field("m_Small", &Counters::m_Small)
      .Field("m_Int", &Counters::m_Int)
      .Field("m_Big", &Counters::m_Big)
      .Field("m_Unsigned", &Counters::m_Unsigned)
      .Field("m_Bots", &Counters::m_Bots, {0, 15})
      .Field("m_Scale", &Counters::m_Scale, {0.5f, 2.0f});
}

void DataFixture::SetUp() {
  InitializeData();
  RegisterTestTypes();
  m_SavedRoot = AssetIO::Root().string();
  const char* fixtures = std::getenv("LIFT_FIXTURES");
  // CTest sets LIFT_FIXTURES; by hand the program runs from the repository root.
  AssetIO::SetRoot(std::string(fixtures && *fixtures ? fixtures : "tests/fixtures") + "/data");
  Resources::Clear();
  Events().clear();
  SceneManager::CreateScene("Test");
}

void DataFixture::TearDown() {
  SceneManager::UnloadAll();
  Runtime::Reset();
  Resources::Clear();
  Events().clear();
  AssetIO::SetRoot(m_SavedRoot);
}

// Public and static, so that check lambdas outside the fixture can call it.
SceneObject* DataFixture::Root(Scene* scene, const std::string& name) {
  if (scene)
    for (SceneObject* o : scene->GetRootGameObjects())
      if (o->name() == name) return o;
  ADD_FAILURE() << "no root object '" << name << "'";
  return nullptr;
}

}  // namespace DataTest
