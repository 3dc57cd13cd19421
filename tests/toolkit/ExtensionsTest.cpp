// Layer masks and clearing children.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/toolkit/ToolkitTestWorld.h"
#include "toolkit/CommonExtensions.h"
#include "toolkit/TransformExtensions.h"

namespace ToolkitTest {
namespace {

using Engine::Ref;
using Engine::SceneObject;
using Toolkit::CommonExtensions;

// Checks layer tests on plain integer masks, then the two ways of destroying a transform's
// children in a live test world. The fixture builds a parent and gives the test a Ref to each
// child, so both the child count and the children themselves can be checked afterwards. The
// deferred form needs a world.Step() before the children are gone, while the immediate form does
// not.
TEST(CommonExtensionsTest, ContainsLayerTakesTheLayerModulo32) {
  // Layer 31 is the sign bit, so it is shifted as unsigned and then cast. The mask comes out
  // negative, and the lookups must still work on it.
  const int32_t mask = (1 << 3) | (1 << 8) | static_cast<int32_t>(1u << 31);
  struct Case {
    int layer;
    bool expected;
  };
  const std::vector<Case> cases = {
      {3, true}, {8, true}, {31, true}, {0, false}, {4, false},
      {35, true},   // 35 mod 32 = 3
      {40, true},   // 8
      {64, false},  // 0
      {-1, true},   // a negative remainder wraps as a shift count: bit 31
      {-29, true},  // -29 wraps to bit 3
  };
  for (const Case& c : cases) EXPECT_EQ(CommonExtensions::ContainsLayer(mask, c.layer), c.expected) << c.layer;

  const std::vector<int> some{3, 8}, withMissing{3, 4}, none{};
  EXPECT_TRUE(CommonExtensions::ContainsAllLayers(mask, some));
  EXPECT_FALSE(CommonExtensions::ContainsAllLayers(mask, withMissing));
  // With no layers asked for, none can be missing, so the answer is true even for an empty mask.
  EXPECT_TRUE(CommonExtensions::ContainsAllLayers(0, none));
}

class TransformExtensionsTest : public ToolkitFixture {
 protected:
  // The children are held as Refs because a Ref turns false once its object is destroyed, where a
  // raw pointer would dangle.
  SceneObject* ListWithChildren(int n, std::vector<Ref<SceneObject>>& children) {
    SceneObject* list = world.CreateObject("List");
    for (int i = 0; i < n; ++i) children.emplace_back(world.CreateObject("Item", list->transform()));
    return list;
  }
};

TEST_F(TransformExtensionsTest, DestroyChildrenTakesEffectAtTheEndOfTheFrame) {
  std::vector<Ref<SceneObject>> children;
  SceneObject* list = ListWithChildren(3, children);
  Toolkit::TransformExtensions::DestroyChildren(list->transform());
  EXPECT_EQ(list->transform()->childCount(), 3);  // still there this frame
  // The request is already recorded on each child, yet the Refs can still be followed until the
  // step below.
  for (auto& c : children) EXPECT_TRUE(c->IsDestroyRequested());
  world.Step();
  EXPECT_EQ(list->transform()->childCount(), 0);
  for (auto& c : children) EXPECT_FALSE(c);
  EXPECT_TRUE(list->IsAlive());
}

TEST_F(TransformExtensionsTest, DestroyChildrenImmediateEmptiesTheParentAtOnce) {
  std::vector<Ref<SceneObject>> children;
  SceneObject* list = ListWithChildren(4, children);
  world.CreateObject("Grandchild", children[1]->transform());
  Toolkit::TransformExtensions::DestroyChildrenImmediate(list->transform());
  EXPECT_EQ(list->transform()->childCount(), 0);
  for (auto& c : children) EXPECT_FALSE(c);
  Toolkit::TransformExtensions::DestroyChildrenImmediate(nullptr);  // nothing to do
}

}  // namespace
}  // namespace ToolkitTest
