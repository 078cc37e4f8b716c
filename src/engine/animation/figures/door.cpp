// The barred door of the bomb task: a frame, and a panel on a hinge at its
// left edge that swings away from the front (+Z) when blown open.
#include "engine/animation/figures/figure_defs.h"

namespace rl::figures {

FigureDef DoorDef() {
  using P = Paint;
  using M = MeshKind;
  FigureDef d;
  d.rootName = "Door";
  d.parts = {
      {"LeftPost", "", {-0.7f, 1.15f, 0}, P::Shirt, M::Box, {0, 0, 0}, {0.2f, 2.3f, 0.3f}},
      {"RightPost", "", {0.7f, 1.15f, 0}, P::Shirt, M::Box, {0, 0, 0}, {0.2f, 2.3f, 0.3f}},
      {"Lintel", "", {0, 2.4f, 0}, P::Shirt, M::Box, {0, 0, 0}, {1.6f, 0.2f, 0.3f}},
      {"Hinge", "", {-0.6f, 0, 0}},
      {"Door", "Hinge", {0.6f, 0, 0}, P::Trousers, M::Box, {0, 1.1f, 0}, {1.2f, 2.2f, 0.1f}},
      {"Bar1", "Door", {0, 0.6f, 0.08f}, P::Gear, M::Box, {0, 0, 0}, {1.25f, 0.1f, 0.05f}},
      {"Bar2", "Door", {0, 1.6f, 0.08f}, P::Gear, M::Box, {0, 0, 0}, {1.25f, 0.1f, 0.05f}},
      {"Lock", "Door", {0.45f, 1.1f, 0.09f}, P::Weapon, M::Box, {0, 0, 0}, {0.1f, 0.16f, 0.06f}},
  };
  {
    ClipBuilder c("Closed", 1.0f, true);
    c.Hold("Hinge", {0, 0, 0});
    d.clips.push_back(c.Done());
  }
  {  // Open: flung past its stop, a small rebound, then it rests wide open.
    ClipBuilder c("Open", 1.2f, false);
    c.Rot("Hinge",
          {{0.0f, {0, 0, 0}}, {0.7f, {0, 105, 0}}, {0.85f, {0, 96, 0}}, {1.0f, {0, 100, 0}}});
    d.clips.push_back(c.Done());
  }
  d.legacyClip = "Closed";
  d.driver = FigureDriver::Animator;
  AnimatorControllerDesc& c = d.controller;
  c.name = "Door";
  c.entry = "Closed";
  c.humanoid = false;
  c.parameters = {{"openDoor", AnimatorParamKind::Trigger}};
  c.states = {{"Closed", "Closed"}, {"Open", "Open"}};
  c.transitions = {{"", "Open", "openDoor", true, 0.05f}};
  return d;
}

}  // namespace rl::figures
