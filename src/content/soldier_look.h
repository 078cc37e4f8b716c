#pragma once
// How soldiers read at a distance: a uniform per world variation and per kind of soldier, and
// the details the bare figure lacks (a face, helmet brim and strap, vest pouches, belt, knee
// pads, gloves, a rifle with stock and barrel). Kept apart from the soldier's set-up so the
// two change independently.
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/figures.h"

namespace rl {

class GameObject;
class MeshRenderer;

/// The kinds of enemy soldier told apart by their kit.
enum class SoldierKind { Rifleman = 0, Leader = 1, Heavy = 2 };
inline constexpr int kSoldierKindCount = 3;

/// The kit of the `index`-th (from 0) soldier of a wave: the second leads, every fourth is a
/// heavy, the rest are riflemen.
SoldierKind WaveSoldierKind(size_t index);

/// The kind by its name ("rifleman", "leader", "heavy"); false for any other name.
bool SoldierKindByName(std::string_view name, SoldierKind& kind);

/// The enemy uniform of a world variation ("snowy", "rain_withGreen", "storm_Desert",
/// "wind_WithRockyArea"; anything else: woodland olive) for a kind of soldier.
FigureLook SoldierUniform(std::string_view variation, SoldierKind kind);

/// Adds the details to a soldier figure under `root` (bones found by name), in its look's
/// colours, with a SoldierDetailLod that hides them at a distance. Nothing it adds takes hits: the
/// body zones stay as they were.
void DressSoldier(GameObject* root, const FigureLook& look,
                  SoldierKind kind = SoldierKind::Rifleman);

/// Shows a soldier's details only where they can be seen: the face close up, the rest of the
/// kit within mid range, so a crowd far away costs what the bare figures cost.
class SoldierDetailLod : public Component {
  RL_COMPONENT(SoldierDetailLod)
 public:
  float faceDistance = 20.0f;
  float gearDistance = 32.0f;
  std::vector<Ref<MeshRenderer>> face;
  std::vector<Ref<MeshRenderer>> gear;

  void Update() override;
  static void Describe(TypeBuilder<SoldierDetailLod>& t);

 private:
  int shownLevel_ = 2;  // 2: all, 1: gear, 0: none
};

/// A marker over the companion's head (a bright green chevron), so it is never taken for an
/// enemy.
void MarkCompanion(GameObject* root);

}  // namespace rl
