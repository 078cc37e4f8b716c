/*
 * Builds complete figures from their kind. BuildFigure takes the kind's assets from a cache, lets
 * BuildParts create the objects, then adds to the root either an Animator with the shared
 * controller or an Animation with the shared motions. The first use of a kind pays for making its
 * definition and clips; later figures, FigureMotions and FigureController reuse the same objects.
 */
#include "platform/figures.h"

#include <array>
#include <optional>

#include "engine/animation/figures/figure_defs.h"
#include "engine/animation/motion_set.h"

namespace rl {

namespace {

// The definition is kept beside the shared objects because each BuildFigure call reads its parts,
// root name, default driver and legacy clip.
struct KindAssets {
  figures::FigureDef def;
  std::shared_ptr<const MotionSet> motions;
  std::shared_ptr<const AnimatorController> controller;
};

figures::FigureDef DefinitionOf(FigureKind kind) {
  switch (kind) {
    case FigureKind::Soldier:
      return figures::SoldierDef();
    case FigureKind::Creature:
      return figures::CreatureDef();
    case FigureKind::Hostage:
      return figures::HostageDef();
    case FigureKind::Door:
      return figures::DoorDef();
    case FigureKind::BombPlanter:
      return figures::BombPlanterDef();
    case FigureKind::Rider:
      return figures::RiderDef();
  }
  return figures::SoldierDef();
}

/// Built once per kind and shared by every figure of it (main thread only).
const KindAssets& AssetsOf(FigureKind kind) {
  static std::array<std::optional<KindAssets>, 6> cache;
  // One slot per kind, indexed by the enum's value. at() throws for a value of 6 or more, so a new
  // kind needs a larger array as well as a case in DefinitionOf.
  auto& slot = cache.at(static_cast<size_t>(kind));
  if (!slot) {
    KindAssets a;
    a.def = DefinitionOf(kind);
    a.motions = MakeMotionSet(a.def.clips);
    // The controller is made from the motion set, so the motions come first.
    a.controller = MakeAnimatorController(a.def.controller, a.motions);
    // The slot is filled only once all parts are made, so an exception on the way leaves it empty
    // and the next call starts again.
    slot = std::move(a);
  }
  return *slot;
}

}  // namespace

GameObject* FigureBuild::Part(std::string_view name) const {
  const FigurePart* p = Find(name);
  return p ? p->bone : nullptr;
}

// Returns a pointer into parts, so adding or removing parts can invalidate it. With duplicate
// names the first wins; an unknown name gives null.
const FigurePart* FigureBuild::Find(std::string_view name) const {
  for (const FigurePart& p : parts)
    if (p.name == name) return &p;
  return nullptr;
}

FigureLook DefaultLook(FigureKind kind) {
  // Colours that a case does not set keep their FigureLook starting values.
  FigureLook l;
  switch (kind) {
    case FigureKind::Soldier:
      break;  // olive drab, as FigureLook starts
    case FigureKind::Creature:
      l.shirt = {0.36f, 0.43f, 0.5f, 1.0f};
      l.trousers = {0.86f, 0.86f, 0.83f, 1.0f};
      l.weapon = {0.04f, 0.04f, 0.05f, 1.0f};
      break;
    case FigureKind::Hostage:
      l.shirt = {0.86f, 0.85f, 0.8f, 1.0f};
      l.trousers = {0.24f, 0.3f, 0.46f, 1.0f};
      l.boots = {0.3f, 0.2f, 0.12f, 1.0f};
      break;
    case FigureKind::Door:
      l.shirt = {0.5f, 0.5f, 0.48f, 1.0f};
      l.trousers = {0.42f, 0.3f, 0.2f, 1.0f};
      l.gear = {0.3f, 0.3f, 0.33f, 1.0f};
      l.weapon = {0.7f, 0.6f, 0.2f, 1.0f};
      break;
    case FigureKind::BombPlanter:
      l.shirt = {0.15f, 0.16f, 0.18f, 1.0f};
      l.trousers = {0.18f, 0.18f, 0.2f, 1.0f};
      l.gear = {0.1f, 0.1f, 0.12f, 1.0f};
      l.weapon = {0.55f, 0.12f, 0.1f, 1.0f};
      break;
    case FigureKind::Rider:
      l.shirt = {0.26f, 0.31f, 0.22f, 1.0f};
      l.trousers = {0.22f, 0.25f, 0.2f, 1.0f};
      l.gear = {0.16f, 0.19f, 0.14f, 1.0f};
      break;
  }
  return l;
}

std::shared_ptr<const MotionSet> FigureMotions(FigureKind kind) { return AssetsOf(kind).motions; }

std::shared_ptr<const AnimatorController> FigureController(FigureKind kind) {
  return AssetsOf(kind).controller;
}

FigureBuild BuildFigure(FigureKind kind, Transform* parent, const FigureOptions& options) {
  const KindAssets& assets = AssetsOf(kind);
  // Both choices are const strings that outlive the call, so the reference is bound without a
  // copy.
  const std::string& name = options.name.empty() ? assets.def.rootName : options.name;
  FigureBuild b = figures::BuildParts(name, parent, assets.def.parts,
                                      options.look ? *options.look : DefaultLook(kind));
  FigureDriver driver =
      options.driver == FigureDriver::Default ? assets.def.driver : options.driver;
  if (driver == FigureDriver::Animator) {
    b.animator = b.root->AddComponent<Animator>();
    b.animator->set_controller(assets.controller);
  } else {
    b.animation = b.root->AddComponent<Animation>();
    b.animation->set_motions(assets.motions);
    b.animation->clip = assets.def.legacyClip;
  }
  return b;
}

}  // namespace rl
