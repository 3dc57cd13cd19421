#include "engine/audio/openal/AudioDevice.h"

#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/openal/OpenAlAudioBackend.h"
#include "engine/core/Log.h"

namespace Engine::AudioDevice {

namespace {

// ALSA prints every failed probe of a missing card straight to stderr (eight lines for "no card 0");
// they go to the engine's debug log instead.
void AlsaToDebugLog(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Log::Debug("ALSA: {} ({}:{} {}{}{})", text, file ? file : "?", line, function ? function : "?",
             err ? ": " : "", err ? snd_strerror(err) : "");
}

}  // namespace

void QuietLibraryLogs() {
  // OpenAL Soft reads its log level when it is first called; a level the user set is kept.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  snd_lib_error_set_handler(&AlsaToDebugLog);
}

const char* Install(const Options& options) {
  if (options.windowed) {
    QuietLibraryLogs();
    std::string why;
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
