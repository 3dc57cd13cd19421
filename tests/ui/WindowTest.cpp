// The window system on its own: windows built in code under a window manager. One window is open at
// a time, a window hidden directly is not hidden again, re-showing the current window keeps it open,
// and a window appears centred whatever its authored position.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/UiTestWorld.h"
#include "ui/UIBaseWindow.h"
#include "ui/UIMenuWindow.h"
#include "ui/UIWindowManager.h"

namespace UiTest {
namespace {

using namespace Framework::UI;

/// Counts how often it is hidden, and how (silently or not).
class CountingWindow : public UIBaseWindow {
 public:
  // Counts the call before passing it on, so hiding an already closed window would show up too.
  void Hide(bool silent) override {
    (silent ? silentHides : hides)++;
    UIBaseWindow::Hide(silent);
  }
  int hides = 0;
  int silentHides = 0;
};

class WindowTest : public UiFixture {
 protected:
  WindowTest() {
    // The manager comes before the windows, so they find this one instead of needing another.
    world.CreateObject("Windows")->AddComponent<UIWindowManager>();
    for (int i = 0; i < 3; ++i) {
      Engine::SceneObject* o = world.CreateObject("Window");
      auto* rect = o->AddComponent<Engine::RectTransform>();
      // The windows start off centre at x = 300, 600 and 900, so finding them at (0, 0) proves
      // that waking moved them.
      rect->SetAnchoredPosition({300.0f * (i + 1), -50});
      windows.push_back(o->AddComponent<CountingWindow>());
    }
  }
  UIWindowManager* Manager() const { return UIWindowManager::Instance(); }
  std::vector<CountingWindow*> windows;
};

TEST_F(WindowTest, AWindowWakesOpenAndCentred) {
  for (CountingWindow* w : windows) {
    EXPECT_TRUE(w->IsOpened());
    EXPECT_EQ(w->GetComponent<Engine::RectTransform>()->anchoredPosition(), Engine::Vector2(0, 0));
  }
  EXPECT_EQ(Engine::FindObjectsOfType<UIWindowManager>().size(), 1u) << "the manager in the scene, not a new one";
  // Waking open does not make a window current; only Show does that in these tests.
  EXPECT_EQ(Manager()->CurrentWindow(), nullptr);
}

TEST_F(WindowTest, ShowingAWindowClosesTheOneShownBeforeIt) {
  CountingWindow* a = windows[0];
  CountingWindow* b = windows[1];
  CountingWindow* c = windows[2];
  a->Show(false);
  EXPECT_EQ(Manager()->CurrentWindow(), a);
  EXPECT_TRUE(a->gameObject()->activeSelf());

  b->Show(false);
  EXPECT_EQ(Manager()->CurrentWindow(), b);
  EXPECT_FALSE(a->IsOpened());
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->silentHides, 1) << "the window manager hides silently";
  EXPECT_TRUE(b->IsOpened());

  c->Show(false);
  EXPECT_FALSE(b->IsOpened());
  EXPECT_EQ(a->silentHides, 1) << "a closed window is not hidden again";
  int open = 0;
  // A window counts only when its own flag and its object's active state agree that it is open.
  for (CountingWindow* w : windows) open += w->IsOpened() && w->gameObject()->activeSelf();
  EXPECT_EQ(open, 1);
}

TEST_F(WindowTest, AWindowHiddenDirectlyIsNotHiddenAgainByTheNextShow) {
  windows[0]->Show(false);
  windows[0]->Hide(false);
  EXPECT_EQ(windows[0]->hides, 1);
  windows[1]->Show(false);
  // The direct hide went into `hides` while the manager hides silently, so a second hide by the
  // manager would appear here as 1.
  EXPECT_EQ(windows[0]->silentHides, 0);
  EXPECT_EQ(windows[0]->hides, 1);
}

TEST_F(WindowTest, ShowingTheCurrentWindowAgainKeepsItOpen) {
  windows[0]->Show(false);
  // Plainly hiding the current window before showing the next would close the very window being
  // shown; the silent count of 0 rules that out.
  windows[0]->Show(false);
  EXPECT_TRUE(windows[0]->IsOpened());
  EXPECT_TRUE(windows[0]->gameObject()->activeSelf());
  EXPECT_EQ(windows[0]->silentHides, 0);
  EXPECT_EQ(Manager()->CurrentWindow(), windows[0]);
}

TEST_F(WindowTest, ADestroyedCurrentWindowIsForgotten) {
  windows[0]->Show(false);
  // The object is gone at once, with no frame in between, so the manager must already answer null,
  // and the next Show must not try to hide the destroyed window.
  Engine::DestroyImmediate(windows[0]->gameObject());
  EXPECT_EQ(Manager()->CurrentWindow(), nullptr);
  windows[1]->Show(false);
  EXPECT_EQ(Manager()->CurrentWindow(), windows[1]);
}

}  // namespace
}  // namespace UiTest
