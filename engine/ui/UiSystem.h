#pragma once
// The registry of live UI (canvases, drawn widgets, interactive widgets, layout groups), kept as the
// components enable and disable, so the UI renderer walks only what exists. Once per frame, in the
// Render phase ahead of the renderer, it rebuilds the layouts that changed.
//
// Draw order: canvases by ascending sortingOrder (ties in the order they were enabled), and within a
// canvas its hierarchy depth first, parents before children, siblings in order; later draws on top.
#include <limits>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Math.h"

namespace Engine {

class Canvas;
class Graphic;
class Selectable;
class HorizontalOrVerticalLayoutGroup;

class UiSystem final : public EngineSystem {
 public:
  /// Early in the Render phase: layouts are settled before anything draws them.
  int Order() const override { return -1000; }
  const char* SystemName() const override { return "UI"; }
  void Render() override;
  /// Drops pending layout work.
  void Shutdown() override;

  static void Register(Canvas* c);
  static void Unregister(Canvas* c);
  static void Register(Graphic* g);
  static void Unregister(Graphic* g);
  static void Register(Selectable* s);
  static void Unregister(Selectable* s);
  static void Register(HorizontalOrVerticalLayoutGroup* g);
  static void Unregister(HorizontalOrVerticalLayoutGroup* g);

  /// Enabled root canvases in draw order.
  static const std::vector<Canvas*>& canvases();
  /// Enabled widgets, in no particular order (O(1) to add and remove).
  static const std::vector<Graphic*>& graphics();
  static const std::vector<Selectable*>& selectables();
  static const std::vector<HorizontalOrVerticalLayoutGroup*>& layoutGroups();

  /// The canvas's enabled graphics in draw order, into `out` (cleared first; its capacity is reused).
  static void CollectDrawOrder(const Canvas* canvas, std::vector<Graphic*>& out);
  /// The topmost graphic under a screen point that takes pointer hits, or null.
  static Graphic* Raycast(Vector2 screenPoint);

  /// The widget the keyboard or gamepad focus is on (null: none; also once it is destroyed). The UI
  /// renderer draws a focus mark around it while it can take input.
  static Selectable* selected();
  static void SetSelected(Selectable* s);

 private:
  // Swap-remove lists: each widget remembers its index (O(1) both ways).
  template <typename T> static void AddIndexed(std::vector<T*>& list, T* item);
  template <typename T> static void RemoveIndexed(std::vector<T*>& list, T* item);
};

}  // namespace Engine
