#include "engine/render/gl/weather_pass.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/gl/shaders.h"
#include "engine/render/weather_look.h"

namespace rl {

std::unique_ptr<WeatherPass> WeatherPass::Create(std::string* error) {
  std::unique_ptr<WeatherPass> pass(new WeatherPass());
  pass->program_ =
      BuildProgram("weather", shaders::kWeatherVertex, shaders::kWeatherFragment, error);
  if (!pass->program_) return nullptr;
  const GlProgram& p = pass->program_;
  pass->u_ = {UniformLocation(p, "u_view_projection"),
              UniformLocation(p, "u_camera"),
              UniformLocation(p, "u_offset"),
              UniformLocation(p, "u_box"),
              UniformLocation(p, "u_time"),
              UniformLocation(p, "u_sway"),
              UniformLocation(p, "u_size"),
              UniformLocation(p, "u_axis"),
              UniformLocation(p, "u_cam_right"),
              UniformLocation(p, "u_cam_up"),
              UniformLocation(p, "u_color"),
              UniformLocation(p, "u_streak")};
  const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  // Fixed pseudo-random seeds: the same weather every run.
  std::vector<glm::vec4> seeds(kMaxWeatherParticles);
  std::uint32_t state = 0x9E3779B9u;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  for (glm::vec4& s : seeds) s = {next(), next(), next(), next()};

  pass->vao_ = GlVertexArray::Create();
  pass->corners_ = GlBuffer::Create();
  pass->seeds_ = GlBuffer::Create();
  glBindVertexArray(pass->vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, pass->corners_.id());
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, pass->seeds_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(seeds.size() * sizeof(glm::vec4)),
               seeds.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);
  return pass;
}

void WeatherPass::Draw(const Weather& weather, const RenderCamera& camera,
                       const CameraMatrices& matrices, double time, RenderStats& stats) {
  const int count = ParticleCount(weather);
  if (count <= 0) return;
  const WeatherLook look = LookOf(weather.kind);
  const glm::vec3 velocity = look.velocity + weather.wind;
  // Wrapped in double so that hours of play keep centimetre precision.
  glm::vec3 offset;
  for (int a = 0; a < 3; ++a)
    offset[a] = static_cast<float>(std::fmod(static_cast<double>(velocity[a]) * time, look.box));
  const glm::vec3 axis =
      look.streak && glm::length(velocity) > 0.0f ? glm::normalize(velocity) : glm::vec3(0.0f);
  const glm::vec3 right = camera.rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = camera.rotation * glm::vec3(0, 1, 0);

  glUseProgram(program_.id());
  glUniformMatrix4fv(u_.view_projection, 1, GL_FALSE, &matrices.view_projection[0][0]);
  glUniform3fv(u_.camera, 1, &camera.position[0]);
  glUniform3fv(u_.offset, 1, &offset[0]);
  glUniform1f(u_.box, look.box);
  glUniform1f(u_.time, static_cast<float>(std::fmod(time, 3600.0)));
  glUniform1f(u_.sway, look.sway);
  glUniform2fv(u_.size, 1, &look.half_size[0]);
  glUniform3fv(u_.axis, 1, &axis[0]);
  glUniform3fv(u_.cam_right, 1, &right[0]);
  glUniform3fv(u_.cam_up, 1, &up[0]);
  glUniform4fv(u_.color, 1, &look.color[0]);
  glUniform1i(u_.streak, look.streak ? 1 : 0);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_.id());
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  ++stats.draw_calls;
  stats.particles = count;
}

}  // namespace rl
