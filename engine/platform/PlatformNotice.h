#pragma once
// A short notice the desktop's platform services put on screen, as a phone's system would ("Copied to the
// clipboard"): a bar across the upper part of the screen above every canvas of the game, gone after a few
// seconds of real time. One at a time; a new notice replaces the text of the one showing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class Text;

class PlatformNotice : public Component {
  ENGINE_TYPE(PlatformNotice)
 public:
  /// How long a notice stays [Units: s, unscaled].
  static constexpr float kSeconds = 3;
  /// Shows `text` (making the notice's objects on first use, kept across scene loads).
  static void Show(const std::string& text);
  /// The notice on screen, or null.
  static PlatformNotice* Current();
  const std::string& text() const;

  void Update() override;

 private:
  Ref<Text> m_Text;
  float m_Left = 0;
  static inline Ref<PlatformNotice> s_Current;
};

}  // namespace Engine
