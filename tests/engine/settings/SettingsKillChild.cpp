// Helper process of the kill test: opens the store in the given directory and plays frames as fast
// as it can until it is killed. Frame k writes every key of the frame with k (continuing from the
// frame already stored), commits at the end of the frame, then reports "k" on stdout.
// With --write-and-exit it writes one frame and returns from main without committing.
#include "engine/settings/StoredSettings.h"
#include "tests/engine/settings/SettingsKillFrame.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  // Dies with the test that started it: a test stopped half-way must not leave a child writing for ever.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() == 1) return 5;
  const bool exitAfterWrite = argc == 3 && std::string(argv[2]) == "--write-and-exit";
  if (argc != 2 && !exitAfterWrite) {
    std::fprintf(stderr, "usage: settings_kill_child <data dir> [--write-and-exit]\n");
    return 2;
  }
  if (!Engine::StoredSettings::Open(argv[1])) return 3;
  if (exitAfterWrite) {
    // Ends without EndFrame or Close: the store still commits as the process exits.
    SettingsTest::WriteFrame(Engine::StoredSettings::GetInt(SettingsTest::kFrameKey, 0) + 1);
    return 0;
  }
  for (int frame = Engine::StoredSettings::GetInt(SettingsTest::kFrameKey, 0) + 1;; ++frame) {
    SettingsTest::WriteFrame(frame);
    Engine::StoredSettings::EndFrame();
    // One short write(2) to a pipe is atomic and unbuffered: the parent sees whole lines only.
    const std::string line = std::to_string(frame) + "\n";
    if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 4;
  }
}
