#include "engine/render/gl/view_target.h"

#include "engine/render/gl/shaders.h"

namespace rl {

std::unique_ptr<ViewTarget> ViewTarget::Create(std::string* error) {
  std::unique_ptr<ViewTarget> target(new ViewTarget());
  target->program_ =
      BuildProgram("view stretch", shaders::kStretchVertex, shaders::kStretchFragment, error);
  if (!target->program_) return nullptr;
  glUseProgram(target->program_.id());
  glUniform1i(UniformLocation(target->program_, "u_view"), 0);
  glUseProgram(0);
  target->rectangle_ = MakeViewRectangle();
  return target;
}

ViewTarget::~ViewTarget() { Release(); }

void ViewTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = depth_ = 0;
  color_.Reset();
  size_ = glm::ivec2(0);
}

bool ViewTarget::Bind(glm::ivec2 size) {
  if (framebuffer_ && size_ == size) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
  }
  Release();
  color_ = GlTexture::Create();
  glBindTexture(GL_TEXTURE_2D, color_.id());
  // Blue-green-red-alpha bytes: the order Mesa's CPU rasteriser reads in its fast path for a
  // stretched copy (a few times quicker than its general one); any GPU takes it as well.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.x, size.y, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.id(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Release();
    return false;
  }
  size_ = size;
  return true;
}

void ViewTarget::StretchToWindow(glm::ivec2 screen) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  // The fast path takes a plain copy: no depth test, no blending.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_.id());
  glBindSampler(0, 0);  // the texture's own filter, not a pass's sampler left on the unit
  glBindVertexArray(rectangle_.vao.id());
  glDrawArrays(GL_TRIANGLES, 0, kViewRectangleVertices);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace rl
