#pragma once
// The device backend of windowed runs: OpenAL Soft. One OpenAL source per AudioSource (its clip), a
// small pool of sources shared by every one-shot, one buffer per clip (made on first play, freed once
// the clip is gone and nothing plays it).
//
// Placement: a mono clip with spatialBlend 1 is placed in the world by OpenAL, with the linear clamped
// distance model, so it is at full volume up to minDistance and silent from maxDistance on. Anything
// else (stereo clips, which OpenAL cannot place, and blends below 1) plays at the listener, its gain
// scaled by the same distance law blended by spatialBlend, so max distance silences those too.
// Coordinates: the engine's are left-handed (x right, y up, z forward) and OpenAL's right-handed, so z
// is negated on the way in.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class OpenAlAudioBackend final : public AudioBackend {
 public:
  struct Settings {
    /// OpenAL device to open; empty for the system's default output.
    std::string device;
    /// Sources shared by one-shots; when all sound, a new one-shot takes the oldest's. [Limit: 1..64]
    int oneShotVoices = 16;
  };

  /// Opens the device and a context. Null when no device opens; `error` then says why.
  static std::shared_ptr<OpenAlAudioBackend> Create(const Settings& settings, std::string* error = nullptr);
  ~OpenAlAudioBackend() override;
  OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
  OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

  const char* BackendName() const override { return "OpenAL"; }
  void Play(int64_t source, const std::shared_ptr<AudioClip>& clip, float startTime,
            const AudioVoiceParams& params) override;
  void Stop(int64_t source) override;
  void Pause(int64_t source) override;
  void Resume(int64_t source) override;
  void Seek(int64_t source, float seconds) override;
  void Update(int64_t source, const AudioVoiceParams& params) override;
  void PlayOneShot(int64_t source, const std::shared_ptr<AudioClip>& clip, const AudioVoiceParams& params) override;
  void Release(int64_t source) override;
  void SetListener(const Vector3& position, const Quaternion& rotation) override;
  void EndFrame() override;
  void SetPaused(bool paused) override;

  /// The opened device's name.
  const std::string& deviceName() const { return m_DeviceName; }
  bool paused() const { return m_Paused; }

  // What the device holds, for tests and diagnostics (OpenAL names; 0 when there is none).
  /// The OpenAL source playing `source`'s clip.
  unsigned VoiceOf(int64_t source) const;
  /// The pooled sources now playing (or paused) one-shots of `source`, oldest first.
  std::vector<unsigned> OneShotsOf(int64_t source) const;
  /// The buffer made for a clip, if one is held.
  unsigned BufferOf(const AudioClip* clip) const;
  size_t bufferCount() const { return m_Buffers.size(); }

 private:
  struct Voice {
    unsigned al = 0;
    std::shared_ptr<AudioClip> clip;  // keeps the buffer's clip alive while attached
    int64_t owner = 0;                // one-shot slots: the AudioSource it plays for
    uint64_t started = 0;             // one-shot slots: start order (the oldest is taken first)
    bool mono = true;
    AudioVoiceParams params;
  };
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    unsigned al = 0;
  };

  OpenAlAudioBackend() = default;
  unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
  Voice* MainVoice(int64_t source, bool create);
  bool Start(Voice& v, const std::shared_ptr<AudioClip>& clip, float startTime, const AudioVoiceParams& params);
  void Apply(Voice& v, const AudioVoiceParams& params, bool placeOnly = false);
  static void Detach(Voice& v);
  bool Sounding(const Voice& v) const;
  void CheckError(const char* where);

  void* m_Device = nullptr;   // ALCdevice*
  void* m_Context = nullptr;  // ALCcontext*
  std::string m_DeviceName;
  std::unordered_map<int64_t, Voice> m_Voices;
  std::vector<Voice> m_OneShots;
  std::unordered_map<const AudioClip*, Buffer> m_Buffers;
  Vector3 m_Listener{0, 0, 0};
  uint64_t m_StartCounter = 0;
  bool m_Paused = false;
  bool m_DevicePause = false;  // ALC_SOFT_pause_device is there
  std::vector<unsigned> m_PausedByUs;  // without the extension: sources SetPaused paused
  void (*m_PauseDevice)(void*) = nullptr;
  void (*m_ResumeDevice)(void*) = nullptr;
  int m_Errors = 0;
};

}  // namespace Engine
