/*
 * Copies vectors, quaternions and poses component by component in both directions, with the pose
 * overloads built from the vector and quaternion ones.
 */
#pragma once
// Conversions between the service's glm types and Bullet's.
#include <LinearMath/btTransform.h>

#include "platform/physics.h"

namespace rl::physics {

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// glm's constructor takes w first, while Bullet's takes it last.
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose ToPose(const btTransform& t) { return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }

}  // namespace rl::physics
