#pragma once
// Plugs audio into the main loop in the Render phase (after LateUpdate, when every object has reached
// its place for the frame): moves the listener, advances each playing source by the frame's unscaled
// time, stops the ones that reached the end of their clip and hands positions and gains to the backend.
#include <vector>

#include "engine/core/Application.h"

namespace Engine {

class AudioSource;
class AudioListener;

class AudioSystem final : public EngineSystem {
 public:
  const char* SystemName() const override { return "Audio"; }
  void Render() override;
  /// Forgets the sources, releases the backend (a null one takes its place) and resets the mixer.
  void Shutdown() override;

  /// Runs the audio update once with an explicit delta (tests without a frame loop).
  static void Step(float unscaledDelta);

  // Bookkeeping by the components (enabled sources and listeners, in the order they were enabled).
  static void Register(AudioSource* source);
  static void Unregister(AudioSource* source);
  static void Register(AudioListener* listener);
  static void Unregister(AudioListener* listener);
  static const std::vector<AudioSource*>& sources();
  /// The listener in use: the first enabled one, or null.
  static AudioListener* listener();
};

}  // namespace Engine
