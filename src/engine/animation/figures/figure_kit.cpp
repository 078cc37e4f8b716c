/*
 * Turns part tables into object hierarchies and collects motion keys into clip descriptions.
 * BuildParts makes the root, then for each usable row a bone and, when the row has paint, a
 * separate mesh object beneath it, and records both so that later rows can find their parent by
 * name. ClipBuilder fills one description, finding or adding a joint's track on each call, and
 * Done hands out a copy of it.
 */
#include "engine/animation/figures/figure_kit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/log.h"
#include "platform/rendering.h"

namespace rl::figures {

namespace {

// The product applies roll first, then pitch, then yaw. A pitch of 90 sends +Y to +Z, which is how
// a capsule is laid along Z.
glm::quat FromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec4 PaintColour(Paint p, const FigureLook& look) {
  switch (p) {
    case Paint::Skin:
      return look.skin;
    case Paint::Shirt:
      return look.shirt;
    case Paint::Trousers:
      return look.trousers;
    case Paint::Boots:
      return look.boots;
    case Paint::Gear:
      return look.gear;
    case Paint::Weapon:
      return look.weapon;
    case Paint::None:
      break;
  }
  return glm::vec4(1.0f);
}

/// The scale that gives a unit mesh of this kind the extent `size`.
glm::vec3 MeshScale(MeshKind kind, const glm::vec3& size) {
  // Capsules and cylinders are two units tall before scaling, so their height is halved: a size of
  // 2.0 gives a scale of 1.0.
  switch (kind) {
    case MeshKind::Capsule:
    case MeshKind::Cylinder:
      return {size.x, size.y * 0.5f, size.z};
    case MeshKind::Plane:
      return {size.x, 1.0f, size.z};
    default:
      return size;
  }
}

/// Axis-aligned bounds, in the bone's space, of a box of `size` turned by q.
glm::vec3 TurnedExtent(const glm::quat& q, const glm::vec3& size) {
  // Each output axis sums the half extents weighted by the absolute matrix entries, which covers
  // the furthest corner. A box of {0.6, 2, 0.6} pitched by 90 degrees gives {0.6, 0.6, 2}.
  glm::mat3 m = glm::mat3_cast(q);
  glm::vec3 h = size * 0.5f, out(0.0f);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[r] += std::abs(m[c][r]) * h[c];
  return out * 2.0f;
}

}  // namespace

FigureBuild BuildParts(const std::string& rootName, Transform* parent,
                       const std::vector<PartSpec>& parts, const FigureLook& look) {
  FigureBuild out;
  out.root = GameObject::Create(rootName);
  if (parent) out.root->transform()->SetParent(parent, false);
  out.parts.reserve(parts.size());
  for (const PartSpec& spec : parts) {
    Transform* up = out.root->transform();
    // A null or empty parent name hangs the part on the root.
    if (spec.parent && *spec.parent) {
      GameObject* p = out.Part(spec.parent);
      if (!p) {
        log::Errorf("figure '", rootName, "': part '", spec.name, "' names unknown parent '",
                    spec.parent, "'");
        // A skipped part is not recorded, so rows that name it as parent fail the same lookup and
        // are dropped too, each with its own message.
        continue;
      }
      up = p->transform();
    }
    FigurePart part;
    part.name = spec.name;
    part.bone = GameObject::Create(spec.name);
    part.bone->transform()->SetParent(up, false);
    part.bone->transform()->localPosition = spec.position;
    part.bone->transform()->localRotation = FromEuler(spec.boneEuler);
    if (spec.paint != Paint::None) {
      glm::quat turn = FromEuler(spec.meshEuler);
      // The mesh gets its own object because its scale would otherwise pass to the child bones and
      // stretch them and their offsets.
      part.mesh = GameObject::Create(std::string(spec.name) + "Mesh");
      part.mesh->transform()->SetParent(part.bone->transform(), false);
      part.mesh->transform()->localPosition = spec.center;
      part.mesh->transform()->localRotation = turn;
      part.mesh->transform()->localScale = MeshScale(spec.mesh, spec.size);
      auto* mr = part.mesh->AddComponent<MeshRenderer>();
      mr->mesh = spec.mesh;
      mr->material.color = PaintColour(spec.paint, look);
      mr->material.specular = spec.paint == Paint::Weapon ? 0.5f : 0.1f;
      mr->material.shininess = spec.paint == Paint::Weapon ? 64.0f : 16.0f;
      part.meshKind = spec.mesh;
      part.center = spec.center;
      // Scale works along the mesh's own axes, but the recorded size is in the bone's space, so
      // here the turn has to be applied.
      part.size = TurnedExtent(turn, spec.size);
    }
    out.parts.push_back(std::move(part));
  }
  return out;
}

ClipBuilder::ClipBuilder(std::string name, float length, bool loop) {
  clip_.name = std::move(name);
  clip_.length = length;
  clip_.loop = loop;
}

// Finds the joint's track or appends an empty one. The reference lasts until the next append,
// which may move the tracks, so use it before calling Track again.
JointTrack& ClipBuilder::Track(const std::string& joint) {
  for (JointTrack& t : clip_.tracks)
    if (t.joint == joint) return t;
  clip_.tracks.push_back(JointTrack{joint, {}, {}});
  return clip_.tracks.back();
}

ClipBuilder& ClipBuilder::Rot(const std::string& joint, std::initializer_list<RotationKey> keys) {
  Track(joint).rotation.assign(keys.begin(), keys.end());
  return *this;
}

ClipBuilder& ClipBuilder::Pitch(const std::string& joint, std::initializer_list<PitchKey> keys) {
  auto& rot = Track(joint).rotation;
  rot.clear();
  for (const PitchKey& k : keys) rot.push_back({k.time, glm::vec3(k.pitch, 0.0f, 0.0f)});
  return *this;
}

ClipBuilder& ClipBuilder::RotCycle(const std::string& joint,
                                   std::initializer_list<RotationKey> keys, float phase) {
  auto& rot = Track(joint).rotation;
  rot.clear();
  for (const RotationKey& k : keys) {
    // Wraps the shifted time into 0..1: 0.7 with phase 0.5 becomes 1.2, then 0.2. fmod keeps the
    // sign of its input, so a negative result needs 1 added.
    float t = std::fmod(k.time + phase, 1.0f);
    rot.push_back({t < 0.0f ? t + 1.0f : t, k.euler});
  }
  // Wrapping breaks the time order: 0, 0.45, 0.7 shifted by 0.5 become 0.5, 0.95, 0.2.
  std::sort(rot.begin(), rot.end(),
            [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
  return *this;
}

ClipBuilder& ClipBuilder::PitchCycle(const std::string& joint, std::initializer_list<PitchKey> keys,
                                     float phase) {
  std::vector<RotationKey> rot;
  for (const PitchKey& k : keys) rot.push_back({k.time, glm::vec3(k.pitch, 0.0f, 0.0f)});
  auto& out = Track(joint).rotation;
  out.clear();
  for (const RotationKey& k : rot) {
    float t = std::fmod(k.time + phase, 1.0f);
    out.push_back({t < 0.0f ? t + 1.0f : t, k.euler});
  }
  std::sort(out.begin(), out.end(),
            [](const RotationKey& a, const RotationKey& b) { return a.time < b.time; });
  return *this;
}

ClipBuilder& ClipBuilder::Hold(const std::string& joint, glm::vec3 euler) {
  Track(joint).rotation.assign(1, RotationKey{0.0f, euler});
  return *this;
}

ClipBuilder& ClipBuilder::Move(const std::string& joint, std::initializer_list<OffsetKey> keys) {
  Track(joint).offset.assign(keys.begin(), keys.end());
  return *this;
}

// Stores the keys as given, without sorting, so the caller supplies them in time order.
ClipBuilder& ClipBuilder::RotKeys(const std::string& joint, std::vector<RotationKey> keys) {
  Track(joint).rotation = std::move(keys);
  return *this;
}

ClipBuilder& ClipBuilder::MoveKeys(const std::string& joint, std::vector<OffsetKey> keys) {
  Track(joint).offset = std::move(keys);
  return *this;
}

MotionClipDesc Renamed(MotionClipDesc clip, std::string name) {
  clip.name = std::move(name);
  return clip;
}

}  // namespace rl::figures
