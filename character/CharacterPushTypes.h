#pragma once
// Registers pushing, being pushed and the ragdoll with the engine's type registry (once, at start-up,
// after the movement abilities).
void RegisterCharacterPushTypes();
