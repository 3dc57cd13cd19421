/*
 * Keeps the error count and local ids for one file, and builds the JSON pointers its messages use.
 * The Child functions return a new string by way of ChildInto, which fills a buffer the caller can
 * reuse.
 */
#include "engine/data/ReadContext.h"

#include <charconv>

#include "engine/core/Log.h"

namespace Engine {

void ReadContext::Error(const std::string& pointer, std::string_view message) {
  ++m_Errors;
  // An empty pointer means the whole document and is shown as "/".
  Log::Error("{}: {}: {}", m_File, pointer.empty() ? "/" : pointer, message);
}

void ReadContext::AddLocal(int64_t id, Object* object, const std::string& pointer) {
  // emplace never replaces an entry, so the first object keeps a duplicated id.
  if (!m_Locals.emplace(id, object).second) Error(pointer, "duplicate local id " + std::to_string(id));
}

Object* ReadContext::FindLocal(int64_t id) const {
  auto it = m_Locals.find(id);
  return it == m_Locals.end() ? nullptr : it->second;
}

void ReadContext::ChildInto(std::string& out, const std::string& pointer, std::string_view key) {
  out.assign(pointer);
  out += '/';
  // Escaping one character at a time keeps an added "~" from being escaped again: "a/b~c" becomes
  // "a~1b~0c".
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
}

void ReadContext::ChildInto(std::string& out, const std::string& pointer, size_t index) {
  // A 64-bit index has at most 20 digits, so the conversion always fits.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  out.assign(pointer);
  out += '/';
  out.append(digits, end);
}

std::string ReadContext::Child(const std::string& pointer, std::string_view key) {
  std::string out;
  ChildInto(out, pointer, key);
  return out;
}

std::string ReadContext::Child(const std::string& pointer, size_t index) {
  std::string out;
  ChildInto(out, pointer, index);
  return out;
}

}  // namespace Engine
