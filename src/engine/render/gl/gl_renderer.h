#pragma once
// The OpenGL renderer: sky, meshes, weather and the overlay, into the window's back buffer.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/gl/effects_pass.h"
#include "engine/render/gl/overlay_pass.h"
#include "engine/render/gl/scene_pass.h"
#include "engine/render/gl/sky_pass.h"
#include "engine/render/gl/view_model_pass.h"
#include "engine/render/gl/view_target.h"
#include "engine/render/gl/weather_pass.h"
#include "engine/render/sdl/window.h"
#include "engine/render/sprite_table.h"
#include "platform/render.h"

namespace rl {

/// True for the names Mesa's CPU rasterisers report as GL_RENDERER.
bool IsSoftwareRasterizer(std::string_view gl_renderer);

/// On a CPU rasteriser the 3D view is drawn at this share of the window's width and height and
/// stretched (filtered) to fill it; the overlay stays sharp at full size. Every 3D pixel costs
/// there: a textured, shadowed view at 0.7 (half the pixels) costs about what a flat one did at
/// full size. RIDGELINE_SCENE_SCALE (0.25..1) in the environment overrides it.
inline constexpr float kSoftwareSceneScale = 0.7f;

/// With a dynamic scene scale (free play on a CPU rasteriser) the share follows the frame's
/// time between a lowest share (this one unless the player chose another) and the whole window:
/// down when frames run over the budget, up again when they have room.
inline constexpr float kMinSceneScale = 0.5f;
inline constexpr float kMaxSceneScale = 1.0f;
/// No choice of the player's draws the 3D view at less than this share.
inline constexpr float kLeastSceneScale = 0.25f;

/// The next scene scale for a frame that took `frame_ms` of work (smoothed) against a budget of
/// `target_ms`, from `scale`. The cost of a frame is taken as a fixed part plus a part that
/// grows with the pixels (the square of the scale); steps are small, kept in whole
/// fortieths (so that the target is not remade for noise), and a band round the budget is left
/// alone so the scale settles.
float NextSceneScale(float scale, double frame_ms, double target_ms,
                     float lowest = kMinSceneScale);

/// How the player chose the 3D view's resolution.
struct SceneScaleChoice {
  float fixed = 0.0f;              ///< a share of the window held on any GPU; 0: automatic
  float lowest = kMinSceneScale;   ///< automatic: the least share it may drop to
  int target_fps = 60;             ///< automatic: the frame rate the share is chosen to hold
};

/// True when the frame has anything of a 3D view to draw (meshes, sky, weather, particles or
/// the weapon in hand); a frame of the overlay alone (menus, loading screens) has not.
/// A sky alone counts only when `sky_counts` (the scene has a camera of its own).
bool DrawsWorldView(const RenderFrame& frame, bool sky_counts = true);

/// Frames of the overlay alone after which the 3D passes (programs, surface textures, shadow
/// maps, the 3D view's target) are let go, until a 3D view or a picture needs them again.
inline constexpr int kWorldPassesIdleFrames = 60;

class GlRenderer final : public Renderer {
 public:
  /// Builds the passes in the window's (current) context; nullptr and a reason on failure.
  /// The window must outlive the renderer.
  static std::unique_ptr<GlRenderer> Create(Window& window, std::string* error);
  ~GlRenderer() override;

  void Render(const RenderFrame& frame) override;
  SpriteId RegisterSprite(std::string_view name, const Image& image) override;
  SpriteId LoadSprite(std::string_view name, const std::string& path) override;
  SpriteId RenderSprite(std::string_view name, glm::ivec2 size, const RenderFrame& frame) override;
  SpriteId FindSprite(std::string_view name) const override { return sprites_.Find(name); }
  glm::ivec2 SpriteSize(SpriteId id) const override { return sprites_.Size(id); }
  bool Screenshot(const std::string& png_path) override;
  const RenderStats& stats() const override { return stats_; }

  /// The last rendered frame as an image, rows from the top. Before Present it
  /// reads the back buffer; after it (a swap leaves the back buffer undefined)
  /// it first draws the last frame again.
  Image CaptureFrame();
  /// Waits until the GPU has finished every command (benchmarks time real work).
  void Finish() const;

  /// Lets the 3D view's scale follow the frame time on a CPU rasteriser (free play), or holds it
  /// (the default: scripted runs and tests draw the same pixels every time). A scale set in
  /// RIDGELINE_SCENE_SCALE is always held.
  void SetDynamicSceneScale(bool dynamic);
  /// The player's choice. Automatic follows the frame time where SetDynamicSceneScale allows it
  /// on a CPU rasteriser (a GPU draws the whole window); a fixed share is held on any GPU.
  /// RIDGELINE_SCENE_SCALE still wins over both.
  void ChooseSceneScale(const SceneScaleChoice& choice);
  /// The work of the frame just shown (game, drawing and presenting, without any wait for the
  /// next frame), in milliseconds, against the frame budget; with a dynamic scale the scale
  /// follows it.
  void ReportFrameTime(double work_ms, double target_ms);
  /// The share of the window's width and height the 3D view is drawn at.
  float scene_scale() const { return scene_scale_; }

  /// Whether the scene shown has a 3D view of its own (a camera), told once a frame by the game
  /// loop. While it has, the 3D passes are built (at once: a level loading builds them behind
  /// its bar, not in its first frame) and kept. Without one a frame's sky alone is no 3D view
  /// (the menus' default sky lies under their pictures): the passes are let go after
  /// kWorldPassesIdleFrames frames of the overlay alone, until a frame or a picture needs them.
  /// False (the reason logged once) when they cannot be built: frames then show the overlay.
  bool SetWorldViewWanted(bool wanted);
  /// Whether the 3D passes are built now (the menus run without them).
  bool world_passes_built() const { return view_target_ != nullptr; }

 private:
  explicit GlRenderer(Window& window) : window_(window) {}
  // Draws into the back buffer; `time` drives the weather, `frame_number` the text cache.
  void Draw(const RenderFrame& frame, double time, std::int64_t frame_number);
  // Draw, or without the 3D passes (a frame of the overlay alone) the same picture from the
  // overlay pass: the background colour, then the overlay.
  void DrawFrame(const RenderFrame& frame, double time, std::int64_t frame_number);
  // The pass the 3D view and the pictures draw their meshes with; false if it cannot be built.
  bool EnsureScenePass();
  // Every 3D pass (scene, sky, weather, effects, the weapon in hand); false if one fails.
  bool EnsureWorldPasses();
  void ReleaseWorldPasses();
  // Binds the 3D view's target at `size`: the window's, or a share of it (see
  // kSoftwareSceneScale); made or remade as needed. False: draw straight into the window.
  bool BindSceneTarget(glm::ivec2 size);
  Window& window_;
  float scene_scale_ = 1.0f;
  float fixed_scale_ = 1.0f;  // the scale held without a dynamic one
  bool software_ = false;
  bool scale_fixed_by_user_ = false;
  bool dynamic_scale_ = false;
  bool dynamic_wanted_ = false;  // SetDynamicSceneScale's wish, kept for a later choice
  SceneScaleChoice choice_;
  double smoothed_frame_ms_ = 0.0;
  int frames_since_scale_change_ = 0;
  bool last_frame_drew_view_ = false;
  bool target_refused_ = false;  // the driver would not make the 3D view's target: not asked again
  int frames_without_world_ = 0;
  bool world_view_wanted_ = true;     // until told: a renderer used alone draws any sky
  bool world_passes_failed_ = false;  // reported once; frames then draw the overlay alone
  std::unique_ptr<ViewTarget> view_target_;
  std::unique_ptr<ScenePass> scene_;
  std::unique_ptr<SkyPass> sky_;
  std::unique_ptr<WeatherPass> weather_;
  std::unique_ptr<OverlayPass> overlay_;
  std::unique_ptr<EffectsPass> effects_;
  std::unique_ptr<ViewModelPass> view_model_;
  SpriteTable sprites_;
  RenderStats stats_;
  RenderFrame last_frame_;
  double last_time_ = 0.0;
  bool has_last_frame_ = false;
  std::uint64_t presents_at_render_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace rl
