/*
 * Sets up and takes down the static engine state that rendering tests share: the asset root, the
 * resource cache, the screen size and the render settings. SetUp remembers the old asset root
 * before switching to the fixtures, and TearDown restores it once the world is gone. The two Make
 * helpers build scene objects and hand back raw pointers that the caller does not own. They need
 * SetUp to have run, so a derived fixture must call it before using them.
 */
#pragma once
// A headless world for the renderer's tests: a fresh engine, an 800 x 600 screen, the render types
// registered, default render settings; helpers to make cameras and shapes.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetIO.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "tests/support/EngineTestWorld.h"

namespace Engine::RenderTests {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_World = std::make_unique<Testing::EngineTestWorld>();
    m_OldRoot = AssetIO::Root();
    const char* fixtures = std::getenv("LIFT_FIXTURES");
    // The environment variable replaces only the base folder; "render" is appended in both cases.
    AssetIO::SetRoot(std::filesystem::path(fixtures ? fixtures : "tests/fixtures") / "render");
    Resources::Clear();
    InitializeData();
    RegisterRenderTypes();
    Canvas::SetScreenSize({800, 600});
    RenderSettings::Reset();
  }
  void TearDown() override {
    // The world goes first, so its objects are gone before the assets they use are dropped.
    m_World.reset();
    Resources::Clear();
    AssetIO::SetRoot(m_OldRoot);
    Canvas::SetScreenSize({1920, 1080});
  }

  Testing::EngineTestWorld& world() { return *m_World; }

  Camera* MakeCamera(const Vector3& position, const Vector3& euler = Vector3(0), const char* name = "Camera") {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition(position);
    o->transform()->SetEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
  MeshRenderer* MakeShape(PrimitiveType type, const Vector3& position, const char* name = "Shape", int layer = 0) {
    SceneObject* o = SceneObject::Create(name);
    o->SetLayer(layer);
    o->transform()->SetPosition(position);
    o->AddComponent<MeshFilter>()->SetPrimitive(type);
    return o->AddComponent<MeshRenderer>();
  }

 private:
  std::unique_ptr<Testing::EngineTestWorld> m_World;
  std::filesystem::path m_OldRoot;
};

}  // namespace Engine::RenderTests
