#pragma once
// The backend of headless runs and tests: no device, a log of every sound asked for.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class NullAudioBackend final : public AudioBackend {
 public:
  enum class Kind { Play, OneShot, Stop, Pause, Resume };
  struct Event {
    Kind kind;
    int64_t source;
    std::string clip;  // empty for Stop / Pause / Resume
    /// Final gain asked for (source volume x scale x mixer).
    float volume = 0;
    /// `volume` after distance from the listener, blended by spatialBlend: what a player would hear.
    float audibleVolume = 0;
    Vector3 position{0, 0, 0};
    bool loop = false;
    float startTime = 0;
    /// Scaled game time and frame when it was asked for.
    float time = 0;
    int frame = 0;
  };

  const char* BackendName() const override { return "Null"; }
  void Play(int64_t source, const std::shared_ptr<AudioClip>& clip, float startTime,
            const AudioVoiceParams& params) override;
  void Stop(int64_t source) override;
  void Pause(int64_t source) override;
  void Resume(int64_t source) override;
  void Seek(int64_t source, float seconds) override;
  void Update(int64_t source, const AudioVoiceParams& params) override;
  void PlayOneShot(int64_t source, const std::shared_ptr<AudioClip>& clip, const AudioVoiceParams& params) override;
  void Release(int64_t source) override;
  void SetListener(const Vector3& position, const Quaternion& rotation) override { m_Listener = position; }
  void SetPaused(bool paused) override { m_Paused = paused; }
  /// Whether Audio::SetPaused holds the (imaginary) device now.
  bool devicePaused() const { return m_Paused; }

  /// The current state of a source's voice (updated every frame while it plays, unlike the event log).
  struct Voice {
    std::string clip;
    AudioVoiceParams params;
    float seekedTo = 0;
    bool playing = false;
    bool paused = false;
  };
  /// Null when the source never played or has been released.
  const Voice* voice(int64_t source) const;

  /// The most recent events, oldest first: at least the last kKeptEvents (a run of thousands of
  /// floors would otherwise keep every footstep it ever played).
  const std::vector<Event>& events() const { return m_Events; }
  static constexpr std::size_t kKeptEvents = 1024;
  /// Events of this kind (and clip name, when given).
  int Count(Kind kind, std::string_view clip = {}) const;
  /// The last event of this kind (and clip), or null.
  const Event* Last(Kind kind, std::string_view clip = {}) const;
  void Clear() { m_Events.clear(); }
  const Vector3& listenerPosition() const { return m_Listener; }

 private:
  void Record(Kind kind, int64_t source, const AudioClip* clip, const AudioVoiceParams* params, float startTime);
  Voice* Find(int64_t source);
  std::vector<Event> m_Events;
  std::vector<std::pair<int64_t, Voice>> m_Voices;
  Vector3 m_Listener{0, 0, 0};
  bool m_Paused = false;
};

}  // namespace Engine
