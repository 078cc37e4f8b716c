#pragma once
// Each figure kind's definition: its part table, its clips, its controller
// and which component poses it unless told otherwise.
#include <string>
#include <vector>

#include "engine/animation/figures/figure_kit.h"

namespace rl::figures {

struct FigureDef {
  std::string rootName;
  std::vector<PartSpec> parts;
  std::vector<MotionClipDesc> clips;
  AnimatorControllerDesc controller;
  FigureDriver driver = FigureDriver::Animator;
  std::string legacyClip;  ///< the clip a legacy player starts with
};

FigureDef SoldierDef();
FigureDef CreatureDef();
FigureDef HostageDef();
FigureDef DoorDef();
FigureDef BombPlanterDef();
FigureDef RiderDef();

/// A controller with one state per clip, named as the clip, starting at `entry`.
AnimatorControllerDesc StatePerClip(const std::string& name,
                                    const std::vector<MotionClipDesc>& clips,
                                    const std::string& entry, bool humanoid);

}  // namespace rl::figures
