#pragma once
// A headless engine world for toolkit tests, with the toolkit's static state (event tables, scheduler)
// reset before and after each test.
#include <gtest/gtest.h>

#include "tests/support/EngineTestWorld.h"
#include "toolkit/EventHandler.h"
#include "toolkit/Scheduler.h"

namespace ToolkitTest {

inline Engine::Testing::EngineTestWorld::Options WorldOptions(float frameStep) {
  Engine::Testing::EngineTestWorld::Options o;
  o.frameStep = frameStep;
  return o;
}

class ToolkitFixture : public ::testing::Test {
 protected:
  explicit ToolkitFixture(float frameStep = 1.0f / 60.0f) : world(WorldOptions(frameStep)) { ResetToolkit(); }
  ~ToolkitFixture() override { ResetToolkit(); }

  static void ResetToolkit() {
    Toolkit::EventHandler::Clear();
    Toolkit::Scheduler::ResetStatics();
  }

  Engine::Testing::EngineTestWorld world;
};

}  // namespace ToolkitTest
