/*
 * Routes fingers and the driver's presses to interface controls as down, drag, up and click calls.
 * Route runs one phase: it lets go of hidden handlers, passes touches to Begin, Move and End,
 * applies the driver's queue, then signals that routing is done. An entry in pointers_ remembers
 * the handler that took a press, and later events go to that handler wherever the finger moves.
 * Hit tests share a cached node list, which Send marks stale after calling a handler.
 */
#include "engine/ui/pointer_router.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/ui.h"

namespace rl::ui {
namespace {

PointerRouter* g_router = nullptr;

PointerHandler* AsHandler(Component* c) { return dynamic_cast<PointerHandler*>(c); }

/// The nearest enabled scroll view strictly above the object.
ScrollRect* ScrollAbove(GameObject* go) {
  for (Transform* t = go->transform()->parent(); t; t = t->parent())
    if (auto* s = t->gameObject()->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled())
      return s;
  return nullptr;
}

}  // namespace

Signal<> EventSystem::onPointersRouted;

bool EventSystem::IsPointerOverGameObject(int pointerId) {
  return g_router && g_router->IsPointerOverUi(pointerId);
}

PointerRouter::PointerRouter() { g_router = this; }

PointerRouter::~PointerRouter() {
  // A router destroyed after a newer one was made must not clear the newer one's registration.
  if (g_router == this) g_router = nullptr;
}

PointerRouter* PointerRouter::Current() { return g_router; }

const std::vector<UiNode>& PointerRouter::Nodes() {
  if (!nodesValid_) {
    CollectNodes(nodes_);
    nodesValid_ = true;
  }
  return nodes_;
}

// The result points into pointers_, so it holds only until an entry is added or removed.
PointerRouter::Pointer* PointerRouter::Find(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void PointerRouter::Send(Pointer& p, void (PointerHandler::*event)(const PointerEvent&),
                         glm::vec2 delta) {
  PointerHandler* h = AsHandler(p.handler.get());
  // A pointer on a blocker, or one already let go, has no handler; callers need not test for that
  // first.
  if (!h) return;
  const PointerEvent e{p.id, p.position, delta, p.press};
  (h->*event)(e);
  // A handler may show, hide or move anything: hits are taken afresh after it.
  nodesValid_ = false;
}

void PointerRouter::Route(const InputState& input) {
  nodesValid_ = false;
  // Runs before the touches, so a control hidden since the last phase gets its release and then no
  // drag or click from this frame.
  ReleaseVanished();
  for (TouchArea* a : detail::LiveTouchAreas()) a->BeginFrame();
  for (const Touch& t : input.touches()) {
    switch (t.phase) {
      case TouchPhase::Began:
        Begin(t);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        Move(t);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        End(t);
        break;
    }
  }
  ApplyQueued();
  nodesValid_ = false;  // the list holds raw pointers: never keep it past the phase
  EventSystem::onPointersRouted.Invoke();
}

void PointerRouter::ReleaseVanished() {
  for (Pointer& p : pointers_) {
    Component* h = p.handler.get();
    if (!h || h->isActiveAndEnabled()) continue;
    // Hidden or disabled while held: it hears its release now, and the finger
    // stays an interface finger (it never turns into a look drag).
    Send(p, &PointerHandler::OnPointerUp);
    // The entry itself stays with onUi set; End or ReleaseDirected later finds no handler and
    // sends no second release.
    p.handler.reset();
  }
}

void PointerRouter::Begin(const Touch& t) {
  // Keeps one entry per finger id, so Find cannot return an earlier press.
  std::erase_if(pointers_, [&](const Pointer& p) { return p.id == t.fingerId; });
  Pointer p;
  p.id = t.fingerId;
  p.position = p.press = t.position;
  const std::vector<UiNode>& nodes = Nodes();
  const int hit = Raycast(nodes, t.position);
  if (hit >= 0) {
    // Set even when FindHandler gives null: a blocker keeps the finger from the touch areas as
    // well.
    p.onUi = true;
    p.handler = FindHandler(nodes[static_cast<size_t>(hit)].object);
  } else {
    for (TouchArea* a : detail::LiveTouchAreas())
      if (a->isActiveAndEnabled() && !a->pressed() && a->Contains(t.position))
        a->Begin(t.fingerId, t.position);
  }
  // Stored before the event goes out, so a handler that asks HolderOf or IsPointerOverUi already
  // sees this press.
  pointers_.push_back(p);
  Send(pointers_.back(), &PointerHandler::OnPointerDown);
}

void PointerRouter::Move(const Touch& t) {
  for (TouchArea* a : detail::LiveTouchAreas()) a->Track(t.fingerId, t.position, t.deltaPosition);
  Pointer* p = Find(t.fingerId);
  if (!p) return;  // a finger that was down before the router ran
  p->position = t.position;
  if (t.phase != TouchPhase::Moved || !p->handler) return;
  // Comes before the drag, so the movement that crosses the threshold already goes to the scroll
  // view.
  HandOverToScroll(*p);
  Send(*p, &PointerHandler::OnDrag, t.deltaPosition);
}

void PointerRouter::End(const Touch& t) {
  for (TouchArea* a : detail::LiveTouchAreas()) a->End(t.fingerId, t.position, t.deltaPosition);
  Pointer* found = Find(t.fingerId);
  if (!found) return;
  // Works on a copy with the entry removed first, so during the release HolderOf no longer reports
  // this finger.
  Pointer p = *found;
  std::erase_if(pointers_, [&](const Pointer& q) { return q.id == t.fingerId; });
  p.position = t.position;
  Component* h = p.handler.get();
  if (!h) return;
  Send(p, &PointerHandler::OnPointerUp);
  // A cancelled touch ends with the release alone. The control is tested again because its release
  // handler may have hidden or destroyed it.
  if (t.phase != TouchPhase::Ended || !h->alive() || !h->isActiveAndEnabled()) return;
  // A click needs the release over the control that took the press.
  const std::vector<UiNode>& nodes = Nodes();
  const int hit = Raycast(nodes, t.position);
  // Handlers are compared, not hit objects: a press on a button's icon and a release on its label
  // still click the button.
  if (hit >= 0 && FindHandler(nodes[static_cast<size_t>(hit)].object) == h)
    Send(p, &PointerHandler::OnPointerClick);
}

void PointerRouter::HandOverToScroll(Pointer& p) {
  Component* h = p.handler.get();
  if (!h || (!dynamic_cast<Button*>(h) && !dynamic_cast<Toggle*>(h))) return;
  // A press at (100, 100) now at (106, 108) has moved exactly 10 pixels, which is not below the
  // threshold, so it hands over.
  if (glm::distance(p.position, p.press) < kDragThreshold) return;
  ScrollRect* scroll = ScrollAbove(h->gameObject());
  if (!scroll) return;
  // The press becomes a scroll: the button is let go without a click.
  Send(p, &PointerHandler::OnPointerUp);
  p.handler = Ref<Component>(scroll);
  Send(p, &PointerHandler::OnPointerDown);
}

// ---------------------------------------------------------------- the driver's pointers

void PointerRouter::QueuePress(Component* control) { queue_.push_back({Op::Press, control}); }
void PointerRouter::QueueRelease(Component* control) { queue_.push_back({Op::Release, control}); }
void PointerRouter::QueueTap(Component* control) { queue_.push_back({Op::Tap, control}); }

bool PointerRouter::HeldByDriver(const Component* control) const {
  // Compares target, which ReleaseVanished leaves set, so a control hidden while held counts as
  // held until its release is applied.
  return std::any_of(pointers_.begin(), pointers_.end(),
                     [&](const Pointer& p) { return p.directed && p.target.get() == control; });
}

void PointerRouter::ApplyQueued() {
  // The queue is emptied before anything runs, so what a handler queues now waits for the next
  // Route.
  const std::vector<Queued> queued = std::move(queue_);
  queue_.clear();
  for (const Queued& q : queued) {
    Component* c = q.control.get();
    if (!c) continue;
    // A tap is neither Release nor Press, so it passes both tests and does both halves in order.
    if (q.op != Op::Release) PressDirected(c);
    if (q.op != Op::Press) ReleaseDirected(c);
  }
}

void PointerRouter::PressDirected(Component* c) {
  // A second press of a held control is ignored. No hit test is made, so a control covered by
  // another is still reached.
  if (HeldByDriver(c) || !AsHandler(c)) return;
  Pointer p;
  p.id = nextDirected_++;
  p.handler = p.target = Ref<Component>(c);
  p.onUi = p.directed = true;
  p.position = p.press = RectCenter(ComputeScreenRect(c->gameObject()));
  pointers_.push_back(p);
  Send(pointers_.back(), &PointerHandler::OnPointerDown);
}

void PointerRouter::ReleaseDirected(Component* c) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(),
                         [&](const Pointer& p) { return p.directed && p.target.get() == c; });
  if (it == pointers_.end()) return;
  Pointer p = *it;
  pointers_.erase(it);
  Component* h = p.handler.get();
  if (!h) return;  // hidden while held: its release was sent then
  Send(p, &PointerHandler::OnPointerUp);
  if (h->alive() && h->isActiveAndEnabled()) Send(p, &PointerHandler::OnPointerClick);
}

// ---------------------------------------------------------------- questions

bool PointerRouter::IsPointerOverUi(int pointerId) {
  if (pointerId != EventSystem::kMousePointerId) {
    const Pointer* p = Find(pointerId);
    // For a finger the answer is where it went down, not where it is now.
    return p && p->onUi;
  }
  // For the mouse id, a finger holding the interface is enough; the driver's pointers do not
  // count. Otherwise the mouse position itself is tested.
  for (const Pointer& p : pointers_)
    if (!p.directed && p.onUi) return true;
  const InputState& input = InputState::Current();
  if (!input.mouseSeen()) return false;
  nodesValid_ = false;  // asked at any time: the hierarchy may have changed since
  const bool over = Raycast(Nodes(), input.mousePosition()) >= 0;
  nodesValid_ = false;
  return over;
}

Component* PointerRouter::HolderOf(int pointerId) const {
  for (const Pointer& p : pointers_)
    if (p.id == pointerId) return p.handler.get();
  return nullptr;
}

}  // namespace rl::ui
