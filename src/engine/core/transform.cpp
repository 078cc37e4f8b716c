/*
 * Keeps each object's place relative to its parent and works out world values by climbing the
 * parent chain on every call; nothing is cached. The world setters do the reverse, taking the
 * parent's part out before storing local values. SetParent keeps parent links and child lists in
 * step and tells the World that visibility may have changed.
 */
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/world.h"

namespace rl {

// Takes one path part per level. Siblings may share a name: when the first "a" has no "b", the
// search for "a/b" goes on to the next "a".
Transform* Transform::Find(std::string_view path) const {
  size_t cut = path.find('/');
  std::string_view head = path.substr(0, cut);
  for (Transform* c : children_) {
    if (c->owner_->name() != head) continue;
    if (cut == std::string_view::npos) return c;
    if (Transform* deeper = c->Find(path.substr(cut + 1))) return deeper;
  }
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // refusing a cycle
  // World values must be read before the parent changes, since the same getters would then answer
  // for the new one.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  bool wasActive = owner_->shownInScene();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    set_position(wp);
    set_rotation(wr);
    // Scale is divided per axis: world scale 2 under a parent of scale 4 becomes 0.5.
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
    localScale = ws / ps;
  }
  owner_->world_->OnActiveChanged(owner_, wasActive);
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_->children_.push_back(this);
}

glm::mat4 Transform::localToWorld() const {
  // Applied right to left: scale, rotate, move, and then the parent's matrix.
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition) * glm::toMat4(localRotation) *
                glm::scale(glm::mat4(1), localScale);
  return parent_ ? parent_->localToWorld() * m : m;
}

glm::vec3 Transform::position() const {
  return parent_ ? glm::vec3(parent_->localToWorld() * glm::vec4(localPosition, 1)) : localPosition;
}

void Transform::set_position(const glm::vec3& p) {
  localPosition = parent_ ? glm::vec3(glm::inverse(parent_->localToWorld()) * glm::vec4(p, 1)) : p;
}

glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::set_rotation(const glm::quat& q) {
  // The parent's rotation cancels its inverse, so rotation() gives q again.
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * q : q;
}

glm::vec3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }
void Transform::set_eulerAngles(const glm::vec3& d) { set_rotation(glm::quat(glm::radians(d))); }

glm::vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // Too close to give a direction; the rotation stays as it was.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // An up vector along the view direction leaves the roll undefined. Looking straight up with up
  // (0, 1, 0) gives a dot of 1, so +Z is used instead.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  // quatLookAtLH looks down +Z, the forward of our objects.
  set_rotation(glm::quatLookAtLH(dir, up));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // Multiplying on the right turns about the object's own axes.
  localRotation = localRotation * glm::quat(glm::radians(eulerDegrees));
}

void Transform::Translate(const glm::vec3& delta) { set_position(position() + delta); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1));
}
// Uses rotation only, so scale does not change the length.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

}  // namespace rl
