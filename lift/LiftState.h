#pragma once
// The four states of the elevator, in the order a floor goes through them.
namespace Framework::Lift {

enum class LiftState : int {
  /// From the floor's load until the open delay has passed.
  WaitingOpen = 0,
  /// Open, waiting for the machines to be repaired.
  Opened = 1,
  /// Every machine is done: the departure countdown runs and the player may step in.
  WaitingClose = 2,
  /// Gone; a player who is not inside has lost.
  Closed = 3,
};

}  // namespace Framework::Lift
