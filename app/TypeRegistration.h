#pragma once
// Registers every reflected type of the engine and the game, so scene and asset files can name them.

namespace Lift {
void RegisterAllTypes();
}
