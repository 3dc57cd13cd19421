#pragma once
// The nicknames and chat phrases of the simulated players, by language, and the player's list of
// blocked nicknames.
//
//   Tables     built once, on first use, from the data under assets/Resources/Social/ (NicknameData.h);
//              nothing changes them afterwards (until ResetStatics, the reset of a code reload). Errors
//              in the data are logged and the rest is used.
//   Draws      GetRandomNickname reads the device's language at every draw: a language with a list of
//              its own gives one of its names; any other language draws a row of WeightedNicknames
//              (English 20, nine others 1 each) and one of that row's names.
//   Blocked    stored under "BannedNicknames" as the names joined with "|" (a "|" inside a name is not
//              escaped); read fresh on every question, so a block is seen everywhere at once, and
//              flushed to disk on every write. Names compare ignoring letter case (Unicode simple
//              case mapping, so "НОЧЬ" and "ночь" are one name).
//   Event      Ban publishes the global "OnChatUserBlocked" (std::string nickname) for a new name only.
//
// Every text here is plain text: shown as it is, never read as markup.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SystemLanguage.h"
#include "social/FakeNickname.h"
#include "social/FakeNicknameLanguage.h"

namespace Framework {

class NicknameDatabase {
 public:
  NicknameDatabase() = delete;

  using NameList = FakeNicknameLanguage::NameList;
  /// Resource path of the table file.
  static constexpr const char* kDatabasePath = "Social/NicknameDatabase";

  /// Languages whose own nicknames serve a device set to that language.
  static const std::map<Engine::SystemLanguage, NameList>& Nicknames();
  /// The weighted table for every other device language, in authored order.
  static const std::vector<FakeNicknameLanguage>& WeightedNicknames();
  /// Chat phrases by language.
  static const std::map<Engine::SystemLanguage, NameList>& Phrases();

  /// A nickname for a new character, drawn by the device's language (see above). Broken data with no
  /// names at all gives an empty nickname (logged once).
  static FakeNickname GetRandomNickname();
  /// A uniformly random phrase in the nickname's language; "" when that language has none.
  static std::string GetFakePhrase(const FakeNickname& nickname);

  /// The stored blocked list: split at "|", pieces trimmed of white space, empty ones dropped.
  static std::vector<std::string> BannedNicknames();
  /// Stores `names` (each trimmed, joined with "|") and flushes the store to disk at once.
  static void SetBannedNicknames(const std::vector<std::string>& names);
  /// Whether the stored list holds `nickname`, ignoring letter case.
  static bool IsNicknameBanned(std::string_view nickname);
  /// Adds `nickname` to the stored list and publishes "OnChatUserBlocked"; a name already there (in any
  /// letter case) stores and publishes nothing.
  static void Ban(const std::string& nickname);

  /// Forgets the tables; the next use builds them again from the data (code reload, tests).
  static void ResetStatics();

  /// Whether two texts are equal ignoring letter case (per code point, Unicode simple upper-case
  /// mapping; bytes that are not UTF-8 compare as they are).
  static bool EqualsIgnoringCase(std::string_view a, std::string_view b);
};

}  // namespace Framework
