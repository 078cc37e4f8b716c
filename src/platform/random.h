#pragma once
// The game's one seedable source of randomness.
#include <cstdint>

#include <glm/vec3.hpp>

namespace rl {

class Random {
 public:
  static void InitState(std::uint64_t seed);
  /// A whole number from min up to, but excluding, max (min when max <= min).
  static int Range(int min, int max);
  /// A float from min to max, both included.
  static float Range(float min, float max);
  /// A float from 0 to 1, both included.
  static float value();
  /// A point inside the sphere of radius 1.
  static glm::vec3 insideUnitSphere();
};

}  // namespace rl
