#include "ui/UICoinAnimation.h"

#include <bit>
#include <cmath>
#include <cstdint>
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
  Engine::Ref<Engine::RectTransform> rect;  // the coin's, found once
  Engine::Vector3 position;

  // Follows the tween: keeps the position, and writes it to the coin while the coin exists.
  void MoveTo(const Engine::Vector3& p) {
    position = p;
    Engine::SceneObject* object = coin.Get();
    if (!object) return;
    if (Engine::RectTransform* r = rect.Get()) UICoinAnimation::SetWorldPosition(r, p);
    else UICoinAnimation::SetWorldPosition(object, p);
  }
};

void Credit(int amount) { Framework::Coins::Add(amount); }

void FlyToTarget(const std::shared_ptr<FlyingCoin>& flying, Engine::Ref<UICoins> target, int share) {
  const float duration = Engine::Random::Range(0.5f, 2.5f);
  const Engine::Vector3 end =
      target ? UICoinAnimation::WorldPosition(target->gameObject()) : flying->position;
  Engine::Tween::To([flying] { return flying->position; },
                    [flying](Engine::Vector3 p) { flying->MoveTo(p); },
                    end, duration)
      .SetEase(Engine::Ease::InQuart)
      .OnComplete([flying, target, share] {
        if (UICoins* coins = target.Get()) coins->Animate();
        Credit(share);
        if (Engine::SceneObject* coin = flying->coin.Get(); coin && coin->IsAlive()) Engine::Destroy(coin);
      });
}

}  // namespace

namespace {

bool SameBits(const Engine::Vector3& a, const Engine::Vector3& b) {
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
         std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// `parent`'s world-to-local matrix, kept while the parent's pose is unchanged: the coins of a reward
// (and the goal markers) share their parent, so a frame inverts it once rather than once per coin.
// A transform's version takes a fresh value from a shared counter at every change, so the pair of
// transform and version names one pose; a version of 1 (never changed) is not unique and not kept.
Engine::Vector3 ToParentSpace(const Engine::Transform* parent, const Engine::Vector3& position) {
  static const Engine::Transform* s_Parent = nullptr;
  static uint64_t s_Version = 0;
  static Engine::Matrix4x4 s_WorldToLocal{1.0f};
  const uint64_t version = parent->Version();
  if (parent != s_Parent || version != s_Version || version <= 1) {
    s_WorldToLocal = parent->worldToLocalMatrix();
    s_Parent = parent;
    s_Version = version;
  }
  // As Transform::InverseTransformPoint computes it.
  return Engine::Vector3(s_WorldToLocal * Engine::Vector4(position, 1));
}

}  // namespace

Engine::Vector3 UICoinAnimation::WorldPosition(Engine::SceneObject* object) {
  if (!object) return Engine::Vec3::zero;
  if (auto* rect = Engine::RectTransform::Find(object)) rect->SyncTransforms();
  return object->transform()->position();
}

void UICoinAnimation::SetWorldPosition(Engine::SceneObject* object, const Engine::Vector3& position) {
  if (!object) return;
  if (Engine::RectTransform* rect = Engine::RectTransform::Find(object)) SetWorldPosition(rect, position);
  else object->transform()->SetPosition(position);
}

void UICoinAnimation::SetWorldPosition(Engine::RectTransform* rect, const Engine::Vector3& position) {
  if (!rect || !rect->transform()) return;
  Engine::Transform* t = rect->transform();
  // The layout owns the local x and y: move the anchored position by what the pivot must travel. The
  // parents are brought up to date first, so the parent's pose turns the point into its space.
  const Engine::Vector2 pivotPosition = rect->SyncParentsAndGetPivotPosition();
  Engine::Transform* parent = t->parent();
  const Engine::Vector3 local = parent ? ToParentSpace(parent, position) : position;
  const Engine::Vector2 anchorBase = pivotPosition - rect->anchoredPosition();
  rect->SetAnchoredPosition(Engine::Vector2(local.x, local.y) - anchorBase);
  // Where it already is (a marker over a goal that did not move): no write, nothing below it moves.
  if (!SameBits(t->localPosition(), local)) t->SetLocalPosition(local);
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
      flying->rect = coin ? Engine::RectTransform::Find(coin) : nullptr;
    }
    const float duration = Engine::Random::Range(0.5f, 1.0f);
    const int offsetX = Engine::Random::Range(-100, 100);
    const int offsetY = Engine::Random::Range(-100, 100);
    const Engine::Vector3 burst = origin + Engine::Vector3(static_cast<float>(offsetX), static_cast<float>(offsetY), 0);
    Engine::Tween::To([flying] { return flying->position; },
                      [flying](Engine::Vector3 p) { flying->MoveTo(p); },
                      burst, duration)
        .SetEase(Engine::Ease::OutExpo)
        .OnComplete([flying, targetRef, share] { FlyToTarget(flying, targetRef, share); });
  }
  Credit(countAmount - kCoinCount * share);
}

}  // namespace Framework::UI
