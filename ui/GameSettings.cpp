#include "ui/GameSettings.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/settings/StoredSettings.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Events.h"

namespace Framework::UI {

using Toolkit::EventHandler;
using Toolkit::Events;

namespace {

constexpr int kFrameCapFloor = 30;

constexpr std::array<GameSettings::Spec, GameSettings::kOptionCount> kSpecs{{
    {GameSettings::Option::MasterVolume, "Settings.MasterVolume", 0, 100, 100},
    {GameSettings::Option::MusicVolume, "Settings.MusicVolume", 0, 100, 80},
    {GameSettings::Option::EffectsVolume, "Settings.EffectsVolume", 0, 100, 100},
    {GameSettings::Option::MouseSensitivity, "Settings.MouseSensitivity", 10, 500, 100},
    {GameSettings::Option::StickSensitivity, "Settings.StickSensitivity", 10, 500, 100},
    {GameSettings::Option::InvertY, "Settings.InvertY", 0, 1, 0},
    {GameSettings::Option::FieldOfView, "Settings.FieldOfView", 50, 110, 60},
    {GameSettings::Option::Vsync, "Settings.Vsync", 0, 1, 1},
    {GameSettings::Option::FrameCap, "Settings.FrameCap", GameSettings::kFrameCapDisplay, 300,
     GameSettings::kFrameCapDisplay},
}};

// Turns a whole percentage into a factor: 80 gives 0.8, and a sensitivity of 500 gives 5.0.
float Percent(int value) { return static_cast<float>(value) / 100.0f; }

}  // namespace

const std::array<GameSettings::Spec, GameSettings::kOptionCount>& GameSettings::Specs() { return kSpecs; }

const GameSettings::Spec& GameSettings::SpecOf(Option option) { return kSpecs[static_cast<size_t>(option)]; }

std::string GameSettings::FrameCapLabel(int value) {
  if (value == kFrameCapDisplay) return "Auto";
  if (value == kFrameCapOff) return "Off";
  return std::to_string(value);
}

int GameSettings::Clamp(Option option, int value) {
  const Spec& spec = SpecOf(option);
  value = std::clamp(value, spec.min, spec.max);
  // The range has to admit 0 as "no cap", so it also lets 1..29 through, and this line lifts
  // those: 12 becomes 30, while -5 has already become 0 and 400 has become 300.
  if (option == Option::FrameCap && value > 0 && value < kFrameCapFloor) value = kFrameCapFloor;
  return value;
}

int GameSettings::Get(Option option) {
  const Spec& spec = SpecOf(option);
  const int stored = Engine::StoredSettings::GetInt(spec.key, spec.defaultValue);
  const int value = Clamp(option, stored);
  if (value != stored) {
    Engine::Log::Warning("GameSettings: stored {} = {} is out of range {}..{}; {} is kept", spec.key, stored,
                         spec.min, spec.max, value);
    // Storing the corrected value keeps the same warning from coming back at the next read.
    Engine::StoredSettings::SetInt(spec.key, value);
  }
  return value;
}

int GameSettings::Set(Option option, int value) {
  value = Clamp(option, value);
  Engine::StoredSettings::SetInt(SpecOf(option).key, value);
  Apply(option);
  return value;
}

void GameSettings::Apply(Option option) {
  const int value = Get(option);
  switch (option) {
    case Option::MasterVolume: Engine::Audio::SetMasterVolume(Percent(value)); break;
    case Option::MusicVolume: Engine::Audio::SetVolume(Engine::AudioChannel::Music, Percent(value)); break;
    case Option::EffectsVolume: Engine::Audio::SetVolume(Engine::AudioChannel::Effects, Percent(value)); break;
    case Option::MouseSensitivity: Engine::Input::SetLookSensitivity(Percent(value)); break;
    case Option::StickSensitivity: Engine::Input::SetStickLookSensitivity(Percent(value)); break;
    case Option::InvertY: Engine::Input::SetInvertY(value != 0); break;
    case Option::FieldOfView: ApplyFieldOfView(); break;
    case Option::Vsync:
      if (Engine::Window* window = Engine::Window::current()) window->SetVsync(value != 0);
      break;
    case Option::FrameCap:
      // Auto: the window caps at the display's rate whenever vsync does not pace the frames.
      // Off: no cap of the player's (the display's pace with vsync, else as fast as frames come).
      Engine::Application::SetTargetFrameRate(value > 0 ? value : -1);
      if (Engine::Window* window = Engine::Window::current()) window->SetFrameCap(value);
      break;
  }
}

void GameSettings::ApplyFieldOfView() {
  Engine::Camera* camera = Engine::Camera::main();
  // Recorded even when there is no main camera; LateUpdate then sees the first one that appears as
  // a change and applies the value.
  s_CameraApplied = camera;
  if (camera) camera->SetFieldOfView(static_cast<float>(Get(Option::FieldOfView)));
}

void GameSettings::LoadAndApplyAll() {
  for (const Spec& spec : kSpecs) Apply(spec.option);
}

void GameSettings::Awake() {
  LoadAndApplyAll();
  EventHandler::Subscribe(Events::OnMatchStarted, this, &GameSettings::OnMatchStarted);
}

void GameSettings::OnDestroy() {
  EventHandler::Unsubscribe(Events::OnMatchStarted, this, &GameSettings::OnMatchStarted);
  // The reference is static and outlives this component, so clearing it lets a later instance
  // treat the main camera as new.
  s_CameraApplied = nullptr;
}

void GameSettings::OnMatchStarted() { ApplyFieldOfView(); }

void GameSettings::LateUpdate() {
  Engine::Camera* camera = Engine::Camera::main();
  // Compares the camera, not its angle: a field of view changed elsewhere on the same camera stays
  // until the next match start or Apply.
  if (camera && camera != s_CameraApplied.Get()) ApplyFieldOfView();
}

}  // namespace Framework::UI
