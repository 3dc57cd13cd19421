#include "app/AutoplayReport.h"

namespace Lift {
namespace {

// One floor as it sits in the "floors" array of a two-space dump: every line four spaces in.
std::string Indented(const nlohmann::json& floor) {
  const std::string text = floor.dump(2);
  std::string out = "    ";
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    out += c;
    if (c == '\n') out += "    ";
  }
  return out;
}

}  // namespace

bool AutoplayReport::Open(const std::string& file) {
  m_Out.open(file, std::ios::binary | std::ios::trunc);
  m_Opened = static_cast<bool>(m_Out);
  m_Floors = 0;
  if (m_Opened) m_Out << "{\n  \"floors\": [";
  return m_Opened;
}

void AutoplayReport::AddFloor(const nlohmann::json& floor) {
  if (!m_Opened) return;
  m_Out << (m_Floors == 0 ? "\n" : ",\n") << Indented(floor);
  ++m_Floors;
}

bool AutoplayReport::Finish(uint32_t seed, double gameSecondsTotal) {
  if (!m_Opened) return false;
  m_Out << (m_Floors == 0 ? "]" : "\n  ]") << ",\n  \"game_seconds_total\": " << nlohmann::json(gameSecondsTotal).dump()
        << ",\n  \"seed\": " << seed << "\n}\n";
  m_Out.close();  // a full disk shows only when the buffer is written out
  const bool ok = static_cast<bool>(m_Out);
  m_Opened = false;
  return ok;
}

}  // namespace Lift
