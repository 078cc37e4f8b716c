/*
 * Builds frames from a small world and checks which meshes and which camera end up in them. Tests
 * add objects, call BuildFrame and read the RenderFrame it fills, so nothing has to be drawn.
 */
#include <gtest/gtest.h>

#include "engine/scene_render/scene_renderer.h"
#include "platform/rendering.h"

namespace rl {
namespace {

struct SceneRender : ::testing::Test {
  World world;
  SceneRenderer renderer{nullptr};
  MeshRenderer* AddBox(const char* name, glm::vec3 at) {
    auto* go = GameObject::Create(name);
    go->transform()->set_position(at);
    return go->AddComponent<MeshRenderer>();
  }
};

TEST_F(SceneRender, OnlyShownEnabledMeshesAreDrawnWhereTheyStand) {
  AddBox("a", {1, 2, 3})->material.color = {1, 0, 0, 1};
  auto* hidden = AddBox("b", {0, 0, 0});
  auto* off = AddBox("c", {0, 0, 0});
  hidden->gameObject()->SetActive(false);
  off->set_enabled(false);
  RenderFrame frame;
  renderer.BuildFrame(frame);
  ASSERT_EQ(frame.instances.size(), 1u);
  // Column 3 of the world matrix is the translation, with 1 as its last component.
  EXPECT_EQ(frame.instances[0].world[3], glm::vec4(1, 2, 3, 1));
  EXPECT_EQ(frame.instances[0].material.color, glm::vec4(1, 0, 0, 1));

  hidden->gameObject()->SetActive(true);
  GameObject::DestroyNow(off->gameObject());
  // The same frame is filled again: "a" and "b" make 2, while appending to the earlier result
  // would give 3.
  renderer.BuildFrame(frame);
  EXPECT_EQ(frame.instances.size(), 2u);
}

TEST_F(SceneRender, TheTaggedCameraDrawsAndCarriesItsFieldOfView) {
  auto* other = GameObject::Create("other")->AddComponent<Camera>();
  // Deeper but untagged, so it loses to the tagged camera until that one is deactivated.
  other->depth = 5;
  auto* go = GameObject::Create("eye");
  go->set_tag("MainCamera");
  go->transform()->set_position({0, 1.7f, 0});
  auto* cam = go->AddComponent<Camera>();
  cam->fieldOfView = 20;  // scoped
  EXPECT_EQ(Camera::main(), cam);
  RenderFrame frame;
  renderer.BuildFrame(frame);
  EXPECT_FLOAT_EQ(frame.camera.fov_y_degrees, 20);
  EXPECT_FLOAT_EQ(frame.camera.position.y, 1.7f);
  // The middle of the viewport looks straight ahead, which is +z for a camera that was never
  // rotated.
  Ray r = cam->ViewportPointToRay({0.5f, 0.5f});
  EXPECT_NEAR(r.direction.z, 1.0f, 1e-4);
  go->SetActive(false);
  EXPECT_EQ(Camera::main(), other);
}

}  // namespace
}  // namespace rl
