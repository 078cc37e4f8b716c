#pragma once
// The components that put an object on screen: a mesh, the camera, the sun,
// and the scene-wide look (sky, fog, ambient light, weather).
#include "platform/game_object.h"
#include "platform/render.h"

namespace rl {

/// Draws one procedural mesh at its object's transform (scale sets the size).
class MeshRenderer : public Component {
  RL_COMPONENT(MeshRenderer)
 public:
  MeshKind mesh = MeshKind::Box;
  Material material;
  std::shared_ptr<const CustomMesh> customMesh;  ///< drawn when mesh is MeshKind::Custom
  bool isStatic = false;  ///< level geometry that never moves (its shadow is drawn once)
  ~MeshRenderer() override;
  void OnEnable() override;
  void OnDisable() override;
  /// What it draws, where it stands now.
  MeshInstance Drawn() const;
  static void Describe(TypeBuilder<MeshRenderer>& t);
};

/// A perspective camera; the enabled camera tagged "MainCamera" (or else the
/// first enabled one) draws the 3D view.
class Camera : public Component {
  RL_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  ///< vertical, degrees; the sniper scope narrows it
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000.0f;
  int depth = 0;  ///< among several enabled cameras the highest depth draws

  /// The camera that draws this frame, or null.
  static Camera* main();
  /// The ray from this camera through a viewport point ((0,0) bottom-left, (1,1) top-right).
  Ray ViewportPointToRay(glm::vec2 viewportPoint) const;
  /// Where a world point lands on the viewport (z: distance in front).
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  RenderCamera ToRenderCamera() const;

  /// The size in pixels of the screen the cameras draw to (the window; 1280x720 headless).
  static glm::ivec2 screenSize();
  static void set_screenSize(glm::ivec2 size);

  static void Describe(TypeBuilder<Camera>& t);
};

/// The scene's sun: its forward is the way the light travels.
class Light : public Component {
  RL_COMPONENT(Light)
 public:
  glm::vec3 color{1.0f, 0.96f, 0.9f};
  float intensity = 1.0f;
  static void Describe(TypeBuilder<Light>& t);
};

/// Scene-wide look; each scene builder sets it (a new scene starts from defaults).
struct RenderSettings {
  static glm::vec3 ambientLight;
  static Fog fog;
  static Sky sky;
  static Weather weather;
  /// Ambient light on faces turned down (unset: the same as ambientLight).
  static std::optional<glm::vec3> groundAmbientLight;
  /// The sun's shadow map; off until a scene turns it on.
  static Shadows shadows;
  static void Reset();
};

/// The scene's look (RenderSettings, the weather aside) and the sun's light, when there is a
/// sun, into a frame.
void ApplySceneLook(RenderFrame& frame, const Light* sun);

}  // namespace rl
