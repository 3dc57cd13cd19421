#pragma once
// Start-up of the engine and game layers: every reflected type (so scene and asset files can name
// them) and the engine systems that take part in the frame.

namespace Lift {
void RegisterAllTypes();
/// Input, tweens, audio, UI and navigation; physics and the store add themselves.
void InstallEngineSystems();
/// The game's identity as its store knows it (the store link is made from the identifier).
inline constexpr const char* kApplicationIdentifier = "io.liftgame.lift";
inline constexpr const char* kApplicationVersion = "1.0.0";
/// Gives the engine the identity above.
void ApplyApplicationIdentity();
}  // namespace Lift
