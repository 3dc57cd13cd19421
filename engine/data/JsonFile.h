#pragma once
// Parsing data files: nesting depth is capped before parsing (the parser recurses), and syntax errors
// are logged with the file, line and column.
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

using Json = nlohmann::json;

struct JsonFile {
  /// Deepest nesting of arrays and objects accepted in a data file.
  static constexpr int kMaxDepth = 64;

  /// Parses text; on failure logs "<displayName>: <reason>" at error level and returns false.
  static bool Parse(const std::string& text, const std::string& displayName, Json& out);
  /// Reads an asset through AssetIO and parses it.
  static bool Load(const std::string& relativePath, Json& out);
};

}  // namespace Engine
