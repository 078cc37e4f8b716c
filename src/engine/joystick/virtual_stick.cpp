// The virtual joystick: named on-screen sticks held by a finger or by Deflect.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "engine/joystick/stick_system.h"
#include "engine/ui/layout.h"
#include "platform/joystick.h"
#include "platform/ui_core.h"

namespace rl::ui {

Signal<const std::string&, glm::vec2> VirtualStick::onMove;
Signal<const std::string&> VirtualStick::onMoveEnd;

namespace {

/// A stick that has awoken, and the name it was held under at its last step,
/// so that a stick destroyed while held still reports its release at the
/// next step. Only at the very next one: a world that died with a held stick
/// owes nothing to the next world (which may even have the same address).
struct StickEntry {
  Ref<VirtualStick> stick;
  std::optional<std::string> heldAs;
  const World* world;
  std::int64_t lastFrame = -1;
};

std::vector<StickEntry>& Sticks() {
  static std::vector<StickEntry> sticks;
  return sticks;
}

/// The deflection limited to the unit circle.
glm::vec2 InsideUnitCircle(glm::vec2 v) {
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  return m > 1.0f ? v / m : v;
}

/// The knob's share of the base's size when the stick makes its own knob.
constexpr float kKnobShare = 0.45f;

}  // namespace

VirtualStick* VirtualStick::Find(std::string_view name) {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  for (GameObject* go : world->LiveObjects())
    if (auto* s = go->GetComponent<VirtualStick>(); s && s->stickName == name) return s;
  return nullptr;
}

void VirtualStick::Awake() {
  static const bool subscribed = [] {
    EventSystem::onPointersRouted.Add(&StepVirtualSticks);
    return true;
  }();
  (void)subscribed;
  Sticks().push_back({Ref<VirtualStick>(this), std::nullopt, World::CurrentOrNull()});
  // A stick with no pictures of its own brings a base and a knob.
  if (!gameObject()->GetComponent<Graphic>()) {
    auto* base = gameObject()->AddComponent<Image>();
    base->sprite = kStickBaseSprite;
    base->color = {1.0f, 1.0f, 1.0f, 0.45f};
  }
  if (!knob) {
    GameObject* k = GameObject::Create(name() + " Knob");
    k->transform()->SetParent(transform(), false);
    auto* rt = k->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    const RectTransform* own = gameObject()->GetComponent<RectTransform>();
    const float side = own ? std::min(own->sizeDelta.x, own->sizeDelta.y) : 2.0f * baseRadius;
    rt->sizeDelta = glm::vec2(side * kKnobShare);
    auto* img = k->AddComponent<Image>();
    img->sprite = kStickKnobSprite;
    img->color = {1.0f, 1.0f, 1.0f, 0.8f};
    img->raycastTarget = false;  // the knob moves; hits belong to the base
    knob = rt;
  }
  MoveKnob();
}

void VirtualStick::Deflect(float x, float y) {
  held_ = true;
  byPointer_ = false;  // the driver takes the stick from any finger on it
  releasePending_ = false;
  axes_ = InsideUnitCircle({x, y});
  MoveKnob();
}

void VirtualStick::Release() {
  if (!held_) return;
  held_ = false;
  byPointer_ = false;
  releasePending_ = true;
  axes_ = {0.0f, 0.0f};
  MoveKnob();
}

void VirtualStick::OnPointerDown(const PointerEvent& e) {
  if (held_ && !byPointer_) return;  // held by Deflect until its Release
  held_ = true;
  byPointer_ = true;
  releasePending_ = false;
  pointerId_ = e.pointerId;
  SetFromPointer(e.position);
}

void VirtualStick::OnDrag(const PointerEvent& e) {
  if (byPointer_ && e.pointerId == pointerId_) SetFromPointer(e.position);
}

void VirtualStick::OnPointerUp(const PointerEvent& e) {
  if (byPointer_ && e.pointerId == pointerId_) Release();
}

void VirtualStick::SetFromPointer(glm::vec2 screenPoint) {
  float scale = 1.0f;
  const Rect r = ComputeScreenRect(gameObject(), &scale);
  const float radius = std::max(1e-3f, baseRadius * scale);
  const glm::vec2 d = (screenPoint - RectCenter(r)) / radius;
  axes_ = InsideUnitCircle({d.x, -d.y});  // screen y grows downwards, the stick's upwards
  MoveKnob();
}

void VirtualStick::MoveKnob() {
  if (RectTransform* k = knob.get())
    k->anchoredPosition = {axes_.x * baseRadius, -axes_.y * baseRadius};
}

void VirtualStick::Step() {
  if (held_ && !isActiveAndEnabled()) Release();  // hidden or disabled while held
  if (held_) {
    onMove.Invoke(stickName, axes_);
  } else if (releasePending_) {
    releasePending_ = false;
    onMoveEnd.Invoke(stickName);
  }
}

void VirtualStick::Describe(TypeBuilder<VirtualStick>& t) {
  t.Field("stickName", &VirtualStick::stickName)
      .Field("baseRadius", &VirtualStick::baseRadius)
      .Field("knob", &VirtualStick::knob)
      .Property("held", [](const VirtualStick& s) { return s.held(); })
      .Property("axes", [](const VirtualStick& s) { return s.axes(); })
      .Op("Deflect", &VirtualStick::Deflect)
      .Op("Release", &VirtualStick::Release);
}

RL_REGISTER(VirtualStick);

// ---------------------------------------------------------------- the system

void StepVirtualSticks() {
  auto& sticks = Sticks();
  const World* world = World::CurrentOrNull();
  const std::int64_t frame = world ? world->frameCount() : 0;
  std::erase_if(sticks, [&](const StickEntry& e) { return e.world != world; });
  // Listeners may create or destroy sticks: walk the ones present at the start.
  const size_t n = sticks.size();
  for (size_t i = 0; i < n; ++i) {
    StickEntry& e = sticks[i];
    VirtualStick* s = e.stick.get();
    if (!s) {
      const std::optional<std::string> name = std::move(e.heldAs);
      e.heldAs.reset();
      if (name && frame == e.lastFrame + 1) VirtualStick::onMoveEnd.Invoke(*name);
      continue;
    }
    s->Step();
    // Re-read: a listener may have destroyed this stick (or added sticks).
    StickEntry& again = sticks[i];
    VirtualStick* still = again.stick.get();
    again.heldAs = still && still->held() ? std::optional(still->stickName) : std::nullopt;
    again.lastFrame = frame;
  }
  std::erase_if(sticks, [](const StickEntry& e) { return !e.stick && !e.heldAs; });
}

}  // namespace rl::ui
