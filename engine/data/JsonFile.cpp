#include "engine/data/JsonFile.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/data/ReadContext.h"

namespace Engine {
namespace {

// Receives nlohmann's parse events and builds the document as its own parser would, except that a
// value nested deeper than the cap is left out and reported with its JSON pointer: the rest of the
// file still loads, and no later step (copies, comparisons, the field readers) recurses without bound.
class CappedDocument {
 public:
  CappedDocument(Json& root, ReadContext& ctx, int maxDepth) : m_Root(root), m_Ctx(ctx), m_MaxDepth(maxDepth) {}

  bool null() { return Value(Json(nullptr)); }
  bool boolean(bool v) { return Value(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return Value(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(Json(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(Json(v)); }
  bool string(Json::string_t& v) { return Value(Json(std::move(v))); }
  bool binary(Json::binary_t& v) { return Value(Json(Json::binary_t(std::move(v)))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(Json::string_t& k) {
    if (m_Skipping == 0) m_Open.back().key = k;
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const Json::exception& e) {
    m_ErrorPosition = position;
    m_ErrorText = e.what();
    return false;
  }

  size_t errorPosition() const { return m_ErrorPosition; }
  const std::string& errorText() const { return m_ErrorText; }

 private:
  struct Level {
    Json* node;
    std::string key;  // objects: the key of the value being read
  };

  // Puts a value where the next one goes. Pointers to open containers stay valid: an array only
  // grows once its open last element has been closed, and object members never move.
  Json* Place(Json&& v) {
    if (m_Open.empty()) {
      m_Root = std::move(v);
      return &m_Root;
    }
    Json& parent = *m_Open.back().node;
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    const std::string& key = m_Open.back().key;
    if (parent.contains(key)) m_Ctx.Error(PointerOfNext(), "the key is given twice; the last value is used");
    Json& slot = parent[key];
    slot = std::move(v);
    return &slot;
  }
  bool Value(Json&& v) {
    if (m_Skipping == 0) Place(std::move(v));
    return true;
  }
  bool Open(Json&& empty) {
    if (m_Skipping > 0) {
      ++m_Skipping;
      return true;
    }
    if (static_cast<int>(m_Open.size()) >= m_MaxDepth) {
      m_Ctx.Error(PointerOfNext(),
                  "nested deeper than " + std::to_string(m_MaxDepth) + " levels; the value is left out");
      m_Skipping = 1;
      return true;
    }
    m_Open.push_back({Place(std::move(empty)), {}});
    return true;
  }
  bool Close() {
    if (m_Skipping > 0) --m_Skipping;
    else m_Open.pop_back();
    return true;
  }
  std::string PointerOfNext() const {
    std::string p;
    for (size_t i = 0; i < m_Open.size(); ++i) {
      const Json& n = *m_Open[i].node;
      if (!n.is_array()) p = ReadContext::Child(p, m_Open[i].key);
      else p = ReadContext::Child(p, i + 1 < m_Open.size() ? n.size() - 1 : n.size());
    }
    return p;
  }

  Json& m_Root;
  ReadContext& m_Ctx;
  int m_MaxDepth;
  std::vector<Level> m_Open;
  int m_Skipping = 0;  // depth inside a left-out value
  size_t m_ErrorPosition = 0;
  std::string m_ErrorText;
};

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
  ReadContext ctx(displayName);
  Json doc;
  CappedDocument builder(doc, ctx, kMaxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder);
  } catch (const Json::exception& e) {  // the SAX parser reports through parse_error; this is a backstop
    Log::Error("{}: malformed JSON ({})", displayName, e.what());
    return false;
  }
  if (!ok) {
    // The position counts the character that broke the syntax.
    int line, column;
    size_t at = builder.errorPosition();
    LineAndColumn(text, at > 0 ? at - 1 : 0, line, column);
    Log::Error("{}:{}:{}: malformed JSON ({})", displayName, line, column, builder.errorText());
    return false;
  }
  out = std::move(doc);
  return true;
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
