#pragma once
// Registers the player input, the player's locomotion handler, the debug start, the power-ups (and the
// companion's power-up list) and the interact ability with the type registry: once, at start-up,
// after the character core and the motor.
void RegisterCharacterInputTypes();
