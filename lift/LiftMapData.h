#pragma once
// A floor's map data: the scene, title, icon and music of every map, plus how many machines and
// enemies the floor has.
#include "framework/MapData.h"

namespace Framework::Lift {

class LiftMapData : public Framework::Maps::MapData {
  ENGINE_TYPE(LiftMapData)
 public:
  /// Machines placed on the floor (chosen at random among its task spawn points). [Limit: >= 0]
  int TaskCount() const { return m_TaskCount; }
  /// Enemies placed on the first enemy spawn points, in order. [Limit: >= 0]
  int EnemyCount() const { return m_EnemyCount; }

  int m_TaskCount = 2;
  int m_EnemyCount = 2;
};

}  // namespace Framework::Lift
