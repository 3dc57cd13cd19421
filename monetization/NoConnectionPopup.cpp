#include "monetization/NoConnectionPopup.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "monetization/MonetizationManager.h"

namespace Monetization {

void NoConnectionPopup::Awake() {
  m_IsOpened = true;
  if (auto* rect = GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition({0, 0});
  MonetizationManager::OnLostConnection().Add({this, &NoConnectionPopup::OnLostConnection});
  m_Listening = true;
  Hide();
  // The popup must outlive map loads: it can be open while one runs.
  Engine::Transform* parent = transform()->parent();
  Engine::SceneObject* keep = parent ? parent->root()->gameObject() : gameObject();
  Engine::SceneManager::DontDestroyOnLoad(keep);
}

void NoConnectionPopup::OnDestroy() {
  if (m_Listening) MonetizationManager::OnLostConnection().Remove({this, &NoConnectionPopup::OnLostConnection});
  m_Listening = false;
  Engine::Time::ReleaseStill(this);  // a popup gone with its scene must not hold the game still
}

void NoConnectionPopup::OnLostConnection() { Show(); }

void NoConnectionPopup::Show() {
  m_IsOpened = true;
  gameObject()->SetActive(true);
  Engine::Time::HoldStill(this);
}

void NoConnectionPopup::Hide() {
  m_IsOpened = false;
  gameObject()->SetActive(false);
  Engine::Time::ReleaseStill(this);
}

void NoConnectionPopup::Update() {
  if (m_IsOpened && MonetizationManager::IsConnectedToNetwork()) Hide();
}

}  // namespace Monetization
