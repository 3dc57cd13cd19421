#pragma once
// Game-wide accessors over the stored settings: the camera choice, the next map and the player's skin.
#include <string>

namespace Framework {

class SaveManager {
 public:
  SaveManager() = delete;

  /// The skin a new player wears: GameData's DefaultPlayerSkin ("Character_2"), read on first use.
  static const std::string& DefaultPlayerSkin();

  /// Key "IsFirstPerson", default false. Defined for the camera choice; nothing reads or writes it.
  static bool IsFirstPerson();
  static void SetIsFirstPerson(bool value);
  /// Key "SaveMap", default 0: index of the next map in the map manager's list.
  static int SavedMap();
  static void SetSavedMap(int value);
  /// Key "SavedPlayerSkin", default DefaultPlayerSkin(): asset name of the skin the player wears.
  static std::string SavedPlayerSkin();
  static void SetSavedPlayerSkin(const std::string& value);

  /// Forgets the cached default skin (code reload, tests).
  static void ResetStatics();
};

}  // namespace Framework
