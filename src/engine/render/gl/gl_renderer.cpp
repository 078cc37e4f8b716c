#include "engine/render/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/render/camera_math.h"
#include "engine/render/gl/picture_pass.h"
#include "platform/log.h"

namespace rl {

bool IsSoftwareRasterizer(std::string_view gl_renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer"})
    if (gl_renderer.find(name) != std::string_view::npos) return true;
  return false;
}

std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window, std::string* error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer(window));
  std::string reason;
  const auto* renderer_name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const bool software = IsSoftwareRasterizer(renderer_name ? renderer_name : "");
  r->software_ = software;
  r->scene_scale_ = software ? kSoftwareSceneScale : 1.0f;
  if (const char* env = std::getenv("RIDGELINE_SCENE_SCALE")) {
    const float v = static_cast<float>(std::atof(env));
    if (v >= 0.25f && v <= 1.0f) {
      r->scene_scale_ = v;
      r->scale_fixed_by_user_ = true;
    }
  }
  r->fixed_scale_ = r->scene_scale_;
  // Only the overlay at start: the menus draw nothing else, and the 3D passes (a good part of
  // the process's memory on a CPU rasteriser) are built when a 3D view or a picture needs them.
  if (!(r->overlay_ = OverlayPass::Create(&reason))) {
    if (error) *error = reason;
    return nullptr;
  }
  ReportGlErrors("renderer set-up");
  return r;
}

bool DrawsWorldView(const RenderFrame& frame, bool sky_counts) {
  return !frame.instances.empty() || (sky_counts && frame.sky.enabled) ||
         frame.weather.kind != WeatherKind::None || !frame.particles.empty() ||
         (frame.view_model.enabled && !frame.view_model.instances.empty());
}

bool GlRenderer::EnsureScenePass() {
  if (scene_) return true;
  if (world_passes_failed_) return false;
  std::string reason;
  if (!(scene_ = ScenePass::Create(software_, &reason))) {
    log::Errorf("renderer: the 3D view cannot be drawn: ", reason);
    world_passes_failed_ = true;
    return false;
  }
  ReportGlErrors("3D view set-up");
  return true;
}

bool GlRenderer::EnsureWorldPasses() {
  if (world_passes_built()) return true;
  const auto begin = std::chrono::steady_clock::now();
  if (!EnsureScenePass()) return false;
  std::string reason;
  if (!(sky_ = SkyPass::Create(&reason)) || !(weather_ = WeatherPass::Create(&reason)) ||
      !(effects_ = EffectsPass::Create(&reason))) {
    log::Errorf("renderer: the 3D view cannot be drawn: ", reason);
    world_passes_failed_ = true;
    ReleaseWorldPasses();
    return false;
  }
  view_model_ = ViewModelPass::Create(*scene_);
  if (!(view_target_ = ViewTarget::Create(&reason))) {
    log::Errorf("renderer: the 3D view cannot be drawn: ", reason);
    world_passes_failed_ = true;
    ReleaseWorldPasses();
    return false;
  }
  ReportGlErrors("3D view set-up");
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
  log::Infof("3D passes built in ", took.count(), " ms");
  return true;
}

void GlRenderer::ReleaseWorldPasses() {
  if (!scene_ && !sky_ && !weather_ && !effects_ && !view_model_ && !view_target_) return;
  // Nothing of theirs stays bound, so that the driver lets go of it with the names: a texture
  // still bound to a unit, or a program still in use, would outlive its deletion.
  glUseProgram(0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  GLint units = 0;
  glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
  for (GLint unit = 0; unit < std::min(units, 32); ++unit) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glBindSampler(static_cast<GLuint>(unit), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  view_model_.reset();  // it draws with the scene pass
  effects_.reset();
  weather_.reset();
  sky_.reset();
  scene_.reset();
  view_target_.reset();
  glFinish();  // the frames in flight still hold what they drew with
  // Mesa keeps the last picture read back (a picture's offscreen target) for the next read;
  // a read of one pixel of the window takes its place.
  std::uint8_t pixel[4];
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  // The driver's copies of programs and textures go back to the system, not only to the heap
  // (a millisecond, once, on a menu).
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

bool GlRenderer::SetWorldViewWanted(bool wanted) {
  world_view_wanted_ = wanted;
  if (!wanted) return true;
  frames_without_world_ = 0;
  return EnsureWorldPasses();
}

float NextSceneScale(float scale, double frame_ms, double target_ms, float lowest) {
  if (!(frame_ms > 0.0) || !(target_ms > 0.0)) return scale;
  const double ratio = frame_ms / target_ms;
  // Over the budget: down at once; well under it: up slowly (a step too far costs frames).
  if (ratio > 0.97) {
    // Aim a little under the budget, as if the whole frame were pixels (it is mostly).
    const double want = scale * std::sqrt(0.9 / ratio);
    scale = static_cast<float>(std::max(want, scale * 0.85));
  } else if (ratio < 0.75) {
    scale = std::min(scale * 1.04f, scale + 0.05f);
  } else {
    return scale;
  }
  scale = std::round(scale * 40.0f) / 40.0f;
  return std::clamp(scale, std::clamp(lowest, kLeastSceneScale, kMaxSceneScale), kMaxSceneScale);
}

void GlRenderer::SetDynamicSceneScale(bool dynamic) {
  dynamic_wanted_ = dynamic;
  dynamic_scale_ = dynamic && software_ && !scale_fixed_by_user_ && !(choice_.fixed > 0.0f);
  if (!dynamic_scale_) scene_scale_ = fixed_scale_;
  const float lowest = std::clamp(choice_.lowest, kLeastSceneScale, kMaxSceneScale);
  if (dynamic_scale_) scene_scale_ = std::clamp(scene_scale_, lowest, kMaxSceneScale);
  smoothed_frame_ms_ = 0.0;
  frames_since_scale_change_ = 0;
}

void GlRenderer::ChooseSceneScale(const SceneScaleChoice& choice) {
  choice_ = choice;
  if (!scale_fixed_by_user_) {
    const float start = software_ ? kSoftwareSceneScale : 1.0f;
    fixed_scale_ =
        choice.fixed > 0.0f ? std::clamp(choice.fixed, kLeastSceneScale, kMaxSceneScale) : start;
  }
  SetDynamicSceneScale(dynamic_wanted_);
}

void GlRenderer::ReportFrameTime(double work_ms, double target_ms) {
  if (!dynamic_scale_ || !(work_ms > 0.0)) return;
  // Menus and loading screens draw no 3D view: their quick frames say nothing about one.
  if (!last_frame_drew_view_) return;
  // A frame far over (a level loading, the window moved) says nothing about drawing.
  if (work_ms > 250.0) return;
  smoothed_frame_ms_ =
      smoothed_frame_ms_ > 0.0 ? smoothed_frame_ms_ * 0.85 + work_ms * 0.15 : work_ms;
  // A change shows in the figures after a few frames: wait for them before the next one.
  if (++frames_since_scale_change_ < 12) return;
  // The player's frame-rate target, unless the frames are paced slower than that anyway.
  const double budget_ms = std::max(target_ms, 1000.0 / std::max(choice_.target_fps, 1));
  const float next = NextSceneScale(scene_scale_, smoothed_frame_ms_, budget_ms, choice_.lowest);
  if (next != scene_scale_) {
    scene_scale_ = next;
    frames_since_scale_change_ = 0;
  }
}

void GlRenderer::Render(const RenderFrame& frame) {
  const std::int64_t frame_number = stats_.frames + 1;
  stats_ = RenderStats{};
  stats_.frames = frame_number;
  const double time =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  if (DrawsWorldView(frame, world_view_wanted_)) {
    frames_without_world_ = 0;
    EnsureWorldPasses();
  } else if (++frames_without_world_ >= kWorldPassesIdleFrames) {
    ReleaseWorldPasses();
  }
  DrawFrame(frame, time, frame_number);
  last_frame_drew_view_ = !frame.instances.empty();
  // Kept so that a capture after Present can draw the same picture again
  // (copying reuses the lists' memory: a few microseconds a frame).
  last_frame_ = frame;
  last_time_ = time;
  has_last_frame_ = true;
  presents_at_render_ = window_.presents();
}

void GlRenderer::DrawFrame(const RenderFrame& frame, double time, std::int64_t frame_number) {
  if (world_passes_built()) {
    Draw(frame, time, frame_number);
    return;
  }
  // What Draw gives for a frame without a 3D view (or when the 3D passes cannot be built):
  // the background colour over the whole window, then the overlay.
  const glm::ivec2 screen = window_.DrawableSize();
  if (screen.x <= 0 || screen.y <= 0) return;  // minimised
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  const glm::vec3 clear = frame.sky.enabled ? frame.sky.horizon : frame.clear_color;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  overlay_->Draw(frame.overlay, screen, frame_number, stats_);
  ReportGlErrors("frame");
}

void GlRenderer::Draw(const RenderFrame& frame, double time, std::int64_t frame_number) {
  const glm::ivec2 screen = window_.DrawableSize();
  if (screen.x <= 0 || screen.y <= 0) return;  // minimised
  RenderCamera camera = frame.camera;
  if (camera.viewport.x <= 0 || camera.viewport.y <= 0) camera.viewport = screen;
  const CameraMatrices matrices = ComputeCameraMatrices(camera);

  // The 3D view's size: the window's, or a share of it on a CPU rasteriser.
  const glm::ivec2 view =
      scene_scale_ < 1.0f
          ? glm::max(glm::ivec2(glm::vec2(screen) * scene_scale_ + 0.5f), glm::ivec2(1))
          : screen;
  // The sun's shadow map first (when due): it draws into its own target.
  scene_->set_time(time);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  scene_->UpdateShadows(frame, view, stats_);
  // Always into its own target, even at the window's size: the window has no depth buffer.
  const bool own_target = BindSceneTarget(view);

  glViewport(0, 0, own_target ? view.x : screen.x, own_target ? view.y : screen.y);
  const glm::vec3 clear = frame.sky.enabled ? frame.sky.horizon : frame.clear_color;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view mirrors the left-handed world into GL's right-handed eye space,
  // so outward faces arrive clockwise on screen.
  glFrontFace(GL_CW);
  scene_->DrawOpaque(frame, matrices, stats_);
  if (frame.sky.enabled) {
    const glm::vec3 dir = frame.light.direction;
    const glm::vec3 to_sun = glm::dot(dir, dir) > 0.0f ? -glm::normalize(dir) : glm::vec3(0, 1, 0);
    sky_->Draw(frame.sky, to_sun, frame.light.color * frame.light.intensity, time, matrices,
               stats_);
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  scene_->DrawBlended(stats_);
  glDepthMask(GL_TRUE);
  weather_->Draw(frame.weather, camera, matrices, time, stats_, software_ ? scene_scale_ : 1.0f);
  // Effects over the world, then the weapon in hand over everything 3D.
  effects_->Draw(frame, matrices, stats_);
  view_model_->Draw(frame, stats_);

  if (own_target) {
    // Stretched to the window, filtered; the overlay then draws at full size on top. (A
    // sharpening pass over the window's pixels was tried: 12 ms a frame on two cores.)
    view_target_->StretchToWindow(screen);
  }
  overlay_->Draw(frame.overlay, screen, frame_number, stats_);
  ReportGlErrors("frame");
}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::BindSceneTarget(glm::ivec2 size) {
  if (target_refused_ || !view_target_) return false;
  if (view_target_->Bind(size)) return true;
  // OpenGL 3.3 promises these formats; a driver that breaks that draws the view straight
  // into the window, whose missing depth buffer then leaves far faces over near ones.
  log::Errorf("the 3D view's ", size.x, " x ", size.y,
              " offscreen target is refused by this driver; the view is drawn without depth");
  scene_scale_ = 1.0f;  // this driver draws the view at full size
  fixed_scale_ = 1.0f;
  dynamic_scale_ = false;
  software_ = false;
  target_refused_ = true;
  return false;
}

SpriteId GlRenderer::RegisterSprite(std::string_view name, const Image& image) {
  if (!CheckSpriteImage(name, image)) return kNoSprite;
  // A picture larger than the driver's textures (with the atlas's 1-pixel border) is refused
  // here rather than failing in GL.
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  if (most > 0 && (image.width + 2 > most || image.height + 2 > most)) {
    log::Warnf("sprite '", name, "': ", image.width, " x ", image.height,
               " pixels do not fit this driver's textures of at most ", most, " x ", most,
               "; not registered");
    return kNoSprite;
  }
  const SpriteId id = sprites_.Assign(name, {image.width, image.height});
  overlay_->SetSprite(id, image);
  return id;
}

SpriteId GlRenderer::RenderSprite(std::string_view name, glm::ivec2 size,
                                  const RenderFrame& frame) {
  RenderStats counters;  // not the last frame's
  if (size.x <= 0 || size.y <= 0) return kNoSprite;
  // The pictures are drawn at start-up, before any 3D view: the scene pass is built for them
  // and let go with the others once the menus have shown the overlay alone for a while.
  frames_without_world_ = 0;
  const Image picture = EnsureScenePass() ? DrawPicture(*scene_, frame, size, counters) : Image{};
  // A driver without offscreen targets still gets a picture of the size the layout expects.
  return RegisterSprite(name, picture.width > 0 ? picture : PlaceholderPicture(size));
}

SpriteId GlRenderer::LoadSprite(std::string_view name, const std::string& path) {
  const std::optional<Image> image = LoadImageFile(path);
  return image ? RegisterSprite(name, *image) : kNoSprite;
}

Image GlRenderer::CaptureFrame() {
  const glm::ivec2 size = window_.DrawableSize();
  Image image;
  if (size.x <= 0 || size.y <= 0) return image;
  if (has_last_frame_ && window_.presents() != presents_at_render_) {
    // A swap leaves the back buffer undefined: draw the last frame again, as it was.
    const RenderStats counters = stats_;
    DrawFrame(last_frame_, last_time_, stats_.frames);
    stats_ = counters;
    presents_at_render_ = window_.presents();
  }
  image.width = size.x;
  image.height = size.y;
  const std::size_t row = static_cast<std::size_t>(size.x) * 4;
  std::vector<std::uint8_t> bottom_up(row * size.y);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
  // GL's rows start at the bottom; pictures start at the top.
  image.rgba.resize(bottom_up.size());
  for (int y = 0; y < size.y; ++y)
    std::copy_n(bottom_up.data() + row * (size.y - 1 - y), row, image.rgba.data() + row * y);
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  ReportGlErrors("frame capture");
  return image;
}

bool GlRenderer::Screenshot(const std::string& png_path) {
  const Image image = CaptureFrame();
  if (image.rgba.empty()) {
    log::Warnf("screenshot '", png_path, "' skipped: the window has no drawable area");
    return false;
  }
  return WritePng(png_path, image);
}

void GlRenderer::Finish() const { glFinish(); }

}  // namespace rl
