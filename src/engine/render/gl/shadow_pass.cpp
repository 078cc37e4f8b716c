/*
 * Builds the matrix that maps a sphere of the world into the sun's clip space, and keeps a depth
 * texture with a framebuffer to render that view into. Create fills size_ and both GL objects, so
 * it must succeed before the other methods run. BeginDraw then points drawing at the map and
 * EndDraw points it back at the window, while CopyFrom fills one map from another without drawing
 * geometry.
 */
#include "engine/render/gl/shadow_pass.h"

#include <cmath>

namespace rl {

glm::mat4 SunViewProjection(const glm::vec3& direction, const glm::vec3& center, float radius) {
  // A zero vector can't be normalised, so it counts as light falling straight down.
  const glm::vec3 f = glm::dot(direction, direction) > 0.0f ? glm::normalize(direction)
                                                            : glm::vec3(0, -1, 0);
  // The helper must not run parallel to f, or the cross product vanishes. Light straight down, f =
  // (0,-1,0), takes the z helper and gives r = (1,0,0) and u = (0,0,1).
  const glm::vec3 helper = std::abs(f.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::vec3 r = glm::normalize(glm::cross(helper, f));
  const glm::vec3 u = glm::cross(f, r);
  const float inv = 1.0f / std::max(radius, 1e-3f);
  // Rows: right and up scaled into -1..1; depth along the light, nearest to the sun at -1.
  glm::mat4 m(1.0f);
  for (int c = 0; c < 3; ++c) {
    m[c][0] = r[c] * inv;
    m[c][1] = u[c] * inv;
    m[c][2] = f[c] * inv;
  }
  m[3][0] = -glm::dot(r, center) * inv;
  m[3][1] = -glm::dot(u, center) * inv;
  // With light straight down, centre (0,5,0) and radius 10 this term is 0.5, so a point at y = 5
  // gets depth 0 and one at y = 15 gets -1.
  m[3][2] = -glm::dot(f, center) * inv;
  return m;
}

bool ShadowMap::Create(int size, std::string* error) {
  size_ = size;
  texture_ = GlTexture::Create();
  glBindTexture(GL_TEXTURE_2D, texture_.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  // Linear filtering of a comparison: the 2x2 texels around a point are tested and blended,
  // which softens the edges for the price of one read.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float lit[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // outside the map: in the sun
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  framebuffer_ = GlHandle<FramebufferTraits>::Create();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_.id(), 0);
  // The framebuffer has depth only, so colour output and colour reads are switched off.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    if (error) *error = "shadow map framebuffer incomplete";
    return false;
  }
  return true;
}

void ShadowMap::BeginDraw(bool clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glViewport(0, 0, size_, size_);
  // glClear obeys the depth mask, so writes must be on before the clear.
  glDepthMask(GL_TRUE);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::CopyFrom(const ShadowMap& other) {
  // A plain copy of the texels where the driver has one (GL 4.3); a blit otherwise.
  static const bool can_copy = epoxy_gl_version() >= 43 ||
                               epoxy_has_gl_extension("GL_ARB_copy_image");
  if (can_copy && other.size_ == size_) {
    glCopyImageSubData(other.texture_.id(), GL_TEXTURE_2D, 0, 0, 0, 0, texture_.id(), GL_TEXTURE_2D,
                       0, 0, 0, 0, size_, size_, 1);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, other.framebuffer_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_.id());
  // GL accepts a depth blit only with GL_NEAREST.
  glBlitFramebuffer(0, 0, other.size_, other.size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMap::EndDraw(const glm::ivec2& screen) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
}

}  // namespace rl
