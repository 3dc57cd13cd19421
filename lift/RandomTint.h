#pragma once
// Gives a character its own colour at spawn: when it wakes it picks one colour of m_Palette from the
// seeded random source, among the colours no other live tint of the same material wears (the least
// worn ones once the palette runs out), and paints every renderer below it that is drawn with m_Material (a bot's shirt,
// say) with one shared copy of that material in the picked colour. Other renderers are left alone.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Material;
}

namespace Framework::Lift {

class RandomTint : public Engine::Component {
  ENGINE_TYPE(RandomTint)
 public:
  /// The palette index picked at wake-up (-1 before, or with an empty palette).
  int PickedIndex() const { return m_Picked; }

  void Awake() override;

  /// The material whose renderers are tinted.
  std::shared_ptr<Engine::Material> m_Material;
  std::vector<Engine::Color> m_Palette;

 private:
  int m_Picked = -1;
};

}  // namespace Framework::Lift
