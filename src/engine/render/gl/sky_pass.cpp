/*
 * Paints the sky as one view-filling rectangle of two triangles, with a sun disc and drifting
 * clouds read from a noise texture made on the CPU. Create does the costly work once: program,
 * uniform locations, noise with its mip chain, and rectangle. Draw then sends the sky's values and
 * relies on the depth buffer to keep the sky behind geometry, so it belongs after the opaque world
 * and needs the depth test on. It sets fixed GL state on the way out instead of restoring what it
 * found.
 */
#include "engine/render/gl/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/render/gl/shaders.h"
#include "engine/render/surface_textures.h"

namespace rl {

std::unique_ptr<SkyPass> SkyPass::Create(std::string* error) {
  std::unique_ptr<SkyPass> pass(new SkyPass());
  pass->program_ = BuildProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment, error);
  if (!pass->program_) return nullptr;
  pass->u_inverse_ = UniformLocation(pass->program_, "u_inverse_view_rotation_projection");
  pass->u_top_ = UniformLocation(pass->program_, "u_top");
  pass->u_horizon_ = UniformLocation(pass->program_, "u_horizon");
  pass->u_bottom_ = UniformLocation(pass->program_, "u_bottom");
  const GLuint id = pass->program_.id();
  // glGetUniformLocation gives -1 for a uniform that the linked program does not use, and
  // glUniform calls ignore -1.
  pass->u_to_sun_ = glGetUniformLocation(id, "u_to_sun");
  pass->u_sun_color_ = glGetUniformLocation(id, "u_sun_color");
  pass->u_sun_disc_ = glGetUniformLocation(id, "u_sun_disc");
  pass->u_sun_cos_ = glGetUniformLocation(id, "u_sun_cos");
  pass->u_clouds_ = glGetUniformLocation(id, "u_clouds");
  pass->u_cloud_color_ = glGetUniformLocation(id, "u_cloud_color");
  pass->u_cloud_offset_ = glGetUniformLocation(id, "u_cloud_offset");
  glUseProgram(id);
  // The sampler stays on unit 3 for the program's life, so Draw must bind the noise to
  // GL_TEXTURE3. glUniform1i writes to the current program, hence the glUseProgram before it.
  glUniform1i(glGetUniformLocation(id, "u_cloud_noise"), 3);
  glUseProgram(0);

  // The cloud noise: one channel, tileable, mip-mapped.
  constexpr int kCloud = 128;
  std::vector<std::uint8_t> noise(kCloud * kCloud);
  for (int y = 0; y < kCloud; ++y)
    for (int x = 0; x < kCloud; ++x)
      noise[y * kCloud + x] = static_cast<std::uint8_t>(
          255.0f * TileableNoise((x + 0.5f) / kCloud, (y + 0.5f) / kCloud, 4, 5, 77));
  pass->cloud_texture_ = GlTexture::Create();
  glBindTexture(GL_TEXTURE_2D, pass->cloud_texture_.id());
  // Rows are packed one byte per texel. With the default alignment of 4, the 2-texel rows of a
  // small level would be read 4 bytes apart, past the end of the data.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Its mip levels made here, as the driver would make them: a CPU rasteriser's first mip
  // generation in a process costs it a hundred milliseconds and more.
  std::vector<std::uint8_t> smaller;
  int level = 0;
  // Edges run 128, 64, ... 1, which makes levels 0 to 7. Each pass halves noise into smaller and
  // swaps them, so noise holds the level to upload next.
  for (int edge = kCloud;; edge /= 2, ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_R8, edge, edge, 0, GL_RED, GL_UNSIGNED_BYTE,
                 noise.data());
    if (edge == 1) break;
    smaller.resize(static_cast<std::size_t>(edge / 2) * (edge / 2));
    HalveMipLevel(noise.data(), edge / 2, 1, smaller.data());
    noise.swap(smaller);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // One level per read (not a blend of two): half the texel reads, and the noise is soft.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);

  pass->rectangle_ = MakeViewRectangle();
  return pass;
}

// With time 0 the clouds stand at their starting offset; the sun is white and straight overhead.
void SkyPass::Draw(const Sky& sky, const CameraMatrices& matrices, RenderStats& stats) {
  Draw(sky, glm::vec3(0, 1, 0), glm::vec3(1.0f), 0.0, matrices, stats);
}

void SkyPass::Draw(const Sky& sky, const glm::vec3& to_sun, const glm::vec3& sun_color, double time,
                   const CameraMatrices& matrices, RenderStats& stats) {
  glUseProgram(program_.id());
  const float disc = std::clamp(sky.sun_disc, 0.0f, 1.0f);
  const float cover = std::clamp(sky.clouds, 0.0f, 1.0f);
  // Time is wrapped in double before it narrows to float, and whole turns of the repeating texture
  // are dropped: a drift of 0.01 at time 12345 gives 23.45, then 0.45.
  const glm::vec2 drift =
      glm::mod(sky.cloud_drift * static_cast<float>(std::fmod(time, 10000.0)), glm::vec2(1.0f));
  glUniform3fv(u_to_sun_, 1, &to_sun[0]);
  glUniform3fv(u_sun_color_, 1, &sun_color[0]);
  glUniform1f(u_sun_disc_, disc);
  glUniform1f(u_sun_cos_, std::cos(std::clamp(sky.sun_size, 0.001f, 0.5f)));
  glUniform1f(u_clouds_, cover);
  glUniform3fv(u_cloud_color_, 1, &sky.cloud_color[0]);
  glUniform2fv(u_cloud_offset_, 1, &drift[0]);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, cloud_texture_.id());
  // Back to unit 0, so that a later plain bind does not replace the noise on unit 3.
  glActiveTexture(GL_TEXTURE0);
  // Without the camera's position: the sky is at infinity, every ray starts at the eye.
  const glm::mat4 inverse =
      glm::inverse(matrices.projection * glm::mat4(glm::mat3(matrices.view)));
  glUniformMatrix4fv(u_inverse_, 1, GL_FALSE, &inverse[0][0]);
  glUniform3fv(u_top_, 1, &sky.top[0]);
  glUniform3fv(u_horizon_, 1, &sky.horizon[0]);
  glUniform3fv(u_bottom_, 1, &sky.bottom[0]);
  // A fragment on the far plane equals the cleared depth, which GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // seen from inside
  glBindVertexArray(rectangle_.vao.id());
  glDrawArrays(GL_TRIANGLES, 0, kViewRectangleVertices);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  ++stats.draw_calls;
  stats.triangles += 2;
}

}  // namespace rl
