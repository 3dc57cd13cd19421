#pragma once
// What every headless game test world shares: the game's own start-up type list, one reset of all the
// static state the game keeps between runs of its code, and where the game's assets and the test
// fixtures live.
//
//   Lift::Testing::ResetGameStatics();     // before and after each test
//   Lift::Testing::RegisterGameTypes();    // as the game does at start-up
#include <filesystem>

namespace Lift::Testing {

/// Whether ResetGameStatics also deletes the stored settings (the player's saved values).
enum class StoredSettingsReset {
  Delete,  ///< a fresh player: nothing stored
  Keep,    ///< a new run of the game for the same player
};

/// Puts every static table of the game back to its start-of-run state: the event bus and scheduler,
/// the managers' singletons, the local player, cached data assets, tweens, layouts, audio, input and
/// platform services, and (unless `settings` is Keep) the stored settings.
void ResetGameStatics(StoredSettingsReset settings = StoredSettingsReset::Delete);

/// Registers every type the game's files use, in the game's own start-up order (Lift::RegisterAllTypes).
void RegisterGameTypes();

/// The game's assets folder: $LIFT_ASSETS, else "assets".
std::filesystem::path GameAssetsRoot();
/// The test fixtures folder: $LIFT_FIXTURES, else "tests/fixtures".
std::filesystem::path FixturesRoot();

}  // namespace Lift::Testing
