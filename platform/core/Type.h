#pragma once
// Type information for behaviours: the designer fields a scene file fills and the operations that can be
// called by name (scheduled calls, messages, UI bindings, animation events). A behaviour class lists both
// once, in a static describe(TypeBuilder<T>&), and registers with one LP_REGISTER(T) line in its .cpp.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Value.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lp {

class SceneBehaviour;
class SceneObject;
class ActionList;
class TimedRoutine;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Vec4,
  Color,
  Rotation,
  Enum,
  ObjectRef,
  BehaviourRef,
  Array,
  Record,
  Actions
};

struct FieldInfo;

/// What a field holds and how the loader writes it. Instances are static and live forever.
struct FieldType {
  FieldKind kind = FieldKind::Int;
  std::string name; // for messages: "float", "Ref<Button>", "array of int"

  // Enum: value names in order (the file may give a name or a number).
  std::vector<std::string> enumNames;
  void (*setInt)(void* field, int value) = nullptr;
  // String-backed types of other modules (sound clips, sprites) parse their text here.
  bool (*setString)(void* field, const std::string& text) = nullptr;
  // References: store `target` if it has the right type.
  bool (*assignRef)(void* field, EngineObject* target) = nullptr;
  // Arrays.
  const FieldType* element = nullptr;
  size_t (*arraySize)(const void* field) = nullptr;
  void (*arrayResize)(void* field, size_t n) = nullptr;
  void* (*arrayAt)(void* field, size_t i) = nullptr;
  // Records.
  const std::vector<FieldInfo>* recordFields = nullptr;
};

/// One designer field: its name in the file, its type, and where it lives in an instance.
struct FieldInfo {
  std::string name;
  const FieldType* type = nullptr;
  std::function<void*(void* instance)> access;
};

/// An operation callable by name with an optional argument.
struct Operation {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(SceneBehaviour&, const Value&)> call;
};

/// Bits of the per-frame and contact hooks a type overrides; the world only visits those.
enum HookBits : uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookTriggerEnter = 1u << 3,
  kHookTriggerStay = 1u << 4,
  kHookTriggerExit = 1u << 5,
  kHookCollisionEnter = 1u << 6,
  kHookCollisionExit = 1u << 7,
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<SceneBehaviour>()> create; // empty for abstract types
  std::vector<FieldInfo> fields;
  std::vector<Operation> operations;
  uint32_t hooks = 0;
  const std::type_info* cppType = nullptr;

  /// The first operation with this name.
  [[nodiscard]] const Operation* findOperation(std::string_view op) const;
  /// Among the operations with this name (overloads by argument), the one taking exactly `arg`'s kind,
  /// else the first that can take it, else the first with the name.
  [[nodiscard]] const Operation* findOperation(std::string_view op, const Value& arg) const;
  [[nodiscard]] const FieldInfo* findField(std::string_view field) const;
};

// ---- field traits ------------------------------------------------------------------------------------

template <class E>
struct EnumNames; // specialise with `static inline const std::vector<std::string> names{...};`

template <class T>
struct FieldTraits; // specialised below for every supported field type

template <class S>
class RecordBuilder;

template <class T>
concept DescribedRecord = requires(RecordBuilder<T>& b) {
  T::describe(b);
};

template <class T>
concept HasFieldTraits = requires {
  FieldTraits<T>::type();
};

namespace detail {
std::string demangle(const std::type_info& t);
template <FieldKind K>
const FieldType& scalarType(const char* name) {
  static const FieldType t = [&] {
    FieldType f;
    f.kind = K;
    f.name = name;
    return f;
  }();
  return t;
}
} // namespace detail

#define LP_SCALAR_TRAITS(CppType, Kind, Name)                                                                \
  template <>                                                                                                \
  struct FieldTraits<CppType> {                                                                              \
    static const FieldType& type() { return detail::scalarType<FieldKind::Kind>(Name); }                     \
  };
LP_SCALAR_TRAITS(bool, Bool, "bool")
LP_SCALAR_TRAITS(int, Int, "int")
LP_SCALAR_TRAITS(float, Float, "float")
LP_SCALAR_TRAITS(std::string, String, "string")
LP_SCALAR_TRAITS(Vec2, Vec2, "vec2")
LP_SCALAR_TRAITS(Vec3, Vec3, "vec3")
LP_SCALAR_TRAITS(Vec4, Vec4, "vec4")
LP_SCALAR_TRAITS(Color, Color, "color")
LP_SCALAR_TRAITS(Quat, Rotation, "rotation")
#undef LP_SCALAR_TRAITS

template <class E>
requires std::is_enum_v<E>
struct FieldTraits<E> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f;
      f.kind = FieldKind::Enum;
      f.name = "enum " + detail::demangle(typeid(E));
      if constexpr (requires { EnumNames<E>::names; }) f.enumNames = EnumNames<E>::names;
      f.setInt = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
      return f;
    }();
    return t;
  }
};

template <class T>
struct FieldTraits<Ref<T>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f;
      f.kind = std::is_same_v<T, SceneObject> ? FieldKind::ObjectRef : FieldKind::BehaviourRef;
      f.name = "Ref<" + detail::demangle(typeid(T)) + ">";
      f.assignRef = [](void* p, EngineObject* target) {
        T* typed = dynamic_cast<T*>(target);
        if (!typed) return false;
        *static_cast<Ref<T>*>(p) = Ref<T>(typed);
        return true;
      };
      return f;
    }();
    return t;
  }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  static const FieldType& type() {
    static const FieldType t = [] {
      FieldType f;
      f.kind = FieldKind::Array;
      f.element = &FieldTraits<T>::type();
      f.name = "array of " + f.element->name;
      f.arraySize = [](const void* p) { return static_cast<const std::vector<T>*>(p)->size(); };
      f.arrayResize = [](void* p, size_t n) { static_cast<std::vector<T>*>(p)->resize(n); };
      f.arrayAt = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(p))[i]; };
      return f;
    }();
    return t;
  }
};

/// Builds the field list of a plain struct of designer data (an objective, a dialogue line).
template <class S>
class RecordBuilder {
public:
  template <class M>
  RecordBuilder& field(std::string name, M S::*member) {
    m_fields.push_back({std::move(name), &FieldTraits<M>::type(),
                        [member](void* inst) -> void* { return &(static_cast<S*>(inst)->*member); }});
    return *this;
  }
  std::vector<FieldInfo> take() { return std::move(m_fields); }

private:
  std::vector<FieldInfo> m_fields;
};

template <DescribedRecord S>
struct FieldTraits<S> {
  static const FieldType& type() {
    static const std::vector<FieldInfo> fields = [] {
      RecordBuilder<S> b;
      S::describe(b);
      return b.take();
    }();
    static const FieldType t = [] {
      FieldType f;
      f.kind = FieldKind::Record;
      f.name = detail::demangle(typeid(S));
      f.recordFields = &fields;
      return f;
    }();
    return t;
  }
};

template <>
struct FieldTraits<ActionList> {
  static const FieldType& type() { return detail::scalarType<FieldKind::Actions>("actions"); }
};

// ---- behaviour types -----------------------------------------------------------------------------------

template <class T>
class TypeBuilder {
public:
  explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

  /// A designer field, filled by name from scene files.
  template <class M, class C>
  requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, M C::*member) {
    m_info.fields.push_back({std::move(name), &FieldTraits<M>::type(), [member](void* inst) -> void* {
                               return &(static_cast<T*>(static_cast<SceneBehaviour*>(inst))->*member);
                             }});
    return *this;
  }

  /// An operation callable by name: void(), void(bool|int|float|std::string), or a routine, which is
  /// started when called.
  template <class R, class C, class... A>
  requires std::is_base_of_v<C, T> TypeBuilder& op(std::string name, R (C::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "operations take at most one argument");
    Operation o;
    o.name = std::move(name);
    if constexpr (sizeof...(A) == 1) o.arg = argKind<std::remove_cvref_t<A>...>();
    o.call = [fn, opName = o.name](SceneBehaviour& b, const Value& v) {
      T& self = static_cast<T&>(b);
      if constexpr (std::is_same_v<R, TimedRoutine>) {
        if constexpr (sizeof...(A) == 0)
          self.startNamedRoutine(opName, (self.*fn)());
        else
          self.startNamedRoutine(opName, (self.*fn)(std::get<std::remove_cvref_t<A>...>(v)));
      } else {
        if constexpr (sizeof...(A) == 0)
          (self.*fn)();
        else
          (self.*fn)(std::get<std::remove_cvref_t<A>...>(v));
      }
    };
    m_info.operations.push_back(std::move(o));
    return *this;
  }

private:
  template <class A>
  static constexpr ArgKind argKind() {
    if constexpr (std::is_same_v<A, bool>)
      return ArgKind::Bool;
    else if constexpr (std::is_same_v<A, int>)
      return ArgKind::Int;
    else if constexpr (std::is_same_v<A, float>)
      return ArgKind::Float;
    else {
      static_assert(std::is_same_v<A, std::string>, "operation arguments are bool, int, float or string");
      return ArgKind::String;
    }
  }
  TypeInfo& m_info;
};

template <class T>
constexpr uint32_t hookMaskOf();

/// The type information of behaviour class T, built once from T::describe.
template <class T>
const TypeInfo& typeOf() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = detail::demangle(typeid(T));
    if (auto pos = t.name.rfind("::"); pos != std::string::npos) t.name = t.name.substr(pos + 2);
    t.cppType = &typeid(T);
    if constexpr (!std::is_abstract_v<T>) t.create = [] { return std::unique_ptr<SceneBehaviour>(new T()); };
    t.hooks = hookMaskOf<T>();
    if constexpr (requires(TypeBuilder<T> & b) { T::describe(b); }) {
      TypeBuilder<T> b(t);
      T::describe(b);
    }
    return t;
  }();
  return info;
}

/// Every behaviour type a scene file may name.
class TypeRegistry {
public:
  static bool add(const TypeInfo& info);
  [[nodiscard]] static const TypeInfo* find(std::string_view name);
  [[nodiscard]] static std::vector<const TypeInfo*> all();
};

} // namespace lp

#define LP_REGISTER_CAT2(a, b) a##b
#define LP_REGISTER_CAT(a, b) LP_REGISTER_CAT2(a, b)
/// Makes behaviour class T loadable from scene files under its own class name.
#define LP_REGISTER(T)                                                                                       \
  [[maybe_unused]] static const bool LP_REGISTER_CAT(lpRegistered_, __COUNTER__) =                           \
      ::lp::TypeRegistry::add(::lp::typeOf<T>())
