#include "engine/render/gl/sky_pass.h"

#include "engine/render/gl/shaders.h"

namespace rl {

std::unique_ptr<SkyPass> SkyPass::Create(std::string* error) {
  std::unique_ptr<SkyPass> pass(new SkyPass());
  pass->program_ = BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!pass->program_) return nullptr;
  pass->u_inverse_ = UniformLocation(pass->program_, "u_inverse_view_projection");
  pass->u_camera_ = UniformLocation(pass->program_, "u_camera");
  pass->u_top_ = UniformLocation(pass->program_, "u_top");
  pass->u_horizon_ = UniformLocation(pass->program_, "u_horizon");
  pass->u_bottom_ = UniformLocation(pass->program_, "u_bottom");
  pass->vao_ = GlVertexArray::Create();
  return pass;
}

void SkyPass::Draw(const Sky& sky, const RenderCamera& camera, const CameraMatrices& matrices,
                   RenderStats& stats) {
  const glm::mat4 inverse = glm::inverse(matrices.view_projection);
  glUseProgram(program_.id());
  glUniformMatrix4fv(u_inverse_, 1, GL_FALSE, &inverse[0][0]);
  glUniform3fv(u_camera_, 1, &camera.position[0]);
  glUniform3fv(u_top_, 1, &sky.top[0]);
  glUniform3fv(u_horizon_, 1, &sky.horizon[0]);
  glUniform3fv(u_bottom_, 1, &sky.bottom[0]);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // the screen triangle's winding is not the meshes'
  glBindVertexArray(vao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  ++stats.draw_calls;
}

}  // namespace rl
