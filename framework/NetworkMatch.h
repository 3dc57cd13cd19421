#pragma once
// The local match description: which mode to play and who takes part, in spawn order. There is no
// server; the game driver makes it up on the device (the player is actor 0, the bots 1 … n).
#include <cstdint>
#include <vector>

namespace Framework {

/// One participant of a match.
class NetworkActor {
 public:
  NetworkActor(int id, bool isBot) : ActorId(id), IsBot(isBot) {}
  int ActorId = 0;
  bool IsBot = false;
};

class NetworkMatch {
 public:
  /// Index of the mode to play (matches BaseModeData::Index()).
  uint8_t ModeIndex = 0;
  /// Participants in spawn order.
  std::vector<NetworkActor> Actors;
};

}  // namespace Framework
