#pragma once
// Components that take animation events: every component on an animator's object that implements
// this hears each event its clips cross, in time order ("ExecuteEvent" with "OnAnimatorPushStart", ...).
#include <string>

namespace Engine {

class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  /// `functionName` and `stringParameter` are the event's m_FunctionName and m_StringParameter.
  virtual void OnAnimationEvent(const std::string& functionName, const std::string& stringParameter) = 0;
};

}  // namespace Engine
