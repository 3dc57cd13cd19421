#pragma once
// Picks the audio backend of a run: windowed runs open the OpenAL output, headless runs keep the null
// backend (no device, a record of what played). When no output opens (no sound card, a CI machine)
// the null backend stays and one info line says so: the game plays on silently. The libraries' own
// complaints about the missing device stay off stderr.
#include <string>

namespace Engine::AudioDevice {

struct Options {
  bool windowed = false;
  /// OpenAL output to open; empty for the system default.
  std::string device;
  /// Sources shared by one-shots. [Limit: 1..64]
  int oneShotVoices = 16;
};

/// Keeps OpenAL Soft's and ALSA's own messages off stderr (ALSA's go to the debug log), so a machine
/// without sound prints one line of the game's. Install calls it before opening the output.
void QuietLibraryLogs();

/// Installs the backend through Audio::SetBackend; returns its BackendName() ("OpenAL" or "Null").
const char* Install(const Options& options);

}  // namespace Engine::AudioDevice
