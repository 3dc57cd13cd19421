#pragma once
// Takes the frame's input state before anything else runs (BeginFrame, ahead of Starts and Update).
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Engine {

class InputSystem final : public EngineSystem {
 public:
  /// First of the systems: the rest of the frame reads one settled state.
  int Order() const override { return std::numeric_limits<int>::min(); }
  const char* SystemName() const override { return "Input"; }
  void BeginFrame() override { Input::BeginFrame(Time::unscaledDeltaTime()); }
  /// The end of the run: sources go and nothing stays held into the next one.
  void Shutdown() override { Input::Reset(); }
};

}  // namespace Engine
