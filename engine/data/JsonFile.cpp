#include "engine/data/JsonFile.h"

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"

namespace Engine {
namespace {

// Depth of [ and { outside strings; -1 once it passes the cap.
int NestingDepth(const std::string& text, int cap) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > cap) return -1;
      deepest = std::max(deepest, depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

void LineAndColumn(const std::string& text, size_t byte, int& line, int& column) {
  line = 1;
  column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

}  // namespace

bool JsonFile::Parse(const std::string& text, const std::string& displayName, Json& out) {
  if (NestingDepth(text, kMaxDepth) < 0) {
    Log::Error("{}: nested deeper than {} levels; the file is not loaded", displayName, kMaxDepth);
    return false;
  }
  try {
    out = Json::parse(text);
    return true;
  } catch (const Json::parse_error& e) {
    int line, column;
    LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
    Log::Error("{}:{}:{}: malformed JSON ({})", displayName, line, column, e.what());
    return false;
  }
}

bool JsonFile::Load(const std::string& relativePath, Json& out) {
  std::string text;
  if (!AssetIO::ReadFile(relativePath, text)) {
    Log::Error("{}: the file cannot be read", relativePath);
    return false;
  }
  return Parse(text, relativePath, out);
}

}  // namespace Engine
