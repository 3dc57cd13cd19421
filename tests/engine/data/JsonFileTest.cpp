// Parsing data files: syntax errors by line and column, and the nesting cap that leaves out only
// the value nested too deep.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"

namespace {

using Engine::Json;
using Engine::JsonFile;
using Engine::LogCapture;
using Engine::LogLevel;

std::string Nested(int depth, const std::string& inner = "") {
  return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// Arrays nested along the first elements.
int DepthOf(const Json& j) {
  int d = 0;
  for (const Json* p = &j; p->is_array(); p = &(*p)[0]) {
    ++d;
    if (p->empty()) break;
  }
  return d;
}

TEST(JsonFileTest, SyntaxErrorsGiveLineAndColumn) {
  struct Case {
    const char* text;
    const char* where;
  };
  for (const Case& c : {Case{"{\n  \"a\": 1,\n  \"b\" 2\n}", "t.json:3:7: malformed JSON"},
                        Case{"[1, 2", "t.json:1:6: malformed JSON"}, Case{"", "t.json:1:1: malformed JSON"},
                        Case{"{} x", "t.json:1:4: malformed JSON"}}) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    Json out = 5;
    EXPECT_FALSE(JsonFile::Parse(c.text, "t.json", out));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.where)) << (log.Entries().empty() ? "" : log.Entries()[0].message);
  }
}

TEST(JsonFileTest, NestingUpToTheCapIsKept) {
  LogCapture log;
  Json out;
  ASSERT_TRUE(JsonFile::Parse(Nested(JsonFile::kMaxDepth, "7"), "t.json", out));
  EXPECT_EQ(DepthOf(out), JsonFile::kMaxDepth);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Brackets inside strings are text, not nesting.
  ASSERT_TRUE(JsonFile::Parse("[\"" + std::string(200, '[') + "\"]", "t.json", out));
  EXPECT_EQ(out[0].get<std::string>().size(), 200u);
}

TEST(JsonFileTest, ValueNestedPastTheCapIsLeftOutAndTheRestKept) {
  LogCapture log;
  Json out;
  // {"a": [ ... 64 more levels ... ], "b": 1}: the object is level 1, so the 64th array is the one left out.
  std::string text = "{\"a\": " + Nested(JsonFile::kMaxDepth + 5) + ", \"b/c\": 1, \"d\": [1, " + Nested(3) + "]}";
  ASSERT_TRUE(JsonFile::Parse(text, "t.json", out));
  // "/a" is the second level; the first level past the cap is 63 levels below it.
  std::string pointer = "/a";
  for (int i = 0; i < JsonFile::kMaxDepth - 1; ++i) pointer += "/0";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "t.json: " + pointer + ": nested deeper than 64 levels"))
      << (log.Entries().empty() ? "" : log.Entries()[0].message);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(DepthOf(out["a"]), JsonFile::kMaxDepth - 1);  // the kept arrays; the innermost kept one is empty
  EXPECT_EQ(out["b/c"], 1);
  EXPECT_EQ(out["d"].size(), 2u);
}

TEST(JsonFileTest, KeyGivenTwiceIsLoggedAndTheLastValueKept) {
  LogCapture log;
  Json out;
  ASSERT_TRUE(JsonFile::Parse(R"({"a": {"m_Speed": 1, "m_Speed": 2}})", "t.json", out));
  EXPECT_EQ(out["a"]["m_Speed"], 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "t.json: /a/m_Speed: the key is given twice"));
}

}  // namespace
