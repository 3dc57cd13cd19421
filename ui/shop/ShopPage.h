#pragma once
// The shop's pages: the player's skins, the enemies' skins (the same catalogue, shown as enemies), and
// the coins page (gifts on the desktop; no behaviour of its own).
namespace Framework::UI::Shop {

enum class ShopPage : int { PlayerCharacters = 0, EnemyCharacters = 1, Coins = 2 };

}  // namespace Framework::UI::Shop
