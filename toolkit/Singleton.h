#pragma once
// The shared-instance base of the game's long-lived managers (FrameworkManager, AudioManager, ...).
//
//   class AudioManager : public Toolkit::Singleton<AudioManager> {
//     ENGINE_TYPE(AudioManager)
//    public:
//     static constexpr const char* kFullTypeName = "Framework.Audio.AudioManager";
//   };
//   AudioManager::Instance()->Play(...);
//
// Instance finds an existing component among the loaded scenes, or creates one on a new object named
// "[S] " + the class's full name (kFullTypeName when the class declares it: the namespace-qualified
// name with dots, as the type registry spells full names; else its registered type name), kept across
// scene loads. Once the instance has been destroyed or the application quits, Instance returns null
// and creates nothing, so late callers during shutdown do not bring a manager back.
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace Toolkit {

template <typename T>
class Singleton : public Engine::Component {
 public:
  /// The shared instance, found or created on first use; null once the application is quitting.
  static T* Instance() {
    if (s_ApplicationIsQuitting) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(s_Lock);
    if (T* existing = s_Instance.Get()) return existing;
    T* found = Engine::FindObjectOfType<T>();
    if (!found) {
      Engine::SceneObject* object = Engine::SceneObject::Create(ObjectName());
      found = object->template AddComponent<T>();
      Engine::SceneManager::DontDestroyOnLoad(object);
    }
    s_Instance = found;
    return found;
  }

  /// True once the instance has been destroyed or the application quits (until a new one wakes).
  static bool ApplicationIsQuitting() { return s_ApplicationIsQuitting; }

  /// Forgets the instance and the quitting flag (the reset some managers run when the game's code
  /// loads; tests between runs).
  static void ResetStatics() {
    std::lock_guard<std::recursive_mutex> guard(s_Lock);
    s_Instance = nullptr;
    s_ApplicationIsQuitting = false;
  }

  /// Name of the object Instance creates: "[S] " + the full class name.
  static std::string ObjectName() { return std::string("[S] ") + FullTypeName(); }

  static const char* FullTypeName() {
    if constexpr (requires { T::kFullTypeName; }) return T::kFullTypeName;
    else return T::kTypeName;
  }

 protected:
  Singleton() = default;

  // The creation hook does not register the instance; the first Instance call finds it.
  void Awake() override { s_ApplicationIsQuitting = false; }
  void OnApplicationQuit() override { s_ApplicationIsQuitting = true; }
  void OnDestroy() override { s_ApplicationIsQuitting = true; }

 private:
  static inline std::recursive_mutex s_Lock;  // re-entrant: T's Awake may ask for Instance
  static inline bool s_ApplicationIsQuitting = false;
  static inline Engine::Ref<T> s_Instance;
};

}  // namespace Toolkit
