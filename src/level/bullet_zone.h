#pragma once
// What the slow-motion bullet hits: a body zone of a figure, which lives above the level.

namespace rl {

/// Implemented by the figures' body zones (Enemy_Body); the bullet finds it on what it hits.
class BulletZone {
 public:
  virtual ~BulletZone() = default;
  /// The bullet's blow, taken as a weapon ray's.
  virtual void HitByBullet(float amount) = 0;
};

}  // namespace rl
