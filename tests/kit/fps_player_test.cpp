/*
 * Checks the player controller on a complete rig: damage and healing, time scale, view, movement,
 * the use ray and the scope. Tests act by calling the player directly or by setting the flags in
 * rig.input, then run frames and read the player, the camera or values recorded by hooks. The
 * flags stay as the tests set them, so one that stands for a short press is cleared by hand. The
 * time scale is global, and tests that change it bring it back to 1 before they end.
 */
#include <cmath>
#include <optional>

#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_weapons.h"
#include "kit_fixture.h"
#include "platform/rendering.h"

namespace rl::test {
namespace {

class PlayerTest : public KitTest {
 protected:
  PlayerTest() {
    // Bound before the rig exists, so damaged holds every amount reported from the start, in
    // order.
    KitHooks::Get().playerDamaged.Bind([this](float a) { damaged.push_back(a); });
    Ground();
    rig = BuildPlayerRig({0, 0, 0});
    Frames(2);  // start and settle on the ground
  }
  PlayerRig rig;
  std::vector<float> damaged;
};

struct DamageCase {
  float reduction;
  float blow;
  // An empty list means that the hook must not be called at all, which differs from a call with
  // zero.
  std::vector<float> hooked;  // what the game's health bar receives
  float hitPointsAfter;
};

// Adds the parameter to the same fixture, so each row starts with a fresh rig at full health.
class PlayerDamage : public PlayerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PlayerDamage, HookGetsTheAmountAfterTheKitsReduction) {
  const DamageCase& c = GetParam();
  rig.player->damageReduction = c.reduction;
  rig.player->ApplyDamage(c.blow);
  EXPECT_EQ(damaged, c.hooked);
  EXPECT_FLOAT_EQ(rig.player->hitPoints, c.hitPointsAfter);
}

// Example: a reduction of 0.25 turns 40 into 30, leaving 70. A full reduction or a zero blow
// reports nothing. A blow of 130 is reported in full, while the hit points stop at 0.
INSTANTIATE_TEST_SUITE_P(Reductions, PlayerDamage,
                         ::testing::Values(DamageCase{0.0f, 40.0f, {40.0f}, 60.0f},
                                           DamageCase{0.25f, 40.0f, {30.0f}, 70.0f},
                                           DamageCase{0.5f, 9.0f, {4.5f}, 95.5f},
                                           DamageCase{1.0f, 40.0f, {}, 100.0f},
                                           DamageCase{0.0f, 0.0f, {}, 100.0f},
                                           DamageCase{0.0f, 130.0f, {130.0f}, 0.0f}));

// Blows come at 0, 0.08 and 0.12 seconds with a window of 0.1. The last one lands, which also
// shows that an ignored blow does not restart the window: it would then last until 0.18. What
// remains is 100 - 6 - 8 = 86.
TEST_F(PlayerTest, InvulnerabilityWindowIgnoresBlowsUntilItEnds) {
  rig.player->invulnerabilityTime = 0.1f;
  rig.player->ApplyDamage(6);
  Seconds(0.08);
  rig.player->ApplyDamage(6);  // inside the window
  EXPECT_EQ(damaged, std::vector<float>{6.0f});
  Seconds(0.04);
  rig.player->ApplyDamage(8);  // after it
  EXPECT_EQ(damaged, (std::vector<float>{6.0f, 8.0f}));
  EXPECT_FLOAT_EQ(rig.player->hitPoints, 86.0f);
}

TEST_F(PlayerTest, DeathAtZeroStopsDamageHealingAndMovement) {
  rig.player->ApplyDamage(100);
  EXPECT_TRUE(rig.player->dead);
  Seconds(0.5);
  rig.player->ApplyDamage(10);
  rig.player->HealPlayer(25);
  // Still the single fatal blow: the later one must not reach the hook, and the healing must not
  // bring a dead player back above zero.
  EXPECT_EQ(damaged, std::vector<float>{100.0f});
  EXPECT_FLOAT_EQ(rig.player->hitPoints, 0.0f);

  const glm::vec3 before = rig.root->transform()->position();
  rig.input->forwardHold = true;
  Seconds(0.5);
  EXPECT_NEAR(glm::length(rig.root->transform()->position() - before), 0.0f, 1e-3f);
}

// 100 - 30 + 25 = 95. The second healing would make 120 and is cut to 100.
TEST_F(PlayerTest, HealingStopsAtTheMaximum) {
  rig.player->ApplyDamage(30);
  rig.player->HealPlayer(25);
  EXPECT_FLOAT_EQ(rig.player->hitPoints, 95.0f);
  rig.player->HealPlayer(25);
  EXPECT_FLOAT_EQ(rig.player->hitPoints, 100.0f);
}

TEST_F(PlayerTest, HitMarkerShowsForItsTimeInRealSeconds) {
  // At this scale 0.35 real seconds are about 0.1 of game time. A marker timed by the game clock
  // would still be showing at the second check.
  Time::set_timeScale(0.3f);  // slow motion does not stretch it
  rig.player->UpdateHitTime();
  Seconds(0.25);
  EXPECT_TRUE(rig.player->hitMarkerShowing());
  Seconds(0.1);
  EXPECT_FALSE(rig.player->hitMarkerShowing());
  Time::set_timeScale(1.0f);
}

TEST_F(PlayerTest, BulletTimeSlowsWhileSetAndNeverOverridesAPause) {
  rig.input->bulletTimePress = true;
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  // A zero scale counts as a pause and outranks the flag, so the player must not write 0.3 over it
  // although bullet time is still on.
  Time::set_timeScale(0.0f);  // the game pauses in slow motion
  Frames(3);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  // The resuming game writes 1 and knows nothing of slow motion. The player has to apply 0.3 again
  // from the flag, without a new press.
  Time::set_timeScale(1.0f);  // resumed while the flag is still set
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  rig.input->bulletTimePress = false;
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PlayerTest, BulletTimeReleasedDuringAPauseLeavesThePause) {
  rig.input->bulletTimePress = true;
  Frames(1);
  Time::set_timeScale(0.0f);
  // Ending bullet time normally puts the scale back to 1. During a pause that would set the game
  // running, so the zero must survive the release.
  rig.input->bulletTimePress = false;
  Frames(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  Time::set_timeScale(1.0f);
}

TEST_F(PlayerTest, LookTurnsByTheDragTimesTheStoredSensitivity) {
  std::optional<glm::vec2> drag = glm::vec2(10.0f, -4.0f);  // right, and up (y grows downwards)
  // Captured by reference, so that assigning to drag later changes what the hook returns. The same
  // drag is delivered each time the hook is asked, which is why just one frame runs before the
  // angles are checked.
  KitHooks::Get().lookDrag.Bind([&drag] { return drag; });
  KitHooks::Get().lookSensitivity.Bind([] { return 0.5f; });
  Frames(1);
  // 10 * 0.5 gives a yaw of 5. The drag of -4 points up the screen, so its sign is turned and the
  // pitch rises by 2.
  EXPECT_NEAR(rig.player->yaw(), 5.0f, 1e-4f);
  EXPECT_NEAR(rig.player->pitch(), 2.0f, 1e-4f);
  // The camera looks where the view says: slightly up and to the right.
  const glm::vec3 f = rig.camera->transform()->forward();
  EXPECT_GT(f.x, 0.0f);
  EXPECT_GT(f.y, 0.0f);

  drag = std::nullopt;  // the touch look is switched off: the view stays
  Frames(3);
  EXPECT_NEAR(rig.player->yaw(), 5.0f, 1e-4f);
}

TEST_F(PlayerTest, APausedGameDoesNotTurnTheView) {
  KitHooks::Get().lookDrag.Bind([] { return std::optional<glm::vec2>(glm::vec2(10, 0)); });
  Time::set_timeScale(0.0f);
  Frames(3);
  Time::set_timeScale(1.0f);
  EXPECT_FLOAT_EQ(rig.player->yaw(), 0.0f);
}

TEST_F(PlayerTest, PitchIsClampedAtTheLimits) {
  KitHooks::Get().lookDrag.Bind([] { return std::optional<glm::vec2>(glm::vec2(0, -1000)); });
  // Each frame asks for a huge upward turn. The pitch must end on the limit itself, and the second
  // frame must not carry it past.
  Frames(2);
  EXPECT_FLOAT_EQ(rig.player->pitch(), rig.player->maximumPitch);
}

TEST_F(PlayerTest, WalksSprintsAndIsStoppedByAWall) {
  rig.input->forwardHold = true;
  const float z0 = rig.root->transform()->position().z;
  Seconds(1.0);
  const float walked = rig.root->transform()->position().z - z0;
  // Over exactly one second the distance equals the speed. The tolerance leaves room for the start
  // from rest.
  EXPECT_NEAR(walked, rig.player->walkSpeed, 0.5f);
  EXPECT_GT(rig.player->moveSpeed(), 1.0f);

  rig.input->sprintHold = true;
  const float z1 = rig.root->transform()->position().z;
  Seconds(1.0);
  EXPECT_NEAR(rig.root->transform()->position().z - z1, rig.player->sprintSpeed, 0.7f);

  // Placed relative to where the player is now, with its near face 1.75 ahead. Forward and sprint
  // stay held, so the last half second proves that the wall stops a player who is still pushing.
  Box("Wall", {0, 1.5f, rig.root->transform()->position().z + 2.0f}, {10, 3, 0.5f});
  Seconds(2.0);
  const float stopped = rig.root->transform()->position().z;
  Seconds(0.5);
  EXPECT_NEAR(rig.root->transform()->position().z, stopped, 0.01f);
}

TEST_F(PlayerTest, JumpLeavesTheGroundAndGravityBringsItBack) {
  // The fixture has already let the player settle, so this is the resting height that the landing
  // is compared with.
  const float y0 = rig.root->transform()->position().y;
  EXPECT_TRUE(rig.player->grounded());
  rig.input->jumpPress = true;
  Frames(1);
  rig.input->jumpPress = false;  // the panel's pulse
  Seconds(0.25);
  EXPECT_GT(rig.root->transform()->position().y, y0 + 0.5f);
  EXPECT_FALSE(rig.player->grounded());
  Seconds(1.5);
  EXPECT_TRUE(rig.player->grounded());
  EXPECT_NEAR(rig.root->transform()->position().y, y0, 0.05f);
}

TEST_F(PlayerTest, HeadBobsWhileWalkingOnly) {
  const float eye = rig.player->eyeHeight;
  Seconds(0.5);
  // Standing still, the camera must be at eye height exactly, with no leftover sway.
  EXPECT_FLOAT_EQ(rig.camera->transform()->localPosition.y, eye);
  rig.input->forwardHold = true;
  float lowest = eye, highest = eye;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    lowest = std::min(lowest, rig.camera->transform()->localPosition.y);
    highest = std::max(highest, rig.camera->transform()->localPosition.y);
  }
  // Both limits are needed: the camera has to swing to either side of eye height, not merely dip
  // below it.
  EXPECT_LT(lowest, eye - 0.02f);
  EXPECT_GT(highest, eye + 0.02f);
}

// Counts its activations, so a button held over several frames can be told apart from repeated
// use.
class Crate : public UsableObject {
  RL_COMPONENT(Crate)
 public:
  int used = 0;
  void ActivateObject(FPSPlayer&) override { ++used; }
};

TEST_F(PlayerTest, UseRayShowsThePickUpButtonAndUsesWhatItRestsOn) {
  std::vector<bool> shown;
  KitHooks::Get().useTarget.Bind([&shown](bool usable) { shown.push_back(usable); });
  GameObject* crate = Box("Crate", {0, 1.6f, 1.5f}, {0.6f, 0.6f, 0.6f});
  Crate* c = crate->AddComponent<Crate>();
  Frames(1);
  ASSERT_FALSE(shown.empty());
  EXPECT_TRUE(shown.back());
  rig.input->useHold = true;
  Frames(2);  // held: used once
  // The release matters for the second half. Without it the later press would be the same hold,
  // and an unchanged count would say nothing about looking away.
  rig.input->useHold = false;
  Frames(1);
  EXPECT_EQ(c->used, 1);

  rig.player->SetView(180.0f, 0.0f);  // turn away
  Frames(1);
  EXPECT_FALSE(shown.back());
  rig.input->useHold = true;
  Frames(1);
  EXPECT_EQ(c->used, 1);
}

TEST_F(PlayerTest, ScopeNarrowsTheFieldOfView) {
  KitHooks::Get().weaponOwned.Bind([](int) { return true; });
  // The ownership hook was bound after the fixture had built the rig, so availability has to be
  // worked out again before the rifle can be selected.
  rig.weapons->ApplyAvailability();
  ASSERT_TRUE(rig.weapons->SelectWeapon(StoreWeaponSlot(4)));  // the sniper rifle
  Seconds(0.5);
  rig.input->zoomPress = true;
  Frames(1);
  // The scope is switched by presses: one pulse raises it and a second lowers it. The second of
  // waiting after each lets the field of view reach its target, which is compared exactly.
  rig.input->zoomPress = false;
  Seconds(1.0);
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, rig.weapons->CurrentWeapon()->zoomFov);
  rig.input->zoomPress = true;
  Frames(1);
  rig.input->zoomPress = false;
  Seconds(1.0);
  EXPECT_FLOAT_EQ(rig.camera->fieldOfView, rig.player->normalFov);
}

}  // namespace
}  // namespace rl::test
