/*
 * Draws particles as instanced quads in at most two draw calls. Create builds the program and a
 * vertex array holding one shared quad plus four attributes per instance. Draw gathers the visible
 * particles into a single buffer, alpha-blended ones in front and additive ones behind, uploads
 * it, and has DrawRange draw each part under its own blend function. Both need a current GL
 * context.
 */
#include "engine/render/gl/effects_pass.h"

#include "engine/render/gl/effects_shaders.h"
#include "engine/render/gl/scene_pass.h"

namespace rl {

std::unique_ptr<EffectsPass> EffectsPass::Create(std::string* error) {
  std::unique_ptr<EffectsPass> pass(new EffectsPass());
  pass->program_ = BuildProgram("effects", shaders::kEffectVertex, shaders::kEffectFragment, error);
  if (!pass->program_) return nullptr;
  const GlProgram& p = pass->program_;
  pass->view_projection_ = UniformLocation(p, "u_view_projection");
  pass->camera_ = UniformLocation(p, "u_camera");
  pass->forward_ = UniformLocation(p, "u_forward");
  pass->cam_right_ = UniformLocation(p, "u_cam_right");
  pass->cam_up_ = UniformLocation(p, "u_cam_up");
  pass->fog_ = UniformLocation(p, "u_fog");
  pass->fog_color_ = UniformLocation(p, "u_fog_color");
  pass->additive_ = UniformLocation(p, "u_additive");

  pass->vao_ = GlVertexArray::Create();
  pass->corners_ = GlBuffer::Create();
  pass->instances_ = GlBuffer::Create();
  // Two triangles, wound for either facing: culling is off in this pass.
  const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glBindVertexArray(pass->vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, pass->corners_.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, pass->instances_.id());
  for (GLuint a = 1; a <= 4; ++a) {
    glEnableVertexAttribArray(a);
    // Advances the attribute once per instance, so all six corners read the same InstanceData. The
    // pointers are set in DrawRange, as they depend on where the range starts.
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return pass;
}

void EffectsPass::Draw(const RenderFrame& frame, const CameraMatrices& camera, RenderStats& stats) {
  if (frame.particles.empty()) return;
  data_.clear();
  int alpha_count = 0;
  // Walking the list twice groups by blend mode while keeping the frame's order within each group.
  // With 3 alpha and 2 additive particles, alpha_count is 3 and the additive range starts at index
  // 3.
  for (int pass = 0; pass < 2; ++pass)
    for (const Particle& p : frame.particles) {
      const bool additive = p.blend == ParticleBlend::Additive;
      if (additive != (pass == 1) || p.color.a <= 0.0f || p.size <= 0.0f) continue;
      data_.push_back({glm::vec4(p.position, p.size), p.color,
                       glm::vec4(p.stretch, static_cast<float>(p.shape)),
                       glm::vec4(p.normal, p.spin)});
      if (!additive) ++alpha_count;
    }
  if (data_.empty()) return;

  const glm::quat& q = frame.camera.rotation;
  const glm::vec3 right = q * glm::vec3(1, 0, 0), up = q * glm::vec3(0, 1, 0);
  const glm::vec3 forward = glm::normalize(q * glm::vec3(0, 0, 1));
  const glm::vec2 fog = FogFactor(frame.fog);
  glUseProgram(program_.id());
  glUniformMatrix4fv(view_projection_, 1, GL_FALSE, &camera.view_projection[0][0]);
  glUniform3fv(camera_, 1, &frame.camera.position[0]);
  glUniform3fv(forward_, 1, &forward[0]);
  glUniform3fv(cam_right_, 1, &right[0]);
  glUniform3fv(cam_up_, 1, &up[0]);
  glUniform2fv(fog_, 1, &fog[0]);
  glUniform3fv(fog_color_, 1, &frame.fog.color[0]);

  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(InstanceData)),
               data_.data(), GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // The depth test still hides particles behind solid surfaces, but without depth writes they
  // cannot cut holes in one another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  const int total = static_cast<int>(data_.size());
  if (alpha_count > 0) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawRange(0, alpha_count, false);
    ++stats.draw_calls;
  }
  if (total > alpha_count) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawRange(alpha_count, total - alpha_count, true);
    ++stats.draw_calls;
  }
  // Leaves alpha blending, culling and depth writes on for whatever draws next; with the depth
  // mask off, even glClear would leave the depth buffer untouched.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  stats.effect_particles = total;
}

void EffectsPass::DrawRange(int first, int count, bool additive) {
  glUniform1i(additive_, additive ? 1 : 0);
  // The range start goes into the attribute offsets because GL 3.3 has no draw call with a base
  // instance. An InstanceData is 64 bytes, so first = 3 starts at byte 192 and its column 2 at
  // 224. The pointers refer to the buffer bound to GL_ARRAY_BUFFER, so instances_ must still be
  // bound.
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(1 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
}

}  // namespace rl
