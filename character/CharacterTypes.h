#pragma once
// Registers the character core's components with the engine's type registry (once, at start-up).
void RegisterCharacterTypes();
