#pragma once
// Registers the rendering components, assets, enums and structs with the type registry, and the PNG
// and TTF loaders with Resources. Headless runs call it too: scenes keep their cameras, renderers and
// lights (they are simply not drawn).
namespace Engine {
void RegisterRenderTypes();
}
