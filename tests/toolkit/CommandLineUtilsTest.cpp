// Reading the process command line.
#include "toolkit/CommandLineUtils.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Application.h"

namespace ToolkitTest {
namespace {

using Args = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Each test puts a made-up argument list into Engine::Application and checks what CommandLineUtils
// reads from it. That list is shared by the whole process, so Set replaces it before each query
// and TearDown empties it for whatever test runs next. The cases sit in tables, and a failure
// prints the argument list to show which one broke.
class CommandLineUtilsTest : public ::testing::Test {
 protected:
  void TearDown() override { Engine::Application::SetCommandLineArgs({}); }
  static void Set(Args args) { Engine::Application::SetCommandLineArgs(std::move(args)); }
};

TEST_F(CommandLineUtilsTest, HeadlessNeedsBothFlags) {
  struct Case {
    Args args;
    bool headless;
  };
  // The flags count in either order and with other arguments between them, but each must be an
  // argument of its own, so the joined "-batchmode-nographics" is neither.
  const std::vector<Case> cases = {
      {{"lift", "-batchmode", "-nographics"}, true},
      {{"lift", "-nographics", "--seed", "3", "-batchmode"}, true},
      {{"lift", "-batchmode"}, false},
      {{"lift", "-nographics"}, false},
      {{"lift", "-batchmode-nographics"}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    Set(c.args);
    EXPECT_EQ(CommandLineUtils::IsHeadlessMode(), c.headless) << ::testing::PrintToString(c.args);
  }
}

TEST_F(CommandLineUtilsTest, TryGetArgGivesTheValueAfterTheFirstNameThatHasOne) {
  struct Case {
    Args args;
    bool found;
    std::string value;
  };
  const std::vector<Case> cases = {
      {{"lift", "-floor", "3"}, true, "3"},
      {{"lift", "-floor", "3", "-floor", "4"}, true, "3"},
      {{"lift", "-floor"}, false, ""},  // no following argument
      {{"lift", "-floors", "3"}, false, ""},
      {{"lift", "-floor", "-floor"}, true, "-floor"},
  };
  for (const Case& c : cases) {
    Set(c.args);
    // No case expects this text, so a failed lookup passes only if TryGetArg also empties the
    // output.
    std::string value = "stale";
    EXPECT_EQ(CommandLineUtils::TryGetArg("-floor", value), c.found) << ::testing::PrintToString(c.args);
    EXPECT_EQ(value, c.value) << ::testing::PrintToString(c.args);
  }
}

TEST_F(CommandLineUtilsTest, GetArgumentListPairsEveryPrefixedArgumentWithTheNext) {
  struct Case {
    std::string prefix;
    Args args;
    Pairs expected;
  };
  // A key loses the prefix but a value keeps it: in the second case "-b" is the value of "a" and
  // then opens its own pair as "b". A prefixed argument in last place has nothing to pair with and
  // is dropped, like "-b" in the first case.
  const std::vector<Case> cases = {
      {"-", {"-a", "1", "-b"}, {{"a", "1"}}},
      {"-", {"-a", "-b", "2"}, {{"a", "-b"}, {"b", "2"}}},  // a value with the prefix opens a pair too
      {"--", {" --name ", "Bob", "x", "y"}, {{"name", "Bob"}}},  // trimmed first
      {"-", {"-a-b", "v"}, {{"ab", "v"}}},  // every occurrence of the prefix goes
      {"+", {"-a", "1"}, {}},
      {"", {"a", "1"}, {{"a", "1"}}},  // an empty prefix matches everything and removes nothing
  };
  for (const Case& c : cases) {
    Set(c.args);
    EXPECT_EQ(CommandLineUtils::GetArgumentList(c.prefix), c.expected) << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace ToolkitTest
