#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>
#include <utility>

#include "engine/platform/Platform.h"

namespace Engine {
namespace {

constexpr std::array<std::pair<SystemLanguage, const char*>, 47> kNames = {{
    {SystemLanguage::Afrikaans, "Afrikaans"},   {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Basque, "Basque"},         {SystemLanguage::Belarusian, "Belarusian"},
    {SystemLanguage::Bulgarian, "Bulgarian"},   {SystemLanguage::Catalan, "Catalan"},
    {SystemLanguage::Chinese, "Chinese"},       {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},         {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},       {SystemLanguage::Estonian, "Estonian"},
    {SystemLanguage::Faroese, "Faroese"},       {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},         {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},           {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Icelandic, "Icelandic"},   {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},       {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},         {SystemLanguage::Latvian, "Latvian"},
    {SystemLanguage::Lithuanian, "Lithuanian"}, {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},         {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},     {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::SerboCroatian, "SerboCroatian"}, {SystemLanguage::Slovak, "Slovak"},
    {SystemLanguage::Slovenian, "Slovenian"},   {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},       {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},       {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"}, {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"}, {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Malay, "Malay"},           {SystemLanguage::Persian, "Persian"},
    {SystemLanguage::Filipino, "Filipino"},     {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Unknown, "Unknown"},
}};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
  for (const auto& [value, name] : kNames)
    if (value == language) return name;
  return "Unknown";
}

SystemLanguage SystemLanguageFromName(std::string_view name) {
  for (const auto& [value, text] : kNames)
    if (EqualIgnoringCase(name, text)) return value;
  return SystemLanguage::Unknown;
}

SystemLanguage DeviceSystemLanguage() { return SystemLanguageFromName(Platform::systemInfo().deviceLanguage()); }

}  // namespace Engine
