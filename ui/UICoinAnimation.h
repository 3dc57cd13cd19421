#pragma once
// The coin reward: shows "+amount", bursts twenty coins out of itself, flies them to a coins display
// and credits the reward to the wallet as they land (amount / 20 per coin, rounded down; the rest at
// once). Every landing bumps the display, so the balance on screen climbs in steps.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class RectTransform;
class SceneObject;
class Template;
class Text;
}  // namespace Engine

namespace Framework::UI {

class UICoins;

class UICoinAnimation : public Engine::Component {
  ENGINE_TYPE(UICoinAnimation)
 public:
  static constexpr int kCoinCount = 20;

  /// Plays the reward towards `target` and credits `countAmount` coins. A null target still credits
  /// every coin (they land where they burst, with no bump).
  void Animate(UICoins* target, int countAmount);

  /// Template of one flying coin.
  std::shared_ptr<Engine::Template> m_CoinPrefab;
  /// Shows the reward with a plus sign.
  Engine::Ref<Engine::Text> m_CoinsAmount;

  /// World position of a UI object as its layout places it [Units: pixels on a screen canvas].
  static Engine::Vector3 WorldPosition(Engine::SceneObject* object);
  /// Moves a UI object to a world position through its layout (its anchored position), so the layout
  /// keeps it there.
  static void SetWorldPosition(Engine::SceneObject* object, const Engine::Vector3& position);
  /// The same for a UI object's RectTransform (kept by callers that move one every frame).
  static void SetWorldPosition(Engine::RectTransform* rect, const Engine::Vector3& position);
};

}  // namespace Framework::UI
