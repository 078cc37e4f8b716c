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
};

/// Culls and sorts: opaque instances grouped by mesh and material, then blended
/// ones (colour alpha < 1) far to near, grouped only where neighbours match.
void PlanBatches(const std::vector<MeshInstance>& instances, const CameraMatrices& camera,
                 const glm::vec3& camera_position, BatchPlan& plan);

class ScenePass {
 public:
  static std::unique_ptr<ScenePass> Create(std::string* error);
  /// Draws opaque instances (blend off, depth write on).
  void DrawOpaque(const RenderFrame& frame, const CameraMatrices& camera, RenderStats& stats);
  /// Draws the blended instances planned by the last DrawOpaque.
  void DrawBlended(RenderStats& stats);

 private:
  struct InstanceData {
    glm::mat4 world;
    glm::vec4 color;
  };
  struct Mesh {
    GlVertexArray vao;
    GlBuffer vertices, indices;
    GLsizei index_count = 0;
  };
  ScenePass() = default;
  void SetFrameUniforms(const RenderFrame& frame, const CameraMatrices& camera);
  void DrawRun(const BatchPlan::Run& run, RenderStats& stats);

  GlProgram program_;
  struct {
    GLint view_projection, camera, to_light, light_color, ambient, fog_color, fog;
    GLint shininess, specular, emissive, unlit;
  } u_{};
  std::array<Mesh, kMeshKindCount> meshes_;
  GlBuffer instance_buffer_;
  std::vector<InstanceData> instance_data_;
  BatchPlan plan_;
};

}  // namespace rl
