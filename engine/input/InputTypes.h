#pragma once
// Registers the input folder's data types (KeyCode, GamepadButton, GamepadAxis by name) with the type
// registry, so data assets can name keys ("m_Key": "LeftShift").
namespace Engine {
void RegisterInputTypes();
}
