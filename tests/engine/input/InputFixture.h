#pragma once
// A headless world with the input system first in the frame and a scripted source installed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine::Testing {

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Input::AddSource(pad);
    Application::AddSystem(std::make_shared<InputSystem>());
  }
  void TearDown() override { Input::Reset(); }

  EngineTestWorld world;
  std::shared_ptr<ScriptedInputSource> pad = std::make_shared<ScriptedInputSource>();
};

}  // namespace Engine::Testing
