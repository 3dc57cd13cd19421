#include "engine/platform/PlatformNotice.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

PlatformNotice* PlatformNotice::Current() { return s_Current.Get(); }

const std::string& PlatformNotice::text() const {
  static const std::string kNone;
  return m_Text ? m_Text->text() : kNone;
}

void PlatformNotice::Show(const std::string& text) {
  PlatformNotice* notice = s_Current.Get();
  if (!notice) {
    SceneObject* root = SceneObject::Create("[Platform] Notice");
    SceneManager::DontDestroyOnLoad(root);
    auto* rootRect = root->AddComponent<RectTransform>();
    rootRect->SetAnchorMin({0, 0});
    rootRect->SetAnchorMax({1, 1});
    rootRect->SetSizeDelta({0, 0});
    root->AddComponent<Canvas>()->SetSortingOrder(30000);

    SceneObject* bar = SceneObject::Create("Bar", root->transform());
    auto* barRect = bar->AddComponent<RectTransform>();
    // Below the top of the screen, clear of the menu's and the HUD's buttons along the bottom.
    barRect->SetAnchorMin({0.5f, 1});
    barRect->SetAnchorMax({0.5f, 1});
    barRect->SetPivot({0.5f, 1});
    barRect->SetAnchoredPosition({0, -240});
    barRect->SetSizeDelta({1400, 90});
    auto* back = bar->AddComponent<Image>();
    back->SetColor({0.08f, 0.08f, 0.1f, 0.9f});
    back->SetRaycastTarget(false);  // a notice never takes a click meant for the game

    SceneObject* label = SceneObject::Create("Text", bar->transform());
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->SetAnchorMin({0, 0});
    labelRect->SetAnchorMax({1, 1});
    labelRect->SetSizeDelta({-40, 0});
    auto* t = label->AddComponent<Text>();
    t->SetFontSize(32);
    t->SetAlignment(TextAnchor::MiddleCenter);
    t->SetRaycastTarget(false);

    notice = root->AddComponent<PlatformNotice>();
    notice->m_Text = t;
    s_Current = notice;
  }
  if (notice->m_Text) notice->m_Text->SetText(text);
  notice->m_Left = kSeconds;
}

void PlatformNotice::Update() {
  m_Left -= Time::unscaledDeltaTime();
  if (m_Left > 0) return;
  if (s_Current.Get() == this) s_Current = nullptr;
  Destroy(gameObject());
}

}  // namespace Engine
