/*
 * Stores booleans and date-times in settings that hold ints and strings, and reads them back with
 * a fallback. Date-time text passes a strict integer parse and then a range check before a
 * DateTime is built from it.
 */
#include "toolkit/StoredSettingsPro.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/settings/StoredSettings.h"

namespace Toolkit {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A 64-bit integer as .NET's Int64.TryParse reads it: optional surrounding white space and sign.
bool ParseInt64(std::string_view text, int64_t& out) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus, so the plus is removed here. The check after
  // it refuses "+-5", which would otherwise read as -5.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;
  }
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used: "12x" stops at the x and fails, and a number too large for 64
  // bits sets ec.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void StoredSettingsPro::SetBool(std::string_view key, bool value) { Engine::StoredSettings::SetInt(key, value ? 1 : 0); }

bool StoredSettingsPro::GetBool(std::string_view key, bool defaultValue) {
  return Engine::StoredSettings::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void StoredSettingsPro::SetDateTime(std::string_view key, const DateTime& value) {
  Engine::StoredSettings::SetString(key, std::to_string(value.Ticks));
}

DateTime StoredSettingsPro::GetDateTime(std::string_view key, const DateTime& defaultValue) {
  const std::string text = Engine::StoredSettings::GetString(key, "");
  int64_t ticks = 0;
  if (!ParseInt64(text, ticks)) return defaultValue;
  // Checked before construction, so DateTime is given only 0 to MaxTicks.
  if (ticks < 0 || ticks > DateTime::MaxTicks) {
    Engine::Log::Error("[Toolkit.StoredSettingsPro] '{}' holds {} ticks, outside the range of date-times", key, ticks);
    return defaultValue;
  }
  return DateTime(ticks);
}

}  // namespace Toolkit
