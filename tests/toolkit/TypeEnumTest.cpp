// A class named by its full name in data, resolved over the type registry.
#include "toolkit/TypeEnum.h"

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/data/ReadContext.h"
#include "engine/data/TypeRegistry.h"

namespace ToolkitTest {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::TypeRegistry;

// Resolves class names to registered types and checks them against a required base. The classes
// here give the three relations that matter: the base itself, a class derived from it and an
// unrelated component. The suite registers them once under full names, then the tests build a
// TypeEnum either from a type directly or from JSON through Read. Errors are followed both in the
// read context and in the captured log.
class MiniGameForTest : public Engine::Component {
  ENGINE_TYPE(MiniGameForTest)
};
class QteForTest : public MiniGameForTest {
  ENGINE_TYPE(QteForTest)
};
class NotAMiniGame : public Engine::Component {
  ENGINE_TYPE(NotAMiniGame)
};

class TypeEnumTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TypeRegistry::Register<MiniGameForTest>("Framework.Tests.MiniGameForTest");
    // The base is declared to the registry here as well as in C++; NotAMiniGame declares none, and
    // the refusal in the last test rests on that difference.
    TypeRegistry::Register<QteForTest>("Framework.Tests.QteForTest").Base<MiniGameForTest>();
    TypeRegistry::Register<NotAMiniGame>("Framework.Tests.NotAMiniGame");
  }
  // Each call fills a fresh TypeEnum, so a refused value cannot leave a name behind for the next
  // check. The path given here comes back in the error text.
  static TypeEnum<MiniGameForTest> Read(const Engine::Json& j, Engine::ReadContext& ctx) {
    TypeEnum<MiniGameForTest> t;
    Engine::FieldReader<TypeEnum<MiniGameForTest>>::Read(t, j, ctx, "/m_MiniGameType");
    return t;
  }
};

TEST_F(TypeEnumTest, ResolvesTheStoredFullNameToItsClass) {
  TypeEnum<MiniGameForTest> qte(TypeRegistry::Get<QteForTest>());
  EXPECT_EQ(qte.TypeString(), "Framework.Tests.QteForTest");
  EXPECT_EQ(qte.GetValue(), TypeRegistry::Get<QteForTest>());
  EXPECT_EQ(qte.GetGenericType(), TypeRegistry::Get<MiniGameForTest>());
  EXPECT_EQ(TypeEnum<MiniGameForTest>().GetValue(), nullptr);
}

TEST_F(TypeEnumTest, ReadsFromDataAndRefusesUnknownOrUnrelatedClasses) {
  LogCapture log;
  Engine::ReadContext ctx("Resources/Data/Machine.json");
  EXPECT_EQ(Read("Framework.Tests.QteForTest", ctx).GetValue(), TypeRegistry::Get<QteForTest>());
  // The name may also sit in an object under typeString, and the base class itself is an accepted
  // value.
  EXPECT_EQ(Read({{"typeString", "Framework.Tests.MiniGameForTest"}}, ctx).GetValue(),
            TypeRegistry::Get<MiniGameForTest>());
  EXPECT_EQ(ctx.errorCount(), 0);

  // A number is refused while reading: the name stays empty and the shared context goes from 0
  // errors to 1.
  EXPECT_EQ(Read(12, ctx).TypeString(), "");
  EXPECT_EQ(ctx.errorCount(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources/Data/Machine.json: /m_MiniGameType: expected a class name"));

  // The log keeps earlier entries, so each check looks for text naming its own class and cannot be
  // satisfied by a previous case.
  EXPECT_EQ(Read("Framework.Tests.Missing", ctx).GetValue(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no registered class is named 'Framework.Tests.Missing'"));
  EXPECT_EQ(Read("Framework.Tests.NotAMiniGame", ctx).GetValue(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Framework.Tests.NotAMiniGame' is not a Framework.Tests.MiniGameForTest"));
}

}  // namespace
}  // namespace ToolkitTest
