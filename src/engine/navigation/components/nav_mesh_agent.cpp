// A walking figure: its settings and questions, answered by the mesh it stands on.
#include "engine/navigation/navigation_service.h"
#include "platform/log.h"

namespace rl {

// Forwards a figure's orders and questions to the navigation mesh it is bound to, `mesh_`, under
// its handle `id_`. The navigation service sets both when it binds the agent and clears them when
// it unbinds it, so the methods here test `mesh_` first and have an answer ready for a figure on
// no mesh. Settings stay plain fields, which the service compares with the last pushed values in
// its input phase.
RL_REGISTER(NavMeshAgent);

void NavMeshAgent::Describe(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("autoRepath", &NavMeshAgent::autoRepath)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("isStopped", &NavMeshAgent::isStopped)
      .Property("destination", [](const NavMeshAgent& a) { return a.destination(); })
      .Property("velocity", [](const NavMeshAgent& a) { return a.velocity(); })
      .Property("remainingDistance", [](const NavMeshAgent& a) { return a.remainingDistance(); })
      .Property("hasPath", [](const NavMeshAgent& a) { return a.hasPath(); })
      .Property("pathPending", [](const NavMeshAgent& a) { return a.pathPending(); })
      .Property("pathStatus", [](const NavMeshAgent& a) { return a.pathStatus(); })
      .Property("isOnNavMesh", [](const NavMeshAgent& a) { return a.isOnNavMesh(); })
      .Op("SetDestination", &NavMeshAgent::SetDestination)
      .Op("ResetPath", &NavMeshAgent::ResetPath)
      .Op("Warp", &NavMeshAgent::Warp);
}

// AgentDisabled clears `service_`, so this does nothing after OnDisable has run; otherwise it
// removes the raw pointer the service still holds.
NavMeshAgent::~NavMeshAgent() {
  if (service_) service_->AgentDisabled(*this);
}

// With no service yet nothing is lost: its constructor picks up agents that are already enabled.
void NavMeshAgent::OnEnable() {
  if (auto* s = NavigationService::Current()) s->AgentEnabled(*this);
}

void NavMeshAgent::OnDisable() {
  if (service_) service_->AgentDisabled(*this);
}

// Turning, `baseOffset` and `isStopped` are left out because the service handles them separately.
NavAgentParams NavMeshAgent::Params() const {
  NavAgentParams p;
  p.radius = radius;
  p.height = height;
  p.speed = speed;
  p.acceleration = acceleration;
  p.stoppingDistance = stoppingDistance;
  p.autoRepath = autoRepath;
  return p;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!mesh_) {
    // The flag is shared with the service's Bind: a warning there silences this one, and a
    // successful bind arms both again.
    if (!warnedOffMesh_) {
      log::Warnf("navigation: '", gameObject()->path(),
                 "' was sent somewhere while it stands on no navigation mesh");
      warnedOffMesh_ = true;
    }
    return false;
  }
  return mesh_->SetDestination(id_, target);
}

glm::vec3 NavMeshAgent::destination() const {
  if (mesh_ && (mesh_->HasPath(id_) || mesh_->PathPending(id_))) return mesh_->Destination(id_);
  // With no path the answer is where the feet are: a transform at height 1.5 with `baseOffset` 0.5
  // gives 1.0.
  return mesh_ ? mesh_->Position(id_) : transform()->position() - glm::vec3(0, baseOffset, 0);
}

void NavMeshAgent::ResetPath() {
  if (mesh_) mesh_->ResetPath(id_);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!mesh_ || !mesh_->Warp(id_, position)) return false;
  if (updatePosition) {
    transform()->set_position(mesh_->Position(id_) + glm::vec3(0, baseOffset, 0));
    // Recorded so that the service's next TakeUp doesn't take this move for one made from outside
    // and warp again.
    placed_ = transform()->position();
  }
  return true;
}

bool NavMeshAgent::CalculatePath(const glm::vec3& target, NavMeshPath& path) const {
  path.ClearCorners();
  if (!mesh_) return false;
  NavPath planned;
  path.status = ToNavMeshPathStatus(mesh_->CalculatePath(mesh_->Position(id_), target, planned));
  path.corners = std::move(planned.corners);
  return path.status != NavMeshPathStatus::PathInvalid;
}

glm::vec3 NavMeshAgent::velocity() const { return mesh_ ? mesh_->Velocity(id_) : glm::vec3(0.0f); }

// Zero is also the answer off the mesh, so it doesn't prove arrival by itself.
float NavMeshAgent::remainingDistance() const {
  return mesh_ ? mesh_->RemainingDistance(id_) : 0.0f;
}

bool NavMeshAgent::hasPath() const { return mesh_ && mesh_->HasPath(id_); }

bool NavMeshAgent::pathPending() const { return mesh_ && mesh_->PathPending(id_); }

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  return mesh_ ? ToNavMeshPathStatus(mesh_->PathStatus(id_)) : NavMeshPathStatus::PathInvalid;
}

}  // namespace rl
