#pragma once
// A pool of inactive copies of templates, reused instead of instantiating again. The game's own code
// does not use it; it is part of the toolkit for content that wants it.
//
//   SceneObject* shot = ObjectPool::Get(m_ShotTemplate, muzzle, rotation);
//   ...
//   ObjectPool::Return(shot);
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Template;
class Transform;
class Scene;
}  // namespace Engine

namespace Toolkit {

/// A template and how many copies of it the pool makes ready at its first frame.
struct PreloadedPrefab {
  std::shared_ptr<Engine::Template> m_Prefab;
  int m_Count = 0;
};

class ObjectPool : public Engine::Component {
  ENGINE_TYPE(ObjectPool)

 public:
  static constexpr const char* kObjectName = "[Toolkit] ObjectPool";

  /// The shared pool: the first enabled one, else one created on an object named "[Toolkit] ObjectPool".
  static ObjectPool* Instance();
  /// A copy of `prefab` at the position and rotation, under `parent`, active: a pooled one when a live
  /// one is waiting, else a new one. Null when `prefab` is null or the template made nothing.
  static Engine::SceneObject* Get(const std::shared_ptr<Engine::Template>& prefab, const Engine::Vector3& position,
                                  const Engine::Quaternion& rotation, Engine::Transform* parent = nullptr);
  /// Deactivates the copy, puts it under the pool and keeps it for the next Get of its template.
  /// A copy the pool did not hand out is refused with an error.
  static void Return(Engine::SceneObject* copy);
  /// Whether the pool handed out this copy.
  static bool IsPoolObject(const Engine::SceneObject* copy);
  /// Makes the pool survive scene loads.
  static void MarkAsDontDestroyOnLoad();

  /// Templates to make ready (then returned) at the pool's first frame.
  std::vector<PreloadedPrefab> m_PreloadedPrefabs;

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  /// Number of copies of `prefab` waiting in the pool (live or not yet noticed as destroyed).
  size_t PooledCount(const Engine::Template* prefab) const;

 private:
  struct Waiting {
    Engine::Ref<Engine::SceneObject> copy;
    int64_t id;  // kept beside the handle: a destroyed copy cannot be asked for it
  };
  struct Stack {
    std::shared_ptr<Engine::Template> prefab;
    std::vector<Waiting> copies;
  };
  struct Copy {
    const Engine::Template* prefab;
    bool pooled;
  };

  Engine::SceneObject* GetCopy(const std::shared_ptr<Engine::Template>& prefab, const Engine::Vector3& position,
                               const Engine::Quaternion& rotation, Engine::Transform* parent);
  void ReturnCopy(Engine::SceneObject* copy);
  static void OnSceneUnloaded(Engine::Scene* scene);

  std::unordered_map<const Engine::Template*, Stack> m_Stacks;
  std::unordered_map<int64_t, Copy> m_Copies;  // by the copy's instance id
};

}  // namespace Toolkit
