// Every level of the data builds its world headless: the navigation mesh baked from the world's
// meshes reaches every enemy placement and task point from the player's start, and the ground
// the player walks on collides where it is drawn (a ray down meets the terrain at the height
// the mesh has there), and what stands on the ground stands on it as built.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/gameplay_scene.h"
#include "content/level_data.h"
#include "content/task_builder.h"
#include "content/world_builder.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/render/weather_look.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"

namespace rl {
namespace {

struct Built {
  const LevelData* level;
  std::vector<glm::vec2> points;  // the start first, then placements and task points
};

std::vector<glm::vec2> KeepClear(const LevelData& data) {
  std::vector<glm::vec2> keep{data.playerStart};
  for (const WaveData& w : data.waves) keep.insert(keep.end(), w.enemies.begin(), w.enemies.end());
  for (glm::vec2 p : TaskPlacements(data)) keep.push_back(p);
  return keep;
}

class WorldBuilderTest : public ::testing::Test {
 protected:
  WorldBuilderTest() { world_.MakeCurrent(); }
  ~WorldBuilderTest() override {
    navigation_.reset();
    physics_.reset();
  }
  log::Capture quiet_;
  World world_;
  std::unique_ptr<PhysicsService> physics_ = InstallPhysics(world_);
  std::unique_ptr<NavigationService> navigation_ = InstallNavigation(world_);
};

TEST_F(WorldBuilderTest, EveryLevelsMeshReachesEverySpawnAndTaskPointFromTheStart) {
  const LevelCatalogue* levels = GameLevels();
  ASSERT_NE(levels, nullptr);
  int built = 0;
  for (const MissionData& m : levels->missions)
    for (const LevelData& l : m.levels) {
      SCOPED_TRACE("mission " + std::to_string(m.number) + " level " + std::to_string(l.number) +
                   " (" + l.environment + ", " + l.variation + ")");
      const std::vector<glm::vec2> points = KeepClear(l);
      GameObject* root = BuildLevelWorld(l, "World", points);
      ASSERT_NE(root, nullptr);
      root->SetActive(true);
      auto* surface = root->GetComponent<NavMeshSurface>();
      ASSERT_NE(surface, nullptr);
      surface->BuildNavMesh();
      NavigationWorld* nav = surface->navigation();
      ASSERT_NE(nav, nullptr) << "nothing to walk on";
      const glm::vec3 start{points[0].x, 0.0f, points[0].y};
      for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec3 goal{points[i].x, 0.0f, points[i].y};
        NavPath path;
        EXPECT_EQ(nav->CalculatePath(start, goal, path), NavPathStatus::Complete)
            << "no way from the start to (" << goal.x << ", " << goal.z << ")";
      }
      // The ground collides as drawn: at the kept-clear places (level there) and across the
      // rolling terrain, a ray from above meets the walkable mesh's height.
      Physics::SyncTransforms();
      int hills = 0;
      const int kept = static_cast<int>(points.size());
      for (int k = 0; k < kept + 48; ++k) {
        const float h = WorldHalfSize(l.environment) * 0.8f;
        const int j = k - kept;  // a spread of points over the play area after the kept ones
        const glm::vec2 p = k < kept ? points[k]
                                     : glm::vec2(-h + 2 * h * ((j * 7) % 48) / 47.0f,
                                                 -h + 2 * h * ((j * 13) % 48) / 47.0f);
        RaycastHit hit;
        if (!Physics::Raycast({p.x, 40.0f, p.y}, {0, -1, 0}, hit, 80.0f)) {
          ADD_FAILURE() << "nothing solid at (" << p.x << ", " << p.y << ")";
          continue;
        }
        const bool ground = hit.gameObject() && hit.gameObject()->name() == "Terrain";
        if (k < kept) {
          EXPECT_TRUE(ground) << "(" << p.x << ", " << p.y << ") is under '"
                              << (hit.gameObject() ? hit.gameObject()->name() : "?") << "'";
          EXPECT_NEAR(hit.point.y, 0.0f, 0.1f) << "the ground is level where things stand";
        }
        if (!ground) continue;  // a building, a rock, a tank: not ground to check
        const NavHit onMesh = nav->SamplePosition(hit.point, 1.0f);
        ASSERT_TRUE(onMesh.hit) << "no mesh on the ground at (" << p.x << ", " << p.y << ")";
        EXPECT_NEAR(onMesh.position.y, hit.point.y, 0.45f) << "at (" << p.x << ", " << p.y << ")";
        if (hit.point.y > 0.5f) ++hills;
      }
      if (l.environment == "land") {
        EXPECT_GT(hills, 0) << "open land rolls";
      }
      GameObject::Destroy(root);
      world_.Frame(1.0 / 60);
      ++built;
    }
  EXPECT_EQ(built, 30);
}

// The terrain as built: the height of its triangles at (x, z), none off its grid.
class TerrainHeights {
 public:
  explicit TerrainHeights(GameObject* root) {
    for (Transform* t : root->transform()->children())
      if (t->gameObject()->name() == "Terrain")
        collider_ = t->gameObject()->GetComponent<MeshCollider>();
  }
  bool found() const { return collider_ != nullptr; }
  std::optional<float> At(float x, float z) const {
    const auto& v = collider_->vertices;
    const auto& idx = collider_->triangles;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      const glm::vec3 a = v[idx[i]], b = v[idx[i + 1]], c = v[idx[i + 2]];
      const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
      if (std::abs(d) < 1e-9f) continue;
      const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
      const float w = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
      if (u < -1e-4f || w < -1e-4f || u + w > 1 + 1e-4f) continue;
      return u * a.y + w * b.y + (1 - u - w) * c.y;
    }
    return std::nullopt;
  }

 private:
  MeshCollider* collider_ = nullptr;
};

// Everything set on the ground sits on the terrain as it is drawn and walked: buildings, bunkers,
// towers, trucks, containers, tanks and the crane on level ground under their whole footprint;
// rocks, trees, bushes, cover and stores at the ground's height (sunk a little at most, never
// floating); fence posts and the lamps' pools of light on the ground under them.
TEST_F(WorldBuilderTest, WhatStandsOnTheGroundSitsOnTheTerrainAsBuilt) {
  const std::set<std::string> level = {"Building",   "Bunker",   "Watchtower", "Truck",
                                       "Containers", "TankFarm", "Crane"};
  const std::set<std::string> set = {"Rock",   "Tree",       "Bush",     "Cover",
                                     "Stores", "GunPit",     "Supplies", "Pipes",
                                     "Drums",  "Stalagmite", "Drift",    "Puddle"};
  const LevelCatalogue* levels = GameLevels();
  ASSERT_NE(levels, nullptr);
  int checked = 0;
  for (const MissionData& m : levels->missions)
    for (const LevelData& l : m.levels) {
      SCOPED_TRACE("mission " + std::to_string(m.number) + " level " + std::to_string(l.number) +
                   " (" + l.environment + ", " + l.variation + ")");
      GameObject* root = BuildLevelWorld(l, "World", KeepClear(l));
      ASSERT_NE(root, nullptr);
      const TerrainHeights ground(root);
      ASSERT_TRUE(ground.found());
      auto expectOn = [&](const std::string& what, glm::vec3 base, float sunk, float floating) {
        const std::optional<float> y = ground.At(base.x, base.z);
        if (!y) return;  // beyond the play area's terrain
        ++checked;
        EXPECT_LE(base.y - *y, floating) << what << " floats at (" << base.x << ", " << base.z
                                         << "): base " << base.y << ", ground " << *y;
        EXPECT_GE(base.y - *y, -sunk) << what << " is sunk at (" << base.x << ", " << base.z
                                      << "): base " << base.y << ", ground " << *y;
      };
      for (Transform* g : root->transform()->children()) {
        const std::string& name = g->gameObject()->name();
        if (set.count(name)) expectOn(name, g->position(), 0.5f, 0.03f);
        if (level.count(name)) {
          // Every upright piece that reaches down to the base: the ground under its corners.
          for (Transform* part : g->children()) {
            auto* r = part->gameObject()->GetComponent<MeshRenderer>();
            const glm::vec3 c = part->localPosition, s = part->localScale;
            const glm::vec3 tilt = glm::degrees(glm::eulerAngles(part->localRotation));
            if (!r || std::abs(c.y - s.y / 2) > 0.05f || std::abs(tilt.x) > 1 ||
                std::abs(tilt.z) > 1 || (r->mesh != MeshKind::Box && r->mesh != MeshKind::Cylinder))
              continue;
            const float k = r->mesh == MeshKind::Cylinder ? 0.7f : 1.0f;
            for (float sx : {-0.5f, 0.5f})
              for (float sz : {-0.5f, 0.5f})
                expectOn(name + "/" + part->gameObject()->name(),
                         g->TransformPoint(part->localRotation *
                                               glm::vec3(sx * s.x * k, 0, sz * s.z * k) +
                                           glm::vec3(c.x, 0, c.z)),
                         0.12f, 0.12f);
          }
          expectOn(name, g->position(), 0.12f, 0.12f);
        }
        if (name == "Fence" || name == "Lamp")
          for (Transform* part : g->children()) {
            const std::string& piece = part->gameObject()->name();
            if (piece == "Post")
              expectOn("fence post", part->position() - glm::vec3(0, part->localScale.y / 2, 0),
                       0.05f, 0.03f);
            if (piece == "Glow") expectOn("lamp light", part->position(), 0.0f, 0.1f);
          }
      }
      GameObject::Destroy(root);
      world_.Frame(1.0 / 60);
    }
  EXPECT_GT(checked, 30 * 20);
}

// The player starts looking along the level at the first wave: from the eye at the start, the
// view towards the wave's middle is free of solids for its first 20 m (or up to the wave).
TEST_F(WorldBuilderTest, EveryLevelOpensOnAClearViewTowardsTheFirstWave) {
  const LevelCatalogue* levels = GameLevels();
  ASSERT_NE(levels, nullptr);
  for (const MissionData& m : levels->missions)
    for (const LevelData& l : m.levels) {
      SCOPED_TRACE("mission " + std::to_string(m.number) + " level " + std::to_string(l.number) +
                   " (" + l.environment + ")");
      const std::optional<glm::vec2> wave = FirstWaveCentre(l);
      ASSERT_TRUE(wave);
      GameObject* root = BuildLevelWorld(l, "World", LevelKeepClear(l));
      root->SetActive(true);
      Physics::SyncTransforms();
      const float yaw = glm::radians(StartYaw(l));
      const glm::vec3 eye{l.playerStart.x, 1.65f, l.playerStart.y};
      const float reach = std::min(20.0f, glm::distance(*wave, l.playerStart) - 2.0f);
      RaycastHit hit;
      if (Physics::Raycast(eye, {std::sin(yaw), 0.0f, std::cos(yaw)}, hit, reach))
        ADD_FAILURE() << "'" << (hit.gameObject() ? hit.gameObject()->name() : "?") << "' stands "
                      << hit.distance << " m ahead";
      GameObject::Destroy(root);
      world_.Frame(1.0 / 60);
    }
}

// Rain leaves puddles on level ground: drawn only (no collider, left out of the navigation
// mesh), lying on the terrain; a dry variation has none.
TEST_F(WorldBuilderTest, RainLeavesPuddlesOnLevelGroundAndDryLooksNone) {
  const LevelCatalogue* levels = GameLevels();
  ASSERT_NE(levels, nullptr);
  for (const MissionData& m : levels->missions)
    for (const LevelData& l : m.levels) {
      if (l.environment == "cave" || (l.number != 1 && l.number != 3)) continue;
      SCOPED_TRACE(l.environment + ", " + l.variation);
      GameObject* root = BuildLevelWorld(l, "World", KeepClear(l));
      ASSERT_NE(root, nullptr);
      root->SetActive(true);
      Physics::SyncTransforms();
      int puddles = 0;
      for (Transform* part : root->transform()->children()) {
        if (part->gameObject()->name() != "Puddle") continue;
        ++puddles;
        EXPECT_EQ(part->gameObject()->GetComponentInChildren<Collider>(), nullptr);
        for (Transform* water : part->children()) {
          auto* modifier = water->gameObject()->GetComponent<NavMeshModifier>();
          EXPECT_TRUE(modifier && modifier->ignoreFromBuild) << "baked into the mesh";
        }
        const glm::vec3 at = part->position();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, hit, 10.0f));
        EXPECT_NEAR(hit.point.y, at.y, 0.06f)
            << "floating or sunk at (" << at.x << ", " << at.z << ") over "
            << (hit.gameObject() ? hit.gameObject()->name() : "?");
      }
      if (l.variation == "rain_withGreen")
        EXPECT_GE(puddles, 3);
      else
        EXPECT_EQ(puddles, 0);
      GameObject::Destroy(root);
      world_.Frame(1.0 / 60);
    }
}

// Under a cave's rock no weather falls, and through the openings in it, it does: the weather's
// cover agrees with the roof as built, everywhere over the floor, and light falls through
// each opening onto the drift beneath it.
TEST_F(WorldBuilderTest, ACavesWeatherFallsOnlyWhereItsRoofIsOpen) {
  const LevelCatalogue* levels = GameLevels();
  ASSERT_NE(levels, nullptr);
  int caves = 0;
  for (const MissionData& m : levels->missions)
    for (const LevelData& l : m.levels) {
      if (l.environment != "cave") continue;
      ++caves;
      SCOPED_TRACE("mission " + std::to_string(m.number) + " level " + std::to_string(l.number));
      GameObject* root = BuildLevelWorld(l, "World", KeepClear(l));
      ASSERT_NE(root, nullptr);
      root->SetActive(true);
      const Weather& weather = RenderSettings::weather;
      EXPECT_NE(weather.kind, WeatherKind::None);
      EXPECT_GE(weather.intensity, 0.4f) << "the openings let a good share of it in";
      std::shared_ptr<const CustomMesh> roof;
      std::vector<glm::vec3> drifts;
      for (Transform* t : root->transform()->children()) {
        if (t->gameObject()->name() == "CaveRoof")
          roof = t->gameObject()->GetComponent<MeshRenderer>()->customMesh;
        if (t->gameObject()->name() == "Drift") drifts.push_back(t->position());
      }
      ASSERT_TRUE(roof);
      // Whether rock lies over (x, z): a roof triangle's shadow straight down holds it.
      const auto rockOver = [&](glm::vec2 q) {
        const std::vector<glm::vec3>& p = roof->positions;
        for (std::size_t i = 0; i + 2 < roof->indices.size(); i += 3) {
          const glm::vec3 a = p[roof->indices[i]], b = p[roof->indices[i + 1]],
                          c = p[roof->indices[i + 2]];
          const auto side = [&](glm::vec3 u, glm::vec3 v) {
            return (v.x - u.x) * (q.y - u.z) - (v.z - u.z) * (q.x - u.x);
          };
          const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
          if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
        }
        return false;
      };
      int open = 0, covered = 0;
      for (float x = -38.7f; x < 39.0f; x += 0.83f)
        for (float z = -38.7f; z < 39.0f; z += 0.83f) {
          const bool rock = rockOver({x, z});
          (rock ? covered : open) += 1;
          for (float y : {0.5f, 6.0f, 9.5f, 30.0f})
            ASSERT_EQ(Sheltered(weather, {x, y, z}), rock)
                << "at (" << x << ", " << y << ", " << z << ")";
        }
      EXPECT_GT(open, 100);
      EXPECT_GT(covered, 10 * open);
      ASSERT_EQ(weather.shaft_count, static_cast<int>(drifts.size()));
      for (glm::vec3 d : drifts) {
        bool lit = false;
        for (int i = 0; i < weather.shaft_count; ++i) {
          const LightShaft& s = weather.shafts[static_cast<std::size_t>(i)];
          lit = lit || (glm::distance(glm::vec2(s.top.x, s.top.z), glm::vec2(d.x, d.z)) < 0.1f &&
                        s.top.y - s.length <= d.y + 0.5f && s.top.y >= 11.0f);
        }
        EXPECT_TRUE(lit) << "no light over the drift at (" << d.x << ", " << d.z << ")";
      }
      GameObject::Destroy(root);
      world_.Frame(1.0 / 60);
    }
  EXPECT_GE(caves, 4);
  EXPECT_EQ(RenderSettings::weather.shelter_count, 0) << "taken down with its world";
}

}  // namespace
}  // namespace rl
