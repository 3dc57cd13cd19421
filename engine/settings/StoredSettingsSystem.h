#pragma once
// Plugs the stored settings into the main loop: one commit at the end of every frame, and a final
// commit and close when the application shuts down.
#include "engine/core/Application.h"
#include "engine/settings/StoredSettings.h"

#include <limits>

namespace Engine {

class StoredSettingsSystem final : public EngineSystem {
 public:
  /// Last of the systems, so writes made by the other systems' end-of-frame work join this frame.
  int Order() const override { return std::numeric_limits<int>::max(); }
  const char* SystemName() const override { return "StoredSettings"; }
  void EndFrame() override { StoredSettings::EndFrame(); }
  /// Runs after the scenes are gone, so every write of their last hooks is in.
  void Shutdown() override { StoredSettings::Close(); }
};

}  // namespace Engine
