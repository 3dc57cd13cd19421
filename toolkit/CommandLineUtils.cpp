/*
 * Answers queries about the process's arguments by scanning the engine's list anew on each call,
 * so nothing is cached here. Flags and names must match a whole argument exactly. Lookups with a
 * value take the very next argument, whatever it looks like.
 */
#include "toolkit/CommandLineUtils.h"

#include <algorithm>

#include "engine/core/Application.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::string RemoveAll(std::string_view text, std::string_view part) {
  std::string out;
  if (part.empty()) return std::string(text);  // nothing to remove
  size_t from = 0;
  // Resumes behind each match, so matches never overlap: removing "--" from "---a" leaves "-a".
  for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, from)) {
    out.append(text.substr(from, at - from));
    from = at + part.size();
  }
  out.append(text.substr(from));
  return out;
}

}  // namespace

bool CommandLineUtils::IsHeadlessMode() {
  const auto& args = Engine::Application::commandLineArgs();
  auto has = [&](std::string_view a) { return std::find(args.begin(), args.end(), a) != args.end(); };
  return has("-batchmode") && has("-nographics");
}

bool CommandLineUtils::TryGetArg(std::string_view argName, std::string& argValue) {
  const auto& args = Engine::Application::commandLineArgs();
  // Stops before the last argument, which has no value after it; writing `i + 1` also avoids
  // wrapping below zero on an empty list.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == argName) {
      argValue = args[i + 1];
      return true;
    }
  }
  argValue.clear();
  return false;
}

std::vector<std::pair<std::string, std::string>> CommandLineUtils::GetArgumentList(std::string_view prefix) {
  const auto& args = Engine::Application::commandLineArgs();
  std::vector<std::pair<std::string, std::string>> result;
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    std::string_view trimmed = Trim(args[i]);
    if (!trimmed.starts_with(prefix)) continue;
    result.emplace_back(RemoveAll(trimmed, prefix), args[i + 1]);
  }
  return result;
}
