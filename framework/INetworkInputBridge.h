#pragma once
// Button state by name, as the network layer would relay it; implemented by the player input.
#include <string>

namespace Framework {

class INetworkInputBridge {
 public:
  virtual ~INetworkInputBridge() = default;
  virtual bool GetButton(const std::string& buttonName) = 0;
  virtual bool GetButtonDown(const std::string& buttonName) = 0;
  virtual bool GetButtonUp(const std::string& buttonName) = 0;
};

}  // namespace Framework
