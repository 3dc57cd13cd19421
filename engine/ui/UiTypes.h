#pragma once
// Registers the UI components, their enums and RectOffset with the type registry, so scene and
// template files can build UIs.
namespace Engine {
void RegisterUiTypes();
}
