#pragma once
// A headless World with the physics service installed, a manual clock stepping one physics
// step per frame, and short-hands for scene objects with colliders.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_service.h"
#include "platform/physics_components.h"
#include "tests/engine/engine_fixture.h"

namespace rl::test {

/// Writes the contact hooks it receives as "<hook>:<other object's name>".
class ContactLog : public Component {
  RL_COMPONENT(ContactLog)
 public:
  std::vector<std::string> seen;
  std::vector<Collision> collisions;
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    seen.push_back("hit:" + c.gameObject()->name());
    collisions.push_back(c);
  }
  /// The hooks since the last call, then forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(seen);
    return out;
  }

 private:
  void Note(const char* hook, Collider& other) {
    seen.push_back(std::string(hook) + ":" + other.gameObject()->name());
  }
};

class PhysicsScene : public WorldTest {
 protected:
  static constexpr double kFrame = World::kFixedStep;  // one physics step per frame

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }

  GameObject* Object(const std::string& name, glm::vec3 at, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(at);
    go->set_layer(layer);
    return go;
  }
  BoxCollider* Box(const std::string& name, glm::vec3 at, glm::vec3 size, int layer = 0,
                   bool trigger = false) {
    auto* box = Object(name, at, layer)->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  /// A large slab whose top face is at height y.
  BoxCollider* Ground(float y = 0.0f) { return Box("ground", {0, y - 1, 0}, {100, 2, 100}); }
  Rigidbody* Ball(const std::string& name, glm::vec3 at, float radius = 0.5f, bool gravity = true) {
    GameObject* go = Object(name, at);
    go->AddComponent<SphereCollider>()->radius = radius;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->useGravity = gravity;
    return rb;
  }

  std::unique_ptr<PhysicsService> physics = InstallPhysics(world);
};

}  // namespace rl::test
