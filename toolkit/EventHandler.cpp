#include "toolkit/EventHandler.h"

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Toolkit {
namespace {

// Lookups by std::string_view without building a std::string per publication.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using NameMap = std::unordered_map<std::string, std::unique_ptr<EventHandler::ActionList>, NameHash, std::equal_to<>>;

struct Tables {
  NameMap GlobalEventTable;
  // Keyed by the object's instance id: unique for the run and never reused, and still a valid key after
  // the object is destroyed (a pointer key could be taken over by a new object at the same address).
  std::unordered_map<int64_t, NameMap> EventTable;
  // Wrappers and lists removed while a publication runs stay alive until the outermost one ends, so a
  // handler that unsubscribes itself (or empties its list) is never freed under its own call.
  std::vector<std::unique_ptr<InvokableActionBase>> retiredActions;
  std::vector<std::unique_ptr<EventHandler::ActionList>> retiredLists;
  int depth = 0;
};

Tables& T() {
  static Tables t;
  return t;
}

void RetireList(std::unique_ptr<EventHandler::ActionList> list) {
  if (T().depth > 0) T().retiredLists.push_back(std::move(list));
}

}  // namespace

EventHandler::ActionList* EventHandler::FindGlobal(std::string_view eventName) {
  auto& table = T().GlobalEventTable;
  auto it = table.find(eventName);
  return it == table.end() ? nullptr : it->second.get();
}

EventHandler::ActionList* EventHandler::FindScoped(int64_t objectId, std::string_view eventName) {
  auto& table = T().EventTable;
  auto obj = table.find(objectId);
  if (obj == table.end()) return nullptr;
  auto it = obj->second.find(eventName);
  return it == obj->second.end() ? nullptr : it->second.get();
}

void EventHandler::SubscribeInternal(std::string_view eventName, std::unique_ptr<InvokableActionBase> action) {
  auto& table = T().GlobalEventTable;
  auto it = table.find(eventName);
  if (it == table.end()) it = table.emplace(std::string(eventName), std::make_unique<ActionList>()).first;
  it->second->entries.push_back(std::move(action));
}

void EventHandler::SubscribeInternal(const Engine::Object* obj, std::string_view eventName,
                                     std::unique_ptr<InvokableActionBase> action) {
  if (!obj) {
    NullScope("Subscribe to", eventName);
    return;
  }
  NameMap& names = T().EventTable[obj->GetInstanceID()];
  auto it = names.find(eventName);
  if (it == names.end()) it = names.emplace(std::string(eventName), std::make_unique<ActionList>()).first;
  it->second->entries.push_back(std::move(action));
}

void EventHandler::CheckForEventRemoval(std::string_view eventName, ActionList& list) {
  if (!list.entries.empty()) return;
  auto& table = T().GlobalEventTable;
  auto it = table.find(eventName);
  // During a publication the walked list may already have left the table (and a new one taken its name).
  if (it == table.end() || it->second.get() != &list) return;
  RetireList(std::move(it->second));
  table.erase(it);
}

void EventHandler::CheckForEventRemoval(int64_t objectId, std::string_view eventName, ActionList& list) {
  if (!list.entries.empty()) return;
  auto& table = T().EventTable;
  auto obj = table.find(objectId);
  if (obj == table.end()) return;
  auto it = obj->second.find(eventName);
  if (it == obj->second.end() || it->second.get() != &list) return;
  RetireList(std::move(it->second));
  obj->second.erase(it);
  if (obj->second.empty()) table.erase(obj);
}

void EventHandler::RemoveAt(ActionList& list, size_t index) {
  std::unique_ptr<InvokableActionBase> gone = std::move(list.entries[index]);
  list.entries.erase(list.entries.begin() + static_cast<ptrdiff_t>(index));
  if (T().depth > 0) T().retiredActions.push_back(std::move(gone));
}

void EventHandler::BeginWalk(ActionList& list) {
  ++T().depth;
  ++list.walkers;
}

void EventHandler::EndWalk(ActionList& list) {
  auto& t = T();
  --list.walkers;
  if (--t.depth > 0) return;
  // Outermost publication done: free what handlers removed meanwhile. Freeing runs no game code.
  if (!t.retiredActions.empty()) t.retiredActions.clear();
  if (!t.retiredLists.empty()) t.retiredLists.clear();
}

void EventHandler::NullScope(const char* operation, std::string_view eventName) {
  Engine::Log::Error("[Toolkit.EventHandler] {} '{}' on a null object is ignored", operation, eventName);
}

void EventHandler::Clear() {
  auto& t = T();
  if (t.depth > 0) {
    for (auto& [name, list] : t.GlobalEventTable) t.retiredLists.push_back(std::move(list));
    for (auto& [id, names] : t.EventTable)
      for (auto& [name, list] : names) t.retiredLists.push_back(std::move(list));
  }
  t.GlobalEventTable.clear();
  t.EventTable.clear();
}

size_t EventHandler::GlobalEventCount() { return T().GlobalEventTable.size(); }
size_t EventHandler::ScopedObjectCount() { return T().EventTable.size(); }
bool EventHandler::HasScope(const Engine::Object* obj) { return obj && T().EventTable.contains(obj->GetInstanceID()); }

}  // namespace Toolkit
