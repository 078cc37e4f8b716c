#pragma once
// Delivers pointer events to interface elements. Each finger is routed on its
// own: it goes down on the top-most hit element and its handler receives that
// finger's drags, release and click, so several fingers hold several controls
// at once. A finger that goes down on no element is offered to the touch areas
// (the look area) instead. The scenario driver presses controls directly with
// pointers of their own.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/input_state.h"
#include "engine/ui/layout.h"

namespace rl::ui {

class PointerRouter {
 public:
  /// Ids of the driver's pointers; never a finger's.
  static constexpr int kDirectedPointerBase = 1 << 20;
  /// Movement in pixels after which a press on a button inside a scroll view
  /// becomes a scroll instead.
  static constexpr float kDragThreshold = 10.0f;

  PointerRouter();
  ~PointerRouter();
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  /// The router that EventSystem questions reach (the latest made), or null.
  static PointerRouter* Current();

  /// One input phase: releases sent to holders hidden since the last phase,
  /// this frame's touches, then the driver's queued presses, then
  /// EventSystem::onPointersRouted.
  void Route(const InputState& input);

  /// Queues a press of the control (a pointer handler) by a pointer of the
  /// driver at the control's centre, applied at the next Route.
  void QueuePress(Component* control);
  /// Queues the release (and the click, if the control is still shown) of the
  /// driver's pointer holding the control; nothing when none holds it.
  void QueueRelease(Component* control);
  /// Press, release and click within one input phase.
  void QueueTap(Component* control);
  /// True while a driver's pointer holds the control (queued presses not counted).
  bool HeldByDriver(const Component* control) const;

  /// EventSystem::IsPointerOverGameObject.
  bool IsPointerOverUi(int pointerId);
  /// The handler the pointer holds now, or null.
  Component* HolderOf(int pointerId) const;

 private:
  struct Pointer {
    int id = 0;
    Ref<Component> handler;  ///< receives this pointer's events; empty once let go
    Ref<Component> target;   ///< the control a driver's pointer was aimed at
    bool onUi = false;       ///< went down on an interface element
    bool directed = false;
    glm::vec2 position{0.0f}, press{0.0f};
  };
  enum class Op { Press, Release, Tap };
  struct Queued {
    Op op;
    Ref<Component> control;
  };

  const std::vector<UiNode>& Nodes();
  Pointer* Find(int id);
  void Send(Pointer& p, void (PointerHandler::*event)(const PointerEvent&), glm::vec2 delta = {});
  void ReleaseVanished();
  void Begin(const Touch& t);
  void Move(const Touch& t);
  void End(const Touch& t);
  void HandOverToScroll(Pointer& p);
  void ApplyQueued();
  void PressDirected(Component* c);
  void ReleaseDirected(Component* c);

  std::vector<Pointer> pointers_;
  std::vector<Queued> queue_;
  std::vector<UiNode> nodes_;
  bool nodesValid_ = false;
  int nextDirected_ = kDirectedPointerBase;
};

}  // namespace rl::ui
