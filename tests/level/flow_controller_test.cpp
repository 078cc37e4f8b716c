// The level's flow controller and its failure panel: buttons act 0.1 s of game time after the
// press, the first of completion and failure wins, and the failed panel pays for videos.
#include <climits>

#include "core/pref_keys.h"
#include "core/stored_counts.h"
#include "engine/ui/input_state.h"
#include "kit/fps/fps_player.h"
#include "level_fixture.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/log.h"

namespace rl::test {
namespace {

class FlowControllerTest : public LevelTest {
 protected:
  void PressBack() {
    InputState::Current().InjectKey(KeyCode::Escape, true);
    InputState::Current().BeginFrame();
    world.Frame(kFrame);
    InputState::Current().InjectKey(KeyCode::Escape, false);
    InputState::Current().BeginFrame();
  }
  /// The level-failed panel (status panel 2) given its component and its gold text.
  LevelFailedPanel* AddFailedPanel() {
    World::Batch batch(world);
    GameObject* panel = flow->ref_gameStatusPanel[2].get();
    auto* failed = panel->AddComponent<LevelFailedPanel>();
    failed->Gold_text = Child(panel, "Gold")->AddComponent<ui::Text>();
    return failed;
  }
};

TEST_F(FlowControllerTest, PauseActsAfterTheWaitAndResumeWaitsForTimeToRun) {
  Build();
  flow->ButtonClicked("Pause");
  Seconds(0.05);
  EXPECT_FALSE(PanelShown(0));
  Seconds(0.1);
  EXPECT_TRUE(PanelShown(0));
  EXPECT_EQ(Time::timeScale(), 0.0f);

  // The routine's wait is in game time: while paused, "Resume" alone never acts.
  flow->ButtonClicked("Resume");
  Seconds(1.0);
  EXPECT_TRUE(PanelShown(0));
  flow->ResetTime();  // bound beside "Resume" on the pause panel
  Seconds(0.2);
  EXPECT_FALSE(PanelShown(0));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(FlowControllerTest, FirstOutcomeWinsAndLaterReportsAreIgnored) {
  Build();
  flow->GameCompleted();
  flow->GameFailed();
  Seconds(0.5);
  EXPECT_TRUE(PanelShown(1));
  EXPECT_FALSE(PanelShown(2));
  EXPECT_TRUE(flow->can_call_Status);
}

TEST_F(FlowControllerTest, BackKeyPausesOnlyWhileTheLevelIsUndecided) {
  Build();
  PressBack();
  EXPECT_TRUE(PanelShown(0));
  EXPECT_EQ(Time::timeScale(), 0.0f);

  Time::set_timeScale(1.0f);
  flow->ref_gameStatusPanel[0]->SetActive(false);
  flow->GameFailed();
  PressBack();
  EXPECT_FALSE(PanelShown(0));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

struct FocusCase {
  const char* what;
  int stored;  // -1: the key is absent
  bool decided;
  bool pauses;
};

class FocusLossTest : public LevelTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLossTest, PausesAsThePauseButtonUnlessTurnedOffOrDecided) {
  const FocusCase& c = GetParam();
  if (c.stored >= 0) Prefs::SetInt(pref_keys::kPauseOnFocusLoss, c.stored);
  Build();
  InputState input;
  input.MakeCurrent();
  sc->ref_joystic = Child(nullptr, "Stick");
  if (c.decided) flow->GameFailed();
  input.InjectFocus(false);
  input.BeginFrame();
  world.Frame(kFrame);
  EXPECT_EQ(PanelShown(0), c.pauses);
  EXPECT_EQ(sc->ref_joystic->activeSelf(), !c.pauses);
  EXPECT_EQ(Time::timeScale(), c.pauses ? 0.0f : 1.0f);
  // Coming back does not resume: that waits for the player.
  input.InjectFocus(true);
  input.BeginFrame();
  Seconds(1.0);
  EXPECT_EQ(PanelShown(0), c.pauses);
  EXPECT_EQ(Time::timeScale(), c.pauses ? 0.0f : 1.0f);
  if (c.pauses) {
    flow->ResetTime();
    flow->ButtonClicked("Resume");
    Seconds(0.2);
    EXPECT_FALSE(PanelShown(0));
    EXPECT_TRUE(sc->ref_joystic->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusLossTest,
                         ::testing::Values(FocusCase{"ByDefault", -1, false, true},
                                           FocusCase{"SwitchedOn", 0, false, true},
                                           FocusCase{"SwitchedOff", 1, false, false},
                                           FocusCase{"LevelDecided", -1, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// Desktop players expect the key that paused to resume: a fresh press while the pause panel
// shows resumes as its Resume button does; a key held down never toggles frame after frame.
TEST_F(FlowControllerTest, ASecondBackPressResumesAndAHeldKeyDoesNotToggle) {
  Build();
  InputState& keys = InputState::Current();
  auto hold = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      keys.BeginFrame();
      world.Frame(kFrame);
    }
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    keys.InjectKey(KeyCode::Escape, true);
    hold(30);  // held half a second: paused, and it stays so
    EXPECT_TRUE(PanelShown(0));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    keys.InjectKey(KeyCode::Escape, false);
    hold(2);
    EXPECT_TRUE(PanelShown(0));

    keys.InjectKey(KeyCode::Escape, true);
    hold(30);  // the second press resumes after the button's wait; held, it does not pause again
    EXPECT_FALSE(PanelShown(0));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    keys.InjectKey(KeyCode::Escape, false);
    hold(2);
    EXPECT_FALSE(PanelShown(0));
  }

  // The pad's Start does the same.
  keys.InjectGamepadButton(GamepadButton::Start, true);
  hold(2);
  EXPECT_TRUE(PanelShown(0));
  keys.InjectGamepadButton(GamepadButton::Start, false);
  hold(2);
  keys.InjectGamepadButton(GamepadButton::Start, true);
  hold(20);
  EXPECT_FALSE(PanelShown(0));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The failed panel says why in the game's own words: the player killed, the time run out, or
// (neither) the enemy's failure cut-scene.
TEST_F(FlowControllerTest, TheFailedPanelSaysWhyTheLevelWasLost) {
  Build();
  FPSPlayer* body = sc->ref_player->AddComponent<FPSPlayer>();
  sc->ref_total_Time = 30.0f;
  EXPECT_EQ(LevelFailedPanel::FailureReason(), "The enemy spotted you.");
  sc->ref_total_Time = 0.0f;
  EXPECT_EQ(LevelFailedPanel::FailureReason(), "Time ran out before the area was cleared.");
  body->hitPoints = 0.0f;  // killed as the clock ran out: the death is what the player saw
  EXPECT_EQ(LevelFailedPanel::FailureReason(), "You were killed in action.");

  GameObject* failed = flow->ref_gameStatusPanel[2].get();
  auto* panel = failed->AddComponent<LevelFailedPanel>();
  panel->reason_text = Child(failed, "Reason")->AddComponent<ui::Text>();
  flow->GameFailed();
  Seconds(0.5);
  ASSERT_TRUE(PanelShown(2));
  EXPECT_EQ(panel->reason_text->text, "You were killed in action.");
}

TEST_F(FlowControllerTest, NextOnTheLastLevelKeepsTheLastLevelAndStoresIt) {
  Build();
  Game_Controller* gc = Game_Controller::Instance();
  gc->totalLevels = 2;
  gc->selected_Level = 2;
  flow->ButtonClicked("Next");
  Seconds(0.2);
  EXPECT_EQ(gc->selected_Level, 2);
  EXPECT_EQ(Prefs::GetInt(pref_keys::kLevelSelected, 0), 2);
  EXPECT_TRUE(gc->showLevelScreen);
}

TEST_F(FlowControllerTest, SkipStartsTheLevelAndHidesTheSkipButton) {
  Build();
  flow->ref_skip = GameObject::Create("Skip");
  flow->ButtonClicked("Skip");
  Seconds(0.2);
  EXPECT_FALSE(flow->ref_skip->activeSelf());
  EXPECT_TRUE(sc->can_Start);
  EXPECT_TRUE(level1->ref_World->activeSelf());
}

TEST_F(FlowControllerTest, FailedPanelPausesAndPaysForEachVideo) {
  // Inside the authoring environment each video pays at once (the ad layer is tested with ads).
  Application::set_devMode(true);
  Build();
  LevelFailedPanel* failed = AddFailedPanel();
  Prefs::SetInt(pref_keys::kGold, 40);
  flow->GameFailed();
  Seconds(0.3);
  EXPECT_TRUE(PanelShown(2));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(failed->Gold_text->text, "40");
  failed->EarnCoins();
  failed->EarnCoins();
  EXPECT_EQ(Prefs::GetInt(pref_keys::kGold, 0), 1040);
  EXPECT_EQ(failed->Gold_text->text, "1040");
  Application::set_devMode(false);
}

TEST_F(FlowControllerTest, FailedPanelShowsAStoredDebtAsNoGoldAndPaysUpToTheLimit) {
  Application::set_devMode(true);
  Build();
  LevelFailedPanel* failed = AddFailedPanel();
  struct Case {
    int stored;
    const char *shown, *afterVideo;
  };
  for (Case c : {Case{-250, "0", "500"}, Case{INT_MAX - 20, "2147483627", "2147483647"}}) {
    stored_counts::ForgetWarnings();
    Prefs::SetInt(pref_keys::kGold, c.stored);
    log::Capture capture;
    failed->gameObject()->SetActive(false);  // shown again: it reads the stored gold
    failed->gameObject()->SetActive(true);
    EXPECT_EQ(failed->Gold_text->text, c.shown);
    EXPECT_EQ(Prefs::GetInt(pref_keys::kGold, 0), c.stored) << "shown, not rewritten";
    EXPECT_EQ(capture.Contains("\"Gold\" holds"), c.stored < 0);
    failed->EarnCoins();
    EXPECT_EQ(failed->Gold_text->text, c.afterVideo);
    EXPECT_EQ(std::to_string(Prefs::GetInt(pref_keys::kGold, 0)), c.afterVideo);
  }
  Application::set_devMode(false);
}

TEST_F(FlowControllerTest, HealthBarDamageColoursAndFailsAtZero) {
  Build();
  auto* bar = GameObject::Create("Bar")->AddComponent<ui::Image>();
  flow->ref_HealthBar = bar;
  flow->damage_HealthBAR(40);
  EXPECT_NEAR(bar->fillAmount(), 0.6f, 1e-5);
  flow->damage_HealthBAR(100);
  EXPECT_EQ(flow->ref_gameStatus, UIController::GameStatus::Complete);
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST_F(FlowControllerTest, RestartReloadsTheLevelAndHomeGoesToTheMenuAtNormalSpeed) {
  int arenaBuilds = 0;
  world.RegisterScene("Arena", [&arenaBuilds] { ++arenaBuilds; });
  world.RegisterScene("Main_MenuS2", [] { GameObject::Create("Menu"); });
  world.LoadSceneNow(world.SceneIndex("Arena"));
  Build();
  Time::set_timeScale(0.0f);
  flow->ResetTime();
  flow->ButtonClicked("Restart");
  Seconds(0.2);
  EXPECT_EQ(arenaBuilds, 2);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  Build();
  flow->ButtonClicked("Home");
  Seconds(0.2);
  EXPECT_EQ(world.activeScene().name, "Main_MenuS2");
  EXPECT_NE(GameObject::Find("Menu"), nullptr);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace rl::test
