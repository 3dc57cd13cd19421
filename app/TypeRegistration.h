#pragma once
// Start-up of the engine and game layers: every reflected type (so scene and asset files can name
// them) and the engine systems that take part in the frame.

namespace Lift {
void RegisterAllTypes();
/// Input, tweens, audio, UI and navigation; physics and the store add themselves.
void InstallEngineSystems();
}  // namespace Lift
