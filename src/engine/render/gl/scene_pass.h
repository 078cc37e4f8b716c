#pragma once
// Draws mesh instances: culls them against the view, groups them by mesh and
// material and draws each group with one instanced call.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/camera_math.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/gl/shadow_pass.h"
#include "engine/render/mesh_gen.h"
#include "platform/render.h"

namespace rl {

/// Instances that survive culling, in drawing order, with their batch runs.
struct BatchPlan {
  struct Run {
    MeshKind mesh;
    MeshDetail detail;         ///< of a round built-in kind; Full for every other
    const Material* material;  ///< the first instance's: every field but colour is shared
    const CustomMesh* custom;  ///< the mesh of a Custom run
    int first, count;          ///< into `order`
    bool blended;
  };
  std::vector<int> order;  ///< indices into the frame's instances
  std::vector<Run> runs;
  std::vector<float> depth_scratch;        ///< distances by instance index, reused between frames
  std::vector<MeshDetail> detail_scratch;  ///< by instance index, reused between frames
};

/// The detail a round built-in mesh is drawn at for the radius it covers in the window's
/// pixels (a finer tessellation would move no edge by more than about a pixel).
MeshDetail DetailForScreenRadius(float radius_pixels);
/// Below this radius in the window's pixels a part is left out: it would cover less than a
/// pixel.
inline constexpr float kSmallestDrawnRadius = 0.5f;

/// Window pixels per metre of size at one metre of view depth, for a window that many pixels
/// tall: what `PlanBatches` needs to choose details (0: always full detail).
float DetailScale(const CameraMatrices& camera, int window_height);

/// On a software rasteriser a long run is drawn in slices of about this many
/// vertices (but never fewer than kMinInstancesPerDraw instances), each flushed
/// at once, so that rasterising overlaps with shading the next slice.
inline constexpr int kVerticesPerDraw = 6144;
inline constexpr int kMinInstancesPerDraw = 32;
/// Instances per draw call for a mesh of that many vertices; unlimited on a GPU.
int InstancesPerDraw(int mesh_vertices, bool software_rasterizer);

/// The fog amount at a view depth d is clamp(d * x + y, 0, 1); (0, 0) without fog.
glm::vec2 FogFactor(const Fog& fog);

/// Culls and sorts: opaque instances grouped by mesh and material, near to far
/// inside a group (so hidden pixels skip shading), then blended ones (colour
/// alpha < 1) far to near, grouped only where neighbours match.
/// With `fog_end` (a view depth), instances wholly beyond it (drawn as nothing but fog colour)
/// are left out too. With a `detail_scale` (see DetailScale), round meshes get the detail
/// their size on screen needs, and parts smaller than a pixel are left out.
void PlanBatches(const std::vector<MeshInstance>& instances, const CameraMatrices& camera,
                 const glm::vec3& camera_position, BatchPlan& plan,
                 float fog_end = std::numeric_limits<float>::infinity(),
                 const glm::vec3& view_axis = glm::vec3(0, 0, 1), float detail_scale = 0.0f);

class ScenePass {
 public:
  /// `software_rasterizer`: the context draws on the CPU (Mesa llvmpipe and kin).
  static std::unique_ptr<ScenePass> Create(bool software_rasterizer, std::string* error);
  /// Draws opaque instances (blend off, depth write on).
  void DrawOpaque(const RenderFrame& frame, const CameraMatrices& camera, RenderStats& stats);
  /// Draws the blended instances planned by the last DrawOpaque.
  void DrawBlended(RenderStats& stats);
  /// Draws a second set of instances in the same frame, after the world's (the weapon in
  /// hand), with its own camera and look and without shadows, opaque ones then blended ones.
  /// The frame's shadow map, its redraw cadence and the mesh caches' clock are left alone.
  void DrawLayer(const RenderFrame& layer, const CameraMatrices& camera, RenderStats& stats);
  /// Redraws the sun's shadow map when the frame asks for shadows and the map is due (the
  /// first frame with shadows, every `update_interval` frames, or when the sun or the area
  /// changes). Call before DrawOpaque, with the window's size to restore the viewport.
  void UpdateShadows(const RenderFrame& frame, const glm::ivec2& screen, RenderStats& stats);
  /// Seconds on the renderer's clock (foliage sway).
  void set_time(double seconds) { time_ = seconds; }
  /// Size in texels of the shadow map's edge.
  static constexpr int kShadowMapSize = 1024;

 private:
  struct InstanceData {
    glm::mat4 world;
    glm::vec4 color;
    glm::mat3 normal_matrix;  // per instance, not per vertex: the software rasteriser shades
                              // vertices on one thread
  };
  struct Mesh {
    GlVertexArray vao;
    GlBuffer vertices, indices;
    GLsizei index_count = 0;
    int vertex_count = 0;
    GLenum index_type = GL_UNSIGNED_SHORT;
    std::int64_t last_used = 0;  // frame, for letting go of custom meshes
  };
  // Builds of the mesh shaders, by the flags below.
  enum ProgramFlag : unsigned { kSpecular = 1, kTextured = 2, kShadowed = 4, kProgramCount = 8 };
  // One build of the mesh shaders and where its uniforms are (-1: not in this build).
  struct Program {
    GlProgram program;
    GLint view_projection = -1, camera = -1, forward = -1, to_light = -1, light_color = -1;
    GLint ambient = -1, fog_color = -1, fog = -1, emissive = -1, unlit = -1;
    GLint shininess = -1, specular = -1;
    GLint ground_ambient = -1, sway = -1, wind = -1, time = -1;
    GLint texture_scale = -1, layer = -1, shadow_matrix = -1, shadow_strength = -1;
    std::int64_t frame = -1;  // the frame whose uniforms it holds
  };
  ScenePass() = default;
  static bool BuildMeshProgram(unsigned flags, Program& out, std::string* error);
  const Program* UseProgram(unsigned flags);
  void SetFrameUniforms(const Program& p);
  void SetFrameLook(const RenderFrame& frame, const CameraMatrices& camera);
  // What one set of instances needs between planning and drawing.
  struct Layer {
    BatchPlan plan;
    GlBuffer instance_buffer;
    std::vector<InstanceData> instance_data;
  };
  // Plans and uploads a set of instances, then sets the frame's look for it.
  bool PrepareLayer(const RenderFrame& frame, const CameraMatrices& camera, Layer& layer);
  void DrawRun(const BatchPlan::Run& run, const Layer& layer, RenderStats& stats);
  void DrawRuns(const Layer& layer, bool blended, RenderStats& stats);
  void PointInstanceAttributes(int first_instance);
  static void SetUpMesh(Mesh& mesh, const void* vertices, std::size_t vertex_bytes,
                        const void* indices, std::size_t index_bytes);
  Mesh* MeshFor(MeshKind kind, const CustomMesh* custom, MeshDetail detail = MeshDetail::Full);
  void ForgetUnusedCustomMeshes();
  void CreateSurfaceTextures();

  std::array<Program, kProgramCount> programs_;
  std::array<bool, kProgramCount> program_failed_{};
  const Program* current_ = nullptr;
  bool software_rasterizer_ = false;
  std::array<std::array<Mesh, kMeshDetailCount>, kMeshKindCount> meshes_;
  std::unordered_map<std::uint64_t, Mesh> custom_meshes_;
  Layer world_;
  Layer second_layer_;

  // What the frame's uniforms come from.
  struct FrameLook {
    glm::mat4 view_projection{1.0f};
    glm::vec3 eye{0.0f}, forward{0, 0, 1}, to_light{0, 1, 0}, light{1.0f};
    glm::vec3 ambient{0.0f}, ground_ambient{0.0f}, fog_color{0.0f};
    glm::vec2 fog{0.0f}, wind{0.0f};
    bool shadows = false;
    float shadow_strength = 0.0f;
  } look_;
  std::int64_t frame_ = 0;
  bool shadow_frame_started_ = false;  // UpdateShadows began this frame
  double time_ = 0.0;

  GlTexture surfaces_;          // one layer per Surface
  ShadowMap shadow_map_;        // what the scene reads: still casters and moving ones
  ShadowMap still_shadow_map_;  // still casters only, drawn when they change
  bool shadow_map_ok_ = false;
  std::uint64_t still_signature_ = 0;  // of the still casters the still map holds
  glm::mat4 shadow_view_projection_{1.0f};
  glm::mat4 shadow_texture_matrix_{1.0f};
  std::int64_t shadow_drawn_frame_ = -1;
  glm::vec4 shadow_key_{0.0f};  // centre and radius the map was drawn for
  glm::vec3 shadow_sun_{0.0f};
  GlProgram shadow_program_;
  GLint shadow_light_view_projection_ = -1;
  GlBuffer shadow_instance_buffer_;
  std::vector<InstanceData> shadow_data_;
  std::vector<int> shadow_order_;
  std::vector<int> shadow_moving_;
  // Draws the casters listed in shadow_order_ into the bound map.
  void DrawShadowCasters(const RenderFrame& frame, RenderStats& stats);
};

}  // namespace rl
