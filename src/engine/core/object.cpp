/*
 * Gives objects their ids and life tokens, and connects components and game objects to the World
 * that holds them. Timers, routines, enabling and active changes go to the owner's World, the
 * static calls to the current one. A component gets its owner in Attach, after its constructor has
 * run, so calls that use `owner_` without a check need an attached component.
 */
#include <atomic>

#include "engine/core/world.h"
#include "platform/log.h"

namespace rl {
namespace {
std::atomic<std::int64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId++), token_(std::make_shared<LifeToken>(LifeToken{this})) {}
// The token is shared and can outlive the object; whoever still holds it then finds a null target.
Object::~Object() { token_->target = nullptr; }

// ---------------------------------------------------------------- Component

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }

void Component::set_enabled(bool on) {
  if (owner_) owner_->world_->SetComponentEnabled(this, on);
}
bool Component::isActiveAndEnabled() const {
  return alive() && enabled_ && owner_ && owner_->shownInScene();
}

// The interval -1 marks a single call; InvokeRepeating raises negative intervals to 0 so that they
// cannot be taken for it.
void Component::Invoke(std::string_view operation, double delay) {
  owner_->world_->Invoke(this, operation, delay, -1.0);
}
void Component::InvokeRepeating(std::string_view operation, double first, double interval) {
  owner_->world_->Invoke(this, operation, first, std::max(0.0, interval));
}
void Component::CancelInvoke(std::string_view operation) {
  owner_->world_->CancelInvoke(this, operation);
}
bool Component::IsInvoking(std::string_view operation) const {
  return owner_->world_->IsInvoking(this, operation);
}

// Returns false for an unknown operation or a failed call, logging either. `result` may be null
// and is written only on success.
bool Component::CallOperation(std::string_view operation, const std::vector<Value>& args,
                              Value* result) {
  const OpInfo* op = type().FindOp(operation);
  if (!op) {
    log::Errorf(type().name, " on '", name(), "' has no operation '", operation, "'");
    return false;
  }
  Value r;
  std::string error;
  if (!op->call(static_cast<Component*>(this), args, r, error)) {
    log::Errorf(type().name, ".", operation, ": ", error);
    return false;
  }
  if (result) *result = std::move(r);
  return true;
}

void Component::StartRoutine(Routine routine) {
  owner_->world_->StartRoutine(this, std::move(routine));
}
void Component::StopAllRoutines() { owner_->world_->StopRoutinesOf(this); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {
  transform_.owner_ = this;
}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name) {
  return World::Current().CreateObject(name);
}
GameObject* GameObject::Find(std::string_view name) { return World::Current().FindActive(name); }

GameObject* GameObject::FindFirstWithTag(std::string_view tag) {
  for (auto& go : World::Current().objects())
    if (go->alive() && go->tag_ == tag && go->shownInScene()) return go.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindAllWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (auto& go : World::Current().objects())
    if (go->alive() && go->tag_ == tag && go->shownInScene()) out.push_back(go.get());
  return out;
}

void GameObject::Destroy(Object* target, double delay) { World::Current().Destroy(target, delay); }
void GameObject::DestroyNow(Object* target) { World::Current().DestroyNow(target); }
void GameObject::KeepAcrossSceneLoads(GameObject* obj) {
  World::Current().KeepAcrossSceneLoads(obj);
}

void GameObject::set_layer(int layer) {
  if (layer < 0 || layer > 31) {
    log::Warnf("'", name_, "': layer ", layer, " is outside 0..31; kept at ", layer_);
    return;
  }
  layer_ = layer;
}

// Climbs from this object to its root: one inactive ancestor is enough to hide it. The loop leaves
// `t` at the root, and that is the object World::Hidden is asked about.
bool GameObject::shownInScene() const {
  const Transform* t = &transform_;
  for (;; t = t->parent_) {
    if (!t->owner_->activeSelf_) return false;
    if (!t->parent_) break;
  }
  return alive() && !world_->Hidden(t->owner_);
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on || !alive()) return;
  // Read before the flag changes, so the World can tell a real change from one under an inactive
  // parent, where the object was hidden and stays so.
  bool was = shownInScene();
  activeSelf_ = on;
  world_->OnActiveChanged(this, was);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const Transform* t = transform_.parent_; t; t = t->parent_) p = t->owner_->name_ + "/" + p;
  return p;
}

void GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo&) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  // Counts the component for its own type and each base, so a type's census includes derived ones.
  for (const TypeInfo* t = &raw->type(); t; t = t->base) ++t->census;
  // Comes last, so the World finds the owner and the list entry already in place.
  world_->OnComponentAttached(raw);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.factory) {
    log::Errorf("AddComponent: type ", type.name, " cannot be created by name");
    return nullptr;
  }
  auto c = type.factory();
  Component* raw = c.get();
  Attach(std::move(c), type);
  return raw;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->alive() && c->type().IsA(type)) return c.get();
  return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (auto& c : components_) {
    if (!c->alive()) continue;
    // Base names match too, so a base type's name finds the first live component derived from it.
    for (const TypeInfo* t = &c->type(); t; t = t->base)
      if (t->name == typeName) return c.get();
  }
  return nullptr;
}

void GameObject::CallOnComponents(std::string_view operation, const std::vector<Value>& args) {
  // By index, with the size read anew each time: an operation may add components, which can move
  // the vector's storage and would break iterators. Ones added meanwhile are called too.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // Asking FindOp first avoids the error CallOperation logs for components without the
    // operation.
    if (c->alive() && c->type().FindOp(operation)) c->CallOperation(operation, args);
  }
}

namespace detail {
std::vector<GameObject*> AllLiveObjects() { return World::Current().LiveObjects(); }

namespace {
std::uint64_t g_objectSetVersion = 1;
}
// A reader can keep this number and compare it later to learn whether a change was noted.
std::uint64_t ObjectSetVersion() { return g_objectSetVersion; }
void NoteObjectSetChange() { ++g_objectSetVersion; }
GameObject* FindByPath(std::string_view path) { return World::Current().FindByPath(path); }
std::string UniquePathOf(const GameObject* go) { return World::Current().UniquePath(go); }
}  // namespace detail

}  // namespace rl
