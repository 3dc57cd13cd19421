#pragma once
// A headless world with the tween system in the frame, and a clean tween pool before and after.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine::Testing {

class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TweenManager::Clear();
    Application::AddSystem(std::make_shared<TweenSystem>());
  }
  void TearDown() override { TweenManager::Clear(); }

  EngineTestWorld world;
};

}  // namespace Engine::Testing
