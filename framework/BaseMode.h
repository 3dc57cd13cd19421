#pragma once
// The mode object of a match (the rules). DefaultMode is a mode without rules.
#include <memory>

#include "engine/core/Component.h"

namespace Framework {

class BaseModeData;

class BaseMode : public Engine::Component {
  ENGINE_TYPE(BaseMode)
 public:
  BaseModeData* Data() const { return m_Data.get(); }
  /// Stores the mode data.
  virtual void Initialize(std::shared_ptr<BaseModeData> data) { m_Data = std::move(data); }

 private:
  std::shared_ptr<BaseModeData> m_Data;
};

class DefaultMode : public BaseMode {
  ENGINE_TYPE(DefaultMode)
 public:
  void Initialize(std::shared_ptr<BaseModeData> data) override { BaseMode::Initialize(std::move(data)); }
};

}  // namespace Framework
