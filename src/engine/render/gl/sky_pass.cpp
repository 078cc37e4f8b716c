#include "engine/render/gl/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/render/gl/shaders.h"

namespace rl {
namespace {

constexpr int kSegments = 32;      // around the vertical axis
constexpr int kRingsPerHalf = 12;  // from the horizon to one pole

struct Dome {
  std::vector<glm::vec3> directions;
  std::vector<std::uint16_t> indices;
};

// Unit directions on rings of elevation. The gradient goes with the square root
// of the elevation's sine, so rings are spaced evenly in that root: the colour
// is then nearly linear between neighbouring rings and per-vertex colour is
// indistinguishable from computing it per pixel.
Dome BuildDome() {
  Dome dome;
  std::vector<float> heights;  // sin(elevation), bottom pole to top pole
  for (int k = kRingsPerHalf; k >= -kRingsPerHalf; --k) {
    const float root = static_cast<float>(k) / kRingsPerHalf;
    heights.push_back(-root * std::abs(root));
  }
  for (const float h : heights) {
    const float across = std::sqrt(std::max(0.0f, 1.0f - h * h));
    for (int s = 0; s <= kSegments; ++s) {
      const float phi = glm::two_pi<float>() * static_cast<float>(s) / kSegments;
      dome.directions.emplace_back(across * std::cos(phi), h, across * std::sin(phi));
    }
  }
  const int row = kSegments + 1;
  for (int r = 0; r + 1 < static_cast<int>(heights.size()); ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const auto a = static_cast<std::uint16_t>(r * row + s);
      const auto b = static_cast<std::uint16_t>(a + 1);
      const auto c = static_cast<std::uint16_t>(a + row);
      const auto d = static_cast<std::uint16_t>(c + 1);
      dome.indices.insert(dome.indices.end(), {a, b, d, a, d, c});
    }
  }
  return dome;
}

}  // namespace

std::unique_ptr<SkyPass> SkyPass::Create(std::string* error) {
  std::unique_ptr<SkyPass> pass(new SkyPass());
  pass->program_ = BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!pass->program_) return nullptr;
  pass->u_view_projection_ = UniformLocation(pass->program_, "u_view_projection");
  pass->u_top_ = UniformLocation(pass->program_, "u_top");
  pass->u_horizon_ = UniformLocation(pass->program_, "u_horizon");
  pass->u_bottom_ = UniformLocation(pass->program_, "u_bottom");

  const Dome dome = BuildDome();
  pass->index_count_ = static_cast<GLsizei>(dome.indices.size());
  pass->vao_ = GlVertexArray::Create();
  pass->vertices_ = GlBuffer::Create();
  pass->indices_ = GlBuffer::Create();
  glBindVertexArray(pass->vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, pass->vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.directions.size() * sizeof(glm::vec3)),
               dome.directions.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->indices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(dome.indices.size() * sizeof(std::uint16_t)),
               dome.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  return pass;
}

void SkyPass::Draw(const Sky& sky, const CameraMatrices& matrices, RenderStats& stats) {
  glUseProgram(program_.id());
  glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, &matrices.view_projection[0][0]);
  glUniform3fv(u_top_, 1, &sky.top[0]);
  glUniform3fv(u_horizon_, 1, &sky.horizon[0]);
  glUniform3fv(u_bottom_, 1, &sky.bottom[0]);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // seen from inside
  glBindVertexArray(vao_.id());
  glDrawElements(GL_TRIANGLES, index_count_, GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  ++stats.draw_calls;
  stats.triangles += index_count_ / 3;
}

}  // namespace rl
