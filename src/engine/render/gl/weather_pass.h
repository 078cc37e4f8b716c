#pragma once
// Snow, rain and dust drawn as quads that wrap around the camera, none under cover; and the
// light shafts under openings in a roof, with motes of dust drifting in them.
//
// Every particle's four corners are stored once, each with the particle's
// seed, and a frame draws the first N particles with one plain indexed call.
// (Instancing four-vertex quads would be the obvious way, but Mesa's software
// rasteriser runs its whole vertex pipeline once per instance, which made a
// rain of 6,000 drops cost more than the town it falls on.)
#include <memory>
#include <string>

#include "engine/render/camera_math.h"
#include "engine/render/gl/gl_resources.h"
#include "platform/render.h"

namespace rl {

class WeatherPass {
 public:
  static std::unique_ptr<WeatherPass> Create(std::string* error);
  /// Draws the weather at `time` seconds (the renderer's own clock), blended, depth-tested;
  /// `view_scale` as for ParticleCount. The light shafts first (added to the picture), then
  /// the particles.
  void Draw(const Weather& weather, const RenderCamera& camera, const CameraMatrices& matrices,
            double time, RenderStats& stats, float view_scale = 1.0f);

 private:
  // The cover test's uniforms in one program.
  struct ShelterUniforms {
    GLint shelter_count, shelter_min, shelter_max, opening_count, openings;
  };
  static ShelterUniforms ShelterUniformsOf(const GlProgram& program);
  static void SetShelters(const ShelterUniforms& u, const Weather& weather);
  void DrawShafts(const Weather& weather, const RenderCamera& camera,
                  const CameraMatrices& matrices, double time, RenderStats& stats);

  WeatherPass() = default;
  GlProgram program_;
  ShelterUniforms shelters_{}, splash_shelters_{};
  GlVertexArray vao_;
  GlBuffer vertices_, indices_;
  struct {
    GLint view_projection, camera, offset, box, time, sway, size, axis, cam_right, cam_up;
    GLint color, streak;
  } u_{};
  GlProgram splash_program_;  // rain's splashes on the ground
  GLint splash_view_projection_ = -1, splash_camera_ = -1, splash_time_ = -1;
  GLint splash_ground_ = -1, splash_box_ = -1, splash_color_ = -1;
  GlProgram shaft_program_;  // the lit air under an opening
  GlVertexArray shaft_vao_;
  GlBuffer shaft_vertices_, shaft_indices_;
  GLsizei shaft_index_count_ = 0;
  struct {
    GLint view_projection, camera, top, radius, length, color;
  } shaft_u_{};
  GlProgram mote_program_;  // dust in the shafts, drawn with the weather's quads
  struct {
    GLint view_projection, camera, cam_right, cam_up, time, shaft_count, shafts, lengths, color;
  } mote_u_{};
};

}  // namespace rl
