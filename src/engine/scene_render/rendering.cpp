/*
 * Supplies what a frame is built from: mesh renderers, the chosen camera, lights and the
 * scene-wide look. Mesh renderers sit in one shared list while enabled and hand out their mesh,
 * material and placement when asked. The camera is picked afresh from the live objects on each
 * request and turned into plain render data, which the viewport conversions also use. Screen size
 * and look settings are static state shared by all scenes.
 */
#include "platform/rendering.h"

#include <algorithm>

#include "engine/scene_render/render_registry.h"

namespace rl {

RL_REGISTER(MeshRenderer);
RL_REGISTER(Camera);
RL_REGISTER(Light);

// A function-local static is built on the first call, so the list exists however early start-up
// code in another source file asks for it.
std::vector<MeshRenderer*>& EnabledMeshRenderers() {
  static std::vector<MeshRenderer*> list;
  return list;
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh).Property("color", [](const MeshRenderer& m) {
    return m.material.color;
  });
}

// Erasing an absent pointer does nothing, so this may follow OnDisable; it keeps a dangling
// pointer out of the list.
MeshRenderer::~MeshRenderer() { std::erase(EnabledMeshRenderers(), this); }
void MeshRenderer::OnEnable() { EnabledMeshRenderers().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(EnabledMeshRenderers(), this); }
MeshInstance MeshRenderer::Drawn() const {
  return {mesh, material, transform()->localToWorld(), customMesh, isStatic};
}

namespace {
glm::ivec2 g_screen{1280, 720};
}

glm::ivec2 Camera::screenSize() { return g_screen; }
// Each side is held to at least 1, so a 0x0 request is stored as 1x1.
void Camera::set_screenSize(glm::ivec2 size) { g_screen = glm::max(size, glm::ivec2(1)); }

Camera* Camera::main() {
  Camera* best = nullptr;
  bool bestTagged = false;
  for (GameObject* go : detail::AllLiveObjects()) {
    if (!go->shownInScene()) continue;
    auto* c = go->GetComponent<Camera>();
    if (!c || !c->enabled()) continue;
    bool tagged = go->HasTag("MainCamera");
    // The tag outranks depth: a tagged camera at depth 0 beats an untagged one at depth 5. Depth
    // decides only between equals, and on a full tie the first one found stays.
    if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth > best->depth)) {
      best = c;
      bestTagged = tagged;
    }
  }
  return best;
}

RenderCamera Camera::ToRenderCamera() const {
  RenderCamera rc;
  rc.position = transform()->position();
  rc.rotation = transform()->rotation();
  rc.fov_y_degrees = fieldOfView;
  rc.near_plane = nearClipPlane;
  rc.far_plane = farClipPlane;
  rc.viewport = g_screen;
  return rc;
}

Ray Camera::ViewportPointToRay(glm::vec2 p) const {
  return rl::ViewportPointToRay(ToRenderCamera(), p);
}
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& w) const {
  return rl::WorldToViewportPoint(ToRenderCamera(), w);
}

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth);
}

void Light::Describe(TypeBuilder<Light>& t) {
  t.Field("color", &Light::color).Field("intensity", &Light::intensity);
}

glm::vec3 RenderSettings::ambientLight{0.35f, 0.37f, 0.42f};
Fog RenderSettings::fog;
Sky RenderSettings::sky;
Weather RenderSettings::weather;
std::optional<glm::vec3> RenderSettings::groundAmbientLight;
Shadows RenderSettings::shadows;

// With a null sun, frame.light keeps what it held before. Weather is not copied here; BuildFrame
// does that itself.
void ApplySceneLook(RenderFrame& frame, const Light* sun) {
  if (sun) {
    frame.light.direction = sun->transform()->forward();
    frame.light.color = sun->color;
    frame.light.intensity = sun->intensity;
  }
  frame.ambient = RenderSettings::ambientLight;
  frame.ground_ambient = RenderSettings::groundAmbientLight;
  frame.fog = RenderSettings::fog;
  frame.sky = RenderSettings::sky;
  frame.shadows = RenderSettings::shadows;
}

// The ambient colour repeats the initial value given above, so change both together.
void RenderSettings::Reset() {
  ambientLight = {0.35f, 0.37f, 0.42f};
  groundAmbientLight.reset();
  shadows = Shadows{};
  fog = Fog{};
  sky = Sky{};
  weather = Weather{};
}

}  // namespace rl
