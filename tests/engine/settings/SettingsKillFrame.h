#pragma once
// What one frame of the kill test writes, and the check that a stored frame is whole.
#include "engine/settings/StoredSettings.h"

#include <string>

namespace SettingsTest {

inline constexpr const char* kFrameKey = "frame";
inline constexpr int kFrameInts = 24;

inline std::string FrameText(int frame) { return "frame-" + std::to_string(frame); }
// Large enough that a frame spans several pages of the file.
inline std::string FrameBlob(int frame) {
  std::string blob;
  while (blob.size() < 6000) blob += FrameText(frame) + ";";
  return blob;
}

inline void WriteFrame(int frame) {
  using Engine::StoredSettings;
  StoredSettings::SetInt(kFrameKey, frame);
  for (int i = 0; i < kFrameInts; ++i) StoredSettings::SetInt("k" + std::to_string(i), frame);
  StoredSettings::SetString("s", FrameText(frame));
  StoredSettings::SetString("blob", FrameBlob(frame));
  // A key that exists in odd frames only: deletes are part of the frame too.
  if (frame % 2 == 1) {
    StoredSettings::SetInt("odd", frame);
  } else {
    StoredSettings::DeleteKey("odd");
  }
}

}  // namespace SettingsTest
