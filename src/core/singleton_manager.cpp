/*
 * Hands out one cached holder object, building it and marking it to outlive scene loads whenever
 * the reference reads null.
 */
#include "core/singleton_manager.h"

namespace rl {

Ref<GameObject> SingletonManager::_gameobject;

GameObject* SingletonManager::gameobject() {
  if (GameObject* holder = _gameobject.get()) return holder;
  GameObject* holder = GameObject::Create(kHolderName);
  GameObject::KeepAcrossSceneLoads(holder);
  _gameobject = holder;
  return holder;
}

}  // namespace rl
