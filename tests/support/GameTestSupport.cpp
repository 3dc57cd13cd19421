#include "tests/support/GameTestSupport.h"

#include <cstdlib>

#include "app/TypeRegistration.h"
#include "camera/CameraController.h"
#include "character/PlayerCharacter.h"
#include "character/SkinManager.h"
#include "engine/audio/Audio.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/settings/StoredSettings.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/LayoutRebuilder.h"
#include "framework/AudioManager.h"
#include "framework/Coins.h"
#include "framework/FrameworkData.h"
#include "framework/FrameworkManager.h"
#include "framework/GameComponents.h"
#include "framework/MapManager.h"
#include "framework/SaveManager.h"
#include "lift/LiftGameManager.h"
#include "monetization/MonetizationManager.h"
#include "social/ChatStickerSet.h"
#include "social/NicknameDatabase.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"
#include "ui/UIManager.h"
#include "ui/UIWindowManager.h"

namespace Lift::Testing {
namespace {

std::filesystem::path FromEnvironment(const char* variable, const char* fallback) {
  // An unset variable gives null and is tested before the first character is read. A variable set
  // to nothing counts as unset, so both cases give the fallback.
  const char* value = std::getenv(variable);
  return std::filesystem::path(value && *value ? value : fallback);
}

}  // namespace

void ResetGameStatics(StoredSettingsReset settings) {
  // Subscribers and pending calls first, so no manager hears the others being reset.
  Toolkit::EventHandler::Clear();
  Toolkit::Scheduler::ResetStatics();
  Framework::FrameworkManager::ResetStatics();
  Framework::Maps::MapManager::ResetStatics();
  Framework::GameComponents::ResetStatics();
  Framework::AudioManager::ResetStatics();
  Framework::FrameworkData::ResetStatics();
  Framework::NicknameDatabase::ResetStatics();
  Framework::Chatting::ChatStickerSet::ResetStatics();
  Framework::SaveManager::ResetStatics();
  Framework::Lift::LiftGameManager::ResetStatics();
  Framework::UI::UIManager::ResetStatics();
  Framework::UI::UIWindowManager::ResetStatics();
  Controller::Camera::CameraController::ResetStatics();
  Controller::Character::PlayerCharacter::ResetStatics();
  Framework::Skins::SkinManager::ResetStatics();
  Framework::Coins::OnValueChanged().Clear();
  if (settings == StoredSettingsReset::Delete) Engine::StoredSettings::DeleteAll();
  Engine::Resources::Clear();
  Engine::TweenManager::Clear();
  Engine::LayoutRebuilder::Clear();
  Engine::Audio::Reset();
  Engine::Input::Reset();
  Monetization::MonetizationManager::ResetStatics();
  Engine::Platform::Reset();
  // Game tests never depend on the machine's network: the connection is reported as up.
  Engine::Platform::Set(std::make_shared<Engine::FakeReachability>());
  Lift::ApplyApplicationIdentity();
}

void RegisterGameTypes() { Lift::RegisterAllTypes(); }

// The fallback is a relative path, so without the variable it depends on the directory the tests
// are run from.
std::filesystem::path GameAssetsRoot() { return FromEnvironment("LIFT_ASSETS", "assets"); }
std::filesystem::path FixturesRoot() { return FromEnvironment("LIFT_FIXTURES", "tests/fixtures"); }

}  // namespace Lift::Testing
