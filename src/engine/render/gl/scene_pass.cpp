#include "engine/render/gl/scene_pass.h"

#include <algorithm>
#include <tuple>

#include "engine/render/frustum.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/mesh_gen.h"

namespace rl {
namespace {

constexpr GLuint kWorldAttribute = 2;  // four columns: 2..5
constexpr GLuint kColorAttribute = 6;

auto BatchKey(const MeshInstance& i) {
  const Material& m = i.material;
  return std::make_tuple(i.mesh, m.unlit, m.shininess, m.specular, m.emissive);
}

}  // namespace

void PlanBatches(const std::vector<MeshInstance>& instances, const CameraMatrices& camera,
                 const glm::vec3& camera_position, BatchPlan& plan) {
  plan.order.clear();
  plan.runs.clear();
  const Frustum frustum = Frustum::FromViewProjection(camera.view_projection);
  std::vector<int> blended;
  for (int i = 0; i < static_cast<int>(instances.size()); ++i) {
    const MeshInstance& instance = instances[i];
    if (instance.material.color.a <= 0.0f) continue;
    if (!frustum.Intersects(TransformAabb(MeshBounds(instance.mesh), instance.world))) continue;
    (instance.material.color.a < 1.0f ? blended : plan.order).push_back(i);
  }
  std::sort(plan.order.begin(), plan.order.end(),
            [&](int a, int b) { return BatchKey(instances[a]) < BatchKey(instances[b]); });
  const auto depth = [&](int i) {
    return glm::distance(glm::vec3(instances[i].world[3]), camera_position);
  };
  std::stable_sort(blended.begin(), blended.end(),
                   [&](int a, int b) { return depth(a) > depth(b); });
  const int opaque_count = static_cast<int>(plan.order.size());
  plan.order.insert(plan.order.end(), blended.begin(), blended.end());

  for (int k = 0; k < static_cast<int>(plan.order.size()); ++k) {
    const MeshInstance& instance = instances[plan.order[k]];
    const bool is_blended = k >= opaque_count;
    if (!plan.runs.empty()) {
      BatchPlan::Run& last = plan.runs.back();
      const MeshInstance& head = instances[plan.order[last.first]];
      if (last.blended == is_blended && BatchKey(head) == BatchKey(instance)) {
        ++last.count;
        continue;
      }
    }
    plan.runs.push_back({instance.mesh, &instance.material, k, 1, is_blended});
  }
}

std::unique_ptr<ScenePass> ScenePass::Create(std::string* error) {
  std::unique_ptr<ScenePass> pass(new ScenePass());
  pass->program_ = BuildProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error);
  if (!pass->program_) return nullptr;
  const GlProgram& p = pass->program_;
  pass->u_ = {UniformLocation(p, "u_view_projection"),
              UniformLocation(p, "u_camera"),
              UniformLocation(p, "u_to_light"),
              UniformLocation(p, "u_light_color"),
              UniformLocation(p, "u_ambient"),
              UniformLocation(p, "u_fog_color"),
              UniformLocation(p, "u_fog"),
              UniformLocation(p, "u_shininess"),
              UniformLocation(p, "u_specular"),
              UniformLocation(p, "u_emissive"),
              UniformLocation(p, "u_unlit")};
  pass->instance_buffer_ = GlBuffer::Create();
  for (int kind = 0; kind < kMeshKindCount; ++kind) {
    const MeshData data = GenerateMesh(static_cast<MeshKind>(kind));
    Mesh& mesh = pass->meshes_[kind];
    mesh.vao = GlVertexArray::Create();
    mesh.vertices = GlBuffer::Create();
    mesh.indices = GlBuffer::Create();
    mesh.index_count = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(mesh.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.id());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    for (GLuint a = kWorldAttribute; a <= kColorAttribute; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(0);
  return pass;
}

void ScenePass::SetFrameUniforms(const RenderFrame& frame, const CameraMatrices& camera) {
  glUseProgram(program_.id());
  glUniformMatrix4fv(u_.view_projection, 1, GL_FALSE, &camera.view_projection[0][0]);
  const glm::vec3& eye = frame.camera.position;
  glUniform3f(u_.camera, eye.x, eye.y, eye.z);
  const glm::vec3 dir = frame.light.direction;
  const glm::vec3 to_light = glm::dot(dir, dir) > 0.0f ? -glm::normalize(dir) : glm::vec3(0, 1, 0);
  glUniform3fv(u_.to_light, 1, &to_light[0]);
  const glm::vec3 light = frame.light.color * frame.light.intensity;
  glUniform3fv(u_.light_color, 1, &light[0]);
  glUniform3fv(u_.ambient, 1, &frame.ambient[0]);
  glUniform3fv(u_.fog_color, 1, &frame.fog.color[0]);
  glUniform3f(u_.fog, frame.fog.start, frame.fog.end, frame.fog.enabled ? 1.0f : 0.0f);
}

void ScenePass::DrawRun(const BatchPlan::Run& run, RenderStats& stats) {
  const Material& m = *run.material;
  glUniform1f(u_.shininess, std::max(m.shininess, 1.0f));
  glUniform1f(u_.specular, m.specular);
  glUniform1f(u_.emissive, glm::clamp(m.emissive, 0.0f, 1.0f));
  glUniform1i(u_.unlit, m.unlit ? 1 : 0);
  const Mesh& mesh = meshes_[static_cast<int>(run.mesh)];
  glBindVertexArray(mesh.vao.id());
  // GL 3.3 has no base instance, so the run's slice is chosen by attribute offsets.
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_.id());
  const std::size_t base = static_cast<std::size_t>(run.first) * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(kWorldAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + column * sizeof(glm::vec4)));
  glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
  glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr, run.count);
  ++stats.draw_calls;
  ++stats.mesh_batches;
  stats.instances_drawn += run.count;
}

void ScenePass::DrawOpaque(const RenderFrame& frame, const CameraMatrices& camera,
                           RenderStats& stats) {
  stats.instances_submitted = static_cast<int>(frame.instances.size());
  PlanBatches(frame.instances, camera, frame.camera.position, plan_);
  if (plan_.order.empty()) return;
  instance_data_.resize(plan_.order.size());
  for (std::size_t k = 0; k < plan_.order.size(); ++k) {
    const MeshInstance& instance = frame.instances[plan_.order[k]];
    instance_data_[k] = {instance.world, instance.material.color};
  }
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_.id());
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(instance_data_.size() * sizeof(InstanceData)),
               instance_data_.data(), GL_STREAM_DRAW);
  SetFrameUniforms(frame, camera);
  for (const BatchPlan::Run& run : plan_.runs)
    if (!run.blended) DrawRun(run, stats);
  glBindVertexArray(0);
}

void ScenePass::DrawBlended(RenderStats& stats) {
  const bool any = std::any_of(plan_.runs.begin(), plan_.runs.end(),
                               [](const BatchPlan::Run& r) { return r.blended; });
  if (!any) return;
  glUseProgram(program_.id());
  for (const BatchPlan::Run& run : plan_.runs)
    if (run.blended) DrawRun(run, stats);
  glBindVertexArray(0);
}

}  // namespace rl
