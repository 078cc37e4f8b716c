/*
 * Draws a frame's mesh instances in batches, with a cached sun shadow map and shader programs
 * built per feature set. PlanBatches culls and sorts instances into runs, PrepareLayer uploads
 * their data in that order, and DrawRun issues each run with the program its material needs. A
 * frame goes through UpdateShadows if shadows are wanted, then DrawOpaque, DrawBlended and perhaps
 * DrawLayer. These share look_, frame_ and the bound textures, so DrawBlended must follow its
 * DrawOpaque before DrawLayer replaces the look. The frame's instances must stay in place until
 * then, since runs keep pointers into them.
 */
#include "engine/render/gl/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frustum.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/mesh_gen.h"
#include "engine/render/surface_textures.h"

namespace rl {
namespace {

// Slots 2 to 9 must stay contiguous: SetUpMesh enables them in one loop and gives them a
// per-instance divisor.
constexpr GLuint kWorldAttribute = 2;  // four columns: 2..5
constexpr GLuint kColorAttribute = 6;
constexpr GLuint kNormalAttribute = 7;  // three columns: 7..9

// Stored in each program once when it is built. Unit 0 is left as the active unit, so other passes
// can bind there without disturbing these two.
constexpr GLint kShadowUnit = 1;
constexpr GLint kSurfaceUnit = 2;
// Custom meshes no instance drew for this many frames are let go.
constexpr std::int64_t kCustomMeshGrace = 120;

// The shapes PlanBatches may swap for a coarser mesh; other kinds stay at full detail.
bool IsRound(MeshKind kind) {
  return kind == MeshKind::Sphere || kind == MeshKind::Cylinder || kind == MeshKind::Capsule;
}

// Everything DrawRun sets as a uniform from the material has to be in this key, because a run is
// drawn with its first instance's material. Colour is missing on purpose: it travels per instance,
// so a red and a blue box can share a run. Values that have no effect are set to a constant, so
// two unlit boxes with different surfaces are not split.
auto BatchKey(const MeshInstance& i, MeshDetail detail) {
  const Material& m = i.material;
  const bool textured = !m.unlit && m.surface != Surface::None;
  return std::make_tuple(i.mesh, detail, i.mesh == MeshKind::Custom ? i.custom.get() : nullptr,
                         m.unlit, m.shininess, m.specular, m.emissive,
                         textured ? m.surface : Surface::None, textured ? m.texture_scale : 0.0f,
                         m.unlit ? 0.0f : m.sway);
}

// Also drops a Custom instance without a mesh, which the shadow code relies on when it reads the
// mesh's id.
bool CastsShadow(const MeshInstance& i) {
  const Material& m = i.material;
  return m.casts_shadow && !m.unlit && m.color.a >= 1.0f && m.emissive < 1.0f &&
         (i.mesh != MeshKind::Custom || i.custom);
}

// Inverse transpose keeps normals right under non-uniform scale (walls, floors).
// A flattened object (a zero scale) keeps its plain rotation instead of NaNs.
glm::mat3 NormalMatrix(const glm::mat4& world) {
  const glm::mat3 m(world);
  if (std::abs(glm::determinant(m)) < 1e-12f) return m;
  // With a scale of (2, 1, 1) this scales normals by (0.5, 1, 1), keeping them perpendicular to
  // the stretched surface; the length is no longer 1.
  return glm::transpose(glm::inverse(m));
}

}  // namespace

// A GPU takes a whole run in one draw. The software rasteriser gets slices with a limited vertex
// total, but never fewer than the minimum number of instances. A mesh without vertices counts as
// one vertex, which avoids dividing by zero.
int InstancesPerDraw(int mesh_vertices, bool software_rasterizer) {
  if (!software_rasterizer) return std::numeric_limits<int>::max();
  return std::max(kMinInstancesPerDraw, kVerticesPerDraw / std::max(mesh_vertices, 1));
}

// Returns a scale and an offset, so that depth * x + y is 0 at the fog's start and 1 at its end.
// Fog from 20 to 60 gives (0.025, -0.5), and depth 40 comes to 0.5. Disabled fog gives 0 at any
// depth.
glm::vec2 FogFactor(const Fog& fog) {
  if (!fog.enabled) return glm::vec2(0.0f);
  // A fog that starts and ends at once is a wall: full fog from that depth on.
  const float span = std::max(fog.end - fog.start, 1e-3f);
  return {1.0f / span, -fog.start / span};
}

MeshDetail DetailForScreenRadius(float radius_pixels) {
  // Where the next coarser division would move an edge by about a pixel.
  if (radius_pixels > 30.0f) return MeshDetail::Full;
  // The limits are exclusive: a radius of exactly 30 is Reduced and exactly 8 is Low.
  if (radius_pixels > 8.0f) return MeshDetail::Reduced;
  return MeshDetail::Low;
}

// Gives the factor that turns radius / depth into pixels. With projection[1][1] at 1 and a window
// 1080 high it is 540, so a radius of 1 at depth 10 covers 54 pixels. The 0 for an empty window
// switches off the size tests in PlanBatches.
float DetailScale(const CameraMatrices& camera, int window_height) {
  // Measured against the window, not the 3D view's (perhaps smaller) target, so details do
  // not change as the view's scale follows the frame time.
  return window_height > 0 ? camera.projection[1][1] * static_cast<float>(window_height) * 0.5f
                           : 0.0f;
}

// Fills plan.order with the indices of visible instances, opaque ones first, and plan.runs with
// stretches of that order that can be drawn together. The scratch vectors live in the plan so
// their memory is reused from frame to frame.
void PlanBatches(const std::vector<MeshInstance>& instances, const CameraMatrices& camera,
                 const glm::vec3& camera_position, BatchPlan& plan, float fog_end,
                 const glm::vec3& view_axis, float detail_scale) {
  plan.order.clear();
  plan.runs.clear();
  const Frustum frustum = Frustum::FromViewProjection(camera.view_projection);
  std::vector<MeshDetail>& details = plan.detail_scratch;
  // Indexed by instance, not by place in the order, so sorting does not disturb it. Full is what
  // instances keep when the size test below does not apply.
  details.assign(instances.size(), MeshDetail::Full);
  std::vector<int> blended;
  for (int i = 0; i < static_cast<int>(instances.size()); ++i) {
    const MeshInstance& instance = instances[i];
    if (instance.material.color.a <= 0.0f) continue;
    if (instance.mesh == MeshKind::Custom && !instance.custom) continue;
    const Aabb box = TransformAabb(InstanceMeshBounds(instance), instance.world);
    if (!frustum.Intersects(box)) continue;
    // The radius of the sphere around the box, so the tests below err towards drawing.
    const float radius = glm::length(box.half_extents);
    // Measured along the view axis, not as a distance. An instance is dropped only if its nearest
    // point is past the fog: at depth 63 with radius 5 it reaches back to 58 and stays for a fog
    // end of 60.
    const float depth = glm::dot(box.center - camera_position, view_axis);
    if (depth - radius > fog_end) continue;
    // With the camera inside the sphere or ahead of it the quotient would be meaningless or divide
    // by zero, so such instances are kept at full detail.
    if (detail_scale > 0.0f && depth > radius) {
      const float on_screen = radius / depth * detail_scale;
      if (on_screen < kSmallestDrawnRadius) continue;
      if (IsRound(instance.mesh)) details[i] = DetailForScreenRadius(on_screen);
    }
    (instance.material.color.a < 1.0f ? blended : plan.order).push_back(i);
  }
  std::vector<float>& depths = plan.depth_scratch;
  // Entries of culled instances may hold values from an earlier frame; only indices in the two
  // lists are filled and read.
  depths.resize(instances.size());
  for (const std::vector<int>* list : {&plan.order, &blended})
    for (int i : *list)
      depths[i] = glm::distance(glm::vec3(instances[i].world[3]), camera_position);
  // Grouping by key makes equal instances neighbours, which the run building needs. Within a key
  // the nearer come first, so their depth can reject hidden pixels behind them.
  std::sort(plan.order.begin(), plan.order.end(), [&](int a, int b) {
    const auto ka = BatchKey(instances[a], details[a]), kb = BatchKey(instances[b], details[b]);
    if (ka != kb) return ka < kb;
    return depths[a] < depths[b];
  });
  // Far to near, as blending needs. The index settles ties, because std::sort may otherwise swap
  // equal depths between frames and make them flicker.
  std::sort(blended.begin(), blended.end(),
            [&](int a, int b) { return depths[a] != depths[b] ? depths[a] > depths[b] : a < b; });
  const int opaque_count = static_cast<int>(plan.order.size());
  plan.order.insert(plan.order.end(), blended.begin(), blended.end());

  // Only neighbours are merged, so blended instances keep their depth order: with keys A A B A
  // there are three runs, not two.
  for (int k = 0; k < static_cast<int>(plan.order.size()); ++k) {
    const int index = plan.order[k];
    const MeshInstance& instance = instances[index];
    const bool is_blended = k >= opaque_count;
    if (!plan.runs.empty()) {
      BatchPlan::Run& last = plan.runs.back();
      const int head = plan.order[last.first];
      // The blended flag is compared separately because the key holds no colour; otherwise the
      // last opaque run could swallow the first blended instance.
      if (last.blended == is_blended &&
          BatchKey(instances[head], details[head]) == BatchKey(instance, details[index])) {
        ++last.count;
        continue;
      }
    }
    // `k` is a position in plan.order, and therefore also in the instance data PrepareLayer
    // uploads in that order.
    plan.runs.push_back({instance.mesh, details[index], &instance.material,
                         instance.mesh == MeshKind::Custom ? instance.custom.get() : nullptr, k, 1,
                         is_blended});
  }
}

// Turns the flags into #define lines ahead of the shared sources, giving one program per
// combination. The header brings the #version line, which GLSL wants first, so the sources must
// not have their own. On failure out.program is empty.
bool ScenePass::BuildMeshProgram(unsigned flags, Program& out, std::string* error) {
  std::string header = "#version 330 core\n";
  if (flags & kSpecular) header += "#define SPECULAR 1\n";
  if (flags & kTextured) header += "#define TEXTURED 1\n";
  if (flags & kShadowed) header += "#define SHADOWED 1\n";
  const std::string vertex = header + shaders::kMeshVertex;
  const std::string fragment = header + shaders::kMeshFragment;
  const std::string name = "mesh (flags " + std::to_string(flags) + ")";
  out.program = BuildProgram(name, vertex.c_str(), fragment.c_str(), error);
  if (!out.program) return false;
  // Looked up directly: a build leaves out what its flags do not use (-1, ignored when set).
  const GLuint p = out.program.id();
  const auto at = [p](const char* uniform) { return glGetUniformLocation(p, uniform); };
  out.view_projection = at("u_view_projection");
  out.camera = at("u_camera");
  out.forward = at("u_forward");
  out.to_light = at("u_to_light");
  out.light_color = at("u_light_color");
  out.ambient = at("u_ambient");
  out.ground_ambient = at("u_ground_ambient");
  out.fog_color = at("u_fog_color");
  out.fog = at("u_fog");
  out.emissive = at("u_emissive");
  out.unlit = at("u_unlit");
  out.sway = at("u_sway");
  out.wind = at("u_wind");
  out.time = at("u_time");
  out.shininess = at("u_shininess");
  out.specular = at("u_specular");
  out.texture_scale = at("u_texture_scale");
  out.layer = at("u_layer");
  out.shadow_matrix = at("u_shadow_matrix");
  out.shadow_strength = at("u_shadow_strength");
  // Uniform values belong to the program and last as long as it does, so the sampler units are set
  // just this once.
  glUseProgram(p);
  glUniform1i(at("u_shadow_map"), kShadowUnit);
  glUniform1i(at("u_surfaces"), kSurfaceUnit);
  glUseProgram(0);
  return true;
}

// Uploads the geometry and records the per-vertex attributes in a new vertex array. The
// per-instance ones are enabled but not pointed anywhere, so PointInstanceAttributes must run
// before a draw. Leaves no vertex array bound, so callers bind theirs afterwards.
void ScenePass::SetUpMesh(Mesh& mesh, const void* vertices, std::size_t vertex_bytes,
                          const void* indices, std::size_t index_bytes) {
  mesh.vao = GlVertexArray::Create();
  mesh.vertices = GlBuffer::Create();
  mesh.indices = GlBuffer::Create();
  glBindVertexArray(mesh.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_bytes), vertices, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  // The index buffer's binding is part of the vertex array, so this must happen while the array is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_bytes), indices,
               GL_STATIC_DRAW);
  for (GLuint a = kWorldAttribute; a <= kNormalAttribute + 2; ++a) {
    glEnableVertexAttribArray(a);
    // Advance once per instance instead of once per vertex.
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

std::unique_ptr<ScenePass> ScenePass::Create(bool software_rasterizer, std::string* error) {
  std::unique_ptr<ScenePass> pass(new ScenePass());
  // Set before the surface textures are made, since it chooses their filters.
  pass->software_rasterizer_ = software_rasterizer;
  // The two builds every scene uses are made at once, so a broken driver shows at start-up.
  if (!BuildMeshProgram(0, pass->programs_[0], error) ||
      !BuildMeshProgram(kSpecular, pass->programs_[kSpecular], error))
    return nullptr;
  pass->world_.instance_buffer = GlBuffer::Create();
  pass->second_layer_.instance_buffer = GlBuffer::Create();
  pass->shadow_instance_buffer_ = GlBuffer::Create();
  for (int kind = 0; kind < kMeshKindCount; ++kind) {
    for (int detail = 0; detail < kMeshDetailCount; ++detail) {
      const MeshData data =
          GenerateMesh(static_cast<MeshKind>(kind), static_cast<MeshDetail>(detail));
      Mesh& mesh = pass->meshes_[kind][detail];
      mesh.index_count = static_cast<GLsizei>(data.indices.size());
      mesh.vertex_count = static_cast<int>(data.vertices.size());
      SetUpMesh(mesh, data.vertices.data(), data.vertices.size() * sizeof(MeshVertex),
                data.indices.data(), data.indices.size() * sizeof(std::uint16_t));
    }
  }
  pass->CreateSurfaceTextures();
  // A separate string, so a shadow problem is not reported as the reason for a failed Create.
  std::string shadow_error;
  pass->shadow_program_ =
      BuildProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment, &shadow_error);
  if (pass->shadow_program_) {
    pass->shadow_light_view_projection_ =
        glGetUniformLocation(pass->shadow_program_.id(), "u_light_view_projection");
    // Both maps are needed: the still one is drawn into rarely and copied into the one the scene
    // reads.
    pass->shadow_map_ok_ = pass->shadow_map_.Create(kShadowMapSize, &shadow_error) &&
                           pass->still_shadow_map_.Create(kShadowMapSize, &shadow_error);
  }
  // Without a shadow map the world is drawn unshadowed; that is no reason to stop.
  return pass;
}

void ScenePass::CreateSurfaceTextures() {
  // Made once per process with their mip levels (in the background from start-up, when the
  // game asked for it early): a 3D view built again only uploads them. A CPU rasteriser takes
  // longer to make the mip levels itself than the texels were to make.
  // The kept copy is RGB: the driver fills in the opaque alpha.
  surfaces_ = GlTexture::Create();
  glActiveTexture(GL_TEXTURE0 + kSurfaceUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);  // the small levels' rows are not whole words
  ForEachSurfaceMipLevel(SurfaceTextureLayers(), [](int level, const std::uint8_t* texels) {
    glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, kSurfaceTextureSize >> level,
                 kSurfaceTextureSize >> level, kSurfaceCount, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 texels);
  });
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The default limit expects a chain down to one texel; if the uploaded levels stop earlier, the
  // texture would be incomplete without this.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, kSurfaceMipLevels - 1);
  // On a CPU rasteriser the surfaces are read from their nearest mip level's nearest texel: a
  // bilinear read costs it several times a point read on most of the 3D view's pixels, and at
  // the distances the view shows the mip level already averages the texels (what bilinear
  // adds is lost again in the view's stretch to the window). A GPU filters for nothing.
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER,
                  software_rasterizer_ ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER,
                  software_rasterizer_ ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glActiveTexture(GL_TEXTURE0);
}

// Builds a combination the first time it is asked for and makes it current. The result may support
// less than `flags` ask: if textured, shadowed and specular fails, the specular build from Create
// stands in. Uniforms it lacks sit at location -1, so callers can set them regardless.
const ScenePass::Program* ScenePass::UseProgram(unsigned flags) {
  if (!programs_[flags].program) {
    std::string error;
    // A build that fails falls back to the plain one with the same highlight.
    if (program_failed_[flags] || !BuildMeshProgram(flags, programs_[flags], &error)) {
      // Remembered, so a failing build is not compiled again for each run.
      program_failed_[flags] = true;
      flags &= kSpecular;
    }
  }
  const Program* p = &programs_[flags];
  // A program built just now cannot be current_, so it does get bound again after BuildMeshProgram
  // has unbound it.
  if (current_ != p) {
    glUseProgram(p->program.id());
    current_ = p;
  }
  // Frame-wide uniforms stay in the program, so they are sent once per program and look rather
  // than once per run.
  if (p->frame != frame_) SetFrameUniforms(*p);
  return p;
}

// The program must already be current, as glUniform calls act on the one in use.
void ScenePass::SetFrameUniforms(const Program& p) {
  const FrameLook& l = look_;
  glUniformMatrix4fv(p.view_projection, 1, GL_FALSE, &l.view_projection[0][0]);
  glUniform3fv(p.camera, 1, &l.eye[0]);
  glUniform3fv(p.forward, 1, &l.forward[0]);
  glUniform3fv(p.to_light, 1, &l.to_light[0]);
  glUniform3fv(p.light_color, 1, &l.light[0]);
  glUniform3fv(p.ambient, 1, &l.ambient[0]);
  glUniform3fv(p.ground_ambient, 1, &l.ground_ambient[0]);
  glUniform3fv(p.fog_color, 1, &l.fog_color[0]);
  glUniform2fv(p.fog, 1, &l.fog[0]);
  glUniform2fv(p.wind, 1, &l.wind[0]);
  // Wrapping in double keeps the float's steps fine however large time_ grows: 7250 is sent as 50.
  glUniform1f(p.time, static_cast<float>(std::fmod(time_, 3600.0)));
  glUniformMatrix4fv(p.shadow_matrix, 1, GL_FALSE, &shadow_texture_matrix_[0][0]);
  glUniform1f(p.shadow_strength, l.shadow_strength);
  // Marks the program as up to date until the next frame or the next SetFrameLook.
  const_cast<Program&>(p).frame = frame_;
}

// Custom meshes are uploaded on first use and then found by id, so changed geometry needs a new id
// to show. Returns null when there is nothing to draw. Call it before binding a vertex array or
// instance buffer, because an upload changes both bindings.
ScenePass::Mesh* ScenePass::MeshFor(MeshKind kind, const CustomMesh* custom, MeshDetail detail) {
  if (kind != MeshKind::Custom) return &meshes_[static_cast<int>(kind)][static_cast<int>(detail)];
  if (!custom || custom->indices.empty()) return nullptr;
  auto [it, added] = custom_meshes_.try_emplace(custom->id);
  Mesh& mesh = it->second;
  if (added) {
    std::vector<MeshVertex> vertices(custom->positions.size());
    // Positions without a matching normal get one that points up.
    for (std::size_t i = 0; i < vertices.size(); ++i)
      vertices[i] = {custom->positions[i],
                     i < custom->normals.size() ? custom->normals[i] : glm::vec3(0, 1, 0)};
    mesh.index_count = static_cast<GLsizei>(custom->indices.size());
    mesh.vertex_count = static_cast<int>(vertices.size());
    // Custom meshes carry 32-bit indices, unlike the 16-bit ones of the built-in shapes.
    mesh.index_type = GL_UNSIGNED_INT;
    SetUpMesh(mesh, vertices.data(), vertices.size() * sizeof(MeshVertex), custom->indices.data(),
              custom->indices.size() * sizeof(std::uint32_t));
  }
  mesh.last_used = frame_;
  return &mesh;
}

// DrawOpaque calls this every 60 frames, so a mesh goes 121 to 180 frames after its last use.
// Shadow drawing counts as use too, through MeshFor.
void ScenePass::ForgetUnusedCustomMeshes() {
  std::erase_if(custom_meshes_, [&](const auto& entry) {
    return frame_ - entry.second.last_used > kCustomMeshGrace;
  });
}

// Works with two maps: one holds still casters and is redrawn only when they, the sun or the
// covered area change; the other is a copy of it with the moving casters added. Must run before
// DrawOpaque, which then does not count the frame a second time.
void ScenePass::UpdateShadows(const RenderFrame& frame, const glm::ivec2& screen,
                              RenderStats& stats) {
  ++frame_;  // a new frame starts here or in DrawOpaque, whichever comes first
  shadow_frame_started_ = true;
  // Cleared first, so each early return below leaves the frame unshadowed.
  look_.shadows = false;
  const Shadows& s = frame.shadows;
  // Written as a negated comparison so that a NaN radius is turned away as well.
  if (!s.enabled || !shadow_map_ok_ || !(s.radius > 0.0f)) return;
  const glm::vec3 dir = glm::dot(frame.light.direction, frame.light.direction) > 0.0f
                            ? glm::normalize(frame.light.direction)
                            : glm::vec3(0, -1, 0);
  // The limit of -0.05 corresponds to a sun about 2.9 degrees above the horizon.
  if (dir.y > -0.05f) return;  // a sun at or below the horizon casts nothing worth a map
  look_.shadows = true;
  const glm::vec4 key(s.center, s.radius);
  const bool moved = key != shadow_key_ || dir != shadow_sun_;
  // Casters inside the sphere: the still ones sign the still map's content.
  std::uint64_t signature = 1469598103934665603ull;
  const auto mix = [&signature](std::uint64_t v) {
    signature = (signature ^ v) * 1099511628211ull;
  };
  shadow_order_.clear();
  std::vector<int>& moving = shadow_moving_;
  moving.clear();
  for (int i = 0; i < static_cast<int>(frame.instances.size()); ++i) {
    const MeshInstance& instance = frame.instances[i];
    if (!CastsShadow(instance)) continue;
    const Aabb box = TransformAabb(InstanceMeshBounds(instance), instance.world);
    // Compares the instance's bounding sphere with the shadow sphere, so casters that merely reach
    // into it are kept.
    if (glm::length(box.center - s.center) > s.radius + glm::length(box.half_extents)) continue;
    if (!instance.still) {
      moving.push_back(i);
      continue;
    }
    shadow_order_.push_back(i);
    // The signature covers mesh kind, custom id and position, but not rotation or scale, so
    // instances marked still are expected not to turn or change size in place. Shifting the id by
    // 8 leaves the low bits to the kind.
    mix(static_cast<std::uint64_t>(instance.mesh) +
        (instance.custom ? instance.custom->id << 8 : 0));
    const glm::vec3 at(instance.world[3]);
    std::uint32_t bits[3];
    std::memcpy(bits, &at[0], sizeof bits);
    mix(bits[0] ^ (static_cast<std::uint64_t>(bits[1]) << 21) ^
        (static_cast<std::uint64_t>(bits[2]) << 42));
  }
  const bool still_changed = moved || signature != still_signature_ || shadow_drawn_frame_ < 0;
  // Moving casters are refreshed at the given interval: drawn in frame 10 with an interval of 3,
  // the map is due again in frame 13. An interval below 1 counts as 1.
  const bool due = still_changed || frame_ - shadow_drawn_frame_ >= std::max(s.update_interval, 1);
  // look_.shadows stays true here, so the scene goes on using the existing map with the matrix it
  // was drawn with.
  if (!due) return;
  shadow_key_ = key;
  shadow_sun_ = dir;
  shadow_drawn_frame_ = frame_;
  shadow_view_projection_ = SunViewProjection(dir, s.center, s.radius);
  // Clip -1..1 to texture 0..1, with a small depth bias against self-shadowing.
  glm::mat4 bias(0.5f);
  // A clip coordinate of -1 lands on 0 and 1 on 1, while a depth of 0 lands on 0.4985 instead of
  // 0.5.
  bias[3] = glm::vec4(0.5f, 0.5f, 0.5f - 0.0015f, 1.0f);
  shadow_texture_matrix_ = bias * shadow_view_projection_;

  glUseProgram(shadow_program_.id());
  // This program was bound without UseProgram, so its note of the current one no longer holds.
  current_ = nullptr;
  glUniformMatrix4fv(shadow_light_view_projection_, 1, GL_FALSE, &shadow_view_projection_[0][0]);
  glDisable(GL_CULL_FACE);  // thin walls and open shells cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  if (still_changed) {
    still_signature_ = signature;
    still_shadow_map_.BeginDraw(true);
    DrawShadowCasters(frame, stats);
  }
  // The still casters' depth has to be in place before the moving ones are drawn over it.
  shadow_map_.CopyFrom(still_shadow_map_);
  // DrawShadowCasters reads its casters from shadow_order_, so the moving list is swapped in. Both
  // lists are cleared on the next update.
  shadow_order_.swap(moving);
  shadow_map_.BeginDraw(false);
  DrawShadowCasters(frame, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  shadow_map_.EndDraw(screen);
}

// In the shadow map round built-in shapes are drawn as boxes of their size (about as wide
// seen from the sun: a texel there is a hand's width): a tenth of the vertices, which the
// software rasteriser shades on one thread.
MeshKind ShadowProxy(MeshKind kind) {
  // Custom meshes and planes keep their own geometry, as a box would not match their outline.
  return kind == MeshKind::Custom || kind == MeshKind::Plane ? kind : MeshKind::Box;
}

// The scale is multiplied on the right, so it acts along the mesh's own axes before the instance
// is turned and placed.
glm::mat4 ShadowProxyWorld(const MeshInstance& i) {
  switch (i.mesh) {
    case MeshKind::Sphere:
      return glm::scale(i.world, glm::vec3(0.85f));
    case MeshKind::Cylinder:
      return glm::scale(i.world, glm::vec3(0.9f, 2.0f, 0.9f));
    case MeshKind::Capsule:
      return glm::scale(i.world, glm::vec3(0.85f, 2.0f, 0.85f));
    default:
      return i.world;
  }
}

void ScenePass::DrawShadowCasters(const RenderFrame& frame, RenderStats& stats) {
  if (shadow_order_.empty()) return;
  std::sort(shadow_order_.begin(), shadow_order_.end(), [&](int a, int b) {
    const MeshInstance &ia = frame.instances[a], &ib = frame.instances[b];
    const auto ka =
        std::make_pair(ShadowProxy(ia.mesh), ia.mesh == MeshKind::Custom ? ia.custom->id : 0);
    const auto kb =
        std::make_pair(ShadowProxy(ib.mesh), ib.mesh == MeshKind::Custom ? ib.custom->id : 0);
    return ka != kb ? ka < kb : a < b;
  });
  shadow_data_.resize(shadow_order_.size());
  for (std::size_t k = 0; k < shadow_order_.size(); ++k)
    shadow_data_[k] = {ShadowProxyWorld(frame.instances[shadow_order_[k]]), glm::vec4(1.0f),
                       glm::mat3(1.0f)};
  glBindBuffer(GL_ARRAY_BUFFER, shadow_instance_buffer_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadow_data_.size() * sizeof(InstanceData)),
               shadow_data_.data(), GL_STREAM_DRAW);
  std::size_t k = 0;
  while (k < shadow_order_.size()) {
    const MeshInstance& head = frame.instances[shadow_order_[k]];
    std::size_t end = k + 1;
    while (end < shadow_order_.size()) {
      const MeshInstance& next = frame.instances[shadow_order_[end]];
      if (ShadowProxy(next.mesh) != ShadowProxy(head.mesh) ||
          next.custom.get() != head.custom.get())
        break;
      ++end;
    }
    if (Mesh* mesh = MeshFor(ShadowProxy(head.mesh), head.custom.get())) {
      glBindVertexArray(mesh->vao.id());
      // MeshFor may have bound a vertex buffer for an upload, and attribute pointers take
      // whichever buffer is bound when they are set.
      glBindBuffer(GL_ARRAY_BUFFER, shadow_instance_buffer_.id());
      const int chunk = InstancesPerDraw(mesh->vertex_count, software_rasterizer_);
      // Ten instances with a slice of 4 are drawn as 4, 4 and 2.
      for (std::size_t done = k; done < end; done += static_cast<std::size_t>(chunk)) {
        PointInstanceAttributes(static_cast<int>(done));
        glDrawElementsInstanced(GL_TRIANGLES, mesh->index_count, mesh->index_type, nullptr,
                                static_cast<GLsizei>(std::min<std::size_t>(chunk, end - done)));
        ++stats.draw_calls;
      }
    }
    k = end;
  }
  glBindVertexArray(0);
}

// Draws one run with the uniforms of its first instance's material, which BatchKey makes valid for
// the rest. MeshFor comes first because its upload would undo the bindings made below.
void ScenePass::DrawRun(const BatchPlan::Run& run, const Layer& layer, RenderStats& stats) {
  const Material& m = *run.material;
  const Mesh* found = MeshFor(run.mesh, run.custom, run.detail);
  if (!found) return;
  const Mesh& mesh = *found;
  const float emissive = glm::clamp(m.emissive, 0.0f, 1.0f);
  // The highlight fades as the material glows: specular 0.5 with emissive 0.4 leaves 0.3, and a
  // fully glowing one needs no specular build.
  const float specular = m.unlit ? 0.0f : std::max(m.specular, 0.0f) * (1.0f - emissive);
  unsigned flags = specular > 0.0f ? kSpecular : 0u;
  if (!m.unlit && m.surface != Surface::None) flags |= kTextured;
  // A fully emissive material skips the shadow lookup.
  if (!m.unlit && look_.shadows && emissive < 1.0f) flags |= kShadowed;
  const Program& program = *UseProgram(flags);
  glUniform1f(program.emissive, emissive);
  glUniform1i(program.unlit, m.unlit ? 1 : 0);
  glUniform1f(program.sway, m.unlit ? 0.0f : std::max(m.sway, 0.0f));
  if (specular > 0.0f) {
    glUniform1f(program.shininess, std::max(m.shininess, 1.0f));
    glUniform1f(program.specular, specular);
  }
  if (flags & kTextured) {
    glUniform1f(program.texture_scale, m.texture_scale);
    glUniform1f(program.layer, static_cast<float>(static_cast<int>(m.surface)));
  }
  glBindVertexArray(mesh.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, layer.instance_buffer.id());
  const int chunk = InstancesPerDraw(mesh.vertex_count, software_rasterizer_);
  // On a GPU the step is the largest int; since `done` starts at 0, adding it once ends the loop
  // without overflow.
  for (int done = 0; done < run.count; done += chunk) {
    PointInstanceAttributes(run.first + done);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, mesh.index_type, nullptr,
                            std::min(chunk, run.count - done));
    ++stats.draw_calls;
    // Widened before multiplying, as triangles times instances can exceed an int.
    stats.triangles +=
        static_cast<std::int64_t>(mesh.index_count / 3) * std::min(chunk, run.count - done);
    // The software rasteriser starts on what it has been given while this
    // thread goes on shading and binning the next slice.
    if (software_rasterizer_) glFlush();
  }
  ++stats.mesh_batches;
  stats.instances_drawn += run.count;
}

// Acts on the bound vertex array and buffer, so both must be bound first. The pointers stay in the
// vertex array, which is why they are set again before each slice.
void ScenePass::PointInstanceAttributes(int first_instance) {
  // GL 3.3 has no base instance, so a slice is chosen by attribute offsets.
  const std::size_t base = static_cast<std::size_t>(first_instance) * sizeof(InstanceData);
  // With a buffer bound, GL reads this "pointer" as a byte offset into it.
  const auto at = [&](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(kWorldAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          at(column * sizeof(glm::vec4)));
  glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        at(offsetof(InstanceData, color)));
  for (GLuint column = 0; column < 3; ++column)
    glVertexAttribPointer(kNormalAttribute + column, 3, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          at(offsetof(InstanceData, normal_matrix) + column * sizeof(glm::vec3)));
}

// Plans and uploads the world's instances, then draws the opaque runs. Depth, culling and blend
// state are the caller's to set. The plan, look and textures remain for DrawBlended.
void ScenePass::DrawOpaque(const RenderFrame& frame, const CameraMatrices& camera,
                           RenderStats& stats) {
  // Without UpdateShadows this frame, the count is made here and the flag cleared, or the previous
  // frame's shadow map would still be applied.
  if (!shadow_frame_started_) {
    ++frame_;
    look_.shadows = false;
  }
  shadow_frame_started_ = false;
  if (frame_ % 60 == 0) ForgetUnusedCustomMeshes();
  stats.instances_submitted = static_cast<int>(frame.instances.size());
  // With nothing visible the plan has no runs, so a following DrawBlended draws nothing either.
  if (!PrepareLayer(frame, camera, world_)) return;
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, look_.shadows ? shadow_map_.texture() : 0);
  glActiveTexture(GL_TEXTURE0 + kSurfaceUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.id());
  glActiveTexture(GL_TEXTURE0);
  DrawRuns(world_, false, stats);
}

// Draws a second set of instances with its own plan and buffer, overwriting the world's look. The
// blend function is taken as the caller left it; blending ends up on and depth writes are
// restored.
void ScenePass::DrawLayer(const RenderFrame& layer, const CameraMatrices& camera,
                          RenderStats& stats) {
  look_.shadows = false;  // the world's map does not cover what is drawn at arm's length
  if (!PrepareLayer(layer, camera, second_layer_)) return;
  glActiveTexture(GL_TEXTURE0 + kSurfaceUnit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_.id());
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  DrawRuns(second_layer_, false, stats);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  DrawRuns(second_layer_, true, stats);
  glDepthMask(GL_TRUE);
}

bool ScenePass::PrepareLayer(const RenderFrame& frame, const CameraMatrices& camera, Layer& layer) {
  // Past the fog's end everything is fog colour: what lies wholly there is not drawn.
  const float fog_end = frame.fog.enabled && frame.fog.end > frame.fog.start
                            ? frame.fog.end
                            : std::numeric_limits<float>::infinity();
  PlanBatches(frame.instances, camera, frame.camera.position, layer.plan, fog_end,
              glm::normalize(frame.camera.rotation * glm::vec3(0, 0, 1)),
              DetailScale(camera, frame.camera.viewport.y));
  if (layer.plan.order.empty()) return false;
  // Follows the planned order, so a run's instances lie next to each other and run.first indexes
  // them directly.
  layer.instance_data.resize(layer.plan.order.size());
  for (std::size_t k = 0; k < layer.plan.order.size(); ++k) {
    const MeshInstance& instance = frame.instances[layer.plan.order[k]];
    layer.instance_data[k] = {instance.world, instance.material.color,
                              NormalMatrix(instance.world)};
  }
  glBindBuffer(GL_ARRAY_BUFFER, layer.instance_buffer.id());
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(layer.instance_data.size() * sizeof(InstanceData)),
               layer.instance_data.data(), GL_STREAM_DRAW);
  SetFrameLook(frame, camera);
  return true;
}

// Works out the values programs share for one view. look_.shadows is left alone, as UpdateShadows,
// DrawOpaque and DrawLayer decide it.
void ScenePass::SetFrameLook(const RenderFrame& frame, const CameraMatrices& camera) {
  FrameLook& l = look_;
  l.view_projection = camera.view_projection;
  l.eye = frame.camera.position;
  l.forward = glm::normalize(frame.camera.rotation * glm::vec3(0, 0, 1));
  const glm::vec3 dir = frame.light.direction;
  // Points towards the light, the reverse of its direction. A zero direction becomes straight up,
  // matching the fallback in UpdateShadows.
  l.to_light = glm::dot(dir, dir) > 0.0f ? -glm::normalize(dir) : glm::vec3(0, 1, 0);
  l.light = frame.light.color * frame.light.intensity;
  l.ambient = frame.ambient;
  l.ground_ambient = frame.ground_ambient.value_or(frame.ambient);
  l.fog_color = frame.fog.color;
  l.fog = FogFactor(frame.fog);
  // Foliage bends with the weather's wind, a little even on a still day.
  const glm::vec2 wind(frame.weather.wind.x, frame.weather.wind.z);
  const float speed = glm::length(wind);
  // Bending grows with the wind up to 0.5, reached at speed 7. Wind (3, 4) has speed 5 and
  // strength 0.4, giving (0.24, 0.32).
  l.wind =
      speed > 1e-3f ? wind / speed * std::min(0.15f + speed * 0.05f, 0.5f) : glm::vec2(0.1f, 0.05f);
  l.shadow_strength = glm::clamp(frame.shadows.strength, 0.0f, 1.0f);
  // A second look in the same frame has the same frame_, so the programs are marked stale to make
  // UseProgram send the new values.
  for (Program& p : programs_) p.frame = -1;
}

// Reuses the plan and instance data of the last DrawOpaque; the caller turns blending on and depth
// writes off first.
void ScenePass::DrawBlended(RenderStats& stats) { DrawRuns(world_, true, stats); }

// Draws the runs of one kind in plan order, which for blended ones is far to near.
void ScenePass::DrawRuns(const Layer& layer, bool blended, RenderStats& stats) {
  bool any = false;
  current_ = nullptr;  // other passes may have used their own programs since
  for (const BatchPlan::Run& run : layer.plan.runs) {
    if (run.blended != blended) continue;
    DrawRun(run, layer, stats);
    any = true;
  }
  if (any) glBindVertexArray(0);
}

}  // namespace rl
