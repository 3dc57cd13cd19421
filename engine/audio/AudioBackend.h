#pragma once
// Where sounds go: the device layer behind the audio components. The windowed game installs the
// OpenAL backend; headless runs and tests use NullAudioBackend, which plays nothing and records
// everything it was asked to play, so tests can assert sounds.
//
// Voices are named by the AudioSource's instance id: one looping or long voice per source, plus any
// number of fire-and-forget one-shots that belong to it.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"

namespace Engine {

class AudioClip;

/// How a voice sounds right now. `volume` is the final gain: source volume x one-shot scale x mixer.
struct AudioVoiceParams {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  /// 0 plays flat (2D), 1 is fully placed in the world (3D) [Limit: 0..1].
  float spatialBlend = 0;
  Vector3 position{0, 0, 0};
  /// Full volume up to minDistance, falling linearly to silence at maxDistance [Units: m].
  float minDistance = 1;
  float maxDistance = 500;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* BackendName() const = 0;

  /// Starts (or restarts) the source's voice at `startTime` seconds into the clip.
  virtual void Play(int64_t source, const std::shared_ptr<AudioClip>& clip, float startTime,
                    const AudioVoiceParams& params) = 0;
  /// Stops the voice and the source's one-shots.
  virtual void Stop(int64_t source) = 0;
  virtual void Pause(int64_t source) = 0;
  virtual void Resume(int64_t source) = 0;
  /// Moves the playing (or paused) voice to `seconds` into its clip.
  virtual void Seek(int64_t source, float seconds) = 0;
  /// New gain, pitch or position of a playing voice (every frame while it plays).
  virtual void Update(int64_t source, const AudioVoiceParams& params) = 0;
  /// A sound played over whatever the source plays, to its end; not stopped by a later Play.
  virtual void PlayOneShot(int64_t source, const std::shared_ptr<AudioClip>& clip, const AudioVoiceParams& params) = 0;
  /// The source is gone: free what its voices hold.
  virtual void Release(int64_t source) = 0;
  /// Where the ears are.
  virtual void SetListener(const Vector3& position, const Quaternion& rotation) = 0;
  /// Once per frame after every source has been updated.
  virtual void EndFrame() {}
  /// Holds (true) or resumes (false) everything the device plays (Audio::SetPaused).
  virtual void SetPaused(bool paused) {}
};

/// The gain distance alone gives, as the device computes it (linear, clamped): 1 up to minDistance,
/// 0 from maxDistance on.
float DistanceGain(float distance, float minDistance, float maxDistance);

}  // namespace Engine
