#include "kit/fps/kit_effects.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "kit/kit_layers.h"
#include "platform/game_object.h"
#include "platform/rendering.h"

namespace rl::kit {

namespace {
GameObject* Glow(const char* name, MeshKind mesh, const glm::vec4& color, double life) {
  GameObject* go = GameObject::Create(name);
  go->set_layer(kIgnoreRaycastLayer);
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material.color = color;
  r->material.unlit = true;
  r->material.emissive = 1.0f;
  GameObject::Destroy(go, life);
  return go;
}
}  // namespace

void SpawnTracer(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float length = glm::length(d);
  if (length < 0.05f) return;
  GameObject* go = Glow("Tracer", MeshKind::Box, {1.0f, 0.9f, 0.55f, 0.8f}, 0.05);
  Transform* t = go->transform();
  t->set_position(from + d * 0.5f);
  t->LookAt(to, std::abs(d.y) > 0.99f * length ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0));
  t->localScale = {0.015f, 0.015f, length};
}

void SpawnSpark(const glm::vec3& point, const glm::vec3& normal) {
  GameObject* go = Glow("HitSpark", MeshKind::Sphere, {1.0f, 0.75f, 0.3f, 1.0f}, 0.08);
  go->transform()->set_position(point + normal * 0.03f);
  go->transform()->localScale = glm::vec3(0.08f);
}

void SpawnMuzzleGlow(const glm::vec3& point) {
  GameObject* go = Glow("MuzzleGlow", MeshKind::Sphere, {1.0f, 0.85f, 0.4f, 0.9f}, 0.04);
  go->transform()->set_position(point);
  go->transform()->localScale = glm::vec3(0.12f);
}

void SpawnBlast(const glm::vec3& point, float radius) {
  GameObject* go = Glow("Blast", MeshKind::Sphere, {1.0f, 0.55f, 0.15f, 0.7f}, 0.35);
  go->transform()->set_position(point);
  go->transform()->localScale = glm::vec3(radius * 0.6f);
}

}  // namespace rl::kit
