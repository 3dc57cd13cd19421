#pragma once
// Runs automatic layout. Changes to texts, rectangles and layout components mark the layout around them;
// the UiSystem rebuilds what is marked once per frame before drawing, and ScrollRect does so before it
// measures. ForceRebuildLayoutImmediate is for code that needs the result at once (a list just filled).
#include <cstddef>

namespace Engine {

class RectTransform;

class LayoutRebuilder {
 public:
  LayoutRebuilder() = delete;
  /// Lays out `root` and everything below it now: widths, then heights.
  static void ForceRebuildLayoutImmediate(RectTransform* root);
  /// Notes that the layout containing `rect` must be rebuilt (the topmost group above it is rebuilt).
  static void MarkLayoutForRebuild(RectTransform* rect);
  /// Rebuilds what was marked, and every group whose children changed since its last layout.
  static void RebuildDirty();
  static size_t PendingCount();
  /// Forgets pending work (tests).
  static void Clear();
};

}  // namespace Engine
