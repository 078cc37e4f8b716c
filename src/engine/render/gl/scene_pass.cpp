#include "engine/render/gl/scene_pass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "engine/render/frustum.h"
#include "engine/render/gl/shaders.h"
#include "engine/render/mesh_gen.h"

namespace rl {
namespace {

constexpr GLuint kWorldAttribute = 2;  // four columns: 2..5
constexpr GLuint kColorAttribute = 6;
constexpr GLuint kNormalAttribute = 7;  // three columns: 7..9

auto BatchKey(const MeshInstance& i) {
  const Material& m = i.material;
  return std::make_tuple(i.mesh, m.unlit, m.shininess, m.specular, m.emissive);
}

// Inverse transpose keeps normals right under non-uniform scale (walls, floors).
// A flattened object (a zero scale) keeps its plain rotation instead of NaNs.
glm::mat3 NormalMatrix(const glm::mat4& world) {
  const glm::mat3 m(world);
  if (std::abs(glm::determinant(m)) < 1e-12f) return m;
  return glm::transpose(glm::inverse(m));
}

}  // namespace

int InstancesPerDraw(int mesh_vertices, bool software_rasterizer) {
  if (!software_rasterizer) return std::numeric_limits<int>::max();
  return std::max(kMinInstancesPerDraw, kVerticesPerDraw / std::max(mesh_vertices, 1));
}

glm::vec2 FogFactor(const Fog& fog) {
  if (!fog.enabled) return glm::vec2(0.0f);
  // A fog that starts and ends at once is a wall: full fog from that depth on.
  const float span = std::max(fog.end - fog.start, 1e-3f);
  return {1.0f / span, -fog.start / span};
}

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
  std::vector<float>& depths = plan.depth_scratch;
  depths.resize(instances.size());
  for (const std::vector<int>* list : {&plan.order, &blended})
    for (int i : *list)
      depths[i] = glm::distance(glm::vec3(instances[i].world[3]), camera_position);
  std::sort(plan.order.begin(), plan.order.end(), [&](int a, int b) {
    const auto ka = BatchKey(instances[a]), kb = BatchKey(instances[b]);
    if (ka != kb) return ka < kb;
    return depths[a] < depths[b];
  });
  std::sort(blended.begin(), blended.end(),
            [&](int a, int b) { return depths[a] != depths[b] ? depths[a] > depths[b] : a < b; });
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

bool ScenePass::BuildMeshProgram(bool specular, Program& out, std::string* error) {
  const std::string header =
      std::string("#version 330 core\n") + (specular ? "#define SPECULAR 1\n" : "");
  const std::string vertex = header + shaders::kMeshVertex;
  const std::string fragment = header + shaders::kMeshFragment;
  out.program =
      BuildProgram(specular ? "mesh (specular)" : "mesh", vertex.c_str(), fragment.c_str(), error);
  if (!out.program) return false;
  const GlProgram& p = out.program;
  out.view_projection = UniformLocation(p, "u_view_projection");
  out.camera = UniformLocation(p, "u_camera");
  out.forward = UniformLocation(p, "u_forward");
  out.to_light = UniformLocation(p, "u_to_light");
  out.light_color = UniformLocation(p, "u_light_color");
  out.ambient = UniformLocation(p, "u_ambient");
  out.fog_color = UniformLocation(p, "u_fog_color");
  out.fog = UniformLocation(p, "u_fog");
  out.emissive = UniformLocation(p, "u_emissive");
  out.unlit = UniformLocation(p, "u_unlit");
  if (specular) {
    out.shininess = UniformLocation(p, "u_shininess");
    out.specular = UniformLocation(p, "u_specular");
  }
  return true;
}

std::unique_ptr<ScenePass> ScenePass::Create(bool software_rasterizer, std::string* error) {
  std::unique_ptr<ScenePass> pass(new ScenePass());
  pass->software_rasterizer_ = software_rasterizer;
  if (!BuildMeshProgram(false, pass->matte_, error) ||
      !BuildMeshProgram(true, pass->glossy_, error))
    return nullptr;
  pass->instance_buffer_ = GlBuffer::Create();
  for (int kind = 0; kind < kMeshKindCount; ++kind) {
    const MeshData data = GenerateMesh(static_cast<MeshKind>(kind));
    Mesh& mesh = pass->meshes_[kind];
    mesh.vao = GlVertexArray::Create();
    mesh.vertices = GlBuffer::Create();
    mesh.indices = GlBuffer::Create();
    mesh.index_count = static_cast<GLsizei>(data.indices.size());
    mesh.vertex_count = static_cast<int>(data.vertices.size());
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
    for (GLuint a = kWorldAttribute; a <= kNormalAttribute + 2; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(0);
  return pass;
}

void ScenePass::SetFrameUniforms(const RenderFrame& frame, const CameraMatrices& camera) {
  const glm::vec3& eye = frame.camera.position;
  const glm::vec3 forward = glm::normalize(frame.camera.rotation * glm::vec3(0, 0, 1));
  const glm::vec3 dir = frame.light.direction;
  const glm::vec3 to_light = glm::dot(dir, dir) > 0.0f ? -glm::normalize(dir) : glm::vec3(0, 1, 0);
  const glm::vec3 light = frame.light.color * frame.light.intensity;
  const glm::vec2 fog = FogFactor(frame.fog);
  for (const Program* p : {&matte_, &glossy_}) {
    glUseProgram(p->program.id());
    glUniformMatrix4fv(p->view_projection, 1, GL_FALSE, &camera.view_projection[0][0]);
    glUniform3fv(p->camera, 1, &eye[0]);
    glUniform3fv(p->forward, 1, &forward[0]);
    glUniform3fv(p->to_light, 1, &to_light[0]);
    glUniform3fv(p->light_color, 1, &light[0]);
    glUniform3fv(p->ambient, 1, &frame.ambient[0]);
    glUniform3fv(p->fog_color, 1, &frame.fog.color[0]);
    glUniform2fv(p->fog, 1, &fog[0]);
  }
}

void ScenePass::DrawRun(const BatchPlan::Run& run, RenderStats& stats) {
  const Material& m = *run.material;
  const float emissive = glm::clamp(m.emissive, 0.0f, 1.0f);
  const float specular = m.unlit ? 0.0f : std::max(m.specular, 0.0f) * (1.0f - emissive);
  const Program& program = specular > 0.0f ? glossy_ : matte_;
  if (current_ != &program) {
    glUseProgram(program.program.id());
    current_ = &program;
  }
  glUniform1f(program.emissive, emissive);
  glUniform1i(program.unlit, m.unlit ? 1 : 0);
  if (specular > 0.0f) {
    glUniform1f(program.shininess, std::max(m.shininess, 1.0f));
    glUniform1f(program.specular, specular);
  }
  const Mesh& mesh = meshes_[static_cast<int>(run.mesh)];
  glBindVertexArray(mesh.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_.id());
  const int chunk = InstancesPerDraw(mesh.vertex_count, software_rasterizer_);
  for (int done = 0; done < run.count; done += chunk) {
    PointInstanceAttributes(run.first + done);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.index_count, GL_UNSIGNED_SHORT, nullptr,
                            std::min(chunk, run.count - done));
    ++stats.draw_calls;
    stats.triangles += static_cast<std::int64_t>(mesh.index_count / 3) *
                       std::min(chunk, run.count - done);
    // The software rasteriser starts on what it has been given while this
    // thread goes on shading and binning the next slice.
    if (software_rasterizer_) glFlush();
  }
  ++stats.mesh_batches;
  stats.instances_drawn += run.count;
}

void ScenePass::PointInstanceAttributes(int first_instance) {
  // GL 3.3 has no base instance, so a slice is chosen by attribute offsets.
  const std::size_t base = static_cast<std::size_t>(first_instance) * sizeof(InstanceData);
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

void ScenePass::DrawOpaque(const RenderFrame& frame, const CameraMatrices& camera,
                           RenderStats& stats) {
  stats.instances_submitted = static_cast<int>(frame.instances.size());
  PlanBatches(frame.instances, camera, frame.camera.position, plan_);
  if (plan_.order.empty()) return;
  instance_data_.resize(plan_.order.size());
  for (std::size_t k = 0; k < plan_.order.size(); ++k) {
    const MeshInstance& instance = frame.instances[plan_.order[k]];
    instance_data_[k] = {instance.world, instance.material.color, NormalMatrix(instance.world)};
  }
  glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_.id());
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(instance_data_.size() * sizeof(InstanceData)),
               instance_data_.data(), GL_STREAM_DRAW);
  SetFrameUniforms(frame, camera);
  DrawRuns(false, stats);
}

void ScenePass::DrawBlended(RenderStats& stats) { DrawRuns(true, stats); }

void ScenePass::DrawRuns(bool blended, RenderStats& stats) {
  bool any = false;
  current_ = nullptr;  // other passes may have used their own programs since
  for (const BatchPlan::Run& run : plan_.runs) {
    if (run.blended != blended) continue;
    DrawRun(run, stats);
    any = true;
  }
  if (any) glBindVertexArray(0);
}

}  // namespace rl
