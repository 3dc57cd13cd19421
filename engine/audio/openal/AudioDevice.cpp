/*
 * Tries the OpenAL output for windowed runs and otherwise installs the null backend, so a backend
 * is set on either path.
 */
#include "engine/audio/openal/AudioDevice.h"

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Log.h"

namespace Engine::AudioDevice {

const char* Install(const Options& options) {
  if (options.windowed) {
    std::string why;
    // `why` is filled only when Create returns null, which is when the line below the block reads
    // it.
    if (auto al = OpenAlAudioBackend::Create({options.device, options.oneShotVoices}, &why)) {
      Log::Info("Audio: OpenAL on '{}'", al->deviceName());
      Audio::SetBackend(std::move(al));
      return Audio::backend().BackendName();
    }
    Log::Info("Audio: no audio output ({}); the game plays silently", why);
  }
  Audio::SetBackend(std::make_shared<NullAudioBackend>());
  return Audio::backend().BackendName();
}

}  // namespace Engine::AudioDevice
