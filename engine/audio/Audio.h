#pragma once
// The audio layer's globals: the installed backend and the mixer's volumes.
//
// Volumes multiply: a source's gain is its own volume x its channel's volume x the master volume.
// Changing a volume reaches playing sources on the next AudioSystem update.
#include <memory>

#include "engine/audio/AudioBackend.h"

namespace Engine {

/// Which mixer channel a source plays through.
enum class AudioChannel : uint8_t { Effects, Music };

class Audio {
 public:
  Audio() = delete;
  /// The backend in use (a NullAudioBackend until another is installed). Never null.
  static AudioBackend& backend();
  static const std::shared_ptr<AudioBackend>& backendPtr();
  /// Installs a backend; null puts a fresh NullAudioBackend back.
  static void SetBackend(std::shared_ptr<AudioBackend> backend);

  // Mixer [Limit: 0..1; values outside are clamped].
  static float masterVolume();
  static void SetMasterVolume(float volume);
  static float Volume(AudioChannel channel);
  static void SetVolume(AudioChannel channel, float volume);
  /// master x channel.
  static float Gain(AudioChannel channel);

  /// Holds every sound where it is (the window lost focus, the app went to the background): the
  /// backend pauses its device and sources stop advancing their time until unpaused. Sources keep
  /// isPlaying(); what is asked to play meanwhile starts on resume.
  static void SetPaused(bool paused);
  static bool paused();

  /// Null backend, full volumes, not paused (start of a run; tests).
  static void Reset();
};

}  // namespace Engine
