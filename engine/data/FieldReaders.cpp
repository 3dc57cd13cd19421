#include "engine/data/FieldReaders.h"

#include <climits>
#include <cmath>
#include <fmt/format.h>
#include <utility>

#include "engine/data/Resources.h"
#include "engine/data/TypeRegistry.h"

namespace Engine::Detail {

bool ReadNumber(double& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_number()) {
    ctx.Error(ptr, "expected a number");
    return false;
  }
  double v = j.get<double>();
  if (!std::isfinite(v)) {
    ctx.Error(ptr, "expected a finite number");
    return false;
  }
  out = v;
  return true;
}

bool ReadInteger(long long& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  // Checked first because converting such a value to long long would wrap: 9223372036854775808
  // would turn into a negative number.
  if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) {
    OutOfRange(ctx, ptr, LLONG_MIN, LLONG_MAX);
    return false;
  }
  if (j.is_number_integer()) {
    out = j.get<long long>();
    return true;
  }
  if (j.is_number_float()) {
    double v = j.get<double>();
    // Whole floats are accepted, so 3.0 reads as 3 and 3.5 is refused. The bound lies just under
    // 2^53 (about 9.007e15), below which a double holds every integer exactly, and it keeps the
    // cast in range.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9e15) {
      out = static_cast<long long>(v);
      return true;
    }
  }
  ctx.Error(ptr, "expected an integer");
  return false;
}

// The upper limit is unsigned so that the maximum of a 64-bit unsigned field can be printed too.
void OutOfRange(ReadContext& ctx, const std::string& ptr, long long min, unsigned long long max) {
  ctx.Error(ptr, "out of range (" + std::to_string(min) + " to " + std::to_string(max) + ")");
}

void ClampedToRange(ReadContext& ctx, const std::string& ptr, double value, double min, double max) {
  const double used = value < min ? min : max;
  ctx.Error(ptr, fmt::format("{} is outside the range {} to {}; {} is used", value, min, max, used));
}

bool NotOfFieldType(ReadContext& ctx, const std::string& ptr, const Object& made) {
  ctx.Error(ReadContext::Child(ptr, "$type"), std::string("'") + made.TypeName() + "' is not of the field's type");
  return false;
}

// A name must match a registered one exactly, and an enum without registered names accepts only
// numbers. Numbers are checked against the range of int, not against the registered values.
bool ReadEnum(int& out, std::type_index type, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (j.is_string()) {
    if (const auto* values = TypeRegistry::EnumValues(type)) {
      for (const auto& [name, value] : *values)
        if (name == j.get<std::string>()) return out = value, true;
    }
    ctx.Error(ptr, "unknown enumeration value '" + j.get<std::string>() + "'");
    return false;
  }
  long long v;
  if (!ReadInteger(v, j, ctx, ptr)) return false;
  if (!std::in_range<int>(v)) {
    OutOfRange(ctx, ptr, INT_MIN, INT_MAX);
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool ReadFloats(float* out, int count, const Json& j, ReadContext& ctx, const std::string& ptr) {
  static const char* kNames[] = {"x", "y", "z", "w"};
  // Works on a copy seeded from the current values, so a failure halfway leaves `out` untouched.
  // count must be 1 to 4, the size of this buffer and of kNames.
  float tmp[4] = {out[0], count > 1 ? out[1] : 0, count > 2 ? out[2] : 0, count > 3 ? out[3] : 0};
  if (j.is_array()) {
    if (static_cast<int>(j.size()) != count) {
      ctx.Error(ptr, "expected " + std::to_string(count) + " numbers");
      return false;
    }
    for (int i = 0; i < count; ++i) {
      double v;
      if (!ReadNumber(v, j[static_cast<size_t>(i)], ctx, ReadContext::Child(ptr, static_cast<size_t>(i)))) return false;
      tmp[i] = static_cast<float>(v);
    }
  } else if (j.is_object()) {
    // With (1, 2, 3) in place, {"y": 5} gives (1, 5, 3). Keys other than the component names are
    // ignored without an error.
    for (int i = 0; i < count; ++i) {
      if (!j.contains(kNames[i])) continue;  // missing components keep their value
      double v;
      if (!ReadNumber(v, j[kNames[i]], ctx, ReadContext::Child(ptr, kNames[i]))) return false;
      tmp[i] = static_cast<float>(v);
    }
  } else {
    ctx.Error(ptr, "expected an array of " + std::to_string(count) + " numbers");
    return false;
  }
  for (int i = 0; i < count; ++i) out[i] = tmp[i];
  return true;
}

bool ReadQuaternion(Quaternion& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (j.is_array() && j.size() == 3) {
    Vector3 e(0);
    if (!ReadFloats(&e.x, 3, j, ctx, ptr)) return false;
    out = Euler(e);
    return true;
  }
  // The JSON order is x, y, z, w, but the quaternion constructor below takes w first.
  Vector4 v(out.x, out.y, out.z, out.w);
  if (!ReadFloats(&v.x, 4, j, ctx, ptr)) return false;
  Quaternion q(v.w, v.x, v.y, v.z);
  float len = glm::length(q);
  if (len < 1e-6f) {
    ctx.Error(ptr, "a rotation cannot be zero");
    return false;
  }
  // Stored at unit length: [0, 0, 0, 2] has length 2 and becomes the identity. The check above
  // keeps this from dividing by zero.
  out = q / len;
  return true;
}

bool ReadColor(Color& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    // '#' plus six or eight hex digits.
    if (s.size() == 7 || s.size() == 9) {
      if (s[0] == '#') {
        float parts[4] = {1, 1, 1, 1};
        bool ok = true;
        // Takes one digit pair per step, at i + 1 and i + 2. "#FF8000" gives 1, 128/255 (about
        // 0.502) and 0, and alpha keeps its initial 1.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
          int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
          if (hi < 0 || lo < 0) ok = false;
          else parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (ok) return out = Color(parts[0], parts[1], parts[2], parts[3]), true;
      }
    }
    ctx.Error(ptr, "expected a colour like \"#RRGGBB\"");
    return false;
  }
  // Three numbers make the colour opaque, whatever alpha it had before.
  if (j.is_array() && j.size() == 3) {
    float v[3] = {out.r, out.g, out.b};
    if (!ReadFloats(v, 3, j, ctx, ptr)) return false;
    out = Color(v[0], v[1], v[2], 1);
    return true;
  }
  // The object form also ends up here, so its keys are x, y, z and w, and a missing one keeps the
  // current channel.
  float v[4] = {out.r, out.g, out.b, out.a};
  if (!ReadFloats(v, 4, j, ctx, ptr)) return false;
  out = Color(v[0], v[1], v[2], v[3]);
  return true;
}

bool ReadLocalRef(Object*& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
  // Cleared up front, so the caller sees null after a failure as well as for a null reference; the
  // return value tells them apart.
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_object() || !j.contains("$ref") || !j["$ref"].is_number_integer()) {
    ctx.Error(ptr, "expected a reference {\"$ref\": <id>} or null");
    return false;
  }
  long long id = j["$ref"].get<long long>();
  // The id must already be known to the context at this point, as the lookup is not repeated
  // later.
  out = ctx.FindLocal(id);
  if (!out) {
    ctx.Error(ptr, "dangling reference to local id " + std::to_string(id));
    return false;
  }
  return true;
}

// Resolves the type name, checks it against the base, creates the instance and fills it. Null
// means that no instance was made; errors in single fields are reported but still return the
// object.
std::unique_ptr<Object> ReadPolymorphic(const Json& j, std::type_index base, ReadContext& ctx, const std::string& ptr) {
  if (!j.is_object() || !j.contains("$type") || !j["$type"].is_string()) {
    ctx.Error(ptr, "expected an object with a \"$type\"");
    return nullptr;
  }
  std::string typeName = j["$type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  const TypeInfo* baseType = TypeRegistry::Find(base);
  if (!type || !type->create) {
    ctx.Error(ReadContext::Child(ptr, "$type"), "unknown type '" + typeName + "'");
    return nullptr;
  }
  // Skipped when the base is not registered, which leaves the type check to the caller's
  // dynamic_cast.
  if (baseType && !type->IsA(baseType)) {
    // Classes of different namespaces may share a short name (a camera view and a movement type both
    // called FirstPerson); the registry keeps the last one under it, so look for the one of this base.
    for (const TypeInfo* other : TypeRegistry::All())
      if (other != type && other->name == typeName && other->create && other->IsA(baseType)) {
        type = other;
        break;
      }
  }
  // Tested again because the search above may have found no better match.
  if (baseType && !type->IsA(baseType)) {
    ctx.Error(ReadContext::Child(ptr, "$type"), "'" + typeName + "' is not a " + baseType->name);
    return nullptr;
  }
  if (type->isComponent) {
    ctx.Error(ReadContext::Child(ptr, "$type"), "'" + typeName + "' is a component; it belongs on a scene object");
    return nullptr;
  }
  std::unique_ptr<Object> made = type->create();
  ReadObjectFields(made.get(), *type, j, ctx, ptr);
  // Has to follow the field reading, since OnLoaded expects the fields to be filled in.
  if (auto* data = dynamic_cast<DataAsset*>(made.get())) data->OnLoaded();
  return made;
}

// Lets the templates in the header load resources without including Resources.h.
std::shared_ptr<Object> LoadResource(const std::string& path, std::type_index type) {
  return Resources::LoadAny(path, type);
}

bool ReadStruct(void* instance, std::type_index type, const Json& j, ReadContext& ctx, const std::string& ptr) {
  const TypeInfo* info = TypeRegistry::Find(type);
  if (!info) {
    ctx.Error(ptr, std::string("internal: unregistered value type ") + type.name());
    return false;
  }
  if (!j.is_object()) {
    ctx.Error(ptr, "expected an object for " + info->name);
    return false;
  }
  // One string is reused for the pointer of every child.
  std::string child;
  for (auto it = j.begin(); it != j.end(); ++it) {
    // Keys starting with '$' are metadata such as "$type", not fields, so they are not reported as
    // unknown.
    if (!it.key().empty() && it.key()[0] == '$') continue;
    const FieldInfo* f = info->FindField(it.key());
    ReadContext::ChildInto(child, ptr, it.key());
    if (!f) {
      ctx.Error(child, "unknown field '" + it.key() + "' of " + info->name);
      continue;
    }
    // The result is dropped on purpose: the struct counts as read even if a field failed, so a
    // vector keeps such an element.
    f->read(instance, it.value(), ctx, child);
  }
  return true;
}

void ReadObjectFields(Object* instance, const TypeInfo& type, const Json& j, ReadContext& ctx, const std::string& ptr,
                      std::initializer_list<std::string_view> skipKeys) {
  if (!j.is_object()) {
    ctx.Error(ptr, "expected an object");
    return;
  }
  std::string child;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (!key.empty() && key[0] == '$') continue;
    bool skip = false;
    // For keys the caller deals with itself; they are neither read nor reported as unknown.
    for (auto s : skipKeys) skip = skip || s == key;
    if (skip) continue;
    const FieldInfo* f = type.FindField(key);
    ReadContext::ChildInto(child, ptr, key);
    if (!f) {
      ctx.Error(child, "unknown field '" + key + "' of " + type.name);
      continue;
    }
    // The void pointer carries the address of the Object base, so a field's reader must convert
    // back from Object, not directly from the derived class.
    f->read(static_cast<void*>(instance), it.value(), ctx, child);
  }
}

}  // namespace Engine::Detail
