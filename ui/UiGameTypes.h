#pragma once
// Registers the game UI's components and gift types (menu, windows, coins, gifts, HUD markers) with
// the engine's type registry, once at start-up.
void RegisterUiGameTypes();
