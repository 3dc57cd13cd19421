#include "ui/UICoinAnimation.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/Coins.h"
#include "ui/UICoins.h"

namespace Framework::UI {

namespace {

// A coin in flight. The tweens keep its position here and write it to the coin while it exists: the
// reward is credited on landing even when the coin itself has been removed on the way.
struct FlyingCoin {
  Engine::Ref<Engine::SceneObject> coin;
  Engine::Vector3 position;
};

void Credit(int amount) { Framework::Coins::SetValue(Framework::Coins::Value() + amount); }

void FlyToTarget(const std::shared_ptr<FlyingCoin>& flying, Engine::Ref<UICoins> target, int share) {
  const float duration = Engine::Random::Range(0.5f, 2.5f);
  const Engine::Vector3 end =
      target ? UICoinAnimation::WorldPosition(target->gameObject()) : flying->position;
  Engine::Tween::To([flying] { return flying->position; },
                    [flying](Engine::Vector3 p) {
                      flying->position = p;
                      if (Engine::SceneObject* coin = flying->coin.Get()) UICoinAnimation::SetWorldPosition(coin, p);
                    },
                    end, duration)
      .SetEase(Engine::Ease::InQuart)
      .OnComplete([flying, target, share] {
        if (UICoins* coins = target.Get()) coins->Animate();
        Credit(share);
        if (Engine::SceneObject* coin = flying->coin.Get(); coin && coin->IsAlive()) Engine::Destroy(coin);
      });
}

}  // namespace

Engine::Vector3 UICoinAnimation::WorldPosition(Engine::SceneObject* object) {
  if (!object) return Engine::Vec3::zero;
  if (auto* rect = object->GetComponent<Engine::RectTransform>()) rect->SyncTransforms();
  return object->transform()->position();
}

void UICoinAnimation::SetWorldPosition(Engine::SceneObject* object, const Engine::Vector3& position) {
  if (!object) return;
  Engine::Transform* t = object->transform();
  auto* rect = object->GetComponent<Engine::RectTransform>();
  if (!rect) {
    t->SetPosition(position);
    return;
  }
  // The layout owns the local x and y: move the anchored position by what the pivot must travel.
  Engine::Transform* parent = t->parent();
  if (auto* parentRect = rect->parentRectTransform()) parentRect->SyncTransforms();
  const Engine::Vector3 local = parent ? parent->InverseTransformPoint(position) : position;
  const Engine::Vector2 anchorBase = rect->localPivotPosition() - rect->anchoredPosition();
  rect->SetAnchoredPosition(Engine::Vector2(local.x, local.y) - anchorBase);
  t->SetLocalPosition(local);
}

void UICoinAnimation::Animate(UICoins* target, int countAmount) {
  if (Engine::Text* text = m_CoinsAmount.Get()) text->SetText(fmt::format("+{0}", countAmount));
  const int share = static_cast<int>(std::floor(static_cast<float>(countAmount) / kCoinCount));
  const Engine::Ref<UICoins> targetRef(target);
  if (!m_CoinPrefab)
    Engine::Log::Error("UICoinAnimation '{}': m_CoinPrefab is not set; the coins are credited without flying", name());

  const Engine::Vector3 origin = WorldPosition(gameObject());
  for (int i = 0; i < kCoinCount; ++i) {
    auto flying = std::make_shared<FlyingCoin>();
    flying->position = origin;
    if (m_CoinPrefab) {
      Engine::SceneObject* coin = m_CoinPrefab->Instantiate(origin, Engine::Quaternion(1, 0, 0, 0), transform());
      if (coin) SetWorldPosition(coin, origin);
      flying->coin = coin;
    }
    const float duration = Engine::Random::Range(0.5f, 1.0f);
    const int offsetX = Engine::Random::Range(-100, 100);
    const int offsetY = Engine::Random::Range(-100, 100);
    const Engine::Vector3 burst = origin + Engine::Vector3(static_cast<float>(offsetX), static_cast<float>(offsetY), 0);
    Engine::Tween::To([flying] { return flying->position; },
                      [flying](Engine::Vector3 p) {
                        flying->position = p;
                        if (Engine::SceneObject* coin = flying->coin.Get()) SetWorldPosition(coin, p);
                      },
                      burst, duration)
        .SetEase(Engine::Ease::OutExpo)
        .OnComplete([flying, targetRef, share] { FlyToTarget(flying, targetRef, share); });
  }
  Credit(countAmount - kCoinCount * share);
}

}  // namespace Framework::UI
