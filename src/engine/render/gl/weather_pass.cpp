/*
 * Draws additive light shafts with motes in them, then falling particles round the camera, then
 * splashes when it rains. Create builds four programs and two static meshes; after that each frame
 * sends only uniforms, and the shaders place the quads from their stored seeds. Particles, motes
 * and splashes share one quad buffer and differ in program and in how many quads they take from
 * its start. Draw is the entry: it runs DrawShafts first, so shafts appear even when no particle
 * does. Both work with depth writes off and turn them on again, but blending and culling are not
 * put back as they were.
 */
#include "engine/render/gl/weather_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/gl/shaders.h"
#include "engine/render/gl/weather_shaders.h"
#include "engine/render/weather_look.h"

namespace rl {

// The shader's arrays are sized for these limits.
static_assert(kMaxWeatherShelters == 4 && kMaxWeatherOpenings == 16 && kMaxLightShafts == 8);

namespace {

// Motes use the first quads of the particle buffer, so kMaxWeatherParticles must be at least
// kMaxLightShafts * 48 = 384.
constexpr int kMotesPerShaft = 48;
constexpr int kShaftSegments = 32;

// A vertex source that starts after its #version line, with the cover test in front.
std::string WithShelterTest(const char* source) {
  // GLSL wants #version ahead of any other code, so it is added here, and the source passed in
  // must not carry its own.
  return std::string("#version 330 core\n") + shaders::kWeatherShelter + source;
}

}  // namespace

// The initialisers are positional: their order must match the fields of ShelterUniforms.
WeatherPass::ShelterUniforms WeatherPass::ShelterUniformsOf(const GlProgram& program) {
  return {UniformLocation(program, "u_shelter_count"), UniformLocation(program, "u_shelter_min"),
          UniformLocation(program, "u_shelter_max"), UniformLocation(program, "u_opening_count"),
          UniformLocation(program, "u_openings")};
}

// Sends the cover to whichever program is current, so the caller must make the program that owns
// these locations current first. Counts are clamped to the array sizes, which bounds both the
// local arrays and the uploads.
void WeatherPass::SetShelters(const ShelterUniforms& u, const Weather& weather) {
  const int shelters = std::clamp(weather.shelter_count, 0, kMaxWeatherShelters);
  glm::vec3 low[kMaxWeatherShelters], high[kMaxWeatherShelters];
  for (int i = 0; i < shelters; ++i) {
    low[i] = weather.shelters[static_cast<std::size_t>(i)].min;
    high[i] = weather.shelters[static_cast<std::size_t>(i)].max;
  }
  // The count is sent even when it is zero; otherwise the program would keep the count of an
  // earlier draw. The arrays are skipped then, as they hold nothing.
  glUniform1i(u.shelter_count, shelters);
  if (shelters > 0) {
    glUniform3fv(u.shelter_min, shelters, &low[0][0]);
    glUniform3fv(u.shelter_max, shelters, &high[0][0]);
  }
  // Openings matter only inside a shelter.
  const int openings = shelters > 0 ? std::clamp(weather.opening_count, 0, kMaxWeatherOpenings) : 0;
  glm::vec4 columns[kMaxWeatherOpenings];
  for (int i = 0; i < openings; ++i) {
    const WeatherOpening& o = weather.openings[static_cast<std::size_t>(i)];
    // One column packs as (min.x, min.y, max.x, max.y).
    columns[i] = glm::vec4(o.min, o.max);
  }
  glUniform1i(u.opening_count, openings);
  if (openings > 0) glUniform4fv(u.openings, openings, &columns[0][0]);
}

// Returns null as soon as one program fails to build; the unique_ptr then frees what was already
// made. The uniform structs are filled by position, so a field added in the header needs its
// location at the same place here.
std::unique_ptr<WeatherPass> WeatherPass::Create(std::string* error) {
  std::unique_ptr<WeatherPass> pass(new WeatherPass());
  pass->program_ = BuildProgram("weather", WithShelterTest(shaders::kWeatherVertex).c_str(),
                                shaders::kWeatherFragment, error);
  if (!pass->program_) return nullptr;
  const GlProgram& p = pass->program_;
  pass->shelters_ = ShelterUniformsOf(p);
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
  pass->splash_program_ = BuildProgram("splash", WithShelterTest(shaders::kSplashVertex).c_str(),
                                       shaders::kSplashFragment, error);
  if (!pass->splash_program_) return nullptr;
  pass->splash_shelters_ = ShelterUniformsOf(pass->splash_program_);
  const GLuint sp = pass->splash_program_.id();
  pass->splash_view_projection_ = glGetUniformLocation(sp, "u_view_projection");
  pass->splash_camera_ = glGetUniformLocation(sp, "u_camera");
  pass->splash_time_ = glGetUniformLocation(sp, "u_time");
  pass->splash_ground_ = glGetUniformLocation(sp, "u_ground");
  pass->splash_box_ = glGetUniformLocation(sp, "u_box");
  pass->splash_color_ = glGetUniformLocation(sp, "u_color");
  pass->shaft_program_ =
      BuildProgram("light shaft", shaders::kShaftVertex, shaders::kShaftFragment, error);
  if (!pass->shaft_program_) return nullptr;
  const GlProgram& sh = pass->shaft_program_;
  pass->shaft_u_ = {UniformLocation(sh, "u_view_projection"), UniformLocation(sh, "u_camera"),
                    UniformLocation(sh, "u_top"),             UniformLocation(sh, "u_radius"),
                    UniformLocation(sh, "u_length"),          UniformLocation(sh, "u_color")};
  pass->mote_program_ =
      BuildProgram("shaft motes", shaders::kMoteVertex, shaders::kMoteFragment, error);
  if (!pass->mote_program_) return nullptr;
  const GlProgram& m = pass->mote_program_;
  pass->mote_u_ = {UniformLocation(m, "u_view_projection"), UniformLocation(m, "u_camera"),
                   UniformLocation(m, "u_cam_right"),       UniformLocation(m, "u_cam_up"),
                   UniformLocation(m, "u_time"),            UniformLocation(m, "u_shaft_count"),
                   UniformLocation(m, "u_shafts"),          UniformLocation(m, "u_lengths"),
                   UniformLocation(m, "u_color")};
  // Fixed pseudo-random seeds: the same weather every run.
  std::uint32_t state = 0x9E3779B9u;
  // Steps a linear congruential generator and keeps its upper 24 bits, which a float holds
  // exactly. The result runs from 0 to just under 1: a state of 0x80000000 gives 8388608 /
  // 16777216 = 0.5.
  const auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  };
  struct Vertex {
    glm::vec2 corner;  // -1..1
    glm::vec4 seed;
  };
  // Each particle has four vertices of its own and a 16-bit index reaches 65536 of them, so 16384
  // particles is the ceiling.
  static_assert(kMaxWeatherParticles * 4 <= 65536, "16-bit indices");
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  vertices.reserve(kMaxWeatherParticles * 4);
  indices.reserve(kMaxWeatherParticles * 6);
  for (int i = 0; i < kMaxWeatherParticles; ++i) {
    // One seed serves all four corners, so the shader can move the quad as a whole and tell its
    // vertices apart by corner alone.
    const glm::vec4 seed(next(), next(), next(), next());
    const auto first = static_cast<std::uint16_t>(vertices.size());
    for (const glm::vec2 corner :
         {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)})
      vertices.push_back({corner, seed});
    // Two triangles share the edge between corners 1 and 2. Particle 3 starts at vertex 12 and
    // gets 12, 13, 14, 14, 13, 15. Since every particle takes six indices in order, drawing the
    // first n * 6 indices draws exactly n particles.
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
  // The element buffer binding is part of the vertex array's state, so it has to be made while
  // vao_ is bound and left in place until vao_ is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->indices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);

  // The shaft: the wall of an open cylinder, unit radius, from y = 0 down to y = -1, its
  // triangles wound to face the axis.
  std::vector<glm::vec3> wall;
  std::vector<std::uint16_t> wall_indices;
  // One pair more than there are segments: the last pair repeats the first position, so the
  // closing segment needs no wrap-around. That makes 33 pairs, or 66 vertices.
  for (int i = 0; i <= kShaftSegments; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / kShaftSegments;
    wall.emplace_back(std::cos(a), 0.0f, std::sin(a));
    wall.emplace_back(std::cos(a), -1.0f, std::sin(a));
  }
  for (int i = 0; i < kShaftSegments; ++i) {
    // Even indices are the top rim and odd ones the bottom. Segment 31, the last, uses 62, 63, 64
    // and 65, the end of the vertex list.
    const auto t0 = static_cast<std::uint16_t>(2 * i), b0 = static_cast<std::uint16_t>(t0 + 1),
               t1 = static_cast<std::uint16_t>(t0 + 2), b1 = static_cast<std::uint16_t>(t0 + 3);
    wall_indices.insert(wall_indices.end(), {t0, b0, t1, b0, b1, t1});
  }
  // 32 segments of two triangles make 192 indices.
  pass->shaft_index_count_ = static_cast<GLsizei>(wall_indices.size());
  pass->shaft_vao_ = GlVertexArray::Create();
  pass->shaft_vertices_ = GlBuffer::Create();
  pass->shaft_indices_ = GlBuffer::Create();
  glBindVertexArray(pass->shaft_vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, pass->shaft_vertices_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(wall.size() * sizeof(glm::vec3)),
               wall.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass->shaft_indices_.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(wall_indices.size() * sizeof(std::uint16_t)),
               wall_indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  return pass;
}

// Draws each usable shaft with its own call, collecting its place and size, then draws the motes
// of all of them in one call. With no shafts it returns before touching GL state. Otherwise it
// leaves blending enabled with the usual alpha function, culling off and depth writes on.
void WeatherPass::DrawShafts(const Weather& weather, const RenderCamera& camera,
                             const CameraMatrices& matrices, double time, RenderStats& stats) {
  const int count = std::clamp(weather.shaft_count, 0, kMaxLightShafts);
  if (count == 0) return;
  glEnable(GL_BLEND);
  // Shafts add their light to the picture, so overlapping ones come out the same in any order and
  // need no sorting.
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  // Only the wall facing the axis, so every pixel of a shaft is drawn once, from inside it too.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUseProgram(shaft_program_.id());
  glUniformMatrix4fv(shaft_u_.view_projection, 1, GL_FALSE, &matrices.view_projection[0][0]);
  glUniform3fv(shaft_u_.camera, 1, &camera.position[0]);
  glBindVertexArray(shaft_vao_.id());
  glm::vec4 tops[kMaxLightShafts];
  float lengths[kMaxLightShafts];
  int drawn = 0;
  for (int i = 0; i < count; ++i) {
    const LightShaft& s = weather.shafts[static_cast<std::size_t>(i)];
    // Written as negated comparisons so that a NaN is skipped along with zero and negative values.
    if (!(s.radius > 0.0f) || !(s.length > 0.0f) || !(s.strength > 0.0f)) continue;
    const glm::vec3 colour = s.color * s.strength;
    glUniform3fv(shaft_u_.top, 1, &s.top[0]);
    glUniform1f(shaft_u_.radius, s.radius);
    glUniform1f(shaft_u_.length, s.length);
    glUniform3fv(shaft_u_.color, 1, &colour[0]);
    glDrawElements(GL_TRIANGLES, shaft_index_count_, GL_UNSIGNED_SHORT, nullptr);
    ++stats.draw_calls;
    stats.triangles += shaft_index_count_ / 3;
    // Packed without gaps: if the second of three shafts is skipped, slots 0 and 1 hold the first
    // and third, and drawn is 2. The mote shader can then take shafts 0 to drawn - 1.
    tops[drawn] = glm::vec4(s.top, s.radius);
    lengths[drawn] = s.length;
    ++drawn;
  }
  glDisable(GL_CULL_FACE);
  if (drawn > 0) {
    // The camera's own axes in world space, for motes that face the viewer.
    const glm::vec3 right = camera.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = camera.rotation * glm::vec3(0, 1, 0);
    // A single colour serves the motes of all shafts: half the first one's, without its strength.
    const glm::vec3 colour = weather.shafts[0].color * 0.5f;
    glUseProgram(mote_program_.id());
    glUniformMatrix4fv(mote_u_.view_projection, 1, GL_FALSE, &matrices.view_projection[0][0]);
    glUniform3fv(mote_u_.camera, 1, &camera.position[0]);
    glUniform3fv(mote_u_.cam_right, 1, &right[0]);
    glUniform3fv(mote_u_.cam_up, 1, &up[0]);
    // Wrapped to an hour in double, because a float's steps grow with its value; below 3600 they
    // stay under a millisecond.
    glUniform1f(mote_u_.time, static_cast<float>(std::fmod(time, 3600.0)));
    glUniform1i(mote_u_.shaft_count, drawn);
    glUniform4fv(mote_u_.shafts, drawn, &tops[0][0]);
    glUniform1fv(mote_u_.lengths, drawn, lengths);
    glUniform3fv(mote_u_.color, 1, &colour[0]);
    glBindVertexArray(vao_.id());
    // Two drawn shafts give 96 motes, which is 576 indices and 192 triangles.
    const int motes = drawn * kMotesPerShaft;
    glDrawElements(GL_TRIANGLES, motes * 6, GL_UNSIGNED_SHORT, nullptr);
    ++stats.draw_calls;
    stats.triangles += 2 * motes;
  }
  glBindVertexArray(0);
  // The additive function must not leak into later blended draws.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
}

void WeatherPass::Draw(const Weather& weather, const RenderCamera& camera,
                       const CameraMatrices& matrices, double time, RenderStats& stats,
                       float view_scale) {
  DrawShafts(weather, camera, matrices, time, stats);
  // The buffer holds kMaxWeatherParticles quads, so the count must not exceed that.
  const int count = ParticleCount(weather, view_scale);
  if (count <= 0) return;
  const WeatherLook look = LookOf(weather.kind);
  // Deep under cover, far from any opening, every particle would collapse: none is drawn.
  // (Particles sway a little past their box, and rain's streaks reach past their centre.)
  const glm::vec3 reach(look.box * 0.5f + look.sway + look.half_size.y);
  if (ShelteredBox(weather, camera.position - reach, camera.position + reach)) return;
  // Each vertex tests only the cover round the camera.
  const Weather cover = CoverNear(weather, camera.position - reach, camera.position + reach);
  // Wind joins the fall speed, so it both carries the particles and tilts the streaks' axis.
  const glm::vec3 velocity = look.velocity + weather.wind;
  // Wrapped in double so that hours of play keep centimetre precision.
  glm::vec3 offset;
  // Only the remainder within one box is kept. fmod keeps the sign: a velocity of -9 at time 10
  // travels -90, and in a box of 20 that leaves -10, so the offset lies between -box and box. The
  // box must not be zero, or the result is NaN.
  for (int a = 0; a < 3; ++a)
    offset[a] = static_cast<float>(std::fmod(static_cast<double>(velocity[a]) * time, look.box));
  // Normalising a zero velocity would give NaN, so still air and kinds without streaks send a zero
  // axis.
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
  // Must follow glUseProgram(program_), as these uniforms go to the current program.
  SetShelters(shelters_, cover);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Particles are still tested against the world's depth if the depth test is on, but must not
  // write it, or a quad's transparent parts could hide what is drawn behind it later.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_.id());
  glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_SHORT, nullptr);
  ++stats.draw_calls;
  stats.triangles += 2 * count;
  // Assigned, not added, so the figure covers this call alone; splashes are added below, and shaft
  // motes appear only in the triangle count.
  stats.particles = count;
  if (weather.kind == WeatherKind::Rain) {
    // Splashes on the ground under the player (the eye about 1.6 m above it).
    constexpr float kEyeHeight = 1.62f;
    // One splash for every 16 particles and at least one: 800 particles give 50, 10 give 1. The
    // result never exceeds count, so the quads are there. The vertex array and blend state from
    // the particle draw are still in force.
    const int splashes = std::max(1, count / 16);
    const glm::vec4 colour(0.85f, 0.88f, 0.95f, 0.7f);
    glUseProgram(splash_program_.id());
    glUniformMatrix4fv(splash_view_projection_, 1, GL_FALSE, &matrices.view_projection[0][0]);
    glUniform3fv(splash_camera_, 1, &camera.position[0]);
    glUniform1f(splash_time_, static_cast<float>(std::fmod(time, 3600.0)));
    // The ground is a level plane at a fixed distance under the eye, not looked up in the world:
    // an eye at y = 5 puts it at 3.38, and it moves whenever the camera's height does.
    glUniform1f(splash_ground_, camera.position.y - kEyeHeight);
    glUniform1f(splash_box_, 16.0f);
    glUniform4fv(splash_color_, 1, &colour[0]);
    // Uniforms belong to a program, so the cover sent to program_ has to be sent again here,
    // through this program's own locations.
    SetShelters(splash_shelters_, cover);
    glDrawElements(GL_TRIANGLES, splashes * 6, GL_UNSIGNED_SHORT, nullptr);
    ++stats.draw_calls;
    stats.particles += splashes;
  }
  glBindVertexArray(0);
  // Without this, later passes could neither write depth nor clear it.
  glDepthMask(GL_TRUE);
}

}  // namespace rl
