// Every soldier a wave can hold, whenever it is built (with the level or spawned later), wears
// its kind's kit in the world variation's uniform, and carries the flinch and the fall of a
// struck soldier (the ragdoll falls by its limbs instead).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/geometric.hpp>

#include "content/level_enemies.h"
#include "content/soldier_look.h"
#include "content/soldier_template.h"
#include "enemies/death_fall.h"
#include "enemies/hit_flinch.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "platform/game_object.h"
#include "platform/rendering.h"

namespace rl {
namespace {

// Builds one soldier for each mix of enemy kind, variation and kit through BuildWaveEnemy, then
// compares the colours of its named meshes with what SoldierUniform returns for the same variation
// and kit. The fixture owns the world with its physics and navigation, and its two static lookups
// lead from a mesh name to a colour. The second test builds no figures: it measures how far apart
// the vest colours lie and checks which kit WaveSoldierKind gives a wave index.
class SoldierUniforms : public ::testing::Test {
 protected:
  SoldierUniforms() { world_.MakeCurrent(); }
  // Navigation goes first, then physics, both while the world they were installed on still exists.
  ~SoldierUniforms() override {
    navigation_.reset();
    physics_.reset();
  }

  // Depth first, starting with the root itself; the first match in child order wins, and null
  // means no object has the name.
  static GameObject* Find(GameObject* root, const std::string& name) {
    if (root->name() == name) return root;
    for (Transform* c : root->transform()->children())
      if (GameObject* f = Find(c->gameObject(), name)) return f;
    return nullptr;
  }
  static glm::vec4 Colour(GameObject* root, const std::string& mesh) {
    GameObject* go = Find(root, mesh);
    auto* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
    // A missing mesh or renderer gives -1 in every channel, so the colour check fails with its
    // label instead of crashing on a null.
    return r ? r->material.color : glm::vec4(-1.0f);
  }

  // Declared first because members initialise in this order and both installers below take the
  // world.
  World world_;
  std::unique_ptr<PhysicsService> physics_ = InstallPhysics(world_);
  std::unique_ptr<NavigationService> navigation_ = InstallNavigation(world_);
};

TEST_F(SoldierUniforms, EveryWaveSoldierWearsItsKitInTheVariationsUniform) {
  const EnemyKind kinds[] = {EnemyKind::Soldier, EnemyKind::Soldier1, EnemyKind::Soldier2,
                             EnemyKind::Ragdoll};
  const char* variations[] = {"snowy", "rain_withGreen", "storm_Desert", "wind_WithRockyArea"};
  const SoldierKind kits[] = {SoldierKind::Rifleman, SoldierKind::Leader, SoldierKind::Heavy};
  int n = 0;
  for (EnemyKind kind : kinds)
    for (const char* variation : variations)
      for (SoldierKind kit : kits) {
        const std::string what = std::string(EnemyKindName(kind)) + " " + variation + " kit " +
                                 std::to_string(static_cast<int>(kit));
        SoldierParams p;
        // Counts up across all three loops, so the 4 x 4 x 3 figures are named S1 to S48.
        p.name = "S" + std::to_string(++n);
        WearUniform(p, variation, kit);
        GameObject* root = nullptr;
        {
          World::Batch batch(world_);
          root = BuildWaveEnemy(kind, p, nullptr);
        }
        // Stops the test here on null, since the checks below dereference the root.
        ASSERT_TRUE(root) << what;
        const FigureLook want = SoldierUniform(variation, kit);
        EXPECT_EQ(Colour(root, "VestMesh"), want.gear) << what;
        EXPECT_EQ(Colour(root, "ChestMesh"), want.shirt) << what;
        EXPECT_EQ(Colour(root, "LeftUpperLegMesh"), want.trousers) << what;
        // The kit shows on the head: a leader's beret takes the helmet's place.
        EXPECT_EQ(Find(root, "Helmet")->activeSelf(), kit != SoldierKind::Leader) << what;
        EXPECT_TRUE(root->GetComponent<SoldierDetailLod>()) << what;
        EXPECT_TRUE(root->GetComponent<HitFlinch>()) << what;
        EXPECT_EQ(root->GetComponent<DeathFall>() != nullptr, kind != EnemyKind::Ragdoll) << what;
        GameObject::DestroyNow(root);
      }
}

TEST_F(SoldierUniforms, TheKitsAreToldApartByTheirVestsInEveryVariation) {
  for (const char* variation : {"snowy", "rain_withGreen", "storm_Desert", "wind_WithRockyArea"}) {
    // The vec3 drops alpha, so only red, green and blue count towards the distances.
    const glm::vec3 rifleman(SoldierUniform(variation, SoldierKind::Rifleman).gear);
    const glm::vec3 leader(SoldierUniform(variation, SoldierKind::Leader).gear);
    const glm::vec3 heavy(SoldierUniform(variation, SoldierKind::Heavy).gear);
    // A difference of 0.1 in each channel gives about 0.17 and passes.
    EXPECT_GT(glm::distance(rifleman, leader), 0.15f) << variation;
    EXPECT_GT(glm::distance(leader, heavy), 0.15f) << variation;
    // These two may lie closer: 0.03 in each channel, about 0.052, is enough.
    EXPECT_GT(glm::distance(rifleman, heavy), 0.05f) << variation;
  }
  // The level's rule for a wave: riflemen, with the second soldier leading and every fourth a
  // heavy.
  EXPECT_EQ(WaveSoldierKind(0), SoldierKind::Rifleman);
  EXPECT_EQ(WaveSoldierKind(1), SoldierKind::Leader);
  EXPECT_EQ(WaveSoldierKind(3), SoldierKind::Heavy);
  EXPECT_EQ(WaveSoldierKind(7), SoldierKind::Heavy);
  // Indices start at 0, so 3 and 7 are the fourth and eighth soldiers, and 4 opens the next group.
  EXPECT_EQ(WaveSoldierKind(4), SoldierKind::Rifleman);
}

}  // namespace
}  // namespace rl
