#pragma once
// The holder object of every singleton created on first use.
#include "platform/game_object.h"

namespace rl {

/// Owns the "-SingletonManager" object that lazily created singletons live on.
class SingletonManager {
 public:
  /// The holder: made on first use as an empty object that survives scene loads, the same
  /// object afterwards (made afresh only if it was destroyed, as when a World ends).
  static GameObject* gameobject();

  static constexpr std::string_view kHolderName = "-SingletonManager";

 private:
  static Ref<GameObject> _gameobject;
};

}  // namespace rl
