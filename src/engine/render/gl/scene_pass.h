#pragma once
// Draws mesh instances: culls them against the view, groups them by mesh and
// material and draws each group with one instanced call.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_math.h"
#include "engine/render/gl/gl_resources.h"
#include "platform/render.h"

namespace rl {

/// Instances that survive culling, in drawing order, with their batch runs.
struct BatchPlan {
  struct Run {
    MeshKind mesh;
    const Material* material;  ///< the first instance's: every field but colour is shared
    int first, count;          ///< into `order`
    bool blended;
  };
  std::vector<int> order;  ///< indices into the frame's instances
  std::vector<Run> runs;
  std::vector<float> depth_scratch;  ///< distances by instance index, reused between frames
};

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
void PlanBatches(const std::vector<MeshInstance>& instances, const CameraMatrices& camera,
                 const glm::vec3& camera_position, BatchPlan& plan);

class ScenePass {
 public:
  /// `software_rasterizer`: the context draws on the CPU (Mesa llvmpipe and kin).
  static std::unique_ptr<ScenePass> Create(bool software_rasterizer, std::string* error);
  /// Draws opaque instances (blend off, depth write on).
  void DrawOpaque(const RenderFrame& frame, const CameraMatrices& camera, RenderStats& stats);
  /// Draws the blended instances planned by the last DrawOpaque.
  void DrawBlended(RenderStats& stats);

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
  };
  // One build of the mesh shaders and where its uniforms are (-1: not in this build).
  struct Program {
    GlProgram program;
    GLint view_projection = -1, camera = -1, forward = -1, to_light = -1, light_color = -1;
    GLint ambient = -1, fog_color = -1, fog = -1, emissive = -1, unlit = -1;
    GLint shininess = -1, specular = -1;
  };
  ScenePass() = default;
  static bool BuildMeshProgram(bool specular, Program& out, std::string* error);
  void SetFrameUniforms(const RenderFrame& frame, const CameraMatrices& camera);
  void DrawRun(const BatchPlan::Run& run, RenderStats& stats);
  void DrawRuns(bool blended, RenderStats& stats);
  void PointInstanceAttributes(int first_instance);

  Program matte_, glossy_;  // without and with the per-pixel highlight
  const Program* current_ = nullptr;
  bool software_rasterizer_ = false;
  std::array<Mesh, kMeshKindCount> meshes_;
  GlBuffer instance_buffer_;
  std::vector<InstanceData> instance_data_;
  BatchPlan plan_;
};

}  // namespace rl
