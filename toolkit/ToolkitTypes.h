#pragma once
// Registers the toolkit's serialisable types with the type registry (IntMinMax, FloatMinMax,
// ObjectPool with its preloaded templates, Scheduler). Idempotent; call once at start-up, after the
// engine's own types.
namespace Toolkit {
void RegisterTypes();
}
