/*
 * Renders a copy of a frame, stripped of its surroundings, into an offscreen target at
 * kPictureSupersample times the asked size, reads it back and averages it down to an image. The
 * scene pass does the drawing, opaque runs before blended ones, while this code sets the GL state
 * those calls expect. Viewport, blending and culling stay as set here, so whatever draws next must
 * set its own.
 */
#include "engine/render/gl/picture_pass.h"

#include <algorithm>

#include "engine/render/camera_math.h"
#include "platform/log.h"

namespace rl {

namespace {

// An offscreen colour and depth target, released when it goes out of scope.
struct Target {
  // Zero means not created, which lets the destructor run after a Make that never happened or
  // failed.
  GLuint framebuffer = 0, color = 0, depth = 0;
  ~Target() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) glDeleteRenderbuffers(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
  }
  // Leaves the new framebuffer bound whether or not it is complete, so the caller has to bind the
  // window's again in both cases.
  bool Make(glm::ivec2 size) {
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
};

}  // namespace

Image DrawPicture(ScenePass& pass, const RenderFrame& frame, glm::ivec2 size, RenderStats& stats) {
  Image image;
  if (size.x <= 0 || size.y <= 0) return image;
  constexpr int ss = kPictureSupersample;
  const glm::ivec2 big = size * ss;
  Target target;
  if (!target.Make(big)) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    log::Warnf("picture of ", size.x, " x ", size.y, ": this driver refuses the offscreen target");
    return image;
  }
  // The copy must live until DrawBlended returns, because the runs planned by DrawOpaque point at
  // materials inside its instances.
  RenderFrame look = frame;
  look.camera.viewport = big;
  look.shadows.enabled = false;
  look.sky.enabled = false;
  look.fog.enabled = false;
  look.weather = Weather{};
  look.view_model = ViewModelLayer{};
  look.particles.clear();
  look.overlay.clear();
  const CameraMatrices matrices = ComputeCameraMatrices(look.camera);

  glViewport(0, 0, big.x, big.y);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  // glClear obeys the depth mask: with writes off, the depth buffer would keep undefined contents.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // as the world view: the left-handed world mirrored into GL's eye space
  pass.DrawOpaque(look, matrices, stats);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  pass.DrawBlended(stats);
  glDepthMask(GL_TRUE);

  std::vector<std::uint8_t> samples(static_cast<std::size_t>(big.x) * big.y * 4);
  // Rows are read without padding, as the sample indexing below assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, big.x, big.y, GL_RGBA, GL_UNSIGNED_BYTE, samples.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ReportGlErrors("model picture");

  // Each pixel averages its samples weighted by their cover, so edges fade into the
  // transparent background without a dark fringe; GL's rows start at the bottom.
  image.width = size.x;
  image.height = size.y;
  image.rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      float rgb[3] = {0, 0, 0};
      float alpha = 0.0f;
      for (int sy = 0; sy < ss; ++sy)
        for (int sx = 0; sx < ss; ++sx) {
          const std::uint8_t* s =
              &samples[(static_cast<std::size_t>(y * ss + sy) * big.x + (x * ss + sx)) * 4];
          // With two samples of red 200 at full cover and two empty, the sums are 400 and 2:
          // colour 400 / 2 = 200, alpha 2 / 4 * 255 + 0.5 = 128.
          const float a = s[3] / 255.0f;
          for (int c = 0; c < 3; ++c) rgb[c] += s[c] * a;
          alpha += a;
        }
      std::uint8_t* out = &image.rgba[(static_cast<std::size_t>(size.y - 1 - y) * size.x + x) * 4];
      for (int c = 0; c < 3; ++c)
        out[c] =
            alpha > 0.0f ? static_cast<std::uint8_t>(std::clamp(rgb[c] / alpha, 0.0f, 255.0f)) : 0;
      out[3] =
          static_cast<std::uint8_t>(std::clamp(alpha / (ss * ss) * 255.0f + 0.5f, 0.0f, 255.0f));
    }
  return image;
}

}  // namespace rl
