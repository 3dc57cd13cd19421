#pragma once
// Encodings of booleans and date-times over the stored settings: a bool is the int 1 or 0, a date-time
// its tick count as decimal text (the kind is not stored).
#include <string_view>

#include "toolkit/DateTime.h"

namespace Toolkit {

class StoredSettingsPro {
 public:
  StoredSettingsPro() = delete;

  static void SetBool(std::string_view key, bool value);
  /// True exactly when the stored int is 1 (so a stored 2 reads false).
  static bool GetBool(std::string_view key, bool defaultValue);

  static void SetDateTime(std::string_view key, const DateTime& value);
  /// The stored tick count as a date-time of unspecified kind; `defaultValue` when absent, not a
  /// 64-bit integer, or outside the range of date-times (logged).
  static DateTime GetDateTime(std::string_view key, const DateTime& defaultValue);
};

}  // namespace Toolkit
