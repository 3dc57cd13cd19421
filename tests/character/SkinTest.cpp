// Skins on the game's own templates and catalogue: the handler's swap (avatar hand-over, rebinding,
// the replaced body going, "OnCharacterSkinChanged"), the first-person look of the local player's
// skin, recolouring, the look source, ownership and selection of catalogue skins, and the skin each
// character puts on at spawn (with the fall-backs for a missing or unpaid selection).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "character/AnimatorMonitor.h"
#include "character/CharacterSkin.h"
#include "character/CharacterSkinHandler.h"
#include "character/FrameworkCharacter.h"
#include "character/LayerManager.h"
#include "character/LocalLookSource.h"
#include "character/PlayerCharacter.h"
#include "character/SkinData.h"
#include "character/SkinManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "framework/SaveManager.h"
#include "framework/StoredKeys.h"
#include "tests/framework/FrameworkTestWorld.h"
#include "toolkit/StoredSettingsPro.h"

namespace SkinTest {
namespace {

using Controller::Character::CharacterSkin;
using Controller::Character::CharacterSkinHandler;
using Engine::HumanBodyBones;
using Engine::SceneObject;
using Framework::Skins::SkinData;
using Framework::Skins::SkinManager;

/// Records every "OnCharacterSkinChanged" on one character.
class SkinProbe : public Engine::Component {
  ENGINE_TYPE(SkinProbe)
 public:
  std::vector<CharacterSkin*> heard;
  void Listen(SceneObject* character) {
    Toolkit::EventHandler::Subscribe(character, Toolkit::CharacterEvents::OnCharacterSkinChanged, this,
                                     &SkinProbe::OnSkin);
    m_Character = character;
  }
  void OnDestroy() override {
    if (SceneObject* c = m_Character.Get())
      Toolkit::EventHandler::Unsubscribe(c, Toolkit::CharacterEvents::OnCharacterSkinChanged, this, &SkinProbe::OnSkin);
  }

 private:
  void OnSkin(CharacterSkin* skin) { heard.push_back(skin); }
  Engine::Ref<SceneObject> m_Character;
};

class SkinTest : public FrameworkTest::FrameworkFixture {
 protected:
  SkinTest() {
    UseGameAssets();
    Engine::SceneManager::CreateScene("Test");
  }

  /// A copy of a game template, woken and started (one frame).
  SceneObject* Spawn(const std::string& path) {
    auto t = Engine::Resources::Load<Engine::Template>(path);
    if (!t) {
      ADD_FAILURE() << "no template " << path;
      return nullptr;
    }
    SceneObject* o = t->Instantiate();
    world.Step();
    return o;
  }
  static CharacterSkin* NewSkin(const std::string& name) {
    auto data = SkinManager::Instance()->GetSkinData(name);
    return data ? SkinManager::InstantiateSkin(*data) : nullptr;
  }
  static Engine::Animator* CharacterAnimator(SceneObject* character) {
    return character->GetComponent<Controller::Character::AnimatorMonitor>()->Animator();
  }
};

TEST_F(SkinTest, ASwapHandsTheAvatarToTheCharactersAnimatorAndRebindsItToTheNewBody) {
  SceneObject* player = Spawn("Templates/Characters/Bot");
  ASSERT_NE(player, nullptr);
  auto* handler = player->GetComponent<CharacterSkinHandler>();
  auto* probe = player->AddComponent<SkinProbe>();
  probe->Listen(player);
  Engine::Animator* animator = player->GetComponent<Engine::Animator>();
  Engine::Ref<CharacterSkin> first(handler->CurrentSkin());
  ASSERT_NE(first.Get(), nullptr) << "worn at spawn";
  ASSERT_EQ(CharacterAnimator(player), animator);
  const float firstHead = animator->GetBoneTransform(HumanBodyBones::Head)->position().y;

  // The robot is shorter (its rig is scaled 0.92): the head bone the camera anchors on moves with it.
  CharacterSkin* robot = NewSkin("Character_12");
  ASSERT_NE(robot, nullptr);
  Engine::Animator* robotsOwn = robot->GetComponent<Engine::Animator>();
  ASSERT_NE(robotsOwn, nullptr);
  handler->SetSkin(robot);
  EXPECT_EQ(handler->CurrentSkin(), robot);
  EXPECT_EQ(robot->transform()->parent(), handler->SkinParent());
  EXPECT_EQ(robot->transform()->GetSiblingIndex(), 0);
  EXPECT_EQ(probe->heard, std::vector<CharacterSkin*>{robot});
  EXPECT_EQ(CharacterAnimator(player), animator) << "the character keeps its animator";
  EXPECT_TRUE(robotsOwn->IsDestroyRequested()) << "the skin's animator goes";
  Engine::Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
  ASSERT_NE(head, nullptr);
  EXPECT_TRUE(head->IsChildOf(robot->transform()));
  EXPECT_LT(head->position().y, firstHead - 0.08f);
  world.Step();
  EXPECT_FALSE(first) << "the replaced body is destroyed";
  EXPECT_EQ(handler->SkinParent()->childCount(), 1);
}

TEST_F(SkinTest, ASkinAnimatorWithoutAnAvatarBecomesTheCharactersAnimator) {
  SceneObject* bot = Spawn("Templates/Characters/Bot");
  auto* handler = bot->GetComponent<CharacterSkinHandler>();
  CharacterSkin* skin = NewSkin("Character_3");
  auto* own = skin->GetComponent<Engine::Animator>();
  own->m_Avatar = nullptr;
  own->SetAvatar(nullptr);
  handler->SetSkin(skin);
  EXPECT_EQ(CharacterAnimator(bot), own);
  EXPECT_FALSE(own->IsDestroyRequested());
}

TEST_F(SkinTest, TheLocalPlayersSkinShowsInFirstPersonAtOnceAndFollowsThePerspective) {
  SceneObject* player = Spawn("Templates/Characters/Player");
  auto* character = player->GetComponent<Controller::Character::PlayerCharacter>();
  character->Initialize(0);
  world.Step();
  ASSERT_EQ(Controller::Character::PlayerCharacter::Local(), character);
  auto* handler = player->GetComponent<CharacterSkinHandler>();
  CharacterSkin* skin = handler->CurrentSkin();
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(skin->m_OverlaySkinnedMeshRenderers.size(), 1u) << "the arms";
  SceneObject* arms = skin->m_OverlaySkinnedMeshRenderers[0]->gameObject();
  Engine::Transform* head = CharacterAnimator(player)->GetBoneTransform(HumanBodyBones::Head);

  struct Case {
    bool firstPerson;
    int armsLayer;
    float headScale;
  };
  for (const Case& c : {Case{true, Controller::Character::LayerManager::OverlayLayer, 0.0f},
                        Case{false, Controller::Character::LayerManager::DefaultLayer, 1.0f},
                        Case{true, Controller::Character::LayerManager::OverlayLayer, 0.0f}}) {
    Toolkit::EventHandler::Execute<bool>(player, Toolkit::CharacterEvents::OnPerspectiveChanged, c.firstPerson);
    EXPECT_EQ(arms->layer(), c.armsLayer) << c.firstPerson;
    EXPECT_EQ(head->localScale(), Engine::Vector3(c.headScale)) << c.firstPerson;
  }
  // A new skin on a player with no camera in first person shows from outside at once, and the old
  // skin no longer hears the perspective.
  CharacterSkin* next = NewSkin("Character_8");
  handler->SetSkin(next);
  Engine::Transform* newHead = CharacterAnimator(player)->GetBoneTransform(HumanBodyBones::Head);
  EXPECT_EQ(newHead->localScale(), Engine::Vector3(1));
  EXPECT_EQ(next->m_OverlaySkinnedMeshRenderers[0]->gameObject()->layer(), Controller::Character::LayerManager::DefaultLayer);
  Toolkit::EventHandler::Execute<bool>(player, Toolkit::CharacterEvents::OnPerspectiveChanged, true);
  EXPECT_EQ(newHead->localScale(), Engine::Vector3(0));
}

TEST_F(SkinTest, ABotsArmsShowInTheWorldAndASkinWithoutARigKeepsItsLookTransformOwn) {
  SceneObject* bot = Spawn("Templates/Characters/Bot");
  CharacterSkin* skin = bot->GetComponent<CharacterSkinHandler>()->CurrentSkin();
  EXPECT_EQ(skin->m_OverlaySkinnedMeshRenderers[0]->gameObject()->layer(), Controller::Character::LayerManager::DefaultLayer)
      << "only the first-person camera draws the overlay layer";

  // The look source, on a character nobody owns (no identity spawn yet): the head of the skin, or
  // its own transform for a skin without a humanoid rig.
  SceneObject* npc = SceneObject::Create("Npc");
  npc->SetActive(false);
  auto* handler = npc->AddComponent<CharacterSkinHandler>();
  auto* look = npc->AddComponent<Controller::Character::LocalLookSource>();
  npc->SetActive(true);
  CharacterSkin* humanoid = NewSkin("Character_4");
  auto* avatarHolder = humanoid->GetComponent<Engine::Animator>();
  handler->SetSkin(humanoid);  // no animator of its own: the character takes the skin's
  ASSERT_NE(look->LookTransform(), nullptr);
  EXPECT_EQ(look->LookTransform(), avatarHolder->GetBoneTransform(HumanBodyBones::Head));
  EXPECT_EQ(look->GetLookPosition(), look->LookTransform()->position());

  SceneObject* other = SceneObject::Create("Other");
  other->SetActive(false);
  auto* otherHandler = other->AddComponent<CharacterSkinHandler>();
  auto* otherLook = other->AddComponent<Controller::Character::LocalLookSource>();
  other->SetActive(true);
  SceneObject* bare = SceneObject::Create("Bare");
  otherHandler->SetSkin(bare->AddComponent<CharacterSkin>());
  EXPECT_EQ(otherLook->LookTransform(), other->transform());
  Toolkit::EventHandler::Execute<bool>(other, Toolkit::CharacterEvents::OnPerspectiveChanged, true);  // no head: nothing to scale
}

TEST_F(SkinTest, AnOwnedCharactersLookSourceRemovesItselfAtSpawn) {
  SceneObject* bot = Spawn("Templates/Characters/Bot");
  ASSERT_NE(bot->GetComponent<Controller::Character::LocalLookSource>(), nullptr);
  bot->GetComponent<Controller::Character::BaseCharacter>()->Initialize(1);
  world.Step();
  EXPECT_EQ(bot->GetComponent<Controller::Character::LocalLookSource>(), nullptr);
}

TEST_F(SkinTest, SetTextureAndSetMaterialRecolourTheBodyAndNullRestoresTheOriginal) {
  CharacterSkin* skin = NewSkin("Character_3");  // a striped shirt
  ASSERT_NE(skin->m_MeshRenderer, nullptr);
  ASSERT_NE(skin->m_OriginalTexture, nullptr);
  Engine::SkinnedMeshRenderer* renderer = skin->m_MeshRenderer.Get();
  auto plain = std::make_shared<Engine::Texture2D>(4, 4);
  skin->SetTexture(plain);
  EXPECT_EQ(renderer->material()->mainTexture(), plain);
  skin->SetTexture(nullptr);
  EXPECT_EQ(renderer->material()->mainTexture(), skin->m_OriginalTexture);

  auto red = std::make_shared<Engine::Material>();
  red->SetColor(Engine::Color(1, 0, 0, 1));
  skin->SetMaterial(red, true);
  EXPECT_NE(renderer->sharedMaterial(), red) << "a fresh copy";
  EXPECT_EQ(renderer->sharedMaterial()->color(), red->color());
  EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), skin->m_OriginalTexture) << "the texture shown is kept";
  skin->SetMaterial(nullptr, false);
  EXPECT_EQ(renderer->sharedMaterial()->color(), skin->m_OriginalMaterial->color());
}

TEST_F(SkinTest, OwnershipAndSelectionAreStoredUnderTheSkinsName) {
  SkinManager* manager = SkinManager::Instance();
  ASSERT_GE(manager->Skins().size(), 12u);
  auto free = manager->GetSkinData("Character_1");
  auto priced = manager->GetSkinData("Character_7");
  ASSERT_TRUE(free && priced);
  EXPECT_EQ(free->Price(), 0);
  EXPECT_GT(priced->Price(), 0);
  EXPECT_TRUE(free->IsBuyed()) << "free skins are owned without a stored entry";
  EXPECT_FALSE(Engine::StoredSettings::HasKey("IsBuyed_Character_1"));
  EXPECT_FALSE(priced->IsBuyed());
  Engine::StoredSettings::SetInt("IsBuyed_Character_7", 2);
  EXPECT_FALSE(priced->IsBuyed()) << "only 1 reads as owned";
  priced->Buy();
  EXPECT_TRUE(priced->IsBuyed());
  EXPECT_EQ(Engine::StoredSettings::GetInt("IsBuyed_Character_7", 0), 1);

  EXPECT_TRUE(manager->GetSkinData(Framework::SaveManager::DefaultPlayerSkin())->IsSelected()) << "the default";
  priced->Select();
  EXPECT_EQ(Framework::SaveManager::SavedPlayerSkin(), "Character_7");
  EXPECT_TRUE(priced->IsSelected());
  EXPECT_FALSE(free->IsSelected());
  EXPECT_EQ(manager->GetSkinData("NoSuchSkin"), nullptr);
  EXPECT_EQ(manager, SkinManager::Instance()) << "one manager";
}

TEST_F(SkinTest, TheSpawnSkinIsTheSelectionOrTheDefaultAndTheBotsOfAFloorAllLookDifferent) {
  struct Case {
    const char* stored;
    bool owned;
    const char* worn;
    const char* logged;
  };
  const Case cases[] = {
      {nullptr, false, "Character_2", nullptr},                     // nothing stored: the default
      {"Character_9", true, "Character_9", nullptr},                // bought and selected
      {"Character_10", false, "Character_2", "is not owned"},       // selected but never paid for
      {"Character_Renamed", false, "Character_2", "is not in the catalogue"},
  };
  for (const Case& c : cases) {
    RestartWorld();
    UseGameAssets();
    Engine::SceneManager::CreateScene("Test");
    if (c.stored) Framework::SaveManager::SetSavedPlayerSkin(c.stored);
    if (c.owned) Toolkit::StoredSettingsPro::SetBool(std::string("IsBuyed_") + c.stored, true);
    Engine::LogCapture log;
    auto t = Engine::Resources::Load<Engine::Template>("Templates/Characters/Player");
    SceneObject* player = t->Instantiate();
    player->GetComponent<Controller::Character::PlayerCharacter>()->Initialize(0);
    world.Step();
    auto* framework = player->GetComponent<Framework::Character::FrameworkCharacter>();
    EXPECT_EQ(framework->SkinName(), c.worn) << (c.stored ? c.stored : "(none)");
    EXPECT_EQ(player->GetComponent<CharacterSkinHandler>()->CurrentSkin()->name(), c.worn);
    if (c.logged) EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.logged)) << c.stored;
    if (c.stored) EXPECT_EQ(Framework::SaveManager::SavedPlayerSkin(), c.stored) << "the stored choice is kept";
  }

  // Bots: any catalogue skin, owned or not, by the seeded random source; on one floor no two alike and
  // none like the player (until every skin is out), and a new floor starts from the whole catalogue.
  auto bot = Engine::Resources::Load<Engine::Template>("Templates/Characters/Bot");
  const size_t catalogue = SkinManager::Instance()->Skins().size();
  auto floor = [&](int bots) {
    std::vector<std::string> worn = {"Character_2"};  // the player of the last case
    for (int i = 0; i < bots; ++i) {
      SceneObject* o = bot->Instantiate();
      o->GetComponent<Controller::Character::BaseCharacter>()->Initialize(i + 1);
      world.Step();
      worn.push_back(o->GetComponent<Framework::Character::FrameworkCharacter>()->SkinName());
      EXPECT_NE(SkinManager::Instance()->GetSkinData(worn.back()), nullptr) << worn.back();
    }
    return worn;
  };
  Engine::Random::InitState(5);
  std::vector<std::string> first = floor(static_cast<int>(catalogue) - 1);
  EXPECT_EQ(std::set<std::string>(first.begin(), first.end()).size(), catalogue) << "every skin once";
  const std::vector<std::string> overflow = floor(1);
  EXPECT_NE(SkinManager::Instance()->GetSkinData(overflow[1]), nullptr) << "the catalogue starts over";
  Toolkit::EventHandler::Execute(Toolkit::Events::OnMatchWillStart);
  // (No player spawns on this new floor, so only the bots' five are compared: the first entry is the
  // last floor's player.)
  std::vector<std::string> again = floor(5);
  EXPECT_EQ(std::set<std::string>(again.begin() + 1, again.end()).size(), 5u) << "five bots, five new looks";
}

}  // namespace
}  // namespace SkinTest
