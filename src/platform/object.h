#pragma once
// Base of every scene thing (objects and components) and the weak handle that
// every reference between them goes through.
#include <cstdint>
#include <memory>
#include <string>

namespace rl {

class Object;

/// Shared between an object and every handle to it; emptied when the object is destroyed.
struct LifeToken {
  Object* target = nullptr;
};

/// A scene object or a component: a name, a process-unique id and a life token.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::int64_t instanceId() const { return id_; }
  /// False from the moment destruction takes effect (handles test false from then on).
  bool alive() const { return token_->target != nullptr; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

 protected:
  /// Called by the engine when destruction takes effect: every handle tests false afterwards.
  void Invalidate() { token_->target = nullptr; }
  friend class World;

 private:
  std::int64_t id_;
  std::shared_ptr<LifeToken> token_;
};

/// A weak reference to a scene object or component. It tests false once its
/// target is destroyed, so "is it there?" is always a safe question.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target && target->alive()) token_ = static_cast<const Object*>(target)->lifeToken();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
      : Ref(static_cast<T*>(other.get())) {}

  /// The target, or null when unset or destroyed.
  T* get() const {
    if (!token_ || !token_->target) return nullptr;
    return static_cast<T*>(token_->target);
  }
  /// The target as a plain object (usable while T is only declared).
  Object* object() const { return token_ ? token_->target : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { token_.reset(); }

 private:
  std::shared_ptr<LifeToken> token_;
};

}  // namespace rl
