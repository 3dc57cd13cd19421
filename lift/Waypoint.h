#pragma once
// A point of the enemies' patrol route, placed in the map; only its position is used. It lives with
// the map content (LiftMap collects the waypoints) so that maps load before the enemy behaviour does.
#include "engine/core/Component.h"

namespace Controller::AI {

class Waypoint : public Engine::Component {
  ENGINE_TYPE(Waypoint)
};

}  // namespace Controller::AI
