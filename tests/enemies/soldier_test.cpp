// The soldier template on a navigation mesh: its parts and zones, patrol, the combat cycle as a
// walking figure, and the bounded search for reachable points.
#include "enemies/muzzle_flash.h"
#include "enemy_fixture.h"
#include "kit/fps/kit_effects.h"
#include "platform/animation.h"
#include "platform/effects.h"
#include "platform/physics_components.h"
#include "tasks/door_hurdle.h"
#include "tasks/hostage_rescue.h"

namespace rl::test {
namespace {

// Runs soldiers on the navigation mesh with the player 25 units down -Z. Most tests step frames
// and check the soldier's public state as it changes, so a failure shows at the moment it happens
// and not just in the end result.
class SoldierTest : public EnemyTest {
 protected:
  void SetUp() override {
    Build();
    player->transform()->set_position({0, 0, -25});
  }

  // Leaves height out, since the points compared may lie at different heights above the ground.
  static float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  }
  static std::string State(const Enemy_AI_Human* e) {
    return std::string(e->ref_anim->currentStateName());
  }
};

TEST_F(SoldierTest, TemplateCarriesEveryPartTheEnemyUses) {
  GameObject* wave = GameObject::Create("Wave");
  SoldierParams p;
  p.name = "E00";
  p.firing_dist = 9.0f;
  p.anger_Threshold = 40.0f;
  p.position = {3, 0, 4};
  GameObject* root = nullptr;
  {
    World::Batch batch(world);
    root = BuildSoldier(p, wave->transform());
    // Switched off before the batch closes, so the soldier is already inactive in the frame that
    // follows and comes to life when it is released, as in a wave.
    root->SetActive(false);
  }
  Frames(1);
  root->SetActive(true);  // a wave releases it
  Frames(2);
  auto* e = root->GetComponent<Enemy_AI_Human>();
  ASSERT_TRUE(e);
  // The wave was handed to the builder, yet once released the soldier has no parent: otherwise the
  // wave would be the root of its zones.
  EXPECT_EQ(root->transform()->parent(), nullptr) << "the soldier is the root of its zones";
  EXPECT_EQ(root->tag(), "Enemy");
  EXPECT_FLOAT_EQ(e->firing_dist, 9.0f);
  EXPECT_FLOAT_EQ(e->anger_Threshold, 40.0f);
  // The origin is taken where the soldier stands when it starts and is the centre of its patrol.
  EXPECT_LT(glm::distance(e->ref_gameObj_origin, glm::vec3(3, 0, 4)), 0.05f) << "on the mesh";
  ASSERT_TRUE(e->ref_anim);
  for (const char* s : {"WalkCarryRifle1", "RunCarryRifle", "ShotRifle1", "CrouchShot 0",
                        "ReloadAssaultRifle", "Idle1", "Death1", "Death2"})
    EXPECT_TRUE(e->ref_anim->HasState(-1, Animator::StringToHash(s))) << s;
  EXPECT_TRUE(e->ref_agent);
  EXPECT_TRUE(root->GetComponent<AudioSource>());
  // The order is part of the contract: index 0 is the shot and index 1 the reload.
  ASSERT_EQ(e->ref_audios.size(), 2u);
  EXPECT_EQ(e->ref_audios[0]->name, "enemy_shot");
  EXPECT_EQ(e->ref_audios[1]->name, "reload");
  ASSERT_TRUE(e->AIComponent);
  EXPECT_TRUE(registry->Contains(e->AIComponent.get()));

  // Counts the zones by body part. The enum value is the index, so the array must stay longer than
  // the highest Zone value.
  int zones[5] = {};
  for (Enemy_Body* z : root->GetComponentsInChildren<Enemy_Body>(true)) {
    ++zones[static_cast<int>(z->Selected_Body_Part)];
    // The same layer that the rays in the zone test are limited to; a zone on another layer would
    // not be found by them.
    EXPECT_EQ(z->gameObject()->layer(), 13) << z->gameObject()->name();
    EXPECT_TRUE(z->gameObject()->GetComponent<Collider>()) << z->gameObject()->name();
    EXPECT_EQ(z->receiver(), e);
  }
  EXPECT_EQ(zones[static_cast<int>(Zone::Head)], 1);
  EXPECT_GE(zones[static_cast<int>(Zone::Chest)], 1);
  EXPECT_GE(zones[static_cast<int>(Zone::Legs)], 2);
  EXPECT_GE(zones[static_cast<int>(Zone::FullBody)], 2);
  EXPECT_EQ(zones[static_cast<int>(Zone::None)], 0);

  GameObject* flash = e->ref_muzzle.get();
  ASSERT_TRUE(flash);
  EXPECT_FALSE(flash->activeSelf());
  flash->SetActive(true);
  // Read from the component so that the check follows a changed duration: still shown 0.02 s
  // before its end, gone 0.02 s after.
  const float show = flash->GetComponent<MuzzleFlash>()->showTime;
  Seconds(show - 0.02);
  EXPECT_TRUE(flash->activeSelf());
  Seconds(0.04);
  EXPECT_FALSE(flash->activeSelf()) << "the flash hides itself";
}

// With fewer flashes asked for, a soldier's muzzle flash is drawn at half the size and its light
// at half the strength.
TEST_F(SoldierTest, TheMuzzleFlashFollowsTheFlashStrength) {
  // The flash stands alone here, without a soldier, so nothing else adds stars or light.
  GameObject* muzzle = GameObject::Create("Muzzle");
  muzzle->transform()->set_position({0, 1.5f, 0});
  muzzle->AddComponent<MuzzleFlash>();
  struct Look {
    float star = 0.0f;
    glm::vec3 light{0.0f};
  };
  // Gives one flash at the given strength and returns its largest star and the light it casts. The
  // strength has to be set before the object is switched on, and the old effects cleared, or the
  // second measurement would still hold the first flash.
  auto flash = [&](float strength) {
    kit::SetFlashStrength(strength);
    effects::Clear();
    // Switching off first makes the next line a real activation; an object that is already active
    // would not flash again.
    muzzle->SetActive(false);
    muzzle->SetActive(true);
    std::vector<Particle> frame;
    Look l;
    // The light is gathered for the muzzle's own position.
    effects::AppendFrame(frame, l.light, {0, 1.5f, 0});
    for (const Particle& p : frame)
      if (p.shape == ParticleShape::Star) l.star = std::max(l.star, p.size);
    return l;
  };
  const Look full = flash(1.0f), soft = flash(0.5f);
  // The strength is shared by the whole program, so it is put back for the tests that follow.
  kit::SetFlashStrength(1.0f);
  // Without this, two flashes that drew nothing would pass, as half of zero is zero.
  ASSERT_GT(full.star, 0.0f);
  EXPECT_NEAR(soft.star, 0.5f * full.star, 1e-5f);
  EXPECT_NEAR(soft.light.r, 0.5f * full.light.r, 1e-5f);
}

TEST_F(SoldierTest, RaysFindTheHeadChestAndLegZonesWhereTheyStand) {
  Enemy_AI_Human* e = Soldier({0, 0, 0});
  Frames(3);
  Physics::SyncTransforms();
  // Sends a level ray along +Z through the soldier at the given height and names the zone it meets
  // first. A miss and a collider without Enemy_Body both give None, so either one fails the checks
  // below.
  auto zoneAt = [](float height) {
    RaycastHit hit;
    if (!Physics::Raycast(glm::vec3(0, height, -5), glm::vec3(0, 0, 1), hit, 20.0f,
                          LayerMask::Of(13)))
      return Zone::None;
    Enemy_Body* body = hit.gameObject()->GetComponent<Enemy_Body>();
    return body ? body->Selected_Body_Part : Zone::None;
  };
  EXPECT_EQ(zoneAt(1.72f), Zone::Head);
  EXPECT_EQ(zoneAt(1.3f), Zone::Chest);
  EXPECT_EQ(zoneAt(0.5f), Zone::Legs);
  (void)e;
}

// The player is 25 away and the alert distance is 5, so the soldier must stay on patrol for the
// whole 40 seconds.
TEST_F(SoldierTest, PatrolsReachablePointsAroundItsOriginAndPausesAtEach) {
  SoldierParams p;
  p.enemy_alert_Dist = 5.0f;
  p.petroling_area = 6.0f;
  p.basic_speed = 2.0f;
  Enemy_AI_Human* e = Soldier({0, 0, 0}, p);
  std::vector<double> pauseStarts, pauseEnds;
  // Starting as moving makes the first change recorded the start of a pause, so start i and end i
  // always belong to the same pause.
  bool moving = true, walkedOut = false;
  float farthest = 0.0f;
  for (int f = 0; f < 60 * 40; ++f) {
    world.Frame(kFrame);
    ASSERT_EQ(e->ref_enemyMode, Mode::happy);
    ASSERT_EQ(e->ref_enemyStatus, Status::petroling);
    // The extra unit is slack on top of the patrol radius, and the same is allowed for where it
    // walks.
    EXPECT_LE(Flat(e->current_Target, {0, 0, 0}), 6.0f + 1.0f);
    farthest = std::max(farthest, Flat(e->transform()->position(), {0, 0, 0}));
    // can_Move has just gone false: a pause begins, and it must begin close to the point the
    // soldier was heading for.
    if (moving && !e->can_Move) {
      pauseStarts.push_back(world.time());
      EXPECT_LT(glm::distance(e->transform()->position(), e->current_Target), 1.0f);
    }
    // can_Move has come back, which ends the pause.
    if (!moving && e->can_Move) pauseEnds.push_back(world.time());
    // Slower than this the soldier is setting off or stopping, and its animation is not checked.
    if (e->can_Move && glm::length(e->ref_agent->velocity()) > 1.0f) {
      walkedOut = true;
      EXPECT_EQ(State(e), "WalkCarryRifle1");
      EXPECT_LE(glm::length(e->ref_agent->velocity()), 2.0f + 0.05f) << "at its patrol speed";
    }
    if (!e->can_Move && f % 10 == 0) {
      EXPECT_EQ(State(e), "Idle1");
    }
    moving = e->can_Move;
  }
  EXPECT_TRUE(walkedOut);
  EXPECT_LE(farthest, 7.0f);
  // Two finished pauses also keep the loop below from passing on an empty list. A pause still
  // running at the end has a start but no end and is left out.
  ASSERT_GE(pauseEnds.size(), 2u) << "it reaches point after point";
  for (size_t i = 0; i < pauseEnds.size(); ++i)
    EXPECT_NEAR(pauseEnds[i] - pauseStarts[i], 4.0, 2 * kFrame) << "every pause lasts 4 s";
}

// The player stands still, so each change of status comes from the soldier itself: it runs in,
// fires, runs to a decoy point, fires crouched and reloads, then chases again.
TEST_F(SoldierTest, FightsThroughTheWholeCycleAsAWalkingFigure) {
  Game_Controller::Instance()->selected_Level = 3;
  SoldierParams p;
  p.mode = Mode::aggressive;
  // The soldier starts about 40 units from the player, far beyond this, so it has to chase before
  // it can attack.
  p.firing_dist = 14.0f;
  p.petroling_area = 6.0f;
  p.player_damage_Dist = 40.0f;
  p.player_chase_speed = 3.5f;
  p.fake_chase_speed = 4.0f;
  Enemy_AI_Human* e = Soldier({0, 0, 15}, p);
  const glm::vec3 playerPoint = hitPoints[0]->transform()->position();
  // Holds changes of status, not frames: a status is added when it differs from the last, so the
  // list can be compared with the expected cycle.
  std::vector<Status> seen;
  glm::vec3 attackAt{0.0f};
  double attackStart = 0.0;
  float fastestWhileFiring = 0.0f;
  bool reloaded = false;
  for (int f = 0; f < 60 * 25; ++f) {
    world.Frame(kFrame);
    const Status s = e->ref_enemyStatus;
    if (seen.empty() || seen.back() != s) {
      seen.push_back(s);
      if (s == Status::attacking) {
        attackAt = e->transform()->position();
        attackStart = world.time();
        // Half a unit of slack, as the distance is measured to one hit point while the soldier
        // takes turns over several.
        EXPECT_LT(glm::distance(attackAt, playerPoint), 14.0f + 0.5f);
        EXPECT_EQ(State(e), "ShotRifle1");
        // The decoy point is looked for as the attack begins, long before the soldier runs there.
        EXPECT_TRUE(e->have_Path);
        EXPECT_LE(Flat(e->next_pt, attackAt), 6.0f + 1.0f) << "the decoy point is near";
      }
      if (s == Status::fake_chasing) {
        EXPECT_EQ(State(e), "RunCarryRifle");
        EXPECT_FLOAT_EQ(e->speed, 4.0f);
        EXPECT_EQ(e->current_Target, e->next_pt) << "it runs to the decoy point found before";
      }
      if (s == Status::fake_attacking) {
        EXPECT_EQ(State(e), "CrouchShot 0");
      }
      if (s == Status::chasing) {
        EXPECT_EQ(State(e), "RunCarryRifle");
      }
    }
    if (s == Status::fake_attacking && State(e) == "ReloadAssaultRifle") reloaded = true;
    // The first 0.6 s are left out, because the soldier is still braking from its run.
    if (s == Status::attacking && world.time() - attackStart > 0.6)
      fastestWhileFiring = std::max(fastestWhileFiring, glm::length(e->ref_agent->velocity()));
  }
  const std::vector<Status> cycle = {Status::chasing, Status::attacking, Status::fake_chasing,
                                     Status::fake_attacking, Status::chasing};
  // Must be an assert: the comparison below reads as many entries of seen as cycle has.
  ASSERT_GE(seen.size(), cycle.size());
  // Compares the beginning; 25 seconds leave time for a second round, and what follows the cycle
  // is not looked at.
  EXPECT_TRUE(std::equal(cycle.begin(), cycle.end(), seen.begin()));
  EXPECT_TRUE(reloaded);
  EXPECT_LT(fastestWhileFiring, 0.1f) << "held in place while it fires";
  EXPECT_GT(PlayerLost(), 0.0f);
  // The losses are whole multiples of 6, which a float holds exactly, so the remainder can be
  // compared with zero.
  EXPECT_EQ(std::fmod(PlayerLost(), 6.0f), 0.0f) << "6 a shot below level 5";
  EXPECT_GT(CompanionLost(), 0.0f);
  EXPECT_GT(CountHeard(e->gameObject()->path(), "enemy_shot"), 3);
  EXPECT_GE(CountHeard(e->gameObject()->path(), "reload"), 1);
}

TEST_F(SoldierTest, AChasingSoldiersAgentIsSentAgainOnlyWhenThePlayerMovesOnOrItsPathIsLost) {
  SoldierParams p;
  p.mode = Mode::aggressive;
  // At half a unit a second it covers only a small part of the 40 units to the player, so it
  // cannot come within firing distance.
  p.firing_dist = 2.0f;  // keeps chasing for the whole test
  p.player_chase_speed = 0.5f;
  Enemy_AI_Human* e = Soldier({0, 0, 15}, p);
  Frames(3);
  NavMeshAgent* agent = e->ref_agent.get();
  ASSERT_NE(agent, nullptr);
  ASSERT_EQ(e->ref_enemyStatus, Status::chasing);
  ASSERT_TRUE(agent->hasPath() || agent->pathPending());
  // The destination that must not change as long as the player stays about where it is.
  const glm::vec3 sent = agent->destination();
  EXPECT_LT(Flat(sent, {0, 0, -25}), 0.5f) << "sent towards the player's hit points";

  // The hit points take turns every frame, but the player stands still: the agent keeps the
  // destination it was sent (and the soldier's own target still follows the hit points).
  std::vector<glm::vec3> targets;
  for (int f = 0; f < 30; ++f) {
    world.Frame(kFrame);
    targets.push_back(e->current_Target);
    EXPECT_EQ(agent->destination(), sent) << "frame " << f;
  }
  // Were every target equal to the first, the count would equal the size; anything less proves
  // that the target changed while the destination did not.
  EXPECT_NE(std::count(targets.begin(), targets.end(), targets.front()),
            static_cast<long>(targets.size()))
      << "the soldier's target took turns over the hit points";

  // A step much smaller than the distance between them is not worth a new plan...
  player->transform()->set_position({1.5f, 0, -25});
  // Ten frames give a wrong new plan time to show; 1.5 units must not cause one.
  Frames(10);
  EXPECT_EQ(agent->destination(), sent);
  // ... a run of several metres is, at once.
  player->transform()->set_position({6, 0, -25});
  // The player is now 6 units from where the agent was first sent, so the distance that calls for
  // a new plan lies between 1.5 and 6.
  Frames(2);
  EXPECT_LT(Flat(agent->destination(), {6, 0, -25}), 0.5f);

  // A path lost (here forgotten) is asked for again on the next frame.
  const glm::vec3 resent = agent->destination();
  agent->ResetPath();
  ASSERT_FALSE(agent->hasPath());
  // The player has not moved since, so the lost path is the one reason left to send the agent
  // again.
  Frames(2);
  EXPECT_TRUE(agent->hasPath() || agent->pathPending());
  EXPECT_LT(Flat(agent->destination(), resent), 0.5f);
}

TEST_F(SoldierTest, PointSearchIsBoundedAndAnUnreachableAreaHoldsTheSoldierInPlace) {
  Enemy_AI_Human* e = Soldier({0, 0, 0});
  Frames(2);
  {
    log::Capture logs;
    // Has to be cleared before each search: while it is set, get_validPOS returns the stored point
    // and does not look at the area it is given.
    e->have_Path = false;
    const glm::vec3 here = e->transform()->position();
    EXPECT_EQ(e->get_validPOS({500, 0, 500}, 3.0f), here) << "no mesh there: it stays put";
    // The flag stays false after a failed search, so the soldier's own position is not taken for a
    // point that was found.
    EXPECT_FALSE(e->have_Path);
    EXPECT_TRUE(logs.Contains("no reachable point"));
  }
  e->have_Path = false;
  const glm::vec3 found = e->get_validPOS({4, 0, 4}, 3.0f);
  EXPECT_TRUE(e->have_Path);
  EXPECT_LE(glm::distance(found, glm::vec3(4, 0, 4)), 3.0f + 1.0f);
  NavMeshPath path;
  // Checked with the soldier's own agent: a complete path means that the point can be walked to
  // and is not merely on some piece of the mesh.
  ASSERT_TRUE(e->ref_agent->CalculatePath(found, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // The area asked for is more than 30 units from the stored point, so a new search could not have
  // given the same answer.
  EXPECT_EQ(e->get_validPOS({-20, 0, -20}, 1.0f), found) << "the stored point is kept";

  // Opened after the first soldier's failed search, so the count at the end covers the second
  // soldier alone.
  log::Capture logs;  // an agent off the mesh warns too
  Enemy_AI_Human* lost = Soldier({200, 0, 200});
  Frames(3);
  EXPECT_EQ(lost->ref_enemyStatus, Status::petroling);
  // With no point to go to, its target is the place where it already stands.
  EXPECT_LT(glm::distance(lost->current_Target, glm::vec3(200, 0, 200)), 1e-3f);
  EXPECT_FALSE(lost->can_Move) << "it pauses where it stands";
  // Just over the four seconds of a patrol pause, so a second search has been made and has failed
  // too.
  Seconds(4.1);
  EXPECT_FALSE(lost->have_Path) << "and searches again after the pause";
  int warned = 0;
  for (const std::string& line : logs.lines())
    warned += line.find("no reachable point") != std::string::npos;
  // Two searches failed but one line was logged; a soldier stuck for good does not fill the log.
  EXPECT_EQ(warned, 1) << "the warning comes once per soldier";
}

// A task volume answers anyone who leaves it (the prompt goes and the arrival re-arms), so a
// soldier walking through the hostage's or the bomb door's volume must be seen by it.
TEST_F(SoldierTest, SoldierWalkingThroughATaskVolumeTripsIt) {
  // The same walk is done for both kinds of volume, each with its own component but the same
  // can_call flag.
  for (const bool door : {false, true}) {
    SCOPED_TRACE(door ? "bomb door" : "hostage");
    GameObject* volume = nullptr;
    {
      World::Batch batch(world);
      volume = GameObject::Create(door ? "BombTrigger" : "Hostage");
      // The two volumes are 20 units apart with a radius of 2, so the first one, still in the
      // world, takes no part in the second round.
      volume->transform()->set_position({door ? -10.0f : 10.0f, 0, 10});
      auto* zone = volume->AddComponent<SphereCollider>();
      zone->isTrigger = true;
      zone->radius = 2.0f;
      if (door)
        volume->AddComponent<Door_hurdle>();
      else
        volume->AddComponent<Special_Task>();
    }
    // Reads the flag from the component at each call, so it shows the value after the latest
    // frames.
    auto armed = [&] {
      return door ? volume->GetComponent<Door_hurdle>()->can_call
                  : volume->GetComponent<Special_Task>()->can_call;
    };
    auto disarm = [&] {
      if (door)
        volume->GetComponent<Door_hurdle>()->can_call = false;
      else
        volume->GetComponent<Special_Task>()->can_call = false;
    };
    // Starts 12 units from the volume's centre, well outside it, so the entry below is a real one.
    Enemy_AI_Human* e = Soldier({door ? -10.0f : 10.0f, 0, 22});
    Frames(2);
    // Walked by hand: the soldier's own legs are held.
    e->set_enabled(false);
    e->ref_agent->set_enabled(false);
    // Done before the soldier enters, so the flag can become true again only through what the
    // soldier does.
    disarm();  // as if the player's arrival had put the prompt up
    e->transform()->set_position(volume->transform()->position());
    // The physics has to see the soldier inside for some frames; moved in and out within one
    // frame, it would not have been noticed at all.
    Frames(6);
    EXPECT_FALSE(armed()) << "a soldier arriving is not the player";
    e->transform()->set_position({volume->transform()->position().x, 0, 22});
    Frames(6);
    EXPECT_TRUE(armed()) << "the soldier leaving the volume re-armed it";
  }
}

}  // namespace
}  // namespace rl::test
