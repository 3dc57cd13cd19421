/*
 * Keeps an owning list of the scene's objects beside a plain list of its top-level ones, which
 * friend classes edit as objects are created, reparented, moved or destroyed.
 */
#pragma once
// A loaded scene: owns its scene objects; the root objects keep their creation order.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name, std::string path = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return m_Name; }
  const std::string& path() const { return m_Path; }
  /// Unique per loaded scene; never reused.
  int handle() const { return m_Handle; }
  bool isLoaded() const { return m_IsLoaded; }
  const std::vector<SceneObject*>& GetRootGameObjects() const { return m_Roots; }
  int rootCount() const { return static_cast<int>(m_Roots.size()); }

 private:
  friend class SceneObject;
  friend class Transform;
  friend class SceneManager;
  friend class Runtime;
  void AddOwned(std::unique_ptr<SceneObject> o);
  // Hands ownership to the caller; a move between scenes passes the result straight to the other
  // scene's AddOwned.
  std::unique_ptr<SceneObject> TakeOwned(SceneObject* o);
  void AddRoot(SceneObject* o, bool first = false);
  void RemoveRoot(SceneObject* o);

  std::string m_Name, m_Path;
  int m_Handle;
  bool m_IsLoaded = false;
  // Holds children as well as roots, since SceneObject::Create adds both kinds here.
  std::vector<std::unique_ptr<SceneObject>> m_Owned;
  std::vector<SceneObject*> m_Roots;
};

}  // namespace Engine
