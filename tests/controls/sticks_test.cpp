// The movement stick's thresholds and release, and the look stick's dead zone and clamps.
#include "controls_fixture.h"

#include "controls/sticks.h"

namespace rl::test {
namespace {

class Sticks : public ControlsTest {
 protected:
  Sticks() {
    mover = GameObject::Create("Stick")->AddComponent<Joystic_Controller>();
    // Two limits per axis: past 0.2 the stick walks, past 0.8 it also sprints, so 0.25 sets only
    // the walking flag and 0.85 sets both.
    mover->minX = 0.2f;
    mover->maxX = 0.8f;
    mover->minY = 0.2f;
    mover->maxY = 0.8f;
    mover->ref_input = input;
    Game_Controller::Instance()->ref_Scene_Controller = level;
    Game_Controls::Instance()->ref_UI_Controller = panel;
    control = GameObject::Create("Jump");
    // The panel lists one control, so the test can see a sprint hide it and the release bring it
    // back.
    panel->ref_btns_controls = {control};
  }
  Joystic_Controller* mover = nullptr;
  GameObject* control = nullptr;
};

TEST_F(Sticks, ThresholdsWalkAndSprintAndReleaseClearsEverything) {
  mover->On_JoystickMove("MovingPlayer", {0.0f, 0.25f});
  EXPECT_TRUE(input->forwardHold);
  EXPECT_FALSE(input->sprintHold);
  mover->On_JoystickMove("MovingPlayer", {0.0f, 0.85f});
  EXPECT_TRUE(input->sprintHold);
  EXPECT_FALSE(level->ref_crossHair->activeSelf());
  EXPECT_FALSE(control->activeSelf());
  EXPECT_TRUE(input->toggleCameraHold);

  mover->On_JoystickMoveEnd("MovingPlayer");
  EXPECT_FALSE(input->forwardHold || input->backHold || input->leftHold || input->rightHold ||
               input->sprintHold);
  EXPECT_TRUE(level->ref_crossHair->activeSelf());
  EXPECT_TRUE(control->activeSelf());

  mover->On_JoystickMove("MovingPlayer", {0.85f, 0.0f});
  EXPECT_TRUE(input->leftHold && input->sprintHold);  // positive x sets leftHold, as it always has
  mover->On_JoystickMoveEnd("MovingPlayer");
  // The size of the push counts against the limits, not its sign: 0.3 is past 0.2 but short of
  // 0.8, so this walks without sprinting.
  mover->On_JoystickMove("MovingPlayer", {-0.3f, 0.0f});
  EXPECT_TRUE(input->rightHold);
  EXPECT_FALSE(input->leftHold || input->sprintHold);

  // Exactly on a threshold sets nothing in that step; another stick's name is ignored.
  mover->On_JoystickMoveEnd("MovingPlayer");
  mover->On_JoystickMove("MovingPlayer", {0.0f, 0.2f});
  // A push of 0.5 would set forwardHold if the stick's name were not checked.
  mover->On_JoystickMove("Rotating Player", {0.0f, 0.5f});
  EXPECT_FALSE(input->forwardHold || input->backHold);
}

TEST_F(Sticks, LookStickHasADeadZoneAndClampsItsAngles) {
  auto* look = GameObject::Create("Look")->AddComponent<RotatingPlayerEvents>();
  Frame();
  look->On_JoystickMove("Rotating Player", {0.0f, 0.05f});
  EXPECT_FLOAT_EQ(look->rotationY, 0.0f);
  // Both angles are put out of range by hand and the stick is then held at zero, so the results
  // come from the limits alone: 100 stops at 85, and 400 becomes 40, one full turn less.
  look->rotationY = 100.0f;
  look->rotationX = 400.0f;
  look->On_JoystickMove("Rotating Player", {0.0f, 0.0f});
  EXPECT_FLOAT_EQ(look->rotationY, 85.0f);
  EXPECT_FLOAT_EQ(look->rotationX, 40.0f);
}

}  // namespace
}  // namespace rl::test
