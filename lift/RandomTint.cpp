/*
 * Picks a random palette entry, colours a single copy of the authored material with it and hands
 * that copy to the matching renderers. The authored material itself is not changed, so whatever
 * else uses it keeps its colour.
 */
#include "lift/RandomTint.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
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
  m_Picked = Engine::Random::Range(0, static_cast<int>(m_Palette.size()));
  auto tinted = std::make_shared<Engine::Material>(*m_Material);
  tinted->SetColor(m_Palette[static_cast<size_t>(m_Picked)]);
  // The match is by pointer: a renderer with an equal but separate material is passed over.
  for (Engine::Renderer* r : gameObject()->GetComponentsInChildren<Engine::Renderer>(true))
    if (r->sharedMaterial() == m_Material) r->SetSharedMaterial(tinted);
}

}  // namespace Framework::Lift
