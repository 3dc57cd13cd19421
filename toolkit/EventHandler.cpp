#include "toolkit/EventHandler.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"

namespace Toolkit {
namespace {

// Lookups by std::string_view without building a std::string per publication.
struct NameHash {
  using is_transparent = void;
  // Not noexcept on purpose: the table then keeps each key's hash, so removing an entry needs no rehash.
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameMap = std::unordered_map<std::string, std::unique_ptr<EventHandler::ActionList>, NameHash, std::equal_to<>>;

using ScopeMap = std::unordered_map<int64_t, NameMap>;

struct Tables {
  NameMap GlobalEventTable;
  // Keyed by the object's instance id: unique for the run and never reused, and still a valid key after
  // the object is destroyed (a pointer key could be taken over by a new object at the same address).
  ScopeMap EventTable;
  // Wrappers and name entries (with their lists) removed while a publication runs stay alive until the
  // outermost one ends, so a handler that unsubscribes itself (or empties its list) is never freed
  // under its own call and the walk can finish over the list it found.
  std::vector<std::unique_ptr<InvokableActionBase>> retiredActions;
  std::vector<NameMap::node_type> retiredNames;
  // Removed entries kept for reuse: components subscribe and unsubscribe as they are enabled and
  // disabled, and an event's list (or an object's map) comes and goes with its only subscriber.
  std::vector<NameMap::node_type> spareNames;
  std::vector<ScopeMap::node_type> spareScopes;
  int depth = 0;
  // The life of each scope's object. A subscriber that outlives the object it listens on cannot
  // unsubscribe from it (its Ref reads null), so the maps of destroyed objects are dropped in sweeps,
  // whenever the table has doubled since the last one.
  std::unordered_map<int64_t, std::weak_ptr<Engine::Detail::LifeToken>> scopeLives;
  size_t sweepAt = 0;
};

constexpr size_t kMaxSpare = 32;
constexpr size_t kFirstSweep = 64;  // scopes in the table before the first sweep

Tables& T() {
  static Tables t;
  return t;
}

// Takes a name entry (with its list) out of its table: kept until the outermost walk ends, or for reuse.
void RetireName(NameMap& names, NameMap::iterator it) {
  auto& t = T();
  NameMap::node_type node = names.extract(it);
  if (t.depth > 0) t.retiredNames.push_back(std::move(node));
  else if (t.spareNames.size() < kMaxSpare) t.spareNames.push_back(std::move(node));
}

// Takes an emptied object map out of the table. Nothing walks an object's map (a walk holds only its
// list), so it can be reused at once.
void RetireScope(ScopeMap& table, ScopeMap::iterator it) {
  ScopeMap::node_type node = table.extract(it);
  if (T().spareScopes.size() < kMaxSpare) T().spareScopes.push_back(std::move(node));
}

// Drops the maps of scopes whose object is gone. Only between publications: a walk holds a list that
// lives in its scope's map.
void SweepDestroyedScopes() {
  auto& t = T();
  for (auto it = t.scopeLives.begin(); it != t.scopeLives.end();) {
    auto scope = t.EventTable.find(it->first);
    const std::shared_ptr<Engine::Detail::LifeToken> life = it->second.lock();
    if (scope != t.EventTable.end() && life && life->alive) {
      ++it;
      continue;
    }
    if (scope != t.EventTable.end()) {
      scope->second.clear();
      RetireScope(t.EventTable, scope);
    }
    it = t.scopeLives.erase(it);
  }
  t.sweepAt = std::max(kFirstSweep, 2 * t.EventTable.size());
}

// Adds an empty list under `eventName`, reusing a spare entry when there is one.
NameMap::iterator AddName(NameMap& names, std::string_view eventName) {
  auto& spare = T().spareNames;
  if (spare.empty()) return names.emplace(std::string(eventName), std::make_unique<EventHandler::ActionList>()).first;
  NameMap::node_type node = std::move(spare.back());
  spare.pop_back();
  node.key().assign(eventName);
  return names.insert(std::move(node)).position;
}

// Spare entries hold empty lists; entries retired by a Clear during a walk still hold their wrappers.
void MakeSpare(NameMap::node_type node) {
  auto& list = *node.mapped();
  list.entries.clear();
  list.walkers = 0;
  if (T().spareNames.size() < kMaxSpare) T().spareNames.push_back(std::move(node));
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
  if (it == table.end()) it = AddName(table, eventName);
  it->second->entries.push_back(std::move(action));
}

void EventHandler::SubscribeInternal(const Engine::Object* obj, std::string_view eventName,
                                     std::unique_ptr<InvokableActionBase> action) {
  if (!obj) {
    NullScope("Subscribe to", eventName);
    return;
  }
  auto& t = T();
  const int64_t id = obj->GetInstanceID();
  auto scope = t.EventTable.find(id);
  if (scope == t.EventTable.end()) {
    if (t.spareScopes.empty()) {
      scope = t.EventTable.try_emplace(id).first;
    } else {
      ScopeMap::node_type node = std::move(t.spareScopes.back());
      t.spareScopes.pop_back();
      node.key() = id;
      scope = t.EventTable.insert(std::move(node)).position;
    }
    t.scopeLives.insert_or_assign(id, obj->LifeToken());
    if (t.depth == 0 && t.EventTable.size() >= std::max(t.sweepAt, kFirstSweep)) {
      SweepDestroyedScopes();
      scope = t.EventTable.find(id);  // the sweep may have moved it
    }
  }
  NameMap& names = scope->second;
  auto it = names.find(eventName);
  if (it == names.end()) it = AddName(names, eventName);
  it->second->entries.push_back(std::move(action));
}

// Entries whose object is gone never match (another object may now live at the same address); they
// are dropped on the way when no publication walks the list, where removing them shifts nothing.
bool EventHandler::RemoveFirst(ActionList& list, const Matcher& matcher) {
  bool removed = false;
  for (size_t i = 0; i < list.entries.size();) {
    const InvokableActionBase& entry = *list.entries[i];
    if (entry.Signature() == matcher.signature) {
      if (!entry.IsCallable()) {
        if (list.walkers == 0) {
          RemoveAt(list, i);
          removed = true;
          continue;
        }
      } else if (matcher.equal(entry, matcher.handler)) {
        RemoveAt(list, i);
        return true;
      }
    }
    ++i;
  }
  return removed;
}

void EventHandler::UnsubscribeInternal(std::string_view eventName, const Matcher& matcher) {
  auto& table = T().GlobalEventTable;
  auto it = table.find(eventName);
  if (it == table.end()) return;
  if (RemoveFirst(*it->second, matcher) && it->second->entries.empty()) RetireName(table, it);
}

void EventHandler::UnsubscribeInternal(const Engine::Object* obj, std::string_view eventName, const Matcher& matcher) {
  if (!obj) {
    NullScope("Unsubscribe from", eventName);
    return;
  }
  auto& table = T().EventTable;
  auto scope = table.find(obj->GetInstanceID());
  if (scope == table.end()) return;
  auto it = scope->second.find(eventName);
  if (it == scope->second.end()) return;
  if (!RemoveFirst(*it->second, matcher) || !it->second->entries.empty()) return;
  RetireName(scope->second, it);
  if (scope->second.empty()) RetireScope(table, scope);
}

void EventHandler::CheckForEventRemoval(std::string_view eventName, ActionList& list) {
  if (!list.entries.empty()) return;
  auto& table = T().GlobalEventTable;
  auto it = table.find(eventName);
  // During a publication the walked list may already have left the table (and a new one taken its name).
  if (it == table.end() || it->second.get() != &list) return;
  RetireName(table, it);
}

void EventHandler::CheckForEventRemoval(int64_t objectId, std::string_view eventName, ActionList& list) {
  if (!list.entries.empty()) return;
  auto& table = T().EventTable;
  auto obj = table.find(objectId);
  if (obj == table.end()) return;
  auto it = obj->second.find(eventName);
  if (it == obj->second.end() || it->second.get() != &list) return;
  RetireName(obj->second, it);
  if (obj->second.empty()) RetireScope(table, obj);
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
  if (!t.retiredNames.empty()) {
    std::vector<NameMap::node_type> retired;
    retired.swap(t.retiredNames);
    for (auto& node : retired) MakeSpare(std::move(node));
  }
}

void EventHandler::NullScope(const char* operation, std::string_view eventName) {
  Engine::Log::Error("[Toolkit.EventHandler] {} '{}' on a null object is ignored", operation, eventName);
}

void EventHandler::Clear() {
  auto& t = T();
  if (t.depth > 0) {
    // Lists being walked must outlive the walk: keep every entry until the outermost one ends.
    while (!t.GlobalEventTable.empty()) t.retiredNames.push_back(t.GlobalEventTable.extract(t.GlobalEventTable.begin()));
    for (auto& [id, names] : t.EventTable)
      while (!names.empty()) t.retiredNames.push_back(names.extract(names.begin()));
  }
  t.GlobalEventTable.clear();
  t.EventTable.clear();
  t.scopeLives.clear();
}

size_t EventHandler::GlobalEventCount() { return T().GlobalEventTable.size(); }
size_t EventHandler::ScopedObjectCount() { return T().EventTable.size(); }
bool EventHandler::HasScope(const Engine::Object* obj) { return obj && T().EventTable.contains(obj->GetInstanceID()); }

}  // namespace Toolkit
