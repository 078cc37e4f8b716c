#include "engine/navigation/navigation_service.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/frame_phases.h"
#include "engine/core/heap.h"
#include "platform/log.h"

namespace rl {
namespace {

// One service per world; tests make worlds one after another.
std::vector<std::pair<const World*, NavigationService*>>& Installed() {
  static std::vector<std::pair<const World*, NavigationService*>> list;
  return list;
}

bool SameParams(const NavAgentParams& a, const NavAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.speed == b.speed &&
         a.acceleration == b.acceleration && a.stoppingDistance == b.stoppingDistance &&
         a.avoidOthers == b.avoidOthers && a.autoRepath == b.autoRepath;
}

// A Transform moved by less than this since the agent placed it has not been moved.
constexpr float kMovedFromOutside = 1e-3f;
// Slower than this the figure keeps facing where it faced.
constexpr float kTurnSpeed = 0.05f;

glm::vec3 Up(float offset) { return {0.0f, offset, 0.0f}; }

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

NavigationService::NavigationService(World& world, const NavWorldSettings& settings)
    : world_(world), settings_(settings) {
  auto& installed = Installed();
  for (auto& [w, s] : installed)
    if (w == &world) log::Error("navigation: a second navigation service was installed in a world");
  installed.emplace_back(&world, this);
  world_.AddService(this);
  // Surfaces and agents enabled before the service existed; surfaces first, so that the
  // agents find their world.
  for (int pass = 0; pass < 2; ++pass)
    for (GameObject* go : world_.LiveObjects()) {
      if (!go->shownInScene()) continue;
      for (const auto& c : go->components()) {
        if (!c->alive() || !c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<NavMeshSurface*>(c.get()); s && pass == 0) SurfaceEnabled(*s);
        if (auto* a = dynamic_cast<NavMeshAgent*>(c.get()); a && pass == 1) AgentEnabled(*a);
      }
    }
}

NavigationService::~NavigationService() {
  for (NavMeshAgent* a : agents_) {
    Unbind(*a);
    a->service_ = nullptr;
  }
  for (NavMeshSurface* s : known_) s->service_ = nullptr;
  world_.RemoveService(this);
  auto& installed = Installed();
  installed.erase(std::remove_if(installed.begin(), installed.end(),
                                 [this](const auto& e) { return e.second == this; }),
                  installed.end());
}

NavigationService* NavigationService::Current() {
  const World* w = World::CurrentOrNull();
  for (auto& [world, service] : Installed())
    if (world == w) return service;
  return nullptr;
}

std::unique_ptr<NavigationService> InstallNavigation(World& world,
                                                     const NavWorldSettings& settings) {
  return std::make_unique<NavigationService>(world, settings);
}

// --- surfaces

void NavigationService::SurfaceEnabled(NavMeshSurface& surface) {
  if (surface.service_ != this) {
    surface.service_ = this;
    known_.push_back(&surface);
  }
  EraseOne(shown_, &surface);
  shown_.push_back(&surface);
}

void NavigationService::SurfaceDisabled(NavMeshSurface& surface) {
  // Agents outside the world stay on its mesh until the next frame moves them on; the
  // surface stays known so that its destruction still takes them off.
  EraseOne(shown_, &surface);
}

void NavigationService::SurfaceDestroyed(NavMeshSurface& surface) {
  EraseOne(shown_, &surface);
  EraseOne(known_, &surface);
  surface.service_ = nullptr;
  for (NavMeshAgent* a : agents_)
    if (a->surface_ == &surface) Unbind(*a);
}

NavMeshSurface* NavigationService::CurrentSurface() {
  if (shown_.empty()) return nullptr;
  NavMeshSurface* s = shown_.back();
  if (s->baking_)
    FinishBake(*s);
  else if (!s->baked_)
    Bake(*s);
  return s;
}

bool NavigationService::AnswersAtOnce() const {
  if (!backgroundBakes_ || shown_.empty()) return true;
  const NavMeshSurface* s = shown_.back();
  if (s->baking_) return s->mesh_->BuildReady();
  return s->baked_;
}

NavMeshSurface* NavigationService::ReadySurface(bool begin) {
  if (shown_.empty()) return nullptr;
  NavMeshSurface* s = shown_.back();
  // Begun at the start of a frame, when the objects that built the world are all in place.
  if (backgroundBakes_ && !s->baked_ && !s->baking_) {
    if (!begin) return nullptr;
    BeginBake(*s);
  }
  if (s->baking_ && !s->mesh_->BuildReady()) return nullptr;
  return CurrentSurface();
}

NavigationWorld* NavigationService::CurrentMesh() {
  NavMeshSurface* s = CurrentSurface();
  return s && s->mesh_ && s->mesh_->HasMesh() ? s->mesh_.get() : nullptr;
}

void NavigationService::BeginBake(NavMeshSurface& surface) {
  // The geometry is read here, on the main thread; the worker sees only this copy.
  NavBuildInput input = CollectBakeInput(surface);
  if (!surface.mesh_) surface.mesh_ = CreateRecastNavigation(settings_);
  surface.mesh_->BeginBuild(std::move(input));
  surface.baking_ = true;
}

void NavigationService::FinishBake(NavMeshSurface& surface) {
  surface.baking_ = false;
  const NavBuildReport report = surface.mesh_->FinishBuild();
  ReturnFreedHeap();  // the bake's scratch, freed by its worker threads
  surface.baked_ = true;
  ++surface.bakeCount_;
  surface.lastBakeMs_ = report.milliseconds;
}

void NavigationService::Bake(NavMeshSurface& surface) {
  // A bake still running in the background is put in place first and then replaced.
  if (surface.baking_) FinishBake(surface);
  const NavBuildInput input = CollectBakeInput(surface);
  if (!surface.mesh_) surface.mesh_ = CreateRecastNavigation(settings_);
  // The backend logs the bake with the world's name and its milliseconds.
  const NavBuildReport report = surface.mesh_->Build(input);
  surface.baked_ = true;
  ++surface.bakeCount_;
  surface.lastBakeMs_ = report.milliseconds;
}

void NavigationService::OnSceneUnloading() {
  // Objects kept across the load keep their worlds; the others' meshes go now, and no
  // agent stays on them.
  const auto kept = [](const NavMeshSurface* s) {
    return s->gameObject()->transform()->root()->gameObject()->survivesSceneLoads();
  };
  for (NavMeshAgent* a : agents_)
    if (a->surface_ && !kept(a->surface_)) Unbind(*a);
  for (NavMeshSurface* s : known_)
    if (!kept(s)) {
      s->mesh_.reset();  // waits for a bake still running
      s->baked_ = false;
      s->baking_ = false;
      s->service_ = nullptr;
    }
  std::erase_if(known_, [&](NavMeshSurface* s) { return !kept(s); });
  std::erase_if(shown_, [&](NavMeshSurface* s) { return !kept(s); });
}

// --- agents

void NavigationService::AgentEnabled(NavMeshAgent& agent) {
  if (agent.service_ == this) return;
  agent.service_ = this;
  agents_.push_back(&agent);
  agent.placed_ = agent.transform()->position();
  if (NavMeshSurface* s = ReadySurface(false)) Bind(agent, *s);
}

void NavigationService::AgentDisabled(NavMeshAgent& agent) {
  Unbind(agent);
  EraseOne(agents_, &agent);
  agent.service_ = nullptr;
  agent.surface_ = nullptr;
}

bool NavigationService::Bind(NavMeshAgent& agent, NavMeshSurface& surface) {
  agent.surface_ = &surface;
  NavigationWorld* mesh = surface.mesh_ && surface.mesh_->HasMesh() ? surface.mesh_.get() : nullptr;
  if (!mesh) return false;
  const glm::vec3 feet = agent.transform()->position() - Up(agent.baseOffset);
  // The backend places agents within its snap box; this sphere lies inside that box, so a
  // hit here places the agent there, and a miss is found without a warning every frame.
  const glm::vec3& box = settings_.snapExtents;
  if (!mesh->SamplePosition(feet, std::min({box.x, box.y, box.z})).hit) {
    if (!agent.warnedOffMesh_)
      log::Warnf("navigation: '", agent.gameObject()->path(), "' stands off the mesh of '",
                 surface.gameObject()->path(), "' at (", feet.x, ", ", feet.y, ", ", feet.z,
                 "); it waits until it is moved near it");
    agent.warnedOffMesh_ = true;
    return false;
  }
  const NavAgentParams params = agent.Params();
  const NavAgentId id = mesh->AddAgent(feet, params);
  if (id == kNoNavAgent) return false;
  agent.mesh_ = mesh;
  agent.id_ = id;
  agent.pushed_ = params;
  agent.pushedStopped_ = agent.isStopped;
  if (agent.isStopped) mesh->SetStopped(id, true);
  agent.warnedOffMesh_ = false;
  WriteBack(agent, 0.0f);
  return true;
}

void NavigationService::Unbind(NavMeshAgent& agent) {
  if (agent.mesh_) agent.mesh_->RemoveAgent(agent.id_);
  agent.mesh_ = nullptr;
  agent.id_ = kNoNavAgent;
  agent.surface_ = nullptr;
}

void NavigationService::TakeUp(NavMeshAgent& agent) {
  NavigationWorld& mesh = *agent.mesh_;
  const NavAgentParams params = agent.Params();
  if (!SameParams(params, agent.pushed_)) {
    mesh.SetParams(agent.id_, params);
    agent.pushed_ = params;
  }
  if (agent.isStopped != agent.pushedStopped_) {
    mesh.SetStopped(agent.id_, agent.isStopped);
    agent.pushedStopped_ = agent.isStopped;
  }
  if (agent.updatePosition) {
    const glm::vec3 now = agent.transform()->position();
    if (glm::distance(now, agent.placed_) > kMovedFromOutside) {
      if (!mesh.Warp(agent.id_, now - Up(agent.baseOffset)))
        log::Warnf("navigation: '", agent.gameObject()->path(),
                   "' was moved off the mesh; it stays where it stood on it");
      agent.placed_ = now;  // asked once; WriteBack places it again
    }
  }
}

void NavigationService::WriteBack(NavMeshAgent& agent, float dt) {
  NavigationWorld& mesh = *agent.mesh_;
  Transform* t = agent.transform();
  if (agent.updatePosition) {
    t->set_position(mesh.Position(agent.id_) + Up(agent.baseOffset));
    agent.placed_ = t->position();
  }
  if (!agent.updateRotation || dt <= 0.0f) return;
  const glm::vec3 v = mesh.Velocity(agent.id_);
  const glm::vec2 flat(v.x, v.z);
  if (glm::length(flat) < kTurnSpeed) return;
  // Forward is +Z: the yaw that faces the velocity, reached at angularSpeed.
  const glm::quat want = glm::angleAxis(std::atan2(flat.x, flat.y), glm::vec3(0, 1, 0));
  const glm::quat have = t->rotation();
  const float angle = glm::degrees(glm::angle(glm::normalize(have * glm::inverse(want))));
  const float step = std::max(agent.angularSpeed, 0.0f) * dt;
  const float turn = std::min(angle, 360.0f - angle);
  t->set_rotation(turn <= step || turn < 1e-3f ? want : glm::slerp(have, want, step / turn));
}

void NavigationService::OnInput() {
  FramePhaseTimer timer(FramePhase::Navigation);
  // While a background bake runs, agents wait off any mesh; they step onto it here, at the
  // start of the first frame after it is done.
  NavMeshSurface* current = ReadySurface(true);
  for (NavMeshAgent* a : agents_) {
    // A newly shown world takes over every agent; one that is off the mesh tries again.
    if (a->surface_ != current) Unbind(*a);
    if (!a->mesh_ && current) Bind(*a, *current);
    if (a->mesh_) TakeUp(*a);
  }
  const float dt = world_.frameTime();
  NavigationWorld* mesh =
      current && current->mesh_ && current->mesh_->HasMesh() ? current->mesh_.get() : nullptr;
  if (!mesh || !(dt > 0.0f)) return;
  mesh->Update(dt);
  for (NavMeshAgent* a : agents_)
    if (a->mesh_) WriteBack(*a, dt);
}

}  // namespace rl
