// Data assets by resource path: loading, the cache, folder loads, unloading, the file access rules
// of AssetIO and broken asset files.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/AssetIO.h"
#include "engine/data/Resources.h"
#include "engine/data/Template.h"
#include "tests/engine/data/DataTestTypes.h"

namespace DataTest {
namespace {

class ResourcesTest : public DataFixture {};

// Keeps the order of the input, so one comparison checks both which assets came back and how they
// were sorted.
std::vector<std::string> Names(const std::vector<std::shared_ptr<Tuning>>& assets) {
  std::vector<std::string> out;
  for (auto& a : assets) out.push_back(a->name());
  return out;
}

TEST_F(ResourcesTest, LoadReadsFieldsAndCaches) {
  // A resource path leaves out the leading Resources/ and the .json ending; AssetIO, further down,
  // takes the full path below the root with both.
  auto fast = Resources::Load<Tuning>("Data/Tuning/Fast");
  ASSERT_NE(fast, nullptr);
  EXPECT_FLOAT_EQ(fast->m_Gain, 2.5f);
  ASSERT_EQ(fast->m_Moves.size(), 1u);
  // The list holds its moves by base pointer, so the cast proves which concrete type was built. It
  // gives null for another type, hence the ASSERT before the pointer is used.
  auto* jump = dynamic_cast<Jump*>(fast->m_Moves[0].get());
  ASSERT_NE(jump, nullptr);
  EXPECT_FLOAT_EQ(jump->m_Height, 8);
  EXPECT_EQ(fast->loadedCalls, 1);
  // This compares pointers, not contents: the second Load must return the same object, and the
  // counter staying at 1 shows that the object was not loaded over again.
  EXPECT_EQ(Resources::Load<Tuning>("Data/Tuning/Fast"), fast);
  EXPECT_EQ(fast->loadedCalls, 1);

  auto palette = Resources::Load<Palette>("Data/Tuning/Colors");
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(palette->m_Colors.size(), 2u);
  EXPECT_EQ(palette->m_Colors[0], Color(1, 0, 0, 1));
  EXPECT_EQ(palette->m_Colors[1], Color(1, 0.5f, 0, 1));
}

TEST_F(ResourcesTest, LoadOfMissingOrWrongTypeIsNullAndLogged) {
  LogCapture log;
  EXPECT_EQ(Resources::Load<Tuning>("Data/Tuning/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Data/Tuning/Nothing"));
  log.Clear();
  // This asset exists but has another type, so the error must name the type found. The log is
  // cleared between the cases so that an earlier message can't satisfy a later check.
  EXPECT_EQ(Resources::Load<Tuning>("Data/Tuning/Colors"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Data/Tuning/Colors' is a Palette"));
  log.Clear();
  EXPECT_EQ(Resources::TryLoad("Data/Tuning/Nothing", typeid(Tuning)), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "TryLoad is silent for a missing path";
}

TEST_F(ResourcesTest, LoadAllGivesTheFolderInPathOrderOfTheWantedType) {
  auto all = Resources::LoadAll<Tuning>("Data/Tuning");
  // Recursive, sorted by path; the palette and the text file are passed over.
  EXPECT_EQ(Names(all), (std::vector<std::string>{"Extra", "Fast", "Slow"}));
  // A folder load and a single load share the cache, so both give the same object. Fast is at
  // index 1 because Deep/Extra sorts before it: the whole path is compared, not the name.
  EXPECT_EQ(all[1], Resources::Load<Tuning>("Data/Tuning/Fast"));
  EXPECT_EQ(all[0]->resourcePath(), "Data/Tuning/Deep/Extra");
  EXPECT_EQ(Resources::LoadAll<Palette>("Data/Tuning").size(), 1u);
  EXPECT_TRUE(Resources::LoadAll<Tuning>("Data/NoSuchFolder").empty());
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsUnheldAndKeepsHeld) {
  auto held = Resources::Load<Tuning>("Data/Tuning/Fast");
  // The shared pointer returned by Load is a temporary that dies with this statement, so from here
  // the test itself does not keep Slow alive. Storing it in a shared_ptr would make the unload
  // checks below fail.
  std::weak_ptr<Tuning> dropped = Resources::Load<Tuning>("Data/Tuning/Slow");
  // Base is held only by Holder's field; it sorts before Holder, so it is still held on the first pass.
  std::weak_ptr<Tuning> holder = Resources::Load<Tuning>("Data/Chain/Holder");
  // Nobody in the test holds Holder, so its survival shows that the cache keeps unheld assets
  // until they are unloaded. The next line also relies on it, since it dereferences the locked
  // pointer.
  ASSERT_FALSE(holder.expired());
  std::weak_ptr<DataAsset> chained = holder.lock()->m_Next;
  ASSERT_FALSE(chained.expired());
  // The four are Fast, Slow, Holder and Base, which came in through Holder's field without a Load
  // call of its own.
  EXPECT_EQ(Resources::CachedCount(), 4u);

  // Base becomes free only once Holder is gone, so the call has to look at the cache again after
  // dropping something. A single pass would leave Fast and Base, a count of 2 instead of 1.
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(dropped.expired());
  EXPECT_TRUE(holder.expired());
  EXPECT_TRUE(chained.expired());
  EXPECT_EQ(Resources::CachedCount(), 1u);
  EXPECT_EQ(Resources::Load<Tuning>("Data/Tuning/Fast"), held);
  // A dropped asset loads again as a new copy.
  auto again = Resources::Load<Tuning>("Data/Tuning/Slow");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->loadedCalls, 1);
}

TEST_F(ResourcesTest, AssetIOReadsOnlyInsideTheRoot) {
  std::string text;
  // The file can be read by its plain path, so the refusal of Resources/../Secret.json below is
  // due to the form of the path and not to a missing file.
  EXPECT_TRUE(AssetIO::ReadFile("Secret.json", text));
  EXPECT_FALSE(text.empty());
  // A ".." is refused even where the path would end up inside the root again. The text still holds
  // the first file's content when the loop starts, so the empty check shows that a failed read
  // clears its output.
  for (const char* path : {"Resources/../Secret.json", "../data/Secret.json", "/etc/hostname", "Scenes\\Level.json", ""}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(AssetIO::ReadFile(path, text));
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(AssetIO::Exists(path));
  }
  EXPECT_TRUE(AssetIO::ListFiles("../data").empty());
  auto files = AssetIO::ListFiles("Resources/Data/Tuning");
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(files.front(), "Resources/Data/Tuning/Colors.json");
  EXPECT_TRUE(std::is_sorted(files.begin(), files.end()));

  LogCapture log;
  // Put between Resources/ and .json, this path would lead to the Secret.json read above, so Load
  // must not offer a way round the file rules.
  EXPECT_EQ(Resources::Load<Tuning>("../Secret"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'../Secret'"));
}

// One row of the table below: a broken file, the messages it must cause and what is left of the
// asset.
struct BrokenAsset {
  const char* path;
  std::vector<std::string> errors;  // each must be logged at error level
  bool loads;                       // whether an asset still comes back
  // Left empty for rows that give no asset. When set, it runs on the loaded asset after the log
  // checks.
  std::function<void(Tuning&)> check = nullptr;
};

// GoogleTest finds this by the argument's namespace and prints the path as the parameter, so it
// must stay in the same namespace as BrokenAsset.
void PrintTo(const BrokenAsset& c, std::ostream* os) { *os << c.path; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from DataFixture.
class BrokenAssetTest : public DataFixture, public ::testing::WithParamInterface<BrokenAsset> {};

TEST_P(BrokenAssetTest, IsLoggedWithFileAndPlace) {
  const BrokenAsset& c = GetParam();
  LogCapture log;
  // TryLoad is silent only about a missing path; a file that exists but is broken must still be
  // logged.
  auto asset = Resources::TryLoad(c.path, typeid(Tuning));
  EXPECT_EQ(asset != nullptr, c.loads);
  // Each text is searched for on its own, so neither the order of the errors nor additional ones
  // make a row fail.
  for (const std::string& e : c.errors)
    EXPECT_TRUE(log.Contains(LogLevel::Error, e)) << "missing: " << e << "\nfirst logged: "
                                                  << (log.Entries().empty() ? "" : log.Entries()[0].message);
  if (c.check) {
    auto* t = dynamic_cast<Tuning*>(asset.get());
    ASSERT_NE(t, nullptr);
    c.check(*t);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenAssetTest,
    ::testing::Values(
        BrokenAsset{"Data/Broken/Malformed", {"Resources/Data/Broken/Malformed.json:2:15: malformed JSON"}, false},
        BrokenAsset{"Data/Broken/UnknownField",
                    {"Resources/Data/Broken/UnknownField.json: /m_Gian: unknown field 'm_Gian' of Tuning"},
                    true,
                    [](Tuning& a) { EXPECT_FLOAT_EQ(a.m_Gain, 2); }},
        BrokenAsset{"Data/Broken/WrongField",
                    {"Resources/Data/Broken/WrongField.json: /m_Gain: expected a number",
                     "Resources/Data/Broken/WrongField.json: /m_Moves/0/m_Distance: expected a number"},
                    true,
                    [](Tuning& a) {
                      // One load reports both bad values and still returns two moves: a bad field
                      // neither stops the reading nor drops the list element it belongs to.
                      EXPECT_FLOAT_EQ(a.m_Gain, 1);
                      ASSERT_EQ(a.m_Moves.size(), 2u);
                      // A cast to a reference throws on the wrong type, which fails the test
                      // without a separate null check.
                      EXPECT_FLOAT_EQ(dynamic_cast<Dash&>(*a.m_Moves[0]).m_Distance, 2);
                      EXPECT_FLOAT_EQ(dynamic_cast<Jump&>(*a.m_Moves[1]).m_Height, 2);
                    }},
        BrokenAsset{"Data/Broken/NoType", {"Resources/Data/Broken/NoType.json: /: a data asset needs a \"$type\""}, false},
        BrokenAsset{"Data/Broken/UnknownType", {"Resources/Data/Broken/UnknownType.json: /$type: unknown type 'Gizmo'"},
                    false},
        BrokenAsset{"Data/Broken/NotAnAsset",
                    {"Resources/Data/Broken/NotAnAsset.json: /$type: 'Jump' is not an asset type"}, false},
        BrokenAsset{"Templates/NoRoot",
                    {"Resources/Templates/NoRoot.json: /root: a template needs a \"root\" object node"}, false}));

}  // namespace
}  // namespace DataTest
