// The README's controls table says what assets/Input/Bindings.json binds: every action with keys or
// gamepad buttons has a row, the row lists each of its keys and buttons, and no row lists a key that
// none of its actions has. The picture it shows is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

fs::path Repository() {
  const char* assets = std::getenv("LIFT_ASSETS");
  return assets && *assets ? fs::path(assets).parent_path() : fs::current_path();
}

std::string Trim(std::string s) {
  const auto first = s.find_first_not_of(' '), last = s.find_last_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, last - first + 1);
}

// "Left Control" and "LeftControl" alike; "W A S D" is four keys.
std::set<std::string> Names(const std::string& cell) {
  std::set<std::string> out;
  std::stringstream items(cell);
  for (std::string item; std::getline(items, item, ',');) {
    item = Trim(item);
    std::vector<std::string> words;
    std::stringstream ws(item);
    for (std::string w; ws >> w;) words.push_back(w);
    const bool letters = words.size() > 1 && std::all_of(words.begin(), words.end(), [](auto& w) { return w.size() == 1; });
    std::string joined;
    for (const std::string& w : words) {
      std::string lower;
      for (char c : w) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (letters) out.insert(lower);
      joined += lower;
    }
    if (!letters && !joined.empty()) out.insert(joined);
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Row {
  std::vector<std::string> actions;
  std::set<std::string> keys, gamepad;
  std::set<std::string> boundKeys;  // the keys its actions have
};

TEST(Readme, TheControlsTableIsTheBindings) {
  std::ifstream readme(Repository() / "README.md");
  ASSERT_TRUE(readme) << Repository() / "README.md";
  std::vector<Row> rows;
  std::map<std::string, size_t> rowOf;  // action name to row
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("| ", 0) != 0 || line.find("---") != std::string::npos) continue;
    std::vector<std::string> cells;
    std::stringstream cs(line.substr(1));
    for (std::string cell; std::getline(cs, cell, '|');) cells.push_back(Trim(cell));
    if (cells.size() < 4 || cells[1] == "Action") continue;
    Row row{{}, Names(cells[2]), Names(cells[3]), {}};
    std::stringstream actions(cells[1]);
    for (std::string action; std::getline(actions, action, ',');) {
      row.actions.push_back(Trim(action));
      rowOf[Trim(action)] = rows.size();
    }
    rows.push_back(row);
  }
  ASSERT_FALSE(rows.empty()) << "no controls table";

  std::ifstream in(Repository() / "assets/Input/Bindings.json");
  const nlohmann::json bindings = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(bindings.is_object());
  const char* mouseButtons[] = {"leftmousebutton", "rightmousebutton", "middlemousebutton"};
  for (const char* list : {"buttons", "axes"})
    for (const auto& entry : bindings[list]) {
      const std::string name = entry.value("name", "");
      std::set<std::string> keys, pads;
      for (const char* field : {"keys", "positive", "negative"})
        for (const auto& k : entry.value(field, nlohmann::json::array())) keys.insert(Lower(k.get<std::string>()));
      if (entry.contains("mouse") && entry["mouse"].is_array())
        for (const auto& b : entry["mouse"])
          if (b.get<int>() >= 0 && b.get<int>() < 3) keys.insert(mouseButtons[b.get<int>()]);
      const auto& pad = entry.value("gamepad", nlohmann::json());
      if (pad.is_string()) pads.insert(Lower(pad.get<std::string>()));
      for (const auto& p : pad.is_array() ? pad : nlohmann::json::array()) pads.insert(Lower(p.get<std::string>()));
      if (keys.empty() && pads.empty()) continue;  // the scroll wheel: nothing to press
      auto at = rowOf.find(name);
      ASSERT_NE(at, rowOf.end()) << "no row for " << name;
      Row& row = rows[at->second];
      for (const std::string& k : keys) EXPECT_TRUE(row.keys.count(k)) << name << ": " << k << " not listed";
      for (const std::string& p : pads) EXPECT_TRUE(row.gamepad.count(p)) << name << ": " << p << " not listed";
      row.boundKeys.insert(keys.begin(), keys.end());
    }
  // No row promises a key its actions do not have ("the mouse" is the look axes' own).
  for (const Row& row : rows)
    for (const std::string& k : row.keys)
      if (k != "themouse") EXPECT_TRUE(row.boundKeys.count(k)) << row.actions.front() << ": " << k << " is not bound";
}

TEST(Readme, ShowsAFloorPictureKeptInDocs) {
  std::ifstream readme(Repository() / "README.md");
  const std::string text((std::istreambuf_iterator<char>(readme)), {});
  EXPECT_NE(text.find("](docs/floor.png)"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(Repository() / "docs/floor.png"));
  EXPECT_TRUE(fs::is_regular_file(Repository() / "scripts/screenshots")) << "the script that makes it";
}

}  // namespace
