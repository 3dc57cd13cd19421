#pragma once
// Registers the motor, the locomotion handler, the movement types, the ability system and the
// movement abilities with the engine's type registry (once, at start-up, after the character core).
void RegisterCharacterMotionTypes();
