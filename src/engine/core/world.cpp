/*
 * Runs the frame loop and owns what lives in it: objects, components, tick lists, timers,
 * coroutines and scene loads. A frame goes from input through physics, Start, Update, timers,
 * routines, LateUpdate, end-of-frame work and OnGUI to rendering. Game hooks can create, hide or
 * destroy things while these lists are being walked, so entries are nulled instead of erased,
 * queued destruction holds life tokens, and dead objects stay in memory until Compact. Scene loads
 * wait for the end of the frame unless asked for at once, and batches hold back Awake until a
 * scene's builders have finished.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/frame_phases.h"
#include "engine/core/heap.h"
#include "platform/log.h"

namespace rl {
namespace {
World* g_current = nullptr;

enum ListIndex { kUpdateList = 0, kFixedList = 1, kLateList = 2, kGuiList = 3 };
// Indexed by ListIndex, so the two orders must match: AddToTickLists uses the bit at k to decide
// on membership of lists_[k].
constexpr std::uint32_t kListBits[4] = {kHookUpdate, kHookFixedUpdate, kHookLateUpdate, kHookOnGUI};
}  // namespace

World::World() {
  detail::NoteObjectSetChange();
  if (!g_current) g_current = this;
  active_ = SceneInfo{"", -1, 0};
}

World::~World() {
  // Tear down without running game hooks: the process or the test is ending.
  for (auto& e : routines_) {
    // Destroying a suspended coroutine runs the destructors of its locals, so this comes while the
    // objects they may refer to still exist.
    if (e->top) e->top.destroy();
  }
  routines_.clear();
  // All objects and components are invalidated before the first is freed, so none is still marked
  // alive while its neighbours are being deleted.
  for (auto& go : objects_) {
    go->Invalidate();
    for (auto& c : go->components_) c->Invalidate();
  }
  objects_.clear();
  detail::NoteObjectSetChange();
  if (g_current == this) g_current = nullptr;
}

World& World::Current() {
  assert(g_current && "No current World. Create a World (the runner or a test fixture) first.");
  return *g_current;
}
World* World::CurrentOrNull() { return g_current; }
void World::MakeCurrent() {
  if (g_current != this) detail::NoteObjectSetChange();
  g_current = this;
}

void World::RemoveService(FrameService* s) { std::erase(services_, s); }

// ---------------------------------------------------------------- the frame

void World::Frame(double realDelta) {
  MakeCurrent();
  stats_ = {};
  ++frameCount_;
  if (realDelta < 0) realDelta = 0;
  // The unscaled delta and realtime_ take the full step; only game time and the physics clock are
  // capped at kMaxDelta and scaled.
  unscaledDelta_ = static_cast<float>(realDelta);
  delta_ = static_cast<float>(std::min(realDelta, kMaxDelta) * timeScale_);
  // The physics clock counts in double: summing the float step would fall behind the fixed
  // step by a rounding error every frame and skip a step now and then.
  accumulator_ += std::min(realDelta, kMaxDelta) * timeScale_;
  // Moves a fifth of the way to the new delta each frame: from 0.016 with a delta of 0.026 it goes
  // to 0.018.
  smoothDelta_ += (delta_ - smoothDelta_) * 0.2f;
  time_ += delta_;
  realtime_ += realDelta;

  FramePhaseTimes& phases = CurrentFramePhases();
  phases = {};
  {
    FramePhaseTimer timer(FramePhase::Input);
    for (FrameService* s : services_) s->OnInput();
  }
  // The navigation service times its own step inside the input phase.
  phases[FramePhase::Input] =
      std::max(0.0, phases[FramePhase::Input] - phases[FramePhase::Navigation]);
  {
    FramePhaseTimer timer(FramePhase::Physics);
    PhysicsPhase();
  }
  {
    FramePhaseTimer timer(FramePhase::Update);
    StartPhase();
    RunTickList(kUpdateList, &Component::Update);
    TimerPhase();
    RoutinePhase();
    RunTickList(kLateList, &Component::LateUpdate);
    EndOfFramePhase();
    RunTickList(kGuiList, &Component::OnGUI);
  }
  FramePhaseTimer timer(FramePhase::Render);
  for (FrameService* s : services_) s->OnRender();
}

void World::RunFor(double seconds, double realStep) {
  // The small margin absorbs rounding. Ten steps of 0.1 add up to slightly less than 1.0, which
  // would otherwise cost an eleventh frame. realStep must be above zero, since realtime_ would not
  // advance and the loop would not end.
  double until = realtime_ + seconds - 1e-9;
  while (realtime_ < until) Frame(realStep);
}

void World::PhysicsPhase() {
  int steps = 0;
  // The tolerance lets a step run when rounding leaves the accumulator a hair short of it.
  while (accumulator_ + 1e-9 >= kFixedStep && steps < kMaxPhysicsStepsPerFrame) {
    inFixedStep_ = true;
    RunTickList(kFixedList, &Component::FixedUpdate);
    for (FrameService* s : services_) s->OnPhysicsStep(static_cast<float>(kFixedStep));
    inFixedStep_ = false;
    accumulator_ -= kFixedStep;
    ++steps;
  }
  // A frame that needed more steps than the cap drops the rest instead of spiralling.
  if (steps == kMaxPhysicsStepsPerFrame) accumulator_ = std::min(accumulator_, kFixedStep);
  stats_.physicsSteps = steps;
}

void World::StartPhase() {
  // Components enabled during this phase start next frame's phase, unless they
  // come from Start itself: those start at once, in the same phase, so a chain of
  // components made in Start is ready by the first Update.
  std::vector<Component*> batch;
  // The loop below walks only the swapped-out batch. Whatever Enable queues meanwhile lands in the
  // now empty pendingStart_ and is met by the next call of this phase.
  batch.swap(pendingStart_);
  // The slots index pendingStart_, not the batch, so they are cleared before any hook runs.
  // Otherwise Disable could look up an old slot in the new queue.
  for (Component* c : batch)
    if (c) c->startSlot_ = -1;
  for (Component* c : batch) {
    // An earlier Start in the batch may have destroyed or disabled this component. The started_
    // test also covers one that was disabled and enabled again, and so stands in both the batch
    // and the new queue.
    if (!c || !c->alive() || c->started_ || !c->onEnableCalled_) continue;
    // Set before the hook, so a component that disables and re-enables itself in Start goes to the
    // tick lists and not back into the Start queue.
    c->started_ = true;
    c->Start();
    if (c->alive() && c->onEnableCalled_) AddToTickLists(c);
  }
}

void World::RunTickList(int list, void (Component::*hook)()) {
  auto& items = lists_[list].items;
  // Indexing and reading the size anew each round are needed because a hook can append to this
  // list and move its storage. Components appended during the walk still get their call in this
  // pass.
  for (size_t i = 0; i < items.size(); ++i) {
    Component* c = items[i];
    if (!c) continue;
    (c->*hook)();
    if (list == kUpdateList) ++stats_.updates;
  }
}

void World::TimerPhase() {
  // Take every due call first, so calls scheduled by these calls wait a frame.
  std::vector<Timer> due;
  while (!timers_.empty() && timers_.front().due <= time_ + 1e-9) {
    std::pop_heap(timers_.begin(), timers_.end(), TimerLater{});
    due.push_back(std::move(timers_.back()));
    timers_.pop_back();
  }
  for (Timer& t : due) {
    // A cancelled timer stays in the heap until it falls due and is dropped here.
    if (t.cancelled) continue;
    Component* c = t.target.get();
    if (!c) continue;
    if (t.interval >= 0) {
      Timer again = t;
      // Counting from the old due time keeps repeats from drifting: due at 1.0 every 0.5 and fired
      // at 1.01, the next is due at 1.5. A repeat that fell behind fires once a frame instead of
      // several times, since the next due time is always past time_.
      again.due = std::max(t.due + t.interval, time_ + 1e-6);
      again.seq = ++timerSeq_;
      timers_.push_back(std::move(again));
      // The repeat is queued before the operation is called, so a CancelInvoke made inside that
      // operation finds it and stops the series.
      std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
    }
    ++stats_.timersFired;
    c->CallOperation(t.operation);
  }
}

void World::RoutinePhase() {
  // The count is fixed up front because StartRoutine has already run new routines to their first
  // wait. The entries are held by pointer, so e stays valid when such a start makes routines_
  // grow.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& e = *routines_[i];
    if (!e.top || e.state.done) continue;
    if (!e.owner || e.stopRequested) {
      DestroyRoutine(e);
      continue;
    }
    const RoutineWait& w = e.state.wait;
    // A wait with afterFrame 10 is passed over through frame 10 and can resume in frame 11,
    // whatever its kind.
    if (frameCount_ <= w.afterFrame) continue;
    if (w.kind == RoutineWait::ScaledTime && time_ + 1e-9 < w.until) continue;
    if (w.kind == RoutineWait::RealTime && realtime_ + 1e-9 < w.until) continue;
    // Cleared before resuming, because the routine writes its next wait into the same state while
    // it runs.
    e.state.wait = {};
    e.running = true;
    e.state.leaf.resume();
    e.running = false;
    ++stats_.routinesResumed;
    if (e.state.done || e.stopRequested) DestroyRoutine(e);
  }
  // Entries are erased only after the loop, so the indexes above hold; until then a finished one
  // is known by its empty top.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) { return !e->top; });
}

void World::EndOfFramePhase() {
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (it->due <= time_ + 1e-9) {
      // The object may have been destroyed before its delay ran out; its token then has no target.
      if (it->target->target) pendingDestroy_.push_back(it->target);
      it = delayedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
  // Hooks of destroyed objects may destroy more; drain until quiet.
  while (!pendingDestroy_.empty()) {
    // Taking the batch out lets hooks queue more without disturbing this walk. An object queued
    // twice is destroyed once, as its second token has lost its target by then.
    auto batch = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& token : batch)
      if (token->target) DestroyNow(token->target);
  }
  for (auto& op : asyncLoads_) {
    if (op->done_) continue;
    // A scene of stages builds one a frame (all but its last, which runs at the swap), and
    // shows the share built; a scene of one stage shows steady steps while it waits.
    const int index = SceneIndex(op->scene_);
    // With three stages early is 2, and progress goes 0.45, then 0.9. A load without a handle has
    // early 0 and takes steps of 0.225, reaching 0.9 in four frames and asking for its swap in the
    // fifth.
    const int early = op->handle_ ? static_cast<int>(sceneDefs_[index].stages.size()) - 1 : 0;
    if (op->stagesBuilt_ < early) {
      BuildStageInBackground(*op);
      op->progress_ = 0.9f * static_cast<float>(op->stagesBuilt_) / static_cast<float>(early);
    }
    // The swap needs both the frame count run out and the early stages built, so a load of many
    // stages takes as many frames as it has early stages.
    if (--op->framesLeft_ > 0 || op->stagesBuilt_ < early) {
      if (!early) op->progress_ = std::min(0.9f, op->progress_ + 0.9f / 4.0f);
    } else {
      requestedLoad_ = index;
    }
  }
  if (requestedLoad_ >= 0) {
    int index = requestedLoad_;
    // Cleared before the load, so a request made by the new scene's own hooks survives and is
    // taken up at the end of the next frame.
    requestedLoad_ = -1;
    DoSceneLoad(index);
    for (auto& op : asyncLoads_) {
      // A load that was ready but lost to another scene stays in the list and asks again next
      // frame, unless DropBackgroundScene gave it up.
      if (!op->done_ && op->framesLeft_ <= 0 && SceneIndex(op->scene_) == index) {
        op->progress_ = 1.0f;
        op->done_ = true;
      }
    }
    std::erase_if(asyncLoads_, [](const auto& op) { return op->done_; });
  }
  Compact();
}

// Closes the holes in the tick lists, keeping their order, then frees dead components and objects.
// It must not run while a tick list or a component list is being walked, since slots shift and raw
// pointers go stale.
void World::Compact() {
  for (auto& list : lists_) {
    if (list.holes == 0) continue;
    size_t w = 0;
    for (size_t r = 0; r < list.items.size(); ++r) {
      Component* c = list.items[r];
      if (!c) continue;
      list.items[w] = c;
      // The slot lives in the component, so each move has to be written back or
      // RemoveFromTickLists would null a neighbour.
      for (int k = 0; k < 4; ++k)
        if (&lists_[k] == &list) c->listSlots_[k] = static_cast<int>(w);
      ++w;
    }
    list.items.resize(w);
    list.holes = 0;
  }
  if (!objectsDirty_) return;
  objectsDirty_ = false;
  for (auto& go : objects_) {
    if (!go->alive()) continue;
    std::erase_if(go->components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
  }
  std::erase_if(objects_, [](const std::unique_ptr<GameObject>& go) { return !go->alive(); });
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string_view name) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::string(name))));
  GameObject* go = objects_.back().get();
  // While a scene is being built, new objects belong to it and not to the active scene. Scene
  // loads later decide by this handle on the root what to destroy.
  go->scene_ = loadingHandle_ ? loadingHandle_ : active_.handle;
  return go;
}

std::vector<GameObject*> World::LiveObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& go : objects_)
    if (go->alive() && !(hiddenScene_ && HiddenObject(go.get()))) out.push_back(go.get());
  return out;
}

// Unlike LiveObjects this includes the hidden scene, which DropBackgroundScene and DoSceneLoad
// rely on.
std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (auto& go : objects_)
    if (go->alive() && !go->transform_.parent_) out.push_back(go.get());
  return out;
}

GameObject* World::FindActive(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    GameObject* go = FindByPath(name);
    return go && go->shownInScene() ? go : nullptr;
  }
  for (auto& go : objects_)
    if (go->alive() && go->name_ == name && go->shownInScene()) return go.get();
  return nullptr;
}

namespace {
// Tries each child of the right name in turn and backs out of dead ends, so among siblings that
// share a name the one that holds the rest of the path is found. An empty rest ends the walk, so a
// trailing slash does no harm.
GameObject* Descend(GameObject* from, std::string_view rest) {
  if (rest.empty()) return from;
  size_t cut = rest.find('/');
  std::string_view head = rest.substr(0, cut);
  std::string_view tail = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
  for (Transform* child : from->transform()->children()) {
    GameObject* c = child->gameObject();
    if (c->alive() && c->name() == head)
      if (GameObject* found = Descend(c, tail)) return found;
  }
  return nullptr;
}
}  // namespace

namespace {
/// One step of an unambiguous path: the name with "\\", "/" and "#" escaped,
/// then "#N" for the N-th (from 2) of the siblings that share the name.
void AppendSegment(std::string& out, const std::string& name, int ordinal) {
  for (char c : name) {
    if (c == '\\' || c == '/' || c == '#') out += '\\';
    out += c;
  }
  if (ordinal > 1) out += "#" + std::to_string(ordinal);
}

/// Splits an unambiguous path into (name, ordinal) steps; false when it has
/// no escape or ordinal, so the plain walk already said all there is.
bool SplitUniquePath(std::string_view path, std::vector<std::pair<std::string, int>>& steps) {
  bool special = false;
  std::string name;
  size_t i = 0;
  auto finish = [&](std::string_view seg) {
    // seg is raw; an unescaped '#' followed only by digits ends it with an ordinal
    std::string n;
    int ordinal = 1;
    for (size_t k = 0; k < seg.size(); ++k) {
      if (seg[k] == '\\' && k + 1 < seg.size()) {
        n += seg[++k];
        special = true;
        continue;
      }
      if (seg[k] == '#' && k + 1 < seg.size()) {
        std::string_view digits = seg.substr(k + 1);
        // Six digits at most keep stoi from overflowing. A longer run, or one with another
        // character in it, stays part of the name.
        bool all = digits.size() <= 6;
        for (char d : digits) all = all && d >= '0' && d <= '9';
        if (all) {
          // For "a\/b#2" the escape has put "a/b" into n by now, and the ordinal becomes 2.
          ordinal = std::stoi(std::string(digits));
          special = true;
          break;
        }
      }
      n += seg[k];
    }
    steps.emplace_back(std::move(n), ordinal);
  };
  if (!path.empty() && path.front() == '/') i = 1;
  size_t start = i;
  for (; i < path.size(); ++i) {
    if (path[i] == '\\') {
      // Steps over the escaped character too, so an escaped slash does not cut the path.
      ++i;
      continue;
    }
    if (path[i] == '/') {
      finish(path.substr(start, i - start));
      start = i + 1;
    }
  }
  // A path that ends in a lone backslash leaves i one past the end, hence the min. That backslash
  // is then kept as part of the name.
  finish(path.substr(start, std::min(i, path.size()) - start));
  return special;
}
}  // namespace

// Climbs to the root, then writes the steps from the top down. The ordinal counts living siblings
// of the same name up to and including the object, so the second "door" under "house" becomes
// "house/door#2". FindByUniquePath must count in the same order for the path to lead back.
std::string World::UniquePath(const GameObject* go) const {
  std::vector<const GameObject*> chain;
  for (const Transform* t = go->transform(); t; t = t->parent()) chain.push_back(t->gameObject());
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const GameObject* o = *it;
    int ordinal = 0;
    if (const Transform* parent = o->transform()->parent()) {
      for (Transform* sibling : parent->children()) {
        const GameObject* g = sibling->gameObject();
        if (g->alive() && g->name() == o->name()) ++ordinal;
        if (g == o) break;
      }
    } else {
      for (auto& g : objects_) {
        if (g->alive() && !g->transform_.parent_ && g->name_ == o->name()) ++ordinal;
        if (g.get() == o) break;
      }
    }
    if (!out.empty()) out += '/';
    AppendSegment(out, o->name(), ordinal);
  }
  return out;
}

// Does not back out as Descend does: name and ordinal pick exactly one object at each step, and a
// missing one ends the search. The counter moves only for living objects of the right name,
// because the tests before it cut the condition short.
GameObject* World::FindByUniquePath(std::string_view path) const {
  std::vector<std::pair<std::string, int>> steps;
  if (!SplitUniquePath(path, steps)) return nullptr;
  GameObject* at = nullptr;
  for (const auto& [name, ordinal] : steps) {
    int seen = 0;
    GameObject* next = nullptr;
    if (!at) {
      for (auto& g : objects_)
        if (g->alive() && !g->transform_.parent_ && g->name_ == name && ++seen == ordinal) {
          next = g.get();
          break;
        }
    } else {
      for (Transform* child : at->transform()->children())
        if (GameObject* g = child->gameObject();
            g->alive() && g->name() == name && ++seen == ordinal) {
          next = g;
          break;
        }
    }
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

GameObject* World::FindByPath(std::string_view path) const {
  // A path with an escape or a "#N" ordinal is read as an unambiguous path first.
  if (path.find('\\') != std::string_view::npos || path.find('#') != std::string_view::npos)
    if (GameObject* go = FindByUniquePath(path)) return go;
  // Also reached when the first reading finds nothing, so an object literally named "Lamp#2" can
  // still be found.
  return FindByPlainPath(path);
}

GameObject* World::FindByPlainPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t cut = path.find('/');
  std::string_view head = path.substr(0, cut);
  std::string_view tail = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
  for (auto& go : objects_) {
    if (!go->alive() || go->transform_.parent_ || go->name_ != head) continue;
    if (GameObject* found = Descend(go.get(), tail)) return found;
  }
  return nullptr;
}

// Nothing is destroyed here; even without a delay the object lives until the end-of-frame phase.
// The delay counts in scaled game time, so it stands still while timeScale_ is zero.
void World::Destroy(Object* target, double delay) {
  if (!target || !target->alive()) return;
  if (delay > 0) {
    delayedDestroy_.push_back({target->lifeToken(), time_ + delay});
    return;
  }
  pendingDestroy_.push_back(target->lifeToken());
}

void World::DestroyNow(Object* target) {
  if (!target || !target->alive()) return;
  if (auto* go = dynamic_cast<GameObject*>(target))
    DestroyObjectNow(go);
  else if (auto* c = dynamic_cast<Component*>(target))
    DestroyComponentNow(c);
}

// OnDisable comes before OnDestroy, and OnDestroy only for a component that was awake. Routines
// and tick slots are cleared after the hook, so anything the hook itself started goes too. The
// memory stays until Compact, which lets loops further up the stack still test the component.
void World::DestroyComponentNow(Component* c) {
  Disable(c);
  if (c->awoken_) c->OnDestroy();
  StopRoutinesOf(c);
  RemoveFromTickLists(c);
  c->Invalidate();
  for (const TypeInfo* t = &c->type(); t; t = t->base) ++t->census;
  objectsDirty_ = true;
}

void World::DestroyObjectNow(GameObject* go) {
  if (!go->alive() || go->destroyPending_) return;
  // Stops re-entry: a hook below that destroys the same object again returns at the check above.
  go->destroyPending_ = true;
  if (go->shownInScene()) {
    for (size_t i = 0; i < go->components_.size(); ++i) Disable(go->components_[i].get());
  }
  // A copy, because each child erases itself from children_ as it is destroyed. The children are
  // gone before this object's own components get OnDestroy.
  auto children = go->transform_.children_;
  for (Transform* child : children) DestroyObjectNow(child->owner_);
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (c->alive()) DestroyComponentNow(c);
  }
  if (Transform* p = go->transform_.parent_) {
    std::erase(p->children_, &go->transform_);
    go->transform_.parent_ = nullptr;
  }
  go->Invalidate();
  objectsDirty_ = true;
}

void World::KeepAcrossSceneLoads(GameObject* obj) {
  if (!obj || !obj->alive()) return;
  Transform* root = obj->transform_.root();
  if (root != &obj->transform_)
    log::Warnf("KeepAcrossSceneLoads on '", obj->name_,
               "', which is not a root: keeping its root '", root->owner_->name_, "'");
  // The flag goes on the root because scene loads look at roots only and destroy whole trees.
  root->owner_->survivesSceneLoads_ = true;
  detail::NoteObjectSetChange();
}

// ---------------------------------------------------------------- lifecycle

SceneBatch::SceneBatch() : SceneBatch(World::Current()) {}
SceneBatch::SceneBatch(World& w) : world_(w) { ++world_.batchDepth_; }
SceneBatch::~SceneBatch() {
  // Batches nest; only the outermost one to close wakes what was collected.
  if (--world_.batchDepth_ == 0) world_.FlushBatch();
}

// The depth is already zero here, so a component attached by one of these hooks wakes at once
// through OnComponentAttached unless a new batch is open. Entries whose component has died are
// skipped, and those on hidden objects are left for ActivateTree.
void World::FlushBatch() {
  // Awake and enable in creation order; components added meanwhile join the queue.
  for (size_t i = 0; i < batchPending_.size(); ++i) {
    Component* c = batchPending_[i].get();
    if (!c) continue;
    if (c->gameObject()->shownInScene()) AwakeAndEnable(c);
  }
  batchPending_.clear();
}

void World::OnComponentAttached(Component* c) {
  if (InBackgroundScene(c->gameObject())) {
    backgroundPending_.emplace_back(c);  // woken when its scene takes over
    return;
  }
  if (batchDepth_ > 0) {
    batchPending_.emplace_back(c);
    return;
  }
  if (c->gameObject()->shownInScene()) AwakeAndEnable(c);
}

void World::AwakeAndEnable(Component* c) {
  if (!c->alive()) return;
  if (!c->awoken_) {
    // Set before the hook, so showing the object again from inside Awake does not call Awake
    // twice.
    c->awoken_ = true;
    c->Awake();
  }
  // Awake may have destroyed, disabled or hidden the component, so all three are checked anew. A
  // component that starts out disabled still gets Awake, but no OnEnable.
  if (c->alive() && c->enabled_ && c->gameObject()->shownInScene()) Enable(c);
}

void World::Enable(Component* c) {
  if (c->onEnableCalled_) return;
  c->onEnableCalled_ = true;
  c->OnEnable();
  // OnEnable may have turned the component off again; queuing it regardless would start or tick
  // something disabled.
  if (!c->alive() || !c->onEnableCalled_) return;
  if (c->started_) {
    AddToTickLists(c);
  } else if (c->startSlot_ < 0) {
    // Remembering the position lets Disable take the component out of the queue without a search.
    c->startSlot_ = static_cast<int>(pendingStart_.size());
    pendingStart_.push_back(c);
  }
}

void World::Disable(Component* c) {
  if (!c->onEnableCalled_) return;
  c->onEnableCalled_ = false;
  // Leaves the tick lists before OnDisable, so a pass in progress does not call a component that
  // has just been disabled.
  RemoveFromTickLists(c);
  if (c->startSlot_ >= 0) {
    if (static_cast<size_t>(c->startSlot_) < pendingStart_.size() &&
        pendingStart_[c->startSlot_] == c)
      pendingStart_[c->startSlot_] = nullptr;
    c->startSlot_ = -1;
  }
  c->OnDisable();
}

void World::SetComponentEnabled(Component* c, bool on) {
  if (c->enabled_ == on) return;
  // The wish is stored even while the object is hidden; ActivateTree acts on it once the object is
  // shown.
  c->enabled_ = on;
  if (!c->alive() || !c->gameObject()->shownInScene()) return;
  if (batchDepth_ > 0 && !c->awoken_) return;  // the batch will see to it
  if (on)
    AwakeAndEnable(c);
  else
    Disable(c);
}

void World::AddToTickLists(Component* c) {
  std::uint32_t hooks = c->type().hooks;
  for (int k = 0; k < 4; ++k) {
    // The slot test makes a second call harmless, which StartPhase needs when Start has already
    // re-enabled the component.
    if (!(hooks & kListBits[k]) || c->listSlots_[k] >= 0) continue;
    c->listSlots_[k] = static_cast<int>(lists_[k].items.size());
    lists_[k].items.push_back(c);
  }
}

void World::RemoveFromTickLists(Component* c) {
  for (int k = 0; k < 4; ++k) {
    int slot = c->listSlots_[k];
    if (slot < 0) continue;
    // Leaves a hole instead of erasing, so a pass in progress keeps its place and the other
    // components' slots stay right.
    lists_[k].items[slot] = nullptr;
    ++lists_[k].holes;
    c->listSlots_[k] = -1;
  }
}

void World::OnActiveChanged(GameObject* go, bool wasActive) {
  // A new parent can move an object into or out of the scene being built in the background.
  if (hiddenScene_ != 0) detail::NoteObjectSetChange();
  if (InBackgroundScene(go)) return;  // nothing of it is awake yet; the swap wakes it
  bool now = go->shownInScene();
  if (now == wasActive) return;
  if (now)
    ActivateTree(go);
  else
    DeactivateTree(go);
}

void World::ActivateTree(GameObject* go) {
  if (!go->alive() || !go->shownInScene()) return;
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    if (batchDepth_ > 0 && !c->awoken_) {
      // A component waiting in the batch is left there to wake in its creation order. One that is
      // not queued, such as one attached to a hidden object before the batch began, has to be
      // woken here.
      bool queued = std::any_of(batchPending_.begin(), batchPending_.end(),
                                [c](const Ref<Component>& r) { return r.get() == c; });
      if (queued) continue;
    }
    AwakeAndEnable(c);
    // The hook may have hidden or destroyed the object, and then neither the remaining components
    // nor the children may wake.
    if (!go->alive() || !go->shownInScene()) return;
  }
  auto children = go->transform_.children_;
  for (Transform* child : children)
    if (child->owner_->activeSelf_) ActivateTree(child->owner_);
}

void World::DeactivateTree(GameObject* go) {
  if (!go->alive()) return;
  for (size_t i = 0; i < go->components_.size(); ++i) {
    Component* c = go->components_[i].get();
    Disable(c);
    // A hidden object's routines end, as they would in the engines players know.
    StopRoutinesOf(c);
  }
  auto children = go->transform_.children_;
  for (Transform* child : children)
    if (child->owner_->activeSelf_) DeactivateTree(child->owner_);
}

// ---------------------------------------------------------------- timers and routines

void World::Invoke(Component* target, std::string_view operation, double delay, double interval) {
  if (!target->type().FindOp(operation)) {
    log::Errorf("Invoke: ", target->type().name, " on '", target->name(), "' has no operation '",
                operation, "'");
    return;
  }
  timers_.push_back(Timer{time_ + std::max(0.0, delay), ++timerSeq_, interval,
                          Ref<Component>(target), std::string(operation)});
  std::push_heap(timers_.begin(), timers_.end(), TimerLater{});
}

// Only marks the timers, since taking one from the middle would break the heap order. An empty
// operation name matches all timers of the target.
void World::CancelInvoke(Component* target, std::string_view operation) {
  for (Timer& t : timers_)
    if (t.target.get() == target && (operation.empty() || t.operation == operation))
      t.cancelled = true;
}

// Asked from inside its own operation, a single call is no longer counted, as it has left the
// heap, while a repeating one already has its next entry there.
bool World::IsInvoking(const Component* target, std::string_view operation) const {
  for (const Timer& t : timers_)
    if (!t.cancelled && t.target.get() == target && (operation.empty() || t.operation == operation))
      return true;
  return false;
}

void World::StartRoutine(Component* owner, Routine routine) {
  if (!routine) return;
  if (!owner->gameObject()->shownInScene()) {
    log::Errorf("StartRoutine: '", owner->name(), "' is hidden, so the routine cannot start");
    return;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = Ref<Component>(owner);
  entry->ownerRaw = owner;
  entry->top = routine.release();
  // The coroutine keeps this address for its whole life, which is why each entry has its own
  // allocation instead of living inside the vector.
  entry->top.promise().state = &entry->state;
  entry->state.leaf = entry->top;
  RoutineEntry& e = *entry;
  routines_.push_back(std::move(entry));
  // The entry is listed and marked as running before the first resume, so a routine that hides or
  // destroys its owner is found by StopRoutinesOf and only marked for stopping.
  e.running = true;
  e.state.leaf.resume();  // runs up to its first wait, as callers expect
  e.running = false;
  if (e.state.done || e.stopRequested) DestroyRoutine(e);
}

// A coroutine cannot be destroyed while its own code is on the stack. It is marked instead, and
// whoever resumed it calls this again once it has returned.
void World::DestroyRoutine(RoutineEntry& e) {
  if (e.running) {
    e.stopRequested = true;
    return;
  }
  if (e.top) e.top.destroy();
  e.top = {};
}

void World::StopRoutinesOf(const Component* owner) {
  for (auto& e : routines_)
    if (e->ownerRaw == owner && e->top) DestroyRoutine(*e);
}

size_t World::activeRoutines() const {
  size_t n = 0;
  for (auto& e : routines_) n += (e->top && !e->state.done && !e->stopRequested);
  return n;
}

// Zero pauses scaled time, physics steps and timers, while realtime_ and waits on real time go on.
// Negative values are clamped so that game time cannot run backwards.
void World::set_timeScale(float s) { timeScale_ = std::max(0.0f, s); }

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, Scenes::Builder builder) {
  std::vector<SceneStage> stages;
  stages.push_back({"", std::move(builder)});
  RegisterScene(std::move(name), std::move(stages));
}

void World::RegisterScene(std::string name, std::vector<SceneStage> stages) {
  sceneDefs_.push_back({std::move(name), std::move(stages)});
}

std::vector<std::string> World::SceneNames() const {
  std::vector<std::string> out;
  for (auto& d : sceneDefs_) out.push_back(d.name);
  return out;
}

int World::SceneIndex(std::string_view name) const {
  for (size_t i = 0; i < sceneDefs_.size(); ++i)
    if (sceneDefs_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Only notes the wish; the end-of-frame phase carries it out, and the last request before then
// wins.
bool World::RequestLoad(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log::Errorf("LoadScene: no scene with build index ", buildIndex);
    return false;
  }
  requestedLoad_ = buildIndex;
  return true;
}

// The caller shares the returned object with asyncLoads_ and can follow its progress. Its handle_
// stays zero when nothing is built ahead, and the end-of-frame phase uses that to tell the two
// kinds apart.
std::shared_ptr<BackgroundLoad> World::RequestLoadInBackground(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log::Errorf("LoadSceneInBackground: no scene with build index ", buildIndex);
    return nullptr;
  }
  auto op = std::make_shared<BackgroundLoad>();
  op->scene_ = sceneDefs_[buildIndex].name;
  op->framesLeft_ = 5;
  // One scene at a time is built in the background; another waits and builds at its swap.
  if (sceneDefs_[buildIndex].stages.size() > 1 && backgroundScene_ == 0) {
    backgroundScene_ = nextSceneHandle_++;
    hiddenScene_ = backgroundScene_;
    detail::NoteObjectSetChange();
    op->handle_ = backgroundScene_;
  }
  asyncLoads_.push_back(op);
  return op;
}

// The root decides for its whole tree, so a child moved under a root of another scene counts with
// that root, whatever its own scene_ says.
bool World::InBackgroundScene(const GameObject* go) const {
  if (backgroundScene_ == 0) return false;
  const Transform* t = &go->transform_;
  while (t->parent_) t = t->parent_;
  return t->owner_->scene_ == backgroundScene_ && !t->owner_->survivesSceneLoads_;
}

void World::BuildStageInBackground(BackgroundLoad& op) {
  const SceneDef& def = sceneDefs_[SceneIndex(op.scene_)];
  const SceneStage& stage = def.stages[op.stagesBuilt_++];
  // While the stage runs it sees its own scene, and the one it will replace is out of sight.
  const int previous = loadingHandle_;
  loadingHandle_ = op.handle_;
  hiddenScene_ = active_.handle;
  detail::NoteObjectSetChange();
  {
    // Components made on the background scene's objects go to backgroundPending_ and stay asleep;
    // the batch collects only those attached to other objects.
    Batch batch(*this);
    if (stage.build) stage.build();
  }
  hiddenScene_ = backgroundScene_;
  detail::NoteObjectSetChange();
  loadingHandle_ = previous;
  op.stage_ = stage.name;
}

bool World::HiddenObject(const GameObject* go) const {
  const Transform* t = &go->transform_;
  while (t->parent_) t = t->parent_;
  return Hidden(t->owner_);
}

void World::DropBackgroundScene() {
  // Its load is given up: another scene was asked for while it was being built.
  std::erase_if(asyncLoads_, [this](const auto& op) { return op->handle_ == backgroundScene_; });
  hiddenScene_ = 0;
  detail::NoteObjectSetChange();
  // The parts that were never woken get no OnDestroy. backgroundScene_ is reset only after this
  // loop, which needs it to recognise the roots.
  for (GameObject* root : Roots())
    if (root->scene_ == backgroundScene_ && !root->survivesSceneLoads_) DestroyObjectNow(root);
  backgroundScene_ = 0;
  backgroundPending_.clear();
}

void World::LoadSceneNow(int buildIndex) {
  MakeCurrent();
  DoSceneLoad(buildIndex);
  Compact();
}

// Swaps the active scene: old roots go, builders run, and their components wake when the batch
// closes. Services hear of the unloading before anything of the old scene is destroyed, and of the
// new scene only after that waking.
void World::DoSceneLoad(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) return;
  const SceneDef& def = sceneDefs_[buildIndex];
  // The background build of this scene, if one is done up to its last stage.
  const BackgroundLoad* built = nullptr;
  for (const auto& op : asyncLoads_)
    if (op->handle_ && op->handle_ == backgroundScene_ && op->scene_ == def.name &&
        op->stagesBuilt_ == static_cast<int>(def.stages.size()) - 1)
      built = op.get();
  if (!built && backgroundScene_) DropBackgroundScene();  // another scene replaces it
  for (FrameService* s : services_) s->OnSceneUnloading();
  for (GameObject* root : Roots())
    if (!root->survivesSceneLoads_ && !(built && root->scene_ == backgroundScene_))
      DestroyObjectNow(root);
  pendingDestroy_.clear();
  // A scene built ahead keeps its handle, because its objects already carry it; otherwise a fresh
  // one is drawn.
  active_ = SceneInfo{def.name, buildIndex, built ? backgroundScene_ : nextSceneHandle_++};
  loadingHandle_ = active_.handle;
  {
    Batch batch(*this);
    size_t first = 0;
    if (built) {
      // The scene comes out of hiding; what its early stages made wakes first, in order.
      first = def.stages.size() - 1;
      backgroundScene_ = 0;
      hiddenScene_ = 0;
      detail::NoteObjectSetChange();
      batchPending_.insert(batchPending_.begin(), backgroundPending_.begin(),
                           backgroundPending_.end());
      backgroundPending_.clear();
    }
    for (size_t i = first; i < def.stages.size(); ++i)
      if (def.stages[i].build) def.stages[i].build();
    // Objects created by the Awake hooks still land in the new scene, since active_.handle holds
    // the same value.
    loadingHandle_ = 0;
  }
  log::Infof("scene '", def.name, "' loaded");
  for (FrameService* s : services_) s->OnSceneLoaded(active_);
  ReturnFreedHeap();  // the old scene and the builders' scratch
}

}  // namespace rl
