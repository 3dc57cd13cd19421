#pragma once
// A timed gift of the gift list (authored inline in the list, by type). It becomes ready a fixed time
// after the gift UI was created and is collected once per run: nothing about gifts is stored, so
// every start of the game offers every gift again with its full time.
#include <string>

#include "engine/core/Object.h"

namespace Framework::UI {

class GiftData : public Engine::Object {
  ENGINE_TYPE(GiftData)
 public:
  ~GiftData() override = default;

  bool IsCollected() const { return m_IsCollected; }
  bool IsReady() const { return m_IsReady; }
  const std::string& Title() const { return m_Title; }
  /// Resource path of the icon.
  const std::string& Sprite() const { return m_Sprite; }
  /// Seconds from the creation of the gift UI until the gift is ready.
  int Time() const { return m_Time; }

  /// Collects the gift: collected, no longer ready. Derived gifts pay out.
  virtual void Collect();
  /// The gift's time has passed: ready, unless it was collected already.
  void MarkReady();

  /// Title shown once the gift is ready.
  std::string m_Title;
  /// Icon shown once the gift is ready (a resource path, as images take them).
  std::string m_Sprite;
  /// [Units: s]
  int m_Time = 0;

 protected:
  GiftData() = default;
  void SetCollected() {
    m_IsCollected = true;
    m_IsReady = false;
  }

 private:
  bool m_IsCollected = false;
  bool m_IsReady = false;
};

}  // namespace Framework::UI
