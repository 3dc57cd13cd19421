/*
 * Both setters funnel into one helper that checks the view and starts a coroutine on it, so
 * callers return before the position changes.
 */
#include "toolkit/UIExtensions.h"

#include "engine/core/Coroutine.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"

namespace Toolkit {
namespace {

// A routine of the view itself, so it never outlives it.
Engine::Coroutine SetScrollPositionNextFrame(Engine::ScrollRect* view, float position, bool horizontal) {
  // The view is not checked again after this wait; that relies on the routine being owned by the
  // view.
  co_await Engine::WaitForNextFrame();
  if (horizontal) view->SetHorizontalNormalizedPosition(position);
  else view->SetVerticalNormalizedPosition(position);
  Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(view->rectTransform());
}

// Earlier routines are not cancelled, so setting both axes in one frame leaves two routines
// pending, each writing its own axis.
void Start(Engine::ScrollRect* scrollView, float position, bool horizontal) {
  if (!Engine::Exists(scrollView)) {
    Engine::Log::Error("[Toolkit.UIExtensions] a scroll position was set on a missing scroll view");
    return;
  }
  scrollView->StartCoroutine(SetScrollPositionNextFrame(scrollView, position, horizontal));
}

}  // namespace

void UIExtensions::SetHorizontalScrollPosition(Engine::ScrollRect* scrollView, float position) {
  Start(scrollView, position, true);
}

void UIExtensions::SetVerticalScrollPosition(Engine::ScrollRect* scrollView, float position) {
  Start(scrollView, position, false);
}

}  // namespace Toolkit
