#pragma once
// Describing a type once: its name, its fields and its operations callable by
// name. The description serves delayed calls by name, the scenario driver, the
// data loaders and UI bindings alike.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/value.h"

namespace rl {

class Component;

/// Converts a C++ value to and from a Value. Specialise for new field types.
template <class T, class Enable = void>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
  static Value To(bool v) { return Value(v); }
  static bool From(const Value& v, bool& out) {
    if (!v.isBool() && !v.isNumber()) return false;
    out = v.asBool();
    return true;
  }
};

namespace detail {
/// A number as the whole number of type T, or false when it is not a whole
/// number or does not fit T (no silent wrapping, no out-of-range conversion).
template <class T>
bool WholeNumberAs(const Value& v, T& out) {
  if (v.isInt()) {
    const std::int64_t i = v.asInt();
    if constexpr (std::is_signed_v<T>) {
      if (i < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          i > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        return false;
    } else {
      if (i < 0 || static_cast<std::uint64_t>(i) > std::numeric_limits<T>::max()) return false;
    }
    out = static_cast<T>(i);
    return true;
  }
  if (!v.isDouble()) return false;
  const double d = v.asDouble();
  // Both bounds as doubles: min is exact, max + 1 is a power of two and exact too.
  const double lo = static_cast<double>(std::numeric_limits<T>::min());
  const double hiExclusive = (static_cast<double>(std::numeric_limits<T>::max() / 2) + 1.0) * 2.0;
  if (!std::isfinite(d) || d != std::trunc(d) || d < lo || d >= hiExclusive) return false;
  out = static_cast<T>(d);
  return true;
}

/// A finite number that fits the floating-point type T.
template <class T>
bool FiniteAs(const Value& v, T& out) {
  if (!v.isNumber()) return false;
  const double d = v.asDouble();
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
    return false;
  out = static_cast<T>(d);
  return true;
}
}  // namespace detail

/// Whole numbers must fit the field: 99999999999 is refused by an int, 1.5 too.
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static Value To(T v) { return Value(static_cast<std::int64_t>(v)); }
  static bool From(const Value& v, T& out) {
    if (v.isBool()) {
      out = static_cast<T>(v.asBool() ? 1 : 0);
      return true;
    }
    return detail::WholeNumberAs(v, out);
  }
};

/// Floating-point fields take finite numbers that fit them.
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static Value To(T v) { return Value(static_cast<double>(v)); }
  static bool From(const Value& v, T& out) { return detail::FiniteAs(v, out); }
};

/// Enumerations travel as their integer value.
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Value To(T v) { return Value(static_cast<std::int64_t>(v)); }
  static bool From(const Value& v, T& out) {
    std::underlying_type_t<T> raw;
    if (!detail::WholeNumberAs(v, raw)) return false;
    out = static_cast<T>(raw);
    return true;
  }
};

template <>
struct ValueTraits<std::string> {
  static Value To(const std::string& v) { return Value(v); }
  static bool From(const Value& v, std::string& out) {
    if (!v.isString()) return false;
    out = v.asString();
    return true;
  }
};

template <class E>
struct ValueTraits<std::vector<E>> {
  static Value To(const std::vector<E>& v) {
    Value::Array a;
    a.reserve(v.size());
    for (const auto& e : v) a.push_back(ValueTraits<E>::To(e));
    return Value(std::move(a));
  }
  static bool From(const Value& v, std::vector<E>& out) {
    if (!v.isArray()) return false;
    std::vector<E> result(v.asArray().size());
    for (size_t i = 0; i < result.size(); ++i)
      if (!ValueTraits<E>::From(v.asArray()[i], result[i])) return false;
    out = std::move(result);
    return true;
  }
};

template <>
struct ValueTraits<glm::vec3> {
  static Value To(const glm::vec3& v) { return Value(Value::Array{v.x, v.y, v.z}); }
  static bool From(const Value& v, glm::vec3& out) {
    const auto& a = v.asArray();
    glm::vec3 r;
    if (a.size() != 3 || !detail::FiniteAs(a[0], r.x) || !detail::FiniteAs(a[1], r.y) ||
        !detail::FiniteAs(a[2], r.z))
      return false;
    out = r;
    return true;
  }
};

template <>
struct ValueTraits<glm::vec4> {
  static Value To(const glm::vec4& v) { return Value(Value::Array{v.x, v.y, v.z, v.w}); }
  static bool From(const Value& v, glm::vec4& out) {
    const auto& a = v.asArray();
    glm::vec4 r;
    if (a.size() != 4) return false;
    for (int i = 0; i < 4; ++i)
      if (!detail::FiniteAs(a[i], r[i])) return false;
    out = r;
    return true;
  }
};

template <>
struct ValueTraits<glm::vec2> {
  static Value To(const glm::vec2& v) { return Value(Value::Array{v.x, v.y}); }
  static bool From(const Value& v, glm::vec2& out) {
    const auto& a = v.asArray();
    glm::vec2 r;
    if (a.size() != 2 || !detail::FiniteAs(a[0], r.x) || !detail::FiniteAs(a[1], r.y)) return false;
    out = r;
    return true;
  }
};

/// The kind of value a field or an argument takes, as the driver names it
/// ("int", "float", "bool", "text", "vec3", "ref", "int[]", a record's name).
template <class T, class Enable = void>
struct ValueKindName {
  static std::string Get() { return "value"; }
};
template <>
struct ValueKindName<bool> {
  static std::string Get() { return "bool"; }
};
template <class T>
struct ValueKindName<
    T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
  static std::string Get() { return "int"; }
};
template <class T>
struct ValueKindName<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static std::string Get() { return "float"; }
};
template <>
struct ValueKindName<std::string> {
  static std::string Get() { return "text"; }
};
template <>
struct ValueKindName<glm::vec2> {
  static std::string Get() { return "vec2"; }
};
template <>
struct ValueKindName<glm::vec3> {
  static std::string Get() { return "vec3"; }
};
template <>
struct ValueKindName<glm::vec4> {
  static std::string Get() { return "vec4"; }
};
template <class E>
struct ValueKindName<std::vector<E>> {
  static std::string Get() { return ValueKindName<E>::Get() + "[]"; }
};

/// A described field. `self` is the object's address as the type's own pointer
/// (for components: the Component* of the object).
struct FieldInfo {
  std::string name;
  std::function<Value(const void* self)> get;
  std::function<bool(void* self, const Value& v)> set;
};

/// A described operation. Returns the result (null for none); on wrong
/// arguments returns false and fills `error`.
struct OpInfo {
  std::string name;
  int arity = 0;
  std::vector<std::string> argKinds;  ///< ValueKindName of each argument
  std::function<bool(void* self, const std::vector<Value>& args, Value& result, std::string& error)>
      call;
  /// True when `call` would take these arguments (count and kinds); says why not in `error`.
  std::function<bool(const std::vector<Value>& args, std::string& error)> accepts;
};

/// A class-wide member (static field) of the type.
struct StaticInfo {
  std::string name;
  std::function<Value()> get;
  std::function<bool(const Value& v)> set;
};

/// Bit per lifecycle hook a component type overrides, so the frame loop walks
/// only the components that asked for a hook.
enum HookBits : std::uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookOnGUI = 1u << 3,
};

class TypeInfo {
 public:
  std::string name;
  std::uint32_t hooks = 0;
  const TypeInfo* base = nullptr;
  /// Moves whenever a component of this type or of a described subtype is attached or
  /// destroyed, so a search for components of the type can keep its findings until then.
  mutable std::uint64_t census = 0;
  /// Creates a fresh instance (components only; empty for abstract types).
  std::function<std::unique_ptr<Component>()> factory;
  /// The type's singleton accessor, for singleton types (creates on first use).
  std::function<Component*()> instance;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::vector<StaticInfo> statics;

  /// Searches this type, then its described bases.
  const FieldInfo* FindField(std::string_view n) const;
  const OpInfo* FindOp(std::string_view n) const;
  const StaticInfo* FindStatic(std::string_view n) const;
  /// True when this type is `other` or derives from it (as described).
  bool IsA(const TypeInfo& other) const;
  /// A record of every field, this type's last.
  Value AllFields(const void* self) const;
};

/// Every described type by name.
class TypeRegistry {
 public:
  static void Add(const TypeInfo& t);
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
};

namespace detail {
template <class T>
T* SelfAs(void* p) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(static_cast<Component*>(p));
  else
    return static_cast<T*>(p);
}
template <class T>
const T* SelfAs(const void* p) {
  return SelfAs<T>(const_cast<void*>(p));
}

template <class Tuple, size_t... I>
bool ConvertArgs(const std::vector<Value>& args, Tuple& out, std::string& error,
                 std::index_sequence<I...>) {
  bool ok = true;
  (
      [&] {
        if (ok && !ValueTraits<std::tuple_element_t<I, Tuple>>::From(args[I], std::get<I>(out))) {
          ok = false;
          error = "argument " + std::to_string(I + 1) + " has the wrong kind";
        }
      }(),
      ...);
  return ok;
}
}  // namespace detail

/// Filled by a type's static `Describe(TypeBuilder<T>&)`.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [member](const void* self) { return ValueTraits<M>::To(detail::SelfAs<T>(self)->*member); },
        [member](void* self, const Value& v) {
          return ValueTraits<M>::From(v, detail::SelfAs<T>(self)->*member);
        }});
    return *this;
  }

  /// A read-only field computed by a getter.
  template <class G>
  TypeBuilder& Property(std::string name, G getter) {
    info_.fields.push_back(FieldInfo{std::move(name),
                                     [getter](const void* self) {
                                       using R =
                                           std::decay_t<decltype(getter(*detail::SelfAs<T>(self)))>;
                                       return ValueTraits<R>::To(getter(*detail::SelfAs<T>(self)));
                                     },
                                     [](void*, const Value&) { return false; }});
    return *this;
  }

  template <class R, class C, class... A>
  TypeBuilder& Op(std::string name, R (C::*fn)(A...)) {
    return AddOp<R, A...>(std::move(name),
                          [fn](T* self, std::decay_t<A>&... a) -> R { return (self->*fn)(a...); });
  }
  template <class R, class C, class... A>
  TypeBuilder& Op(std::string name, R (C::*fn)(A...) const) {
    return AddOp<R, A...>(std::move(name),
                          [fn](T* self, std::decay_t<A>&... a) -> R { return (self->*fn)(a...); });
  }

  template <class M>
  TypeBuilder& Static(std::string name, M* variable) {
    info_.statics.push_back(
        StaticInfo{std::move(name), [variable] { return ValueTraits<M>::To(*variable); },
                   [variable](const Value& v) { return ValueTraits<M>::From(v, *variable); }});
    return *this;
  }

  /// A read-only class-wide value computed on demand.
  template <class G>
  TypeBuilder& StaticProperty(std::string name, G getter) {
    info_.statics.push_back(
        StaticInfo{std::move(name),
                   [getter] { return ValueTraits<std::decay_t<decltype(getter())>>::To(getter()); },
                   [](const Value&) { return false; }});
    return *this;
  }

  TypeInfo& info() { return info_; }

 private:
  template <class R, class... A, class F>
  TypeBuilder& AddOp(std::string name, F f) {
    OpInfo op;
    op.name = std::move(name);
    op.arity = sizeof...(A);
    op.argKinds = {ValueKindName<std::decay_t<A>>::Get()...};
    op.accepts = [](const std::vector<Value>& args, std::string& error) {
      if (args.size() != sizeof...(A)) {
        error = "expects " + std::to_string(sizeof...(A)) + " argument(s), got " +
                std::to_string(args.size());
        return false;
      }
      std::tuple<std::decay_t<A>...> converted;
      return detail::ConvertArgs(args, converted, error, std::index_sequence_for<A...>{});
    };
    op.call = [f](void* self, const std::vector<Value>& args, Value& result, std::string& error) {
      if (args.size() != sizeof...(A)) {
        error = "expects " + std::to_string(sizeof...(A)) + " argument(s), got " +
                std::to_string(args.size());
        return false;
      }
      std::tuple<std::decay_t<A>...> converted;
      if (!detail::ConvertArgs(args, converted, error, std::index_sequence_for<A...>{}))
        return false;
      T* obj = detail::SelfAs<T>(self);
      if constexpr (std::is_void_v<R>) {
        std::apply([&](auto&... a) { f(obj, a...); }, converted);
        result = Value();
      } else {
        result = std::apply(
            [&](auto&... a) { return ValueTraits<std::decay_t<R>>::To(f(obj, a...)); }, converted);
      }
      return true;
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }

  TypeInfo& info_;
};

template <class T>
concept DescribedType = requires(TypeBuilder<T>& b) {
  T::Describe(b);
};

/// A plain record (level data, store items) travels as an object keyed by field name.
template <class T>
struct ValueTraits<T, std::enable_if_t<DescribedType<T> && !std::is_base_of_v<Component, T>>> {
  static const TypeInfo& Info() {
    static const TypeInfo* info = [] {
      auto* t = new TypeInfo;
      t->name = std::string(T::kTypeName);
      TypeBuilder<T> b(*t);
      T::Describe(b);
      return t;
    }();
    return *info;
  }
  static Value To(const T& v) { return Info().AllFields(&v); }
  static bool From(const Value& v, T& out) {
    if (!v.isRecord()) return false;
    for (const auto& [k, fv] : v.asRecord()) {
      const FieldInfo* f = Info().FindField(k);
      if (!f || !f->set(&out, fv)) return false;
    }
    return true;
  }
};

template <class T>
struct ValueKindName<T, std::enable_if_t<DescribedType<T> && !std::is_base_of_v<Component, T>>> {
  static std::string Get() { return std::string(T::kTypeName); }
};

}  // namespace rl

/// Inside a plain record struct: gives it the name its description uses.
#define RL_RECORD(T) static constexpr std::string_view kTypeName = #T;
