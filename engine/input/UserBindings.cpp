#include "engine/input/UserBindings.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/JsonFile.h"
#include "engine/input/Input.h"

namespace Engine::UserBindings {

std::filesystem::path PathIn(const std::filesystem::path& dataDir) { return dataDir / "Bindings.json"; }

bool Load(const std::filesystem::path& dataDir, const std::string& assetPath) {
  InputBindings bindings = InputBindings::Defaults();
  bindings.ApplyFile(assetPath);
  bool read = false;
  // The player's file is not an asset: it lives in the data directory, outside the assets root.
  const std::filesystem::path file = PathIn(dataDir);
  std::error_code ec;
  // The error_code overload makes a failed check count as no file instead of throwing.
  if (!dataDir.empty() && std::filesystem::is_regular_file(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json root;
    // Tested after the copy, so a failed open is caught here as well.
    if (!in) {
      Log::Error("{}: the player's bindings cannot be read", file.string());
    } else if (JsonFile::Parse(text.str(), file.string(), root)) {
      bindings.Apply(root, file.string());
      Log::Info("Input: the player's bindings from {}", file.string());
      read = true;
    }
  }
  Input::SetBindings(std::move(bindings));
  return read;
}

KeySlot KeySlot::Parse(const std::string& text) {
  KeySlot slot{text, 0};
  if (!text.empty() && (text.back() == '+' || text.back() == '-')) {
    slot.axisSign = text.back() == '+' ? 1 : -1;
    slot.name = text.substr(0, text.size() - 1);
  }
  return slot;
}

std::vector<KeyCode> KeysOf(const InputBindings& bindings, const KeySlot& slot) {
  if (slot.axisSign == 0) {
    const ButtonBinding* b = bindings.FindButton(slot.name);
    return b ? b->keys : std::vector<KeyCode>{};
  }
  const AxisBinding* a = bindings.FindAxis(slot.name);
  if (!a) return {};
  return slot.axisSign > 0 ? a->positive : a->negative;
}

namespace {

std::vector<KeyCode>* KeysIn(InputBindings& bindings, const KeySlot& slot) {
  if (slot.axisSign == 0) {
    for (ButtonBinding& b : bindings.buttons)
      if (b.name == slot.name) return &b.keys;
    return nullptr;
  }
  for (AxisBinding& a : bindings.axes)
    if (a.name == slot.name) return slot.axisSign > 0 ? &a.positive : &a.negative;
  return nullptr;
}

InputBindings Shipped(const std::string& assetPath) {
  InputBindings b = InputBindings::Defaults();
  b.ApplyFile(assetPath);
  return b;
}

Json KeyNames(const std::vector<KeyCode>& keys) {
  Json list = Json::array();
  for (KeyCode k : keys) list.push_back(KeyCodeName(k));
  return list;
}

// The entry named `name` in the file's section, made when missing.
Json& EntryIn(Json& root, const char* section, const std::string& name) {
  Json& list = root[section];
  if (!list.is_array()) list = Json::array();
  for (Json& e : list)
    if (e.is_object() && e.value("name", std::string()) == name) return e;
  list.push_back(Json{{"name", name}});
  return list.back();
}

}  // namespace

bool SetFirstKey(InputBindings& bindings, const KeySlot& slot, KeyCode key) {
  std::vector<KeyCode>* keys = KeysIn(bindings, slot);
  if (!keys) return false;
  std::erase(*keys, key);  // no key twice in one slot
  if (keys->empty()) keys->push_back(key);
  else keys->front() = key;
  return true;
}

bool SaveKeys(const std::filesystem::path& dataDir, const std::vector<KeySlot>& slots, const std::string& assetPath) {
  if (dataDir.empty()) return false;
  const std::filesystem::path file = PathIn(dataDir);
  Json root = Json::object();
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Json old;
    // A damaged file was already reported when it was loaded; it is replaced rather than kept broken.
    if (JsonFile::Parse(text.str(), file.string(), old) && old.is_object()) root = std::move(old);
  }
  const InputBindings shipped = Shipped(assetPath);
  for (const KeySlot& slot : slots) {
    const std::vector<KeyCode> now = KeysOf(Input::bindings(), slot);
    const bool changed = now != KeysOf(shipped, slot);
    const char* section = slot.axisSign == 0 ? "buttons" : "axes";
    const char* field = slot.axisSign == 0 ? "keys" : (slot.axisSign > 0 ? "positive" : "negative");
    Json& entry = EntryIn(root, section, slot.name);
    if (changed) entry[field] = KeyNames(now);
    else entry.erase(field);
  }
  // Entries left with nothing but their name say nothing.
  for (const char* section : {"axes", "buttons"})
    if (root.contains(section) && root[section].is_array()) {
      Json& list = root[section];
      for (size_t i = list.size(); i-- > 0;)
        if (list[i].is_object() && list[i].size() == 1 && list[i].contains("name")) list.erase(i);
      if (list.empty()) root.erase(section);
    }

  std::filesystem::create_directories(dataDir, ec);
  const std::filesystem::path temp = file.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << root.dump(2) << "\n";
    out.flush();
    if (!out) {
      Log::Error("{}: the player's bindings cannot be written", temp.string());
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::Error("{}: the player's bindings cannot be written ({})", file.string(), ec.message());
    return false;
  }
  return true;
}

bool ResetKeys(const std::filesystem::path& dataDir, const std::vector<KeySlot>& slots, const std::string& assetPath) {
  const InputBindings shipped = Shipped(assetPath);
  InputBindings now = Input::bindings();
  for (const KeySlot& slot : slots)
    if (std::vector<KeyCode>* keys = KeysIn(now, slot)) *keys = KeysOf(shipped, slot);
  Input::SetBindings(std::move(now));
  return SaveKeys(dataDir, slots, assetPath);
}

}  // namespace Engine::UserBindings
