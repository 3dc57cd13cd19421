#include "app/TypeRegistration.h"

#include "ai/AiTypes.h"
#include "camera/CameraTypes.h"
#include "engine/core/Application.h"
#include "character/CharacterInputTypes.h"
#include "character/CharacterMotionTypes.h"
#include "character/CharacterPushTypes.h"
#include "character/CharacterTypes.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "framework/FrameworkTypes.h"
#include "lift/LiftTypes.h"
#include "monetization/MonetizationTypes.h"
#include "social/FakeChatTypes.h"
#include "social/SocialTypes.h"
#include "engine/platform/PlatformTypes.h"
#include "toolkit/ToolkitTypes.h"
#include "ui/UiGameTypes.h"

namespace Lift {

void RegisterAllTypes() {
  // Engine first: the game's types name engine bases (colliders, widgets) in their registrations.
  Engine::InitializeData();
  Engine::RegisterPhysicsTypes();
  Engine::RegisterNavigationTypes();
  Engine::RegisterUiTypes();
  Engine::RegisterTweenTypes();
  Engine::RegisterInputTypes();
  Engine::RegisterAudioTypes();
  Engine::RegisterAnimationTypes();
  Engine::RegisterRenderTypes();
  Engine::RegisterPlatformTypes();
  Toolkit::RegisterTypes();
  RegisterFrameworkTypes();
  RegisterCharacterTypes();
  RegisterCameraTypes();
  RegisterCharacterMotionTypes();
  RegisterCharacterPushTypes();
  RegisterCharacterInputTypes();
  RegisterLiftTypes();
  RegisterAiTypes();
  RegisterSocialTypes();
  RegisterFakeChatTypes();
  RegisterUiGameTypes();
  RegisterMonetizationTypes();
}

void ApplyApplicationIdentity() { Engine::Application::SetIdentity(kApplicationIdentifier, kApplicationVersion); }

void InstallEngineSystems() {
  Engine::Application::AddSystem(std::make_shared<Engine::InputSystem>());
  Engine::Application::AddSystem(std::make_shared<Engine::TweenSystem>());
  Engine::Application::AddSystem(std::make_shared<Engine::AudioSystem>());
  Engine::Application::AddSystem(std::make_shared<Engine::UiSystem>());
  // Navigation goes in through its own Install instead of an AddSystem call here.
  Engine::NavigationSystem::Install();
  // Loads the default bindings. Boot installs the SDL devices after this, so the player's own
  // bindings win.
  Engine::Input::LoadBindings();
}

}  // namespace Lift
