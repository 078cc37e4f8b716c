#pragma once
// The base of every game component and its lifecycle contract.
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/type_info.h"

namespace rl {

class GameObject;
class Transform;
class Collider;
struct Collision;

/// A component lives on one scene object and receives the hooks it overrides.
/// Override hooks as public members; the engine calls only the per-frame hooks
/// a type overrides.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  /// Called once, when the component's object is first active in the scene; in
  /// a scene being built, after every object of the scene exists and has its
  /// authored fields.
  virtual void Awake() {}
  /// Called each time the component becomes enabled on an active object (after Awake).
  virtual void OnEnable() {}
  /// Called once before the component's first Update; every Awake of its scene has run.
  virtual void Start() {}
  /// Called every frame while enabled and active, after the physics steps.
  virtual void Update() {}
  /// Called every fixed physics step (0.02 s of scaled time) while enabled and active.
  virtual void FixedUpdate() {}
  /// Called every frame after every Update and after the timers and routines.
  virtual void LateUpdate() {}
  /// Called every interface frame, before drawing.
  virtual void OnGUI() {}
  /// Called when the component stops being enabled and active (hidden, disabled, destroyed).
  virtual void OnDisable() {}
  /// Called once when the component is destroyed, if Awake ran.
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  /// The described type of this component (name, fields, operations).
  virtual const TypeInfo& type() const = 0;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  bool isActiveAndEnabled() const;

  /// Calls the named operation after `delay` seconds of scaled time.
  void Invoke(std::string_view operation, double delay);
  /// Calls it after `first` seconds and then every `interval` seconds.
  void InvokeRepeating(std::string_view operation, double first, double interval);
  /// Cancels the pending calls of one operation, or of all when empty.
  void CancelInvoke(std::string_view operation = {});
  bool IsInvoking(std::string_view operation = {}) const;
  /// Calls a named operation now with arguments; false (with a logged error) when unknown.
  bool CallOperation(std::string_view operation, const std::vector<Value>& args = {},
                     Value* result = nullptr);

  /// Starts a routine on this component; it runs at once up to its first wait.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

  bool started() const { return started_; }
  bool awoken() const { return awoken_; }

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  int listSlots_[4] = {-1, -1, -1, -1};
  int startSlot_ = -1;
};

template <class T>
const TypeInfo& TypeOf();

namespace detail {
template <class T>
constexpr std::uint32_t HookMaskOf() {
  std::uint32_t m = 0;
  if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHookUpdate;
  if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
  if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
  if (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= kHookOnGUI;
  return m;
}

template <class T>
const TypeInfo& BuildTypeInfo() {
  auto* t = new TypeInfo;
  t->name = std::string(T::kTypeName);
  if constexpr (std::is_base_of_v<Component, T>) {
    t->hooks = HookMaskOf<T>();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      t->factory = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (requires { T::Instance(); })
      t->instance = []() -> Component* { return T::Instance(); };
    if constexpr (requires { typename T::DescribedBaseOf; }) {
      if constexpr (std::is_same_v<typename T::DescribedBaseOf, T>)
        t->base = &TypeOf<typename T::DescribedBase>();
    }
  }
  if constexpr (DescribedType<T>) {
    TypeBuilder<T> b(*t);
    T::Describe(b);
  }
  TypeRegistry::Add(*t);
  return *t;
}
}  // namespace detail

/// The description of T, built on first use and registered by name.
template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo& info = detail::BuildTypeInfo<T>();
  return info;
}

}  // namespace rl

/// In a component class body: names the type and ties it to its description.
/// Declare `static void Describe(rl::TypeBuilder<T>&)` to list fields and operations.
#define RL_COMPONENT(T)                                                     \
 public:                                                                    \
  static constexpr std::string_view kTypeName = #T;                         \
  const ::rl::TypeInfo& type() const override { return ::rl::TypeOf<T>(); } \
                                                                            \
 private:

/// Same, for a component that extends another described component.
#define RL_COMPONENT_BASE(T, B) \
 public:                        \
  using DescribedBase = B;      \
  using DescribedBaseOf = T;    \
  RL_COMPONENT(T)

/// In one .cpp per type: registers it by name at start-up (the driver's @Type,
/// data loaders). Game libraries are linked whole so these are kept.
#define RL_REGISTER(T) \
  [[maybe_unused]] static const ::rl::TypeInfo& rl_registered_type_##T = ::rl::TypeOf<T>()
