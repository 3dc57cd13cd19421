#pragma once
// Registers the camera controller, its view types and the switch button with the type registry.
void RegisterCameraTypes();
