/*
 * Runs MainCamera() beside Camera::main() through a scripted series of camera changes, then
 * through switches between two worlds. The script changes one world step by step, and after each
 * step both calls must return the same pointer. Steps build on what earlier ones left behind, so
 * their order matters and a new one has to fit the state at its place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"

namespace rl {
namespace {

// The remembered lookup must answer what the full search answers after every kind of change
// that can move the answer, including those that do not gather the candidates again.
TEST(MainCamera, AgreesWithTheFullSearchThroughEveryChange) {
  World world;
  // GameObject::Create takes no world, so the world is made current before objects are created.
  world.MakeCurrent();
  EXPECT_EQ(MainCamera(), nullptr);
  auto* rig = GameObject::Create("rig");
  auto* a = GameObject::Create("a")->AddComponent<Camera>();
  auto* b = GameObject::Create("b")->AddComponent<Camera>();
  // Filled in by steps and used by later ones. The lambdas capture by reference, so these are
  // declared before the list.
  Camera* late = nullptr;
  GameObject* hold = nullptr;
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"two untagged: the first", [] {}},
      {"a deeper camera", [&] { b->depth = 3; }},
      {"tagged beats depth", [&] { a->gameObject()->set_tag("MainCamera"); }},
      {"disabled", [&] { a->set_enabled(false); }},
      {"enabled again", [&] { a->set_enabled(true); }},
      {"parent deactivated", [&] {
         // The camera goes off through its parent: neither its own object nor its component is
         // touched.
         a->transform()->SetParent(rig->transform(), false);
         rig->SetActive(false);
       }},
      {"parent active again", [&] { rig->SetActive(true); }},
      {"tag taken away", [&] { a->gameObject()->set_tag("Untagged"); }},
      {"a camera added later", [&] { late = GameObject::Create("late")->AddComponent<Camera>(); }},
      {"the later one deepest", [&] { late->depth = 9; }},
      {"its component destroyed", [&] { GameObject::DestroyNow(late); }},
      {"a second camera on one object", [&] {
         // The first camera starts disabled and the second is the deepest of all, so a search that
         // took any enabled camera on the object would pick the wrong one.
         hold = GameObject::Create("hold");
         hold->AddComponent<Camera>()->set_enabled(false);
         hold->AddComponent<Camera>()->depth = 20;  // never looked at: the first one counts
       }},
      {"the object's first camera on", [&] { hold->GetComponent<Camera>()->set_enabled(true); }},
      {"that object destroyed", [&] { GameObject::DestroyNow(hold); }},
      {"the deeper one destroyed", [&] { GameObject::DestroyNow(b->gameObject()); }},
      {"the last one destroyed", [&] { GameObject::DestroyNow(a->gameObject()); }},
  };
  for (const auto& [what, change] : steps) {
    change();
    EXPECT_EQ(MainCamera(), Camera::main()) << what;
  }
  // The steps have destroyed all the cameras and only "rig" is left, so a remembered pointer would
  // show up here.
  EXPECT_EQ(MainCamera(), nullptr);
}

TEST(MainCamera, FollowsTheWorldThatIsCurrent) {
  World first;
  first.MakeCurrent();
  auto* one = GameObject::Create("one")->AddComponent<Camera>();
  EXPECT_EQ(MainCamera(), one);
  {
    World second;
    second.MakeCurrent();
    // The first world still has a camera, but it must not answer for this one.
    EXPECT_EQ(MainCamera(), nullptr);
    auto* two = GameObject::Create("two")->AddComponent<Camera>();
    EXPECT_EQ(MainCamera(), two);
    // Switched back while the second world still exists; the check after the block shows that its
    // destruction leaves the answer alone.
    first.MakeCurrent();
    EXPECT_EQ(MainCamera(), one);
  }
  EXPECT_EQ(MainCamera(), one);
}

}  // namespace
}  // namespace rl
