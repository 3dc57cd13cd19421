#include "lift/RandomTint.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Framework::Lift {

void RandomTint::Awake() {
  if (!m_Material || m_Palette.empty()) {
    Engine::Log::Error("RandomTint '{}': {}; the colours stay as authored", name(),
                       m_Material ? "the palette (m_Palette) is empty" : "no material (m_Material) to tint");
    return;
  }
  // Characters on the floor wear different colours: the draw is among the colours the fewest other
  // tints of the same material wear (all of them until the palette runs out).
  std::vector<int> wearers(m_Palette.size(), 0);
  for (const RandomTint* other : Engine::FindObjectsOfType<RandomTint>())
    if (other != this && other->m_Material == m_Material && other->m_Picked >= 0 &&
        static_cast<size_t>(other->m_Picked) < wearers.size())
      ++wearers[static_cast<size_t>(other->m_Picked)];
  const int fewest = *std::min_element(wearers.begin(), wearers.end());
  std::vector<int> free;
  for (size_t i = 0; i < wearers.size(); ++i)
    if (wearers[i] == fewest) free.push_back(static_cast<int>(i));
  m_Picked = free[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(free.size())))];
  auto tinted = std::make_shared<Engine::Material>(*m_Material);
  tinted->SetColor(m_Palette[static_cast<size_t>(m_Picked)]);
  for (Engine::Renderer* r : gameObject()->GetComponentsInChildren<Engine::Renderer>(true))
    if (r->sharedMaterial() == m_Material) r->SetSharedMaterial(tinted);
}

}  // namespace Framework::Lift
