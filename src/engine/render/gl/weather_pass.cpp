#include "engine/render/gl/weather_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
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
  pass->splash_program_ =
      BuildProgram("splash", shaders::kSplashVertex, shaders::kSplashFragment, error);
  if (!pass->splash_program_) return nullptr;
  const GLuint sp = pass->splash_program_.id();
  pass->splash_view_projection_ = glGetUniformLocation(sp, "u_view_projection");
  pass->splash_camera_ = glGetUniformLocation(sp, "u_camera");
  pass->splash_time_ = glGetUniformLocation(sp, "u_time");
  pass->splash_ground_ = glGetUniformLocation(sp, "u_ground");
  pass->splash_box_ = glGetUniformLocation(sp, "u_box");
  pass->splash_color_ = glGetUniformLocation(sp, "u_color");
  // Fixed pseudo-random seeds: the same weather every run.
  std::uint32_t state = 0x9E3779B9u;
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  struct Vertex {
    glm::vec2 corner;  // -1..1
    glm::vec4 seed;
  };
  static_assert(kMaxWeatherParticles * 4 <= 65536, "16-bit indices");
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  vertices.reserve(kMaxWeatherParticles * 4);
  indices.reserve(kMaxWeatherParticles * 6);
  for (int i = 0; i < kMaxWeatherParticles; ++i) {
    const glm::vec4 seed(next(), next(), next(), next());
    const auto first = static_cast<std::uint16_t>(vertices.size());
    for (const glm::vec2 corner :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
      vertices.push_back({corner, seed});
    for (const int k : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<std::uint16_t>(first + k));
  }

  pass->vao_ = GlVertexArray::Create();
  pass->vertices_ = GlBuffer::Create();
  pass->indices_ = GlBuffer::Create();
  glBindVertexArray(pass->vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, pass->vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, seed)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->indices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  return pass;
}

void WeatherPass::Draw(const Weather& weather, const RenderCamera& camera,
                       const CameraMatrices& matrices, double time, RenderStats& stats,
                       float view_scale) {
  const int count = ParticleCount(weather, view_scale);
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
  glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
  ++stats.draw_calls;
  stats.triangles += 2 * count;
  stats.particles = count;
  if (weather.kind == WeatherKind::Rain) {
    // Splashes on the ground under the player (the eye about 1.6 m above it).
    constexpr float kEyeHeight = 1.62f;
    const int splashes = std::max(1, count / 16);
    const glm::vec4 colour(0.85f, 0.88f, 0.95f, 0.7f);
    glUseProgram(splash_program_.id());
    glUniformMatrix4fv(splash_view_projection_, 1, GL_FALSE, &matrices.view_projection[0][0]);
    glUniform3fv(splash_camera_, 1, &camera.position[0]);
    glUniform1f(splash_time_, static_cast<float>(std::fmod(time, 3600.0)));
    glUniform1f(splash_ground_, camera.position.y - kEyeHeight);
    glUniform1f(splash_box_, 16.0f);
    glUniform4fv(splash_color_, 1, &colour[0]);
    glDrawElements(GL_TRIANGLES, splashes * 6, GL_UNSIGNED_SHORT, nullptr);
    ++stats.draw_calls;
    stats.particles += splashes;
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace rl
