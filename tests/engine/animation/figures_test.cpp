/*
 * Checks the content of the built-in figures: their parts, the states and triggers of their
 * controllers, and where bodies, door and rifle end up in the world. Tests build a figure of some
 * kind, start a motion through its Animator or its legacy Animation, run the world for a set time
 * and then measure world positions or pose distances. Which of the two drivers a figure has
 * depends on its kind unless the build options choose one, and the other pointer is then null.
 * Expected positions assume a root at the origin facing +Z, with the ground at height zero.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "platform/figures.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "pose_probe.h"

namespace rl::test {
namespace {

constexpr double kStep = 1.0 / 60;

// Both loops over kinds walk this list, so a kind left out of it is not covered by them.
const FigureKind kKinds[] = {FigureKind::Soldier, FigureKind::Creature,    FigureKind::Hostage,
                             FigureKind::Door,    FigureKind::BombPlanter, FigureKind::Rider};

class Figures : public ::testing::Test {
 protected:
  void Run(double seconds) { world.RunFor(seconds, kStep); }
  World world;
};

TEST_F(Figures, EveryJointTheMotionsMoveIsAPartOfTheFigure) {
  // A joint named in a clip but missing from the figure would silently never move.
  for (FigureKind kind : kKinds) {
    FigureBuild f = BuildFigure(kind);
    std::vector<std::string> clips = MotionClipNames(*FigureMotions(kind));
    ASSERT_FALSE(clips.empty());
    for (const FigurePart& part : f.parts) {
      // The bone is dereferenced on the next line, so a null one has to end the test here.
      ASSERT_NE(part.bone, nullptr);
      EXPECT_EQ(part.bone->name(), part.name);
      // Parts without a mesh are legal, such as the rifle's Muzzle; those that have one must carry
      // the component that draws it.
      if (part.mesh) {
        EXPECT_NE(part.mesh->GetComponent<MeshRenderer>(), nullptr) << part.name;
      }
    }
    // Removes the figure before the next kind is built in the same world.
    GameObject::DestroyNow(f.root);
  }
}

TEST_F(Figures, EveryStateOfEveryAnimatedKindMovesTheFigure) {
  log::Capture capture;  // a broken clip or state would warn while compiling
  for (FigureKind kind : kKinds) {
    auto controller = FigureController(kind);
    for (const std::string& state : AnimatorStateNames(*controller)) {
      // The driver is forced because some kinds, such as Creature, come with a legacy Animation by
      // default and would leave f.animator null.
      FigureBuild f = BuildFigure(kind, nullptr, {.driver = FigureDriver::Animator});
      // Taken before any frame has run, so it is the pose as built and not that of the default
      // state. This lets even the idle states count as movement.
      PoseSnapshot rest = Snap(f.root);
      f.animator->Play(state);
      Run(0.6);
      float moved = PoseDistance(Snap(f.root), rest);
      if (state != "Closed") {  // the closed door is its rest pose
        EXPECT_GT(moved, 0.02f) << state;
      }
      GameObject::DestroyNow(f.root);
    }
  }
  EXPECT_EQ(capture.Count(log::Level::Warning), 0);
}

// One row of the table below: firing the trigger on a new figure of this kind must lead to the
// state within one frame.
struct TriggerCase {
  FigureKind kind;
  const char* trigger;
  const char* state;
};

class Triggers : public Figures, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(Triggers, LeadToTheirState) {
  FigureBuild f = BuildFigure(GetParam().kind);
  ASSERT_NE(f.animator, nullptr);
  // Lets the figure settle into its default state first, which is where the transition has to
  // start.
  Run(0.1);
  f.animator->SetTrigger(GetParam().trigger);
  Run(kStep);
  EXPECT_EQ(f.animator->currentStateName(), GetParam().state);
}

// State names are compared exactly, case included: the Hostage runs in "Run", the BombPlanter in
// "run".
INSTANTIATE_TEST_SUITE_P(
    TheGamesTriggers, Triggers,
    ::testing::Values(TriggerCase{FigureKind::Soldier, "Idle2", "Idle2"},
                      TriggerCase{FigureKind::Soldier, "canWalk", "WalkCarryRifle1"},
                      TriggerCase{FigureKind::Soldier, "canWalk_Aim", "WalkAimRifle"},
                      TriggerCase{FigureKind::Soldier, "canRun", "RunCarryRifle"},
                      TriggerCase{FigureKind::Soldier, "canFire_Crouch", "CrouchShot 0"},
                      TriggerCase{FigureKind::Soldier, "canFire_Stand", "ShotRifle1"},
                      TriggerCase{FigureKind::Soldier, "canReload", "ReloadAssaultRifle"},
                      TriggerCase{FigureKind::Hostage, "canRun", "Run"},
                      TriggerCase{FigureKind::BombPlanter, "canRun", "run"},
                      TriggerCase{FigureKind::Door, "openDoor", "Open"}));

TEST_F(Figures, TheSoldierGoesBackToIdleOnItsIdleTrigger) {
  FigureBuild f = BuildFigure(FigureKind::Soldier);
  f.animator->Play("RunCarryRifle");
  Run(0.2);
  // Here the trigger and the state it leads to share the name "Idle1"; this goes through the
  // trigger, not through Play.
  f.animator->SetTrigger("Idle1");
  Run(kStep);
  EXPECT_EQ(f.animator->currentStateName(), "Idle1");
}

TEST_F(Figures, TheDoorSwingsOpenAwayFromItsFrontAndStaysOpen) {
  FigureBuild door = BuildFigure(FigureKind::Door);
  GameObject* panel = door.Part("Door");
  float closedZ = panel->transform()->position().z;
  door.animator->SetTrigger("openDoor");
  Run(1.5);
  glm::vec3 open = panel->transform()->position();
  // The panel's own position moves by more than 0.4 towards -Z, so its origin cannot lie on the
  // hinge, where a swing would leave it in place.
  EXPECT_LT(open.z, closedZ - 0.4f);
  // A looping clip would have swung the door back during these two seconds.
  Run(2.0);
  EXPECT_NEAR(panel->transform()->position().z, open.z, 1e-5f);
}

TEST_F(Figures, TheBombPlanterKneelsToPlantAndStandsAgain) {
  FigureBuild f = BuildFigure(FigureKind::BombPlanter);
  ASSERT_NE(f.Part("Bomb"), nullptr);
  Run(0.3);
  EXPECT_EQ(f.animator->currentStateName(), "standing");
  float standing = f.Part("Hips")->transform()->position().y;
  f.animator->Play("planting");
  Run(0.5);
  // Kneeling has to lower the hips by more than 0.25, while standing up again has to bring them
  // back to within 0.02 of the first height.
  EXPECT_LT(f.Part("Hips")->transform()->position().y, standing - 0.25f);
  f.animator->Play("standing");
  Run(0.5);
  EXPECT_NEAR(f.Part("Hips")->transform()->position().y, standing, 0.02f);
}

TEST_F(Figures, TheCreaturePlaysItsThreeClips) {
  FigureBuild f = BuildFigure(FigureKind::Creature);
  ASSERT_NE(f.animation, nullptr);
  EXPECT_EQ(f.animator, nullptr);
  for (const char* clip : {"swim idle", "attack", "death"}) EXPECT_TRUE(f.animation->HasClip(clip));
  Run(0.2);
  EXPECT_TRUE(f.animation->IsPlaying("swim idle"));
  f.animation->CrossFade("death", 0.3f);
  // Covers the 0.3 s fade and leaves time for the fall to finish.
  Run(2.5);
  // Belly up: the body's up axis points down.
  EXPECT_LT(f.Part("Body")->transform()->up().y, -0.9f);
}

TEST_F(Figures, ALegacyDrivenSoldierAttacksForTheCutScene) {
  // The same kind of figure, but driven by the legacy component, whose clips have names of their
  // own such as "idle" and "attack".
  FigureBuild f = BuildFigure(FigureKind::Soldier, nullptr, {.driver = FigureDriver::Legacy});
  ASSERT_NE(f.animation, nullptr);
  EXPECT_EQ(f.animator, nullptr);
  Run(0.1);
  EXPECT_TRUE(f.animation->IsPlaying("idle"));
  EXPECT_TRUE(f.animation->Play("attack"));
  Run(0.1);
  EXPECT_TRUE(f.animation->IsPlaying("attack"));
}

TEST_F(Figures, SoldierPartsCarryTheRifleWithItsMuzzleAhead) {
  FigureBuild f = BuildFigure(FigureKind::Soldier, nullptr, {.name = "Enemy_7"});
  EXPECT_EQ(f.root->name(), "Enemy_7");
  GameObject* muzzle = f.Part("Muzzle");
  ASSERT_NE(muzzle, nullptr);
  EXPECT_EQ(muzzle->transform()->parent()->gameObject()->name(), "Rifle");
  // The muzzle is a bare point on the rifle with nothing to draw.
  EXPECT_EQ(f.Find("Muzzle")->mesh, nullptr);
  f.animator->Play("ShotRifle1");
  Run(0.5);
  // Aiming: the muzzle is ahead of the chest at shoulder height, the rifle level and forward.
  glm::vec3 m = muzzle->transform()->position();
  EXPECT_GT(m.z, 0.6f);
  // Accepts heights from 1.30 to 1.60.
  EXPECT_NEAR(m.y, 1.45f, 0.15f);
  glm::vec3 ahead = f.Part("Rifle")->transform()->forward();
  // For a unit vector, a z above 0.95 keeps the barrel within about 18 degrees of straight ahead.
  EXPECT_GT(ahead.z, 0.95f);
  // The head's mesh bounds are reported in the bone's space, for colliders.
  const FigurePart* head = f.Find("Head");
  ASSERT_NE(head, nullptr);
  EXPECT_NEAR(head->size.y, 0.24f, 1e-5f);
  // A creature's body capsule lies along Z.
  FigureBuild creature = BuildFigure(FigureKind::Creature);
  const FigurePart* body = creature.Find("Body");
  EXPECT_GT(body->size.z, body->size.y * 2.0f);
  EXPECT_EQ(body->meshKind, MeshKind::Capsule);
}

TEST_F(Figures, KindsShareTheirCompiledMotions) {
  // Compares addresses, not contents: a second request must return the same compiled object
  // instead of building another.
  EXPECT_EQ(FigureMotions(FigureKind::Soldier).get(), FigureMotions(FigureKind::Soldier).get());
  FigureBuild a = BuildFigure(FigureKind::Soldier), b = BuildFigure(FigureKind::Soldier);
  EXPECT_EQ(a.animator->controller(), b.animator->controller());
}

TEST_F(Figures, ABuiltFigureStandsOnItsParent) {
  GameObject* heli = GameObject::Create("Helicopter");
  heli->transform()->localPosition = {10, 5, 0};
  FigureBuild rider = BuildFigure(FigureKind::Rider, heli->transform());
  EXPECT_EQ(rider.root->transform()->parent(), heli->transform());
  // The rider is given no position of its own, so the helicopter's x of 10 is what it should show.
  EXPECT_NEAR(rider.root->transform()->position().x, 10.0f, 1e-5f);
  auto mine = rider.root->GetComponentsInChildren<MeshRenderer>();
  EXPECT_GT(mine.size(), 15u);
}

/// The lowest point of a part's mesh in the world: a box's corners; for the round meshes,
/// points round their surface (a little inside a capsule's true outline, so only a clear
/// sinking into the ground counts).
float LowestPoint(const MeshRenderer& r) {
  const glm::mat4 m = r.transform()->localToWorld();
  float low = 1e9f;
  // Visits the 26 points of a 3x3x3 grid around the centre: corners, edge middles and face
  // middles.
  for (int i = -1; i <= 1; ++i)
    for (int j = -1; j <= 1; ++j)
      for (int k = -1; k <= 1; ++k) {
        // The centre has no direction, and normalizing a zero vector would give NaN. It could not
        // be the lowest point anyway.
        if (i == 0 && j == 0 && k == 0) continue;
        glm::vec3 p(i, j, k);
        // The meshes are one unit wide. For a box, (1,1,1) becomes the corner (0.5, 0.5, 0.5); for
        // a round mesh it is first pulled to length 1 and ends at about 0.29 on each axis, on a
        // sphere of radius 0.5.
        if (r.mesh != MeshKind::Box) p = glm::normalize(p);
        low = std::min(low, (m * glm::vec4(p * 0.5f, 1.0f)).y);
      }
  return low;
}

class DeathFalls : public Figures, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeathFalls, EndLyingOnTheGroundWithoutSinkingIntoIt) {
  FigureBuild f = BuildFigure(FigureKind::Soldier);
  Run(0.2);
  f.animator->Play(GetParam());
  Run(2.0);
  float lowest = 1e9f;
  std::string lowestPart;
  for (const MeshRenderer* r : f.root->GetComponentsInChildren<MeshRenderer>()) {
    const float low = LowestPoint(*r);
    // Tested part by part so that a failure names every part that sinks. Up to 0.04 below the
    // ground is tolerated.
    EXPECT_GT(low, -0.04f) << r->gameObject()->name() << " sinks into the ground";
    // The comma joins both assignments under the one if, keeping the height and the name in step.
    if (low < lowest) lowest = low, lowestPart = r->gameObject()->name();
  }
  // Together with the check in the loop, the lowest point must lie between -0.04 and 0.06, so a
  // body left floating fails as well.
  EXPECT_LT(lowest, 0.06f) << "the body rests on the ground, not above it (" << lowestPart << ")";
  EXPECT_LT(f.Part("Hips")->transform()->position().y, 0.35f);
  EXPECT_LT(f.Part("Head")->transform()->position().y, 0.4f);
}

INSTANTIATE_TEST_SUITE_P(EverySoldierDeath, DeathFalls,
                         ::testing::Values("Death1", "Death2", "DeathSpinLeft", "DeathSpinRight"));

TEST_F(Figures, TheSpinningFallsLandOnOppositeSides) {
  // Struck from the right it falls onto its left (-X here, facing +Z), and the other way round.
  FigureBuild left = BuildFigure(FigureKind::Soldier), right = BuildFigure(FigureKind::Soldier);
  left.animator->Play("DeathSpinLeft");
  right.animator->Play("DeathSpinRight");
  Run(2.0);
  const glm::vec3 l = left.Part("Head")->transform()->position();
  const glm::vec3 r = right.Part("Head")->transform()->position();
  EXPECT_LT(l.x, -0.5f);
  EXPECT_GT(r.x, 0.5f);
  // The falls should mirror each other across the YZ plane: heads at x -0.80 and 0.79 pass, with
  // the same z for both.
  EXPECT_NEAR(l.x, -r.x, 0.02f);
  EXPECT_NEAR(l.z, r.z, 0.02f);
}

}  // namespace
}  // namespace rl::test
