#pragma once
// Registers the framework's components and data assets with the engine's type registry (once, at start-up).
void RegisterFrameworkTypes();
