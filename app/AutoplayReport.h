#pragma once
// The autoplay report file (--report), written floor by floor as the floors finish, so a run of
// thousands of floors holds none of them in memory (keeping them all grew the heap by about 0.4 kB a
// floor). The file reads exactly as the whole report dumped at once with two-space indents:
//   {"floors": [ {...}, ... ], "game_seconds_total": T, "seed": S}
// (nlohmann::json writes an object's keys in sorted order, which puts "floors" first.)
//
//   AutoplayReport report;
//   report.Open("r.json");            // truncates; false when the file cannot be made
//   report.AddFloor(floorJson);       // as each floor ends
//   bool ok = report.Finish(seed, gameSecondsTotal);   // false if any write failed
#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace Lift {

class AutoplayReport {
 public:
  /// Starts the file. False (and every later call does nothing but Finish's false) when it cannot be made.
  bool Open(const std::string& file);
  /// Appends one floor's entry.
  void AddFloor(const nlohmann::json& floor);
  /// Writes the rest and closes the file; true when every byte reached it (a full disk or a write
  /// error on any floor gives false). Without Open it returns false.
  bool Finish(uint32_t seed, double gameSecondsTotal);

 private:
  std::ofstream m_Out;
  bool m_Opened = false;
  int m_Floors = 0;
};

}  // namespace Lift
