#pragma once
// How each kind of field value is read from JSON. Wrong value types are reported with the file and
// JSON pointer and leave the field at its default.
//
//   bool, integers, floats        true / 3 / 0.5
//   std::string                   "text"
//   enums                         "Name" (registered with RegisterEnum) or the number
//   Vector2/3/4                   [x, y, z] or {"x":..,"y":..,"z":..}
//   Quaternion                    [x, y, z, w] or Euler degrees [x, y, z]
//   Color                         [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA"
//   Ref<T>                        {"$ref": <local id>} or null
//   std::shared_ptr<Asset>        "Resource/Path" (loaded through Resources) or {"$type": ..., fields}
//   std::unique_ptr<Base>         {"$type": "Derived", fields} (polymorphic by type name) or null
//   std::vector<E>                [ ...E... ]
//   registered structs            {"m_Field": value, ...}
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <memory>
#include <typeindex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ReadContext.h"

namespace Engine {

using Json = nlohmann::json;
struct TypeInfo;

namespace Detail {
template <typename T> struct IsVector : std::false_type {};
template <typename E, typename A> struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <typename T> struct IsRef : std::false_type {};
template <typename E> struct IsRef<Ref<E>> : std::true_type {
  using Element = E;
};
template <typename T> struct IsShared : std::false_type {};
template <typename E> struct IsShared<std::shared_ptr<E>> : std::true_type {
  using Element = E;
};
template <typename T> struct IsUnique : std::false_type {};
template <typename E> struct IsUnique<std::unique_ptr<E>> : std::true_type {
  using Element = E;
};

// Non-template pieces, in FieldReaders.cpp.
bool ReadNumber(double& out, const Json& j, ReadContext& ctx, const std::string& ptr);
bool ReadInteger(long long& out, const Json& j, ReadContext& ctx, const std::string& ptr);
/// Logs "out of range (min to max)".
void OutOfRange(ReadContext& ctx, const std::string& ptr, long long min, unsigned long long max);
/// Logs that a value is outside a field's range and is clamped to it.
void ClampedToRange(ReadContext& ctx, const std::string& ptr, double value, double min, double max);
/// Longest array a field reads; the elements past it are left out (logged). Arrays drive
/// allocations and loops over their elements, so an authored one cannot grow without bound.
inline constexpr std::size_t kMaxArrayLength = 4096;
/// Logs that a polymorphic value's "$type" is not the field's type; returns false.
bool NotOfFieldType(ReadContext& ctx, const std::string& ptr, const Object& made);
bool ReadEnum(int& out, std::type_index type, const Json& j, ReadContext& ctx, const std::string& ptr);
bool ReadFloats(float* out, int count, const Json& j, ReadContext& ctx, const std::string& ptr);
bool ReadQuaternion(Quaternion& out, const Json& j, ReadContext& ctx, const std::string& ptr);
bool ReadColor(Color& out, const Json& j, ReadContext& ctx, const std::string& ptr);
/// Resolves {"$ref": id}; null JSON gives nullptr with success.
bool ReadLocalRef(Object*& out, const Json& j, ReadContext& ctx, const std::string& ptr);
/// Makes an instance from {"$type": ...} and reads its fields; checks it is a `base` (when `base` is
/// registered). A data asset made this way gets OnLoaded, as one loaded from its own file does.
std::unique_ptr<Object> ReadPolymorphic(const Json& j, std::type_index base, ReadContext& ctx, const std::string& ptr);
/// Loads a resource by path through Resources (any Object type).
std::shared_ptr<Object> LoadResource(const std::string& path, std::type_index type);
/// Reads a registered struct's fields from a JSON object.
bool ReadStruct(void* instance, std::type_index type, const Json& j, ReadContext& ctx, const std::string& ptr);
/// Reads the fields of an Object instance (every key but those starting with '$' and `skipKeys`).
void ReadObjectFields(Object* instance, const TypeInfo& type, const Json& j, ReadContext& ctx, const std::string& ptr,
                      std::initializer_list<std::string_view> skipKeys = {});
}  // namespace Detail

template <typename T, typename = void>
struct FieldReader {
  static bool Read(T& out, const Json& j, ReadContext& ctx, const std::string& ptr) {
    if constexpr (std::is_same_v<T, bool>) {
      if (j.is_boolean()) return out = j.get<bool>(), true;
      if (j.is_number_integer()) return out = j.get<long long>() != 0, true;
      ctx.Error(ptr, "expected a boolean");
      return false;
    } else if constexpr (std::is_enum_v<T>) {
      int v;
      if (!Detail::ReadEnum(v, std::type_index(typeid(T)), j, ctx, ptr)) return false;
      out = static_cast<T>(v);
      return true;
    } else if constexpr (std::is_integral_v<T>) {
      long long v;
      if (!Detail::ReadInteger(v, j, ctx, ptr)) return false;
      if (!std::in_range<T>(v)) {
        Detail::OutOfRange(ctx, ptr, static_cast<long long>(std::numeric_limits<T>::min()),
                           static_cast<unsigned long long>(std::numeric_limits<T>::max()));
        return false;
      }
      out = static_cast<T>(v);
      return true;
    } else if constexpr (std::is_floating_point_v<T>) {
      double v;
      if (!Detail::ReadNumber(v, j, ctx, ptr)) return false;
      out = static_cast<T>(v);
      return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (j.is_string()) return out = j.get<std::string>(), true;
      ctx.Error(ptr, "expected a string");
      return false;
    } else if constexpr (std::is_same_v<T, Vector2>) {
      return Detail::ReadFloats(&out.x, 2, j, ctx, ptr);
    } else if constexpr (std::is_same_v<T, Vector3>) {
      return Detail::ReadFloats(&out.x, 3, j, ctx, ptr);
    } else if constexpr (std::is_same_v<T, Vector4>) {
      return Detail::ReadFloats(&out.x, 4, j, ctx, ptr);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
      return Detail::ReadQuaternion(out, j, ctx, ptr);
    } else if constexpr (std::is_same_v<T, Color>) {
      return Detail::ReadColor(out, j, ctx, ptr);
    } else if constexpr (Detail::IsVector<T>::value) {
      using E = typename Detail::IsVector<T>::Element;
      if (!j.is_array()) {
        ctx.Error(ptr, "expected an array");
        return false;
      }
      out.clear();
      const size_t count = std::min(j.size(), Detail::kMaxArrayLength);
      if (count < j.size()) {
        ctx.Error(ptr, "an array of " + std::to_string(j.size()) + " elements; only the first " +
                           std::to_string(Detail::kMaxArrayLength) + " are read");
      }
      out.reserve(count);
      std::string child;
      for (size_t i = 0; i < count; ++i) {
        E e{};
        ReadContext::ChildInto(child, ptr, i);
        if (FieldReader<E>::Read(e, j[i], ctx, child)) out.push_back(std::move(e));
      }
      return true;
    } else if constexpr (Detail::IsRef<T>::value) {
      using E = typename Detail::IsRef<T>::Element;
      Object* o = nullptr;
      if (!Detail::ReadLocalRef(o, j, ctx, ptr)) return false;
      if (!o) return out = Ref<E>(), true;
      E* typed = dynamic_cast<E*>(o);
      if (!typed) {
        // A reference to an object stands for its component of the wanted type, and back.
        if constexpr (std::is_base_of_v<Component, E>) {
          if (auto* so = dynamic_cast<SceneObject*>(o)) typed = so->GetComponent<E>();
        } else if constexpr (std::is_same_v<SceneObject, E>) {
          if (auto* c = dynamic_cast<Component*>(o)) typed = c->gameObject();
        }
      }
      if (!typed) {
        ctx.Error(ptr, "the referenced object is not of the field's type");
        return false;
      }
      out = Ref<E>(typed);
      return true;
    } else if constexpr (Detail::IsShared<T>::value) {
      using E = typename Detail::IsShared<T>::Element;
      if (j.is_null()) return out.reset(), true;
      if (j.is_string()) {
        auto loaded = Detail::LoadResource(j.get<std::string>(), std::type_index(typeid(E)));
        auto typed = std::dynamic_pointer_cast<E>(loaded);
        if (!typed) {
          ctx.Error(ptr, "no resource of the field's type at '" + j.get<std::string>() + "'");
          return false;
        }
        out = std::move(typed);
        return true;
      }
      auto made = Detail::ReadPolymorphic(j, std::type_index(typeid(E)), ctx, ptr);
      if (!made) return false;
      // The registry checks the base only when it knows it (Asset and DataAsset are not registered).
      E* typed = dynamic_cast<E*>(made.get());
      if (!typed) return Detail::NotOfFieldType(ctx, ptr, *made);
      made.release();
      out = std::shared_ptr<E>(typed);
      return true;
    } else if constexpr (Detail::IsUnique<T>::value) {
      using E = typename Detail::IsUnique<T>::Element;
      if (j.is_null()) return out.reset(), true;
      auto made = Detail::ReadPolymorphic(j, std::type_index(typeid(E)), ctx, ptr);
      if (!made) return false;
      E* typed = dynamic_cast<E*>(made.get());
      if (!typed) return Detail::NotOfFieldType(ctx, ptr, *made);
      made.release();
      out.reset(typed);
      return true;
    } else {
      static_assert(std::is_class_v<T>, "no JSON reader for this field type");
      return Detail::ReadStruct(&out, std::type_index(typeid(T)), j, ctx, ptr);
    }
  }
};

}  // namespace Engine
