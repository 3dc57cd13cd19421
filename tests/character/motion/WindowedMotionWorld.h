// The motion test world with a real window and the forward renderer, for tests that photograph a
// character (a virtual display in CI). Without a display or OpenGL 3.3 the test is skipped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"
#include "engine/render/ForwardRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "tests/character/motion/MotionTestWorld.h"

namespace MotionTest {

class WindowedMotionWorld : public MotionWorld {
 protected:
  /// title: the window's title; width, height: its size [Units: pixels].
  WindowedMotionWorld(std::string title, int width, int height)
      : m_Title(std::move(title)), m_Width(width), m_Height(height) {}

  void SetUp() override {
    Engine::WindowSettings s;
    s.title = m_Title;
    s.width = m_Width;
    s.height = m_Height;
    s.vsync = false;
    s.frameCap = Engine::FramePacer::kCapOff;
    {
      Engine::LogCapture quiet;
      m_Window = Engine::Window::Create(s);
    }
    if (!m_Window) GTEST_SKIP() << "no display or no OpenGL 3.3";
    m_Renderer = std::make_shared<Engine::ForwardRenderer>(m_Window);
    ASSERT_TRUE(m_Renderer->ready());
    Engine::Application::AddSystem(m_Renderer);
    Engine::Resources::Clear();
  }
  void TearDown() override {
    Engine::Resources::Clear();
    m_Renderer.reset();
    m_Window.reset();
    Engine::Canvas::SetScreenSize({1920, 1080});
  }

  std::shared_ptr<Engine::Window> m_Window;
  std::shared_ptr<Engine::ForwardRenderer> m_Renderer;

 private:
  std::string m_Title;
  int m_Width, m_Height;
};

}  // namespace MotionTest
