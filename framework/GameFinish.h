#pragma once
// How a game ended, as the mode publishes it with "OnGameFinished".
namespace Framework {

enum class GameFinish : int { Win = 0, Lose = 1 };

}  // namespace Framework
