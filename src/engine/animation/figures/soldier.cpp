// The soldier: enemies and the companion. Its states carry the names the enemy
// code plays by name or hash; the triggers are those the enemy behaviour sets,
// and the two bools are the ragdoll's get-up requests.
#include "engine/animation/figures/figure_defs.h"
#include "engine/animation/figures/humanoid.h"

namespace rl::figures {

FigureDef SoldierDef() {
  FigureDef d;
  d.rootName = "Soldier";
  d.parts = HumanoidParts({.helmet = true, .vest = true, .rifle = true});
  d.clips = RifleClips();
  // Names a legacy player of this figure answers to (the failure cut-scene's "attack").
  auto find = [&](const char* n) {
    for (const auto& c : d.clips)
      if (c.name == n) return c;
    return MotionClipDesc{};
  };
  d.clips.push_back(Renamed(find("Idle1"), "idle"));
  d.clips.push_back(Renamed(find("WalkCarryRifle1"), "walk"));
  d.clips.push_back(Renamed(find("RunCarryRifle"), "run"));
  d.clips.push_back(Renamed(find("ShotRifle1"), "attack"));
  d.clips.push_back(Renamed(find("ReloadAssaultRifle"), "reload"));
  d.clips.push_back(Renamed(find("Death1"), "death"));
  d.legacyClip = "idle";
  d.driver = FigureDriver::Animator;

  AnimatorControllerDesc& c = d.controller;
  c.name = "Soldier";
  c.humanoid = true;
  c.entry = "Idle1";
  c.fade = 0.15f;
  using K = AnimatorParamKind;
  for (const char* t : {"Idle1", "Idle2", "canWalk", "canWalk_Aim", "canRun", "canFire_Crouch",
                        "canFire_Stand", "canReload"})
    c.parameters.push_back({t, K::Trigger});
  c.parameters.push_back({"GetUpFromBack", K::Bool});
  c.parameters.push_back({"GetUpFromBelly", K::Bool});
  c.states = {
      {"Idle1", "Idle1"},
      {"Idle2", "Idle2"},
      {"WalkCarryRifle1", "WalkCarryRifle1"},
      {"WalkAimRifle", "WalkAimRifle"},
      {"RunCarryRifle", "RunCarryRifle"},
      {"ShotRifle1", "ShotRifle1"},
      {"CrouchShot 0", "CrouchShot 0"},
      {"ReloadAssaultRifle", "ReloadAssaultRifle", 1.0f, "Idle1"},
      {"Death1", "Death1"},
      {"Death2", "Death2"},
      {"death", "Death1"},                 // the soldier variants play their death by this name
      {"DeathSpinLeft", "DeathSpinLeft"},  // falls struck from the side
      {"DeathSpinRight", "DeathSpinRight"},
      {"StandUpFromBack", "StandUpFromBack", 1.0f, "Idle1"},
      {"StandUpFromBelly", "StandUpFromBelly", 1.0f, "Idle1"},
  };
  c.transitions = {
      {"", "Idle1", "Idle1"},
      {"", "Idle2", "Idle2"},
      {"", "WalkCarryRifle1", "canWalk"},
      {"", "WalkAimRifle", "canWalk_Aim"},
      {"", "RunCarryRifle", "canRun"},
      {"", "CrouchShot 0", "canFire_Crouch"},
      {"", "ShotRifle1", "canFire_Stand"},
      {"", "ReloadAssaultRifle", "canReload"},
      {"", "StandUpFromBack", "GetUpFromBack", true, 0.25f},
      {"", "StandUpFromBelly", "GetUpFromBelly", true, 0.25f},
  };
  return d;
}

}  // namespace rl::figures
