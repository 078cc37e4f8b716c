#include "content/mission_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/gameplay_scene.h"
#include "content/level_data.h"
#include "content/world_builder.h"
#include "platform/game_object.h"
#include "platform/rendering.h"

namespace rl {

namespace {

/// The scene-wide look as it stands, put back when a picture has borrowed it.
struct SavedLook {
  glm::vec3 ambient = RenderSettings::ambientLight;
  Fog fog = RenderSettings::fog;
  Sky sky = RenderSettings::sky;
  Weather weather = RenderSettings::weather;
  std::optional<glm::vec3> groundAmbient = RenderSettings::groundAmbientLight;
  Shadows shadows = RenderSettings::shadows;
  ~SavedLook() {
    RenderSettings::ambientLight = ambient;
    RenderSettings::fog = fog;
    RenderSettings::sky = sky;
    RenderSettings::weather = weather;
    RenderSettings::groundAmbientLight = groundAmbient;
    RenderSettings::shadows = shadows;
  }
};

/// The meshes of a hidden world as they would draw once it shows: every mesh renderer that is
/// switched on, under objects that are themselves shown (the root aside, which starts hidden).
void CollectMeshes(const GameObject* go, bool root, std::vector<MeshInstance>& out) {
  if (!root && !go->activeSelf()) return;
  for (const auto& c : go->components())
    if (const auto* m = dynamic_cast<const MeshRenderer*>(c.get()); m && m->enabled())
      out.push_back(m->Drawn());
  for (const Transform* child : go->transform()->children())
    CollectMeshes(child->gameObject(), false, out);
}

/// Where the first wave stands (the level's action), or ahead of the start without one.
glm::vec2 ActionCentre(const LevelData& level) {
  for (const WaveData& w : level.waves) {
    if (w.enemies.empty()) continue;
    glm::vec2 sum{0.0f};
    for (glm::vec2 e : w.enemies) sum += e;
    return sum / static_cast<float>(w.enemies.size());
  }
  return level.playerStart + glm::vec2(0.0f, 20.0f);
}

}  // namespace

std::string MissionPictureName(int mission) { return "mission_picture_" + std::to_string(mission); }

RenderFrame MissionPictureScene(const LevelData& level, glm::ivec2 size) {
  RenderFrame frame;
  const SavedLook saved;
  GameObject* world = BuildLevelWorld(level, "Picture", LevelKeepClear(level));
  GameObject* sun = GameObject::Create("PictureSun");
  const Light* light = sun->AddComponent<Light>();
  ApplyWorldLook(level, sun);
  CollectMeshes(world, true, frame.instances);
  ApplySceneLook(frame, light);
  // The frame holds the meshes; the world was never shown (nothing of it woke).
  GameObject::DestroyNow(world);
  GameObject::DestroyNow(sun);

  // From behind the player's start and above it, down towards the first wave: the ground the
  // level is fought over, its cover and its buildings. Inside a cave the view stays under the
  // roof.
  const glm::vec2 start = level.playerStart, action = ActionCentre(level);
  glm::vec2 ahead = action - start;
  const float reach = std::max(glm::length(ahead), 8.0f);
  ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec2(0.0f, 1.0f);
  const bool cave = level.environment == "cave";
  const float height = cave ? 2.6f : std::clamp(reach * 0.35f, 5.0f, 12.0f);
  const float back = cave ? 3.0f : 6.0f;
  const glm::vec3 eye(start.x - ahead.x * back, height, start.y - ahead.y * back);
  const glm::vec3 target(action.x, cave ? 1.2f : 0.0f, action.y);
  const glm::vec3 forward = glm::normalize(target - eye);
  frame.camera.position = eye;
  frame.camera.rotation = glm::quatLookAtLH(forward, glm::vec3(0, 1, 0));
  frame.camera.fov_y_degrees = 34.0f;
  frame.camera.near_plane = 0.3f;
  frame.camera.far_plane = 400.0f;
  frame.camera.viewport = size;

  // Offscreen pictures keep a clear background, so the sky is a far wall in the fog's colour
  // (what the distance fades to in the level), standing beyond the world across the view.
  const glm::vec3 flat = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z));
  Material sky;
  sky.color = glm::vec4(frame.fog.enabled ? frame.fog.color : frame.sky.horizon, 1.0f);
  sky.unlit = true;
  sky.casts_shadow = false;
  sky.specular = 0.0f;
  const glm::mat4 wall = glm::translate(glm::mat4(1.0f), eye + flat * 300.0f) *
                         glm::mat4_cast(glm::quatLookAtLH(flat, glm::vec3(0, 1, 0))) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(2000.0f, 800.0f, 1.0f));
  frame.instances.push_back({MeshKind::Box, sky, wall, nullptr, true});
  return frame;
}

int RegisterMissionPictures(Renderer& renderer, const LevelCatalogue& levels, bool placeholders) {
  int registered = 0;
  if (!levels.missions.empty() && !levels.missions.front().levels.empty()) {
    const RenderFrame frame =
        placeholders
            ? RenderFrame{}
            : MissionPictureScene(levels.missions.front().levels.front(), kBackdropPictureSize);
    if (renderer.RenderSprite(kBackdropPictureName, kBackdropPictureSize, frame) != kNoSprite)
      ++registered;
  }
  for (const MissionData& m : levels.missions) {
    if (m.levels.empty()) continue;
    const RenderFrame frame =
        placeholders ? RenderFrame{} : MissionPictureScene(m.levels.front(), kMissionPictureSize);
    if (renderer.RenderSprite(MissionPictureName(m.number), kMissionPictureSize, frame) !=
        kNoSprite)
      ++registered;
  }
  return registered;
}

}  // namespace rl
