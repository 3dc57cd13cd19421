#pragma once
// A sound: 16-bit PCM samples, mono or stereo, interleaved, at the file's sample rate. Decoded from WAV
// (any PCM, float or ADPCM flavour SDL2 reads; converted to 16-bit, more than two channels mixed down to
// stereo). Only mono clips are placed in 3D by the device backend; stereo plays as is.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Asset.h"

namespace Engine {

class AudioClip : public Asset {
  ENGINE_TYPE(AudioClip)
 public:
  /// Decodes a whole WAV file held in memory; null (logged with `name`) when it is not a WAV SDL2 reads.
  static std::shared_ptr<AudioClip> LoadWav(std::string_view bytes, const std::string& name);
  /// Reads a WAV asset through the asset IO (path relative to the assets root, "Audio/Click.wav").
  /// The clip's name is the file name without folder and extension.
  static std::shared_ptr<AudioClip> Load(const std::string& assetPath);
  /// A clip made in code [channels: 1 or 2; frequency: samples per second per channel, > 0].
  static std::shared_ptr<AudioClip> Create(const std::string& name, int channels, int frequency,
                                           std::vector<int16_t> samples);

  int channels() const { return m_Channels; }
  int frequency() const { return m_Frequency; }
  /// Sample frames (one sample per channel each).
  int samples() const { return m_Channels > 0 ? static_cast<int>(m_Data.size()) / m_Channels : 0; }
  /// Seconds.
  float length() const { return m_Frequency > 0 ? static_cast<float>(samples()) / static_cast<float>(m_Frequency) : 0; }
  /// Interleaved 16-bit samples.
  const std::vector<int16_t>& data() const { return m_Data; }

 private:
  int m_Channels = 1;
  int m_Frequency = 44100;
  std::vector<int16_t> m_Data;
};

}  // namespace Engine
