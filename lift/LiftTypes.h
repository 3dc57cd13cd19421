#pragma once
// Registers the elevator game's components and data assets with the engine's type registry (once, at start-up).
void RegisterLiftTypes();
