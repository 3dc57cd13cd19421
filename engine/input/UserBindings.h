#pragma once
// A player's own controls: a copy of Bindings.json in the data directory (next to the settings store)
// is read over the shipped bindings, entry by entry, so a player can remap keys or buttons by editing
// that file. Bad entries in it are logged with the file and JSON pointer and skipped, as in the asset.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"

namespace Engine::UserBindings {

/// <dataDir>/Bindings.json
std::filesystem::path PathIn(const std::filesystem::path& dataDir);

/// Installs the built-in bindings, then `assetPath` over them, then the player's file (when there is
/// one) over both. Returns whether the player's file was found and parsed.
bool Load(const std::filesystem::path& dataDir, const std::string& assetPath = "Input/Bindings.json");

/// The keys the game listens to for a button ("Jump") or one direction of an axis ("Vertical+",
/// "Horizontal-"): the unit a player rebinds.
struct KeySlot {
  std::string name;
  /// 0: a button; +1 / -1: the axis's positive / negative keys.
  int axisSign = 0;
  /// "Jump" → a button; "Vertical+" / "Vertical-" → a direction of an axis.
  static KeySlot Parse(const std::string& text);
};
/// The slot's keys in `bindings` (empty when it has no such entry).
std::vector<KeyCode> KeysOf(const InputBindings& bindings, const KeySlot& slot);
/// Puts `key` first among the slot's keys in `bindings` (replacing the first one, keeping the others;
/// an entry with no key gets it). Returns false when the bindings have no such entry.
bool SetFirstKey(InputBindings& bindings, const KeySlot& slot, KeyCode key);

/// Writes the keys of `slots` as Input::bindings() has them now into the player's file: slots whose
/// keys are the shipped ones (built-in bindings with `assetPath` over them) are left out of it, every
/// other entry and field of the file is kept. Written beside and renamed over, so the file is never
/// half written. False (logged) when it cannot be written.
bool SaveKeys(const std::filesystem::path& dataDir, const std::vector<KeySlot>& slots,
              const std::string& assetPath = "Input/Bindings.json");
/// The shipped keys of `slots` back in Input::bindings(), and out of the player's file.
bool ResetKeys(const std::filesystem::path& dataDir, const std::vector<KeySlot>& slots,
               const std::string& assetPath = "Input/Bindings.json");

}  // namespace Engine::UserBindings
