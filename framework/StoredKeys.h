#pragma once
// Every key the game keeps in the stored settings, with its default when absent. Booleans are stored
// as 1/0 (Toolkit::StoredSettingsPro). Owners read and write through their accessors; this table is
// the one place the texts and defaults are written down.
#include <string_view>

namespace Framework::StoredKeys {

/// Coin balance (Coins::Value).
inline constexpr std::string_view Coins = "Coins";
inline constexpr int CoinsDefault = 2500;
/// Index of the next map in the map manager's list (SaveManager::SavedMap).
inline constexpr std::string_view SaveMap = "SaveMap";
inline constexpr int SaveMapDefault = 0;
/// Floor number shown as "Floor {0}" (the elevator mode's LiftGameData::SavedFloor).
inline constexpr std::string_view SavedFloor = "SavedFloor";
inline constexpr int SavedFloorDefault = 1;
/// Asset name of the skin the player wears (SaveManager::SavedPlayerSkin); default GameData's.
inline constexpr std::string_view SavedPlayerSkin = "SavedPlayerSkin";
inline constexpr std::string_view SavedPlayerSkinDefault = "Character_2";
/// Camera perspective choice (SaveManager::IsFirstPerson); defined, not used.
inline constexpr std::string_view IsFirstPerson = "IsFirstPerson";
inline constexpr bool IsFirstPersonDefault = false;
/// The player's nickname (FrameworkData::Nickname); created on first read as "Player{0}".
inline constexpr std::string_view Nickname = "Nickname";
/// The random number n of a created nickname: NicknameNumberMin <= n < NicknameNumberMax.
inline constexpr int NicknameNumberMin = 87523;
inline constexpr int NicknameNumberMax = 695718;
/// Nicknames the player blocked, joined with "|" (the nickname database); flushed on every write.
inline constexpr std::string_view BannedNicknames = "BannedNicknames";
inline constexpr std::string_view BannedNicknamesDefault = "";
/// Chat shown / chat filter on (the chat model).
inline constexpr std::string_view IsChatEnabled = "IsChatEnabled";
inline constexpr bool IsChatEnabledDefault = true;
inline constexpr std::string_view IsChatFilterEnabled = "IsChatFilterEnabled";
inline constexpr bool IsChatFilterEnabledDefault = false;
/// Prefix of "the skin is owned", followed by the skin asset's name (SkinData); default false.
inline constexpr std::string_view IsBuyedPrefix = "IsBuyed_";
inline constexpr bool IsBuyedDefault = false;

}  // namespace Framework::StoredKeys
