// Every kind of enemy the campaign's data names, spawned in the played level from that data: it
// is alerted, attacks and dies as its own behaviour says, and the hits that kill it come in
// through the kit's hit hook as the player's shots do. One row per kind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/level_data.h"
#include "content/scenes.h"
#include "core/game_controller.h"
#include "enemies/ai_look.h"
#include "enemies/damage.h"
#include "enemies/death_fall.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_ai_human.h"
#include "enemies/enemy_ai_human1.h"
#include "enemies/enemy_ai_human2.h"
#include "enemies/enemy_behaviour.h"
#include "enemies/enemy_liner.h"
#include "enemies/hit_flinch.h"
#include "enemies/hit_relay.h"
#include "enemies/movement_test_creature.h"
#include "enemies/ragdoll_helper.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "kit/fps/fps_player.h"
#include "kit/kit_hooks.h"
#include "kit/kit_layers.h"
#include "level/level_meta.h"
#include "level/scene_controller.h"
#include "platform/animation.h"
#include "platform/effects.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/content/scene_fixture.h"

namespace rl {
namespace {

/// The state of one enemy as its row reads it.
struct Probe {
  std::function<bool(GameObject&)> alerted;
  std::function<bool(GameObject&)> attacking;
  std::function<bool(GameObject&)> dead;
};

template <class E>
Probe AiProbe() {
  using S = typename E::enemyStatus;
  return {[](GameObject& g) { return g.GetComponent<E>()->is_Alert; },
          [](GameObject& g) {
            const S s = g.GetComponent<E>()->ref_enemyStatus;
            return s == S::attacking || s == S::fake_attacking;
          },
          [](GameObject& g) { return g.GetComponent<E>()->ref_enemyStatus == S::death; }};
}

/// How a struck figure shows the blow: not at all (a gun, a creature), by a flinch (a ragdoll,
/// which falls as its limbs fall), or by a flinch and a fall that follows the killing blow.
enum class Shows { Nothing, Flinch, FlinchAndFall };

struct Row {
  const char* kind;  ///< the data's name, or "sentry", "tower", "guard"
  Probe probe;
  /// How the enemy is alerted: the player walking up to it, or a first hit.
  bool alertedByHit;
  /// Whether it is quiet until the player comes (a gun picks its target at once).
  bool quietAtFirst;
  /// Whether its death counts towards the level's kills.
  bool counts;
  /// Seconds from its death to its removal.
  double removedAfter;
  Shows shows;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.kind; }

class LevelEnemiesTest : public test::GameSceneTest, public ::testing::WithParamInterface<Row> {
 protected:
  LevelEnemiesTest() : GameSceneTest(11) { RecordAudio(); }

  /// The first level of the campaign holding `kind`, and for a wave enemy its wave and place.
  bool Locate(const std::string& kind, int& m, int& l, int& w, int& e) const {
    const LevelCatalogue* levels = GameLevels();
    if (!levels) return false;
    for (const MissionData& mission : levels->missions)
      for (const LevelData& level : mission.levels) {
        m = mission.number;
        l = level.number;
        w = e = -1;
        for (const SentryData& s : level.sentries)
          if ((kind == "sentry" && !s.tower) || (kind == "tower" && s.tower)) return true;
        if (kind == "guard" && !level.guards.empty()) return true;
        for (size_t wi = 0; wi < level.waves.size(); ++wi)
          for (size_t ei = 0; ei < level.waves[wi].kinds.size(); ++ei)
            if (EnemyKindName(level.waves[wi].kinds[ei]) == kind) {
              w = static_cast<int>(wi);
              e = static_cast<int>(ei);
              return true;
            }
      }
    return false;
  }

  void Play(int mission, int level) {
    Game_Controller* gc = Game_Controller::Instance();
    gc->selected_Mission = mission;
    gc->selected_Level = level;
    world.LoadSceneNow(world.SceneIndex("GameePlay"));
    Frames(2);
    sc_ = gc->ref_Scene_Controller.get();
    ASSERT_NE(sc_, nullptr);
    player_ = sc_->ref_player.get();
    ASSERT_NE(player_, nullptr);
    GameObject* skip = GameObject::Find("HUD")->transform()->Find("Skip")->gameObject();
    skip->GetComponent<ui::Button>()->Click();
    Seconds(1.5);
    ASSERT_TRUE(player_->shownInScene());
    // The fight is the enemy's: the player takes the shots but never falls.
    player_->GetComponent<FPSPlayer>()->hitPoints = 1e9f;
    player_->GetComponent<FPSPlayer>()->maximumHitPoints = 1e9f;
  }

  /// Puts the player `distance` in front of the enemy, facing it.
  void StandBefore(GameObject& enemy, float distance) {
    glm::vec3 at = enemy.transform()->position();
    glm::vec3 f = enemy.transform()->forward();
    f.y = 0.0f;
    if (glm::length(f) < 0.1f) f = {0, 0, 1};
    f = glm::normalize(f);
    player_->transform()->set_position({at.x + f.x * distance, 1.2f, at.z + f.z * distance});
  }

  /// The collider the kit reports hits on: a soldier's chest zone or the relay zone.
  static GameObject* Zone(GameObject& go) {
    if (go.layer() == kNpcHitLayer && (go.name() == "Chest" || go.GetComponent<Hit_Relay>()))
      return &go;
    for (int i = 0; i < go.transform()->childCount(); ++i)
      if (GameObject* z = Zone(*go.transform()->GetChild(i)->gameObject())) return z;
    return nullptr;
  }
  void Hit(GameObject& zone, float amount) {
    KitHooks::Get().weaponHit.CallOr(false, zone, amount);
  }
  /// A shot travelling along `direction` lands, as the kit reports it: the blow, then the hit.
  void Strike(GameObject& zone, const glm::vec3& direction, float amount) {
    KitHooks::Get().zoneStruck(zone, zone.transform()->position(), direction);
    Hit(zone, amount);
  }
  /// Across the figure from its left to its right, as it faces now.
  static glm::vec3 FromItsLeft(GameObject& enemy) {
    const DeathFall* fall = enemy.GetComponent<DeathFall>();
    const GameObject* facing = fall && fall->facing ? fall->facing.get() : &enemy;
    return facing->transform()->right();
  }

  bool Within(double seconds, const std::function<bool()>& done) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
      if (done()) return true;
      world.Frame(kFrame);
    }
    return done();
  }

  Scene_Controller* sc_ = nullptr;
  GameObject* player_ = nullptr;
};

TEST_P(LevelEnemiesTest, IsAlertedAttacksAndDiesAsItsBehaviourSays) {
  const Row& row = GetParam();
  int m = 0, l = 0, w = -1, e = -1;
  ASSERT_TRUE(Locate(row.kind, m, l, w, e)) << "no level holds " << row.kind;
  SCOPED_TRACE(std::string(row.kind) + " in level " + std::to_string(m) + "-" + std::to_string(l));
  Play(m, l);

  // The enemy as the level's data built it; a wave enemy is shown as its wave releases it.
  Ref<GameObject> enemy;
  if (w >= 0) {
    const LevelMeta* meta = sc_->ref_currentLevelMeta.get();
    ASSERT_NE(meta, nullptr);
    enemy = meta->ref_desire_Level[w].enemiesList[e].get();
    ASSERT_TRUE(enemy);
    enemy->SetActive(true);
  } else {
    const std::string name = std::string(row.kind) == "guard" ? "Guard1" : "Sentry1";
    for (int i = 1; i <= 6 && !enemy; ++i) {
      GameObject* go =
          GameObject::Find(std::string(row.kind) == "guard" ? "Guard" + std::to_string(i)
                                                            : "Sentry" + std::to_string(i));
      if (!go) break;
      const bool tower = go->transform()->position().y > 2.0f;
      if (std::string(row.kind) == "guard" || tower == (std::string(row.kind) == "tower"))
        enemy = go;
    }
    ASSERT_TRUE(enemy) << name;
  }
  Frames(3);
  ASSERT_EQ(enemy->transform()->parent(), nullptr) << "in play it stands on its own";
  // Tower guns and guards carry the level's aim assist.
  const std::string kind = row.kind;
  if (kind == "tower" || kind == "guard") {
    const float pull = GameLevels()->Find(m, l)->aimAssist;
    ASSERT_GT(pull, 0.0f) << "its level draws the view onto it";
    auto* liner = enemy->GetComponent<EnemyLiner>();
    ASSERT_NE(liner, nullptr);
    EXPECT_FLOAT_EQ(liner->RotationSpeed, pull);
  }
  GameObject* zone = Zone(*enemy);
  ASSERT_NE(zone, nullptr) << "shots have something to hit";
  const int killsBefore = sc_->enemeis_Counter;

  // Alerted.
  if (row.quietAtFirst) {
    ASSERT_FALSE(row.probe.alerted(*enemy));
  }
  if (row.alertedByHit) {
    StandBefore(*enemy, 6.0f);
    Frames(2);
    EXPECT_FALSE(row.probe.alerted(*enemy)) << "the player's coming alone does not alert it";
    Hit(*zone, 10.0f);  // a weak shot does a body's least, enough to anger it
  } else {
    StandBefore(*enemy, 6.0f);
  }
  EXPECT_TRUE(Within(3.0, [&] { return row.probe.alerted(*enemy); }));

  // Attacks, the player standing close by and keeping still.
  StandBefore(*enemy, 2.5f);
  const glm::vec3 spot = player_->transform()->position();
  EXPECT_TRUE(Within(12.0, [&] {
    player_->transform()->set_position(spot);
    return enemy && row.probe.attacking(*enemy);
  }));

  // Dies of the player's shots from its left; a wave enemy is counted once, and each is taken
  // away after its own delay. A soldier flinches at the shots and falls over onto its right.
  auto* flinch = enemy->GetComponent<HitFlinch>();
  ASSERT_EQ(flinch != nullptr, row.shows != Shows::Nothing);
  ASSERT_EQ(enemy->GetComponent<DeathFall>() != nullptr, row.shows == Shows::FlinchAndFall);
  // The crosshair marks each hit, and the kill on the last.
  FightFeedback& marker = FightFeedback::Get();
  for (int i = 0; i < 20 && enemy && !row.probe.dead(*enemy); ++i) {
    marker.hit = FightFeedback::Hit::None;
    Strike(*zone, FromItsLeft(*enemy), 30.0f);
    if (flinch && i == 0) {
      EXPECT_TRUE(flinch->flinching()) << "the first shot";
    }
    if (!row.probe.dead(*enemy)) {
      EXPECT_EQ(marker.hit, FightFeedback::Hit::Body) << "shot " << i;
    }
  }
  ASSERT_TRUE(enemy);
  EXPECT_TRUE(row.probe.dead(*enemy));
  EXPECT_EQ(marker.hit, FightFeedback::Hit::Kill);
  if (row.shows == Shows::FlinchAndFall) {
    Frames(2);
    const std::string fall = enemy->GetComponent<DeathFall>()->fall;
    EXPECT_EQ(fall, "DeathSpinRight");
    EXPECT_EQ(std::string(enemy->GetComponent<Animator>()->currentStateName()), fall);
  }
  Hit(*zone, 30.0f);  // a hit on the fallen changes nothing
  EXPECT_EQ(sc_->enemeis_Counter, killsBefore + (row.counts ? 1 : 0));
  if (std::string(row.kind) == "ragdoll") {
    Frames(2);
    auto* ragdoll = enemy->GetComponent<RagdollHelper>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_TRUE(ragdoll->ragdolled()) << "it falls as a ragdoll";
  }
  Seconds(row.removedAfter - 0.3);
  EXPECT_TRUE(enemy) << "not before its delay";
  Seconds(0.6);
  EXPECT_FALSE(enemy) << "taken away after its delay";
}

Probe SentryProbe() {
  return {[](GameObject& g) {
            GameObject* t = g.GetComponent<AILook>()->target.get();
            return t && t->HasTag("Player");
          },
          [](GameObject&) {
            // Its rounds are in the air.
            return GameObject::Find("SentryRound") != nullptr;
          },
          [](GameObject& g) { return g.GetComponent<DamageEnemy>()->isDie; }};
}

Probe GuardProbe() {
  using S = Enemy_Behaviour::EnemyStatus;
  using M = Enemy_Behaviour::EnemyMode;
  return {[](GameObject& g) {
            return g.GetComponent<Enemy_Behaviour>()->enemy_mode == M::attackedType4;
          },
          [](GameObject& g) {
            const S s = g.GetComponent<Enemy_Behaviour>()->enemy_status;
            return s == S::walkShoot || s == S::runShoot;
          },
          [](GameObject& g) { return g.GetComponent<DamageEnemy>()->isDie; }};
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, LevelEnemiesTest,
    ::testing::Values(
        Row{"soldier", AiProbe<Enemy_AI_Human>(), false, true, true, 3.0, Shows::FlinchAndFall},
        Row{"ragdoll", AiProbe<Enemy_AI_Human>(), false, true, true, 3.0, Shows::Flinch},
        Row{"soldier1", AiProbe<Enemy_AI_Human1>(), false, true, true, 5.0, Shows::FlinchAndFall},
        Row{"soldier2", AiProbe<Enemy_AI_Human2>(), false, true, true, 5.0, Shows::FlinchAndFall},
        Row{"creature", AiProbe<Enemy_AI>(), true, true, true, 5.0, Shows::Nothing},
        Row{"swimmer", AiProbe<Movement_Test>(), true, true, true, 3.0, Shows::Nothing},
        Row{"sentry", SentryProbe(), false, false, false, 1.0, Shows::Nothing},
        Row{"tower", SentryProbe(), false, false, false, 1.0, Shows::Nothing},
        Row{"guard", GuardProbe(), false, true, false, 1.0, Shows::FlinchAndFall}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.kind); });

// The soldiers of a played level's waves carry that level's soldier numbers (they differ from
// level to level in the data): every number on a plain soldier, the ones they share on the two
// variants.
class WaveSoldierNumbers : public test::GameSceneTest {
 protected:
  WaveSoldierNumbers() : GameSceneTest(11) {}

  template <class E>
  static void ExpectShared(const E& e, const EnemyTuning& want) {
    EXPECT_EQ(e.ref_Alert_Range, want.enemy_alert_Dist);
    EXPECT_EQ(e.attacking_Dist, want.firing_dist);
    EXPECT_EQ(e.anger_Threshold, want.anger_Threshold);
    EXPECT_EQ(e.basic_speed, want.basic_speed);
    EXPECT_EQ(e.player_chase_speed, want.player_chase_speed);
    EXPECT_EQ(e.fake_chase_speed, want.fake_chase_speed);
  }
};

TEST_F(WaveSoldierNumbers, EveryWaveSoldierCarriesItsLevelsNumbers) {
  int plain = 0, variants = 0;
  for (const MissionData& mission : GameLevels()->missions) {
    const LevelData& level = mission.levels.front();
    SCOPED_TRACE("level " + std::to_string(mission.number) + "-" + std::to_string(level.number));
    Game_Controller* gc = Game_Controller::Instance();
    gc->selected_Mission = mission.number;
    gc->selected_Level = level.number;
    world.LoadSceneNow(world.SceneIndex("GameePlay"));
    Frames(2);
    Scene_Controller* sc = gc->ref_Scene_Controller.get();
    ASSERT_NE(sc, nullptr);
    // Started with the start button: the level's record is the current one.
    GameObject* skip = Find("HUD/Skip");
    ASSERT_NE(skip, nullptr);
    skip->GetComponent<ui::Button>()->Click();
    Seconds(0.5);
    const LevelMeta* meta = sc->ref_currentLevelMeta.get();
    ASSERT_NE(meta, nullptr);
    const EnemyTuning& want = level.enemy;
    for (const Level_Details& wave : meta->ref_desire_Level)
      for (const auto& enemy : wave.enemiesList) {
        ASSERT_TRUE(enemy);
        SCOPED_TRACE(enemy->name());
        if (const auto* e = enemy->GetComponent<Enemy_AI_Human>()) {
          ++plain;
          EXPECT_EQ(e->enemy_alert_Dist, want.enemy_alert_Dist);
          EXPECT_EQ(e->player_damage_Dist, want.player_damage_Dist);
          EXPECT_EQ(e->petroling_area, want.petroling_area);
          EXPECT_EQ(e->firing_dist, want.firing_dist);
          EXPECT_EQ(e->anger_Threshold, want.anger_Threshold);
          EXPECT_EQ(e->basic_speed, want.basic_speed);
          EXPECT_EQ(e->player_chase_speed, want.player_chase_speed);
          EXPECT_EQ(e->fake_chase_speed, want.fake_chase_speed);
        } else if (const auto* e1 = enemy->GetComponent<Enemy_AI_Human1>()) {
          ++variants;
          ExpectShared(*e1, want);
        } else if (const auto* e2 = enemy->GetComponent<Enemy_AI_Human2>()) {
          ++variants;
          ExpectShared(*e2, want);
          EXPECT_EQ(e2->player_damage_Dist, want.player_damage_Dist);
          EXPECT_EQ(e2->range_area, want.petroling_area);
        }
      }
  }
  EXPECT_GT(plain, 0);
  EXPECT_GT(variants, 0) << "no variant soldier in the missions' first levels";
}

}  // namespace
}  // namespace rl
