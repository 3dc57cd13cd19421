#pragma once
// Registers the tween folder's data types (the Ease enum, by name) with the type registry.
namespace Engine {
void RegisterTweenTypes();
}
