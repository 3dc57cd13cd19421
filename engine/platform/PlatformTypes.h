#pragma once
// Registers the platform layer's data types (the house ads' catalog and view, the notice).
namespace Engine {
void RegisterPlatformTypes();
}
