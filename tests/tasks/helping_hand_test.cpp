// The task canvas: the loader routine, its label and the operations the prompts call.
#include "task_fixture.h"

namespace rl::test {
namespace {

using HelpingHand = TaskTest;

TEST(HelpingHandPercent, RoundsToTheNearestWholeNumberWithHalvesToEven) {
  const struct {
    float fill;
    const char* shown;
  } cases[] = {{0.0f, "0"},    {0.125f, "12"}, {0.375f, "38"}, {0.45f, "45"},
               {0.625f, "62"}, {0.875f, "88"}, {0.9f, "90"},   {1.0f, "100"}};
  for (const auto& c : cases) EXPECT_EQ(UI_helpingHand::Percent(c.fill), c.shown) << c.fill;
}

TEST_F(HelpingHand, RegistersAndIdlesWithTheActivatingLabelAtZero) {
  Build();
  EXPECT_EQ(Game_Controller::Instance()->ref_UIHelpingHand.get(), hand);
  Frames(5);
  EXPECT_EQ(label->text, "Activating 0 %");
  EXPECT_FLOAT_EQ(MainFill(), 0.0f);
  EXPECT_EQ(sc->ref_bomb_Diffuser_Anim->currentStateName(), "standing");
}

TEST_F(HelpingHand, TheShownLoaderFillsEveryFrameThenClosesItselfAtFull) {
  Build();
  controls->SetActive(false);  // as if the bomb panel had swapped them out
  hand->show_helpingLoader();
  EXPECT_TRUE(loaderPanel->activeSelf());
  // Each frame adds 0.05, so 9 frames give 0.45, 19 give 0.95, and the 20th reaches 1 and triggers
  // the closing.
  Frames(9);
  EXPECT_NEAR(MainFill(), 0.45f, 1e-5f);
  EXPECT_EQ(label->text, "Healing 45 %");
  Frames(10);
  EXPECT_NEAR(MainFill(), 0.95f, 1e-5f);
  EXPECT_TRUE(loaderPanel->activeSelf());
  Frames(1);  // reaches 1: closed, emptied, controls back
  EXPECT_FALSE(loaderPanel->activeSelf());
  EXPECT_FLOAT_EQ(MainFill(), 0.0f);
  EXPECT_TRUE(controls->activeSelf());
  EXPECT_FALSE(planter->activeSelf());
  EXPECT_TRUE(sc->ref_is_TouchActive);
}

TEST_F(HelpingHand, TheLoaderRunsWhileTheGameIsPaused) {
  Build();
  hand->show_helpingLoader();
  Time::set_timeScale(0.0f);
  // Four frames at a time scale of 0 still add 4 x 0.05 = 0.2, so the fill must not depend on
  // scaled time.
  Frames(4);
  Time::set_timeScale(1.0f);
  EXPECT_NEAR(MainFill(), 0.2f, 1e-5f);
}

TEST_F(HelpingHand, ANegativeStepLeavesTheLoadersStill) {
  Build();
  hand->loading_value = -0.1f;
  hand->show_helpingLoader();
  // The fill is set by hand after the panel opens, so that a change in either direction would show
  // against 0.3.
  hand->helping_Loader->set_fillAmount(0.3f);
  Frames(3);
  EXPECT_FLOAT_EQ(MainFill(), 0.3f);
}

TEST_F(HelpingHand, TheBombPanelSwapsTheControlsForThePlanterAndTheHoldFillsBothLoaders) {
  Build();
  // No arrival happens in this test, so the prompt is switched on by hand; otherwise its hiding
  // below would prove nothing.
  hand->Bomber_helpingHand->gameObject()->SetActive(true);
  hand->show_Bomber_helpingLoader();
  EXPECT_FALSE(Shown(hand->Bomber_helpingHand));
  EXPECT_TRUE(bombPanel->activeSelf());
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_TRUE(planter->activeSelf());
  EXPECT_FALSE(sc->ref_is_TouchActive);

  hand->planting_bomb_status(true);
  EXPECT_TRUE(hand->is_planting);
  EXPECT_TRUE(loaderPanel->activeSelf());
  // Both loaders take the same step in the same frame, so 5 x 0.05 leaves each at 0.25.
  Frames(5);
  EXPECT_NEAR(MainFill(), 0.25f, 1e-5f);
  EXPECT_NEAR(hand->Bomber_helping_Loader->fillAmount(), 0.25f, 1e-5f);
  EXPECT_EQ(label->text, "Healing 25 %");  // the main loader's form is written last
  Frames(1);
  EXPECT_EQ(sc->ref_bomb_Diffuser_Anim->currentStateName(), "planting");

  // Let go: the panel closes at once, the bomb fill drops on the next frame.
  hand->planting_bomb_status(false);
  EXPECT_FALSE(loaderPanel->activeSelf());
  EXPECT_FLOAT_EQ(MainFill(), 0.0f);
  // The bomb loader is emptied by the running routine and not by the release call, unlike the main
  // loader checked just above, so frames have to pass before its fill, the animation and the label
  // are read.
  Frames(2);
  EXPECT_FLOAT_EQ(hand->Bomber_helping_Loader->fillAmount(), 0.0f);
  EXPECT_EQ(sc->ref_bomb_Diffuser_Anim->currentStateName(), "standing");
  EXPECT_EQ(label->text, "Activating 0 %");
  // The planting panel and the figure stay up until a reset.
  EXPECT_TRUE(bombPanel->activeSelf());
  EXPECT_TRUE(planter->activeSelf());
}

TEST_F(HelpingHand, AFullBombLoaderHoldsTheMainLoaderUntilAReset) {
  Build();
  hand->show_Bomber_helpingLoader();
  hand->planting_bomb_status(true);
  // The five frames beyond the twentieth matter: a main loader running alone closes and empties
  // itself on reaching 1, but here it has to stay full and visible for as long as the bomb loader
  // is finished.
  Frames(25);  // both full by frame 20
  EXPECT_TRUE(hand->isFinished);
  EXPECT_FLOAT_EQ(MainFill(), 1.0f);
  EXPECT_TRUE(loaderPanel->activeSelf());
  hand->reset_Bomber_helpingLoader();
  EXPECT_FALSE(hand->isFinished);
  EXPECT_FALSE(
      hand->Bomber_helpingHand->gameObject()->transform()->parent()->gameObject()->activeSelf());
}

TEST_F(HelpingHand, WithoutALevelControllerTheResetsLeaveTheControlsAlone) {
  Build();
  // The link is cleared before any call, so both the opening and the reset have to cope with a
  // null level controller. The controls are switched off by hand because a normal reset would turn
  // them back on, and that is the difference this test looks for.
  Game_Controller::Instance()->ref_Scene_Controller = nullptr;
  controls->SetActive(false);
  hand->show_Bomber_helpingLoader();
  hand->reset_helpingLoader();
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_FALSE(loaderPanel->activeSelf());
}

}  // namespace
}  // namespace rl::test
