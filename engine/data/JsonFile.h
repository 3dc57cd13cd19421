#pragma once
// Parsing data files: syntax errors are logged with the file, line and column; a value nested deeper
// than the cap is left out (logged with its JSON pointer) and the rest of the file is kept.
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

using Json = nlohmann::json;

struct JsonFile {
  /// Deepest nesting of arrays and objects accepted in a data file.
  static constexpr int kMaxDepth = 64;

  /// Parses text; on a syntax error logs "<displayName>:<line>:<column>: malformed JSON (...)" at error
  /// level and returns false (`out` untouched). Values nested too deep are dropped and logged as
  /// "<displayName>: <JSON pointer>: nested deeper than 64 levels; ...", and the parse succeeds.
  static bool Parse(const std::string& text, const std::string& displayName, Json& out);
  /// Reads an asset through AssetIO and parses it.
  static bool Load(const std::string& relativePath, Json& out);
};

}  // namespace Engine
