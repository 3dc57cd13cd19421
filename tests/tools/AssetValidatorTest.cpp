// The asset validator on the shipped assets (no problem) and on a fixture folder of broken ones
// (tests/fixtures/validate/broken), where each kind of fault is reported with its file and place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/AssetIO.h"
#include "engine/navigation/NavigationSystem.h"
#include "tests/support/EngineTestWorld.h"
#include "tests/support/GameTestSupport.h"
#include "tools/validate/AssetValidator.h"

namespace {

using Lift::Tools::AssetProblem;
using Lift::Tools::AssetValidator;

class AssetValidatorTest : public ::testing::Test {
 protected:
  AssetValidatorTest() : world(Engine::Testing::EngineTestWorld::Options{}) {
    Lift::Testing::ResetGameStatics();
    Lift::Testing::RegisterGameTypes();
    Engine::NavigationSystem::Install();
  }
  ~AssetValidatorTest() override {
    Engine::AssetIO::SetRoot(Lift::Testing::GameAssetsRoot());
    Engine::Testing::EngineTestWorld::ResetEngine();
    Lift::Testing::ResetGameStatics();
  }

  std::vector<AssetProblem> Validate(const std::filesystem::path& root) {
    Engine::AssetIO::SetRoot(root);
    return AssetValidator().Run();
  }

  static std::string Describe(const std::vector<AssetProblem>& problems) {
    std::string out;
    for (const auto& p : problems) out += "\n  " + p.file + ": " + p.pointer + ": " + p.message;
    return out;
  }

  Engine::Testing::EngineTestWorld world;
};

TEST_F(AssetValidatorTest, TheShippedAssetsHaveNoProblem) {
  const auto problems = Validate(Lift::Testing::GameAssetsRoot());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST_F(AssetValidatorTest, EachBrokenFixtureIsReportedWithItsFileAndPlace) {
  const auto problems = Validate(Lift::Testing::FixturesRoot() / "validate/broken");
  struct Expected {
    const char* check;
    const char* file;
    const char* pointer;   // exact
    const char* fragment;  // in the message
  };
  const Expected expected[] = {
      {"parse", "Scenes/Malformed.json", "/", "malformed JSON at line 2"},
      {"type", "Scenes/BadMap.json", "/objects/0/children/0/components/1/$type", "Spinnerr"},
      {"field", "Scenes/BadMap.json", "/objects/0/children/1/components/0/m_Speeed", ""},
      {"reference", "Scenes/BadMap.json", "/objects/0/components/1/m_LiftObject", "99"},
      {"template", "Scenes/BadMap.json", "/objects/0/children/3/children/0/components/0/m_Prefab", "Templates/Missing"},
      {"player spawn", "Scenes/BadMap.json", "/objects/0", "no PlayerSpawnPoint"},
      {"task points", "Resources/Maps/BadMap.json", "/m_TaskCount", "3 machines, but Scenes/BadMap.json has 1"},
      {"enemy points", "Resources/Maps/BadMap.json", "/m_EnemyCount", "1 enemies, but"},
      {"waypoint", "Scenes/BadMap.json", "/objects/0/children/5/children/1", "not on the navmesh"},
      {"bake", "Navigation/BadMap.navmesh", "/", "run navbake --scene BadMap"},
      {"sound reference", "Resources/Maps/BadMap.json", "/m_MapMusic", "Audio/NoSuchMusic"},
      {"map scene", "Resources/Maps/Lost.json", "/m_SceneName", "NoSuchScene"},
      {"glyphs", "Scenes/BadMap.json", "/objects/0/children/1/components/0/m_Text", "\xe5\x87\xba\xe5\x8f\xa3"},
      {"sound length", "Resources/Audio/TooLong.wav", "/", "21.0 s long, over the limit of 20 s"},
      {"picture size", "Resources/Textures/Huge.png", "/", "5000 x 1 pixels"},
      {"template field", "Resources/Templates/Broken.json", "/root/components/0/m_Sise", ""},
      {"asset type", "Resources/Data/WrongType.json", "/$type", "NoSuchAssetType"},
  };
  for (const Expected& e : expected) {
    bool found = false;
    for (const auto& p : problems)
      found |= p.file == e.file && p.pointer == e.pointer && p.message.find(e.fragment) != std::string::npos;
    EXPECT_TRUE(found) << e.check << ": no problem at " << e.file << ": " << e.pointer << " mentioning \"" << e.fragment
                       << "\"; found:" << Describe(problems);
  }
  // The sound that is short enough and the map whose music is that sound are not reported for it.
  for (const auto& p : problems) EXPECT_NE(p.file, "Resources/Audio/Short.wav") << p.message;
}

}  // namespace
