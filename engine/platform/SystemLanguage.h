#pragma once
// The device's language as a value the game can switch on. The platform's SystemInfo reports it by
// English name ("Russian", "ChineseSimplified"); these helpers turn that name into the enumeration and
// back, and read the device's language through the platform services in use.
#include <string_view>

namespace Engine {

enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
  Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Icelandic, Indonesian, Italian, Japanese,
  Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak,
  Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional,
  Hindi, Malay, Persian, Filipino, Hungarian, Unknown
};

/// The English name of a language ("Russian"); "Unknown" for Unknown.
const char* SystemLanguageName(SystemLanguage language);
/// The language of an English name, ignoring letter case ("russian" → Russian); Unknown for any other text.
SystemLanguage SystemLanguageFromName(std::string_view name);
/// The language the device reports now (Platform::systemInfo().deviceLanguage()).
SystemLanguage DeviceSystemLanguage();

}  // namespace Engine
