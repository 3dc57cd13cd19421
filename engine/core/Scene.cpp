/*
 * Keeps a scene's objects in one owning list and its roots in a separate ordered, non-owning one.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace Engine {
namespace {
int g_NextSceneHandle = 1;
}

Scene::Scene(std::string name, std::string path)
    : m_Name(std::move(name)), m_Path(std::move(path)), m_Handle(g_NextSceneHandle++) {}

Scene::~Scene() {
  // Root pointers go first, so none dangles while the owned objects are deleted.
  m_Roots.clear();
  m_Owned.clear();
}

void Scene::AddOwned(std::unique_ptr<SceneObject> o) {
  if (o) m_Owned.push_back(std::move(o));
}

std::unique_ptr<SceneObject> Scene::TakeOwned(SceneObject* o) {
  // Search from the back: recently created objects are destroyed most often.
  for (size_t i = m_Owned.size(); i-- > 0;) {
    if (m_Owned[i].get() == o) {
      std::unique_ptr<SceneObject> taken = std::move(m_Owned[i]);
      // Filling the gap from the back avoids shifting but loses order: taking index 1 of 4 moves
      // index 3 there.
      m_Owned[i] = std::move(m_Owned.back());
      m_Owned.pop_back();
      return taken;
    }
  }
  return nullptr;
}

void Scene::AddRoot(SceneObject* o, bool first) {
  if (first) m_Roots.insert(m_Roots.begin(), o);
  else m_Roots.push_back(o);
}

void Scene::RemoveRoot(SceneObject* o) { std::erase(m_Roots, o); }

}  // namespace Engine
