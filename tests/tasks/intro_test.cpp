// The helicopter intro's typewriter and release, the level-start cover and the failure
// cut-scene.
#include "../flow/subtitle_line.h"
#include "controls/ui_controller.h"
#include "core/game_options.h"
#include "level/slow_motion.h"
#include "platform/ui_widgets.h"
#include "task_fixture.h"
#include "tasks/heli_intro.h"
#include "tasks/tutorial_act.h"
#include "tasks/tutorial_video.h"

namespace rl::test {
namespace {

// Checks three timed sequences: a briefing typed out letter by letter until the rider is released,
// a cover that hides the start of a level while the player is swapped in, and a cut-scene that
// ends in failure. Each has its own fixture, which builds the objects in a batch and then runs one
// frame, so the components have started before a test looks at them. The tests then step the clock
// to just before and just after each expected change.
class Intro : public TaskTest {
 protected:
  Heli_Intro* BuildIntro(const std::string& briefing, const std::string& already = "") {
    Heli_Intro* intro = nullptr;
    {
      World::Batch batch(world);
      GameObject* heli = GameObject::Create("Helicopter");
      heli->transform()->set_position({0, 12, 0});
      FigureBuild rider = BuildFigure(FigureKind::Rider, heli->transform());
      rider.root->transform()->localPosition = {1, 0.5f, 0};
      auto* tween = rider.root->AddComponent<ui::PositionTween>();
      // The path starts where the rider already hangs: the helicopter's height of 12 plus the
      // local offset of 0.5 gives 12.5, with x at 1. Once detached, the rider can follow these
      // points without a jump.
      tween->points = {{1, 12.5f, 0}, {1, 0, 0}, {1, 0, 10}};
      tween->duration = 3.0f;
      // The tween stays off until the release, otherwise the rider would leave the helicopter
      // while the briefing is still being typed.
      tween->set_enabled(false);
      intro = heli->AddComponent<Heli_Intro>();
      intro->ref_player_Root = rider.root;
      intro->ref_player_Anim = rider.animation;
      intro->ref_copyFrom_txt = GameObject::Create("Briefing")->AddComponent<ui::Text>();
      intro->ref_copyFrom_txt->text = briefing;
      intro->ref_Typer_txt = GameObject::Create("Typer")->AddComponent<ui::Text>();
      // The text already there has to be set before the first frame, because typing begins in that
      // frame and adds to what it finds.
      intro->ref_Typer_txt->text = already;
    }
    world.Frame(kFrame);
    return intro;
  }
};

// Character n appears (n - 1) x 0.08 s after the first. The fifth comes at 0.32 s and the sixth at
// 0.40 s, so the reading at 0.39 s shows five and the one at 0.42 s shows all six.
TEST_F(Intro, TheBriefingTypesOutOneCharacterEvery80Milliseconds) {
  Heli_Intro* intro = BuildIntro("Go now");
  EXPECT_EQ(intro->story, "Go now");
  EXPECT_EQ(intro->ref_Typer_txt->text, "G");  // the first character at once
  Seconds(0.07);
  EXPECT_EQ(intro->ref_Typer_txt->text, "G");
  Seconds(0.02);
  EXPECT_EQ(intro->ref_Typer_txt->text, "Go");
  Seconds(0.3);  // 0.39 s: five characters
  EXPECT_EQ(intro->ref_Typer_txt->text, "Go no");
  Seconds(0.03);
  EXPECT_EQ(intro->ref_Typer_txt->text, "Go now");
  Seconds(1.0);
  EXPECT_EQ(intro->ref_Typer_txt->text, "Go now");  // stays until switched off
}

// Both accented letters take two bytes in UTF-8. At 0.09 s two characters are due, and the second
// must bring both of its bytes; typing byte by byte would leave half a letter on the screen.
TEST_F(Intro, TextAlreadyThereStaysInFrontAndLettersOfSeveralBytesComeWhole) {
  Heli_Intro* intro = BuildIntro("d\xC3\xA9j\xC3\xA0", "> ");
  Seconds(0.09);
  EXPECT_EQ(intro->ref_Typer_txt->text, "> d\xC3\xA9");
  Seconds(0.5);
  EXPECT_EQ(intro->ref_Typer_txt->text, "> d\xC3\xA9j\xC3\xA0");
}

// Each sentence stands whole on the subtitle line from the moment its first letter is typed;
// the release takes the line away. Switched off, the typewriter alone tells the briefing.
TEST_F(Intro, EachSentenceOfTheBriefingStandsOnTheSubtitleLineWhileItIsTyped) {
  for (const int on : {1, 0}) {
    // The option is set before the line and the intro are built, since the first sentence is
    // already due in the frame that BuildIntro runs.
    options::Set(options::kSubtitlesBriefing, on);
    Subtitles* line = nullptr;
    {
      World::Batch batch(world);
      line = BuildSubtitleLine();
    }
    Heli_Intro* intro = BuildIntro("Go now! Who? Caf\xC3\xA9 ok.");
    // The waits add up to 0, 0.5, 0.75, 0.95 and 1.2 s, so the changes at 0.64 s and 1.04 s each
    // have a reading on either side.
    struct Step {
      double after;  // seconds since the last step
      const char* shown;
    } steps[] = {{0.0, "Go now!"},
                 {0.5, "Go now!"},
                 {0.25, "Who?"},  // "W" at 8 x 0.08 s
                 {0.2, "Who?"},
                 {0.25, "Caf\xC3\xA9 ok."}};  // "C" at 13 x 0.08 s
    for (const Step& s : steps) {
      Seconds(s.after);
      EXPECT_EQ(line->shown(), on ? s.shown : "") << s.shown;
    }
    intro->play_player_Anim();
    EXPECT_FALSE(line->showing());
  }
}

// With nothing to type, the text that was already there must stay exactly as it was.
TEST_F(Intro, AnEmptyBriefingEndsAtOnce) {
  Heli_Intro* intro = BuildIntro("", "ready");
  Seconds(0.5);
  EXPECT_EQ(intro->ref_Typer_txt->text, "ready");
}

TEST_F(Intro, ReleasingTheRiderDetachesItRunsItsPathAndSwitchesTheTextsOff) {
  Heli_Intro* intro = BuildIntro("Hi");
  GameObject* rider = intro->ref_player_Root.get();
  // The world position is taken before the release, because detaching must change the parent
  // without moving the rider.
  const glm::vec3 before = rider->transform()->position();
  intro->play_player_Anim();
  EXPECT_EQ(rider->transform()->parent(), nullptr);
  EXPECT_NEAR(glm::distance(rider->transform()->position(), before), 0.0f, 1e-4f);
  EXPECT_TRUE(rider->GetComponent<ui::PositionTween>()->enabled());
  EXPECT_TRUE(intro->ref_player_Anim->IsPlaying("run"));
  EXPECT_FALSE(intro->ref_copyFrom_txt->enabled());
  EXPECT_FALSE(intro->ref_Typer_txt->enabled());
  // A little longer than the tween's 3 s, so the rider has reached the last point of its path and
  // stays there.
  Seconds(3.2);
  EXPECT_NEAR(glm::distance(rider->transform()->position(), glm::vec3(1, 0, 10)), 0.0f, 1e-3f);
}

class LevelStart : public TaskTest {
 protected:
  // By default the video's object is active from the start, so the cover is already up when this
  // returns; passing false creates the object switched off.
  void BuildStart(bool startNow = true) {
    {
      World::Batch batch(world);
      BuildLevel();
      BuildCanvas();
      // The task canvas, the panel and the alerter are disabled here so that finding them enabled
      // later shows that the level start turned them on.
      hand->set_enabled(false);
      panel = GameObject::Create("Panel")->AddComponent<UI_Controller>();
      panel->set_enabled(false);
      alerter = GameObject::Create("Alerter")->AddComponent<Camera_CrossAlerter>();
      alerter->set_enabled(false);
      fakeCam = GameObject::Create("FakeCam");
      fps = Child(nullptr, "FPS", false);
      cover = Child(nullptr, "Black", false);
      hudButtons = Child(nullptr, "HudButtons", false);
      world1 = Child(nullptr, "Scripted", false);
      GameObject* go = Child(nullptr, "TutorialVideo", startNow);
      video = go->AddComponent<Tutorial_Video>();
      video->ref_UI_Special_Tasker = hand;
      video->ref_UI_hud = panel;
      video->ref_UIhud2 = flow;
      video->ref_cross_autoShooter = alerter;
      video->ref_Black_loading = cover;
      video->ref_UIObjs = {hudButtons};
      video->ref_scripting_objs = {world1};
      video->ref_FSP = fps;
      video->ref_fakeCam = fakeCam;
    }
    world.Frame(kFrame);
  }
  UI_Controller* panel = nullptr;
  Camera_CrossAlerter* alerter = nullptr;
  GameObject* fakeCam = nullptr;
  GameObject* fps = nullptr;
  GameObject* cover = nullptr;
  GameObject* hudButtons = nullptr;
  GameObject* world1 = nullptr;
  Tutorial_Video* video = nullptr;
};

// The camera and player swap happens at once behind the cover, while the interface waits. The
// readings at 0.95 s and 1.05 s enclose the one-second mark.
TEST_F(LevelStart, TheCoverSwapsThePlayerInAndASecondLaterTheInterfaceComesOn) {
  BuildStart();
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_FALSE(fakeCam->activeSelf());
  EXPECT_TRUE(fps->activeSelf());
  Seconds(0.95);
  EXPECT_FALSE(hudButtons->activeSelf());
  EXPECT_FALSE(world1->activeSelf());
  EXPECT_FALSE(panel->enabled());
  Seconds(0.1);
  EXPECT_TRUE(world1->activeSelf());
  EXPECT_TRUE(panel->enabled());
  EXPECT_TRUE(flow->enabled());
  EXPECT_TRUE(hand->enabled());
  EXPECT_TRUE(alerter->enabled());
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_TRUE(hudButtons->activeSelf());
}

// The wait counts game time: three paused seconds add nothing, and the full second still has to
// pass after the pause ends.
TEST_F(LevelStart, APauseDuringTheCoverKeepsItUp) {
  BuildStart();
  Time::set_timeScale(0.0f);
  Seconds(3.0);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_FALSE(hudButtons->activeSelf());
  Time::set_timeScale(1.0f);
  Seconds(1.05);
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_TRUE(hudButtons->activeSelf());
}

TEST_F(LevelStart, TheSkipSoundIsTheEighthVoiceOver) {
  BuildStart();
  std::vector<ClipPtr> lines;
  // Each clip's name carries its index, so hearing "vo7" exactly once pins the sound to the eighth
  // entry of a list counted from zero.
  for (int i = 0; i < 8; ++i) lines.push_back(Clip("vo" + std::to_string(i)));
  sounds->VoiceOvers = lines;
  sounds->ref_audio = sounds->gameObject()->GetComponent<AudioSource>();
  video->play_skipSound();
  int heardSkip = 0;
  for (const AudioRecord& r : heard.RecordsOf("Sounds")) heardSkip += r.clip == "vo7";
  EXPECT_EQ(heardSkip, 1);
}

class FailureScene : public TaskTest {
 protected:
  void BuildScene() {
    {
      World::Batch batch(world);
      BuildLevel();
      blood = Child(nullptr, "Blood", false);
      GameObject* go = GameObject::Create("FailVideo");
      act = go->AddComponent<Tutorial_Act>();
      act->ref_blood = blood;
      // Two creatures are used so that the attack has to reach every entry of the list and not
      // just the first.
      for (int i = 0; i < 2; ++i) {
        FigureBuild enemy = BuildFigure(FigureKind::Creature);
        act->ref_anims.push_back(enemy.animation);
      }
    }
    world.Frame(kFrame);
  }
  GameObject* blood = nullptr;
  Tutorial_Act* act = nullptr;
};

TEST_F(FailureScene, TheAttackComesAfterFiveSecondsAndTheLevelFailsTwoSecondsLater) {
  BuildScene();
  // The scene registers itself with the game controller during its first frames, without being
  // started.
  EXPECT_EQ(Game_Controller::Instance()->ref_gameFailedVideo.get(), act);
  act->start_FailVideo();
  // The waits add up to 4.95, 5.05, 6.90 and 7.00 s, which puts readings around the attack at 5 s
  // and the end of the level at 7 s.
  Seconds(4.95);
  EXPECT_FALSE(blood->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(blood->activeSelf());
  for (const auto& a : act->ref_anims) EXPECT_TRUE(a->IsPlaying("attack"));
  Seconds(1.85);
  EXPECT_EQ(flow->ref_gameStatus, UIController::GameStatus::None);
  Seconds(0.1);  // 7 s after the start
  // The status reads Complete for a failed level too, so it cannot tell the outcome; the panel
  // does, with index 2 shown and index 1 left hidden.
  EXPECT_EQ(flow->ref_gameStatus, UIController::GameStatus::Complete);
  Seconds(0.3);
  EXPECT_TRUE(flow->ref_gameStatusPanel[2]->activeSelf());
  EXPECT_FALSE(flow->ref_gameStatusPanel[1]->activeSelf());
}

TEST_F(FailureScene, APauseHoldsTheCutScene) {
  BuildScene();
  act->start_FailVideo();
  Time::set_timeScale(0.0f);
  // Ten paused seconds are longer than the whole scene, so any step running on real time would
  // already have shown the blood.
  Seconds(10.0);
  EXPECT_FALSE(blood->activeSelf());
  Time::set_timeScale(1.0f);
  // Covers the 7 s of the scene plus the short delay before the failure panel appears.
  Seconds(7.4);
  EXPECT_TRUE(flow->ref_gameStatusPanel[2]->activeSelf());
}

}  // namespace
}  // namespace rl::test
