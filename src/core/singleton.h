#pragma once
// The generic component singleton that Game_Controller and Game_Controls derive from.
#include <functional>
#include <utility>

#include "core/singleton_manager.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/routine.h"

namespace rl {

/// Base of a component of which one instance is reachable from anywhere. Every T that comes
/// into existence (placed in a scene or made by Instance) becomes the instance: the last one
/// constructed wins. With none, Instance makes one on the SingletonManager holder.
template <class T>
class Singleton : public Component {
 public:
  /// The instance, made on the holder when there is none.
  static T* Instance() {
    if (Singleton* existing = _instance.get()) return static_cast<T*>(existing);
    if (_madeOnce)
      log::Infof(T::kTypeName, ": the instance's object was destroyed; making a fresh one on ",
                 SingletonManager::kHolderName);
    T* made = SingletonManager::gameobject()->template AddComponent<T>();
    _instance = Ref<Singleton>(made);
    return made;
  }
  /// Forces the instance into existence.
  static void Instantiate() { _instance = Ref<Singleton>(Instance()); }
  /// Starts a routine on the instance that runs `routine` to its end, then calls `then` once.
  static void RunRoutineThen(Routine routine, std::function<void()> then) {
    Instance()->StartRoutine(RoutineThen(std::move(routine), std::move(then)));
  }

 protected:
  // Registering in the constructor (not in Awake) makes a placed instance win at once, even
  // before its scene has finished building. Stored as the base so nothing is cast while T is
  // still being constructed.
  Singleton() {
    _instance = Ref<Singleton>(this);
    _madeOnce = true;
  }

  static Ref<Singleton> _instance;

 private:
  static Routine RoutineThen(Routine routine, std::function<void()> then) {
    co_await std::move(routine);
    if (then) then();
  }

  static bool _madeOnce;
};

template <class T>
Ref<Singleton<T>> Singleton<T>::_instance;
template <class T>
bool Singleton<T>::_madeOnce = false;

}  // namespace rl
