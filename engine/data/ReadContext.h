#pragma once
// State of reading one data file: its name (for error messages), the objects and components it has
// made by local id, and the error count. Errors are logged as "<file>: <JSON pointer>: <message>".
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Object.h"

namespace Engine {

class ReadContext {
 public:
  explicit ReadContext(std::string file) : m_File(std::move(file)) {}

  const std::string& file() const { return m_File; }
  void Error(const std::string& pointer, std::string_view message);
  int errorCount() const { return m_Errors; }

  /// Registers an object or component under its local id; a duplicate id is an error.
  void AddLocal(int64_t id, Object* object, const std::string& pointer);
  Object* FindLocal(int64_t id) const;

  /// JSON pointer of a child: escapes "~" and "/" as RFC 6901 asks.
  static std::string Child(const std::string& pointer, std::string_view key);
  static std::string Child(const std::string& pointer, size_t index);
  /// The same, written into `out` (a loop over fields or elements reuses one buffer: no allocation per
  /// field once it has grown).
  static void ChildInto(std::string& out, const std::string& pointer, std::string_view key);
  static void ChildInto(std::string& out, const std::string& pointer, size_t index);

 private:
  std::string m_File;
  int m_Errors = 0;
  std::unordered_map<int64_t, Object*> m_Locals;
};

}  // namespace Engine
