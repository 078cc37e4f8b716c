// The gameplay scene with the scripted extras its level data names: the hostage and the enemy
// corner of mission 1 level 4, the bomb door of mission 2 level 1, each played through the
// scene's own controls with physics and navigation installed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "content/level_data.h"
#include "content/scenes.h"
#include "core/game_controller.h"
#include "core/game_options.h"
#include "enemies/look_at_player.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/ui/layout.h"
#include "flow/sound_controller.h"
#include "flow/subtitles.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "kit/kit_hooks.h"
#include "level/flow_controller.h"
#include "level/scene_controller.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/sounds.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tasks/door_hurdle.h"
#include "tasks/hostage_rescue.h"
#include "tasks/tutorial_act.h"
#include "tasks/ui_helping_hand.h"
#include "tests/content/scene_fixture.h"

namespace rl {
namespace {

class TaskSceneTest : public test::GameSceneTest {
 protected:
  TaskSceneTest() : GameSceneTest(7) { RecordAudio(); }

  /// Loads the level, starts it with the start button and waits for the reveal.
  void Play(int mission, int level) {
    Game_Controller* gc = Game_Controller::Instance();
    gc->selected_Mission = mission;
    gc->selected_Level = level;
    world.LoadSceneNow(world.SceneIndex("GameePlay"));
    Frames(2);
    Scene_Controller* sc = gc->ref_Scene_Controller.get();
    ASSERT_NE(sc, nullptr);
    player_ = sc->ref_player.get();  // hidden while an intro plays
    ASSERT_NE(player_, nullptr);
    // The test is about the tasks, not the fight.
    player_->GetComponent<FPSPlayer>()->invulnerable = true;
    ASSERT_TRUE(Tap("HUD/Skip"));
    Seconds(1.3);
    ASSERT_TRUE(player_->activeSelf());
    data_ = GameLevels()->Find(mission, level);
  }

  bool Tap(const std::string& path) {
    GameObject* go = Find(path);
    auto* button = go ? go->GetComponent<ui::Button>() : nullptr;
    if (!button || !button->IsInteractable()) return false;
    button->Click();
    Frames(1);
    return true;
  }
  void WalkTo(glm::vec2 ground) {
    player_->transform()->set_position({ground.x, 1.2f, ground.y});
    Frames(3);
  }

  GameObject* player_ = nullptr;
  const LevelData* data_ = nullptr;
};

TEST_F(TaskSceneTest, TheLevelOpensLookingAtTheFirstWaveWithTheCompanionBehindAndArmed) {
  Play(1, 1);
  const FPSPlayer* body = player_->GetComponent<FPSPlayer>();
  EXPECT_EQ(body->pitch(), 0.0f);  // the horizon in view
  glm::vec2 centre{0.0f};
  for (glm::vec2 e : data_->waves[0].enemies) centre += e;
  centre /= static_cast<float>(data_->waves[0].enemies.size());
  const glm::vec2 to = centre - data_->playerStart;
  const float bearing = glm::degrees(std::atan2(to.x, to.y));
  const float off = std::fmod(body->yaw() - bearing + 540.0f, 360.0f) - 180.0f;
  EXPECT_NEAR(off, 0.0f, 1.0f) << "facing the first wave";

  const Scene_Controller* sc = Game_Controller::Instance()->ref_Scene_Controller.get();
  const GameObject* companion = sc->ref_companion_Soldier.get();
  ASSERT_NE(companion, nullptr);
  const glm::vec3 toCompanion =
      companion->transform()->position() - player_->transform()->position();
  EXPECT_LT(glm::dot(toCompanion, player_->transform()->forward()), 0.0f)
      << "the companion stands behind, out of the opening view";

  // Every gun fires with its own kind of shot.
  const auto* weapons = player_->GetComponentInChildren<PlayerWeapons>(true);
  ASSERT_NE(weapons, nullptr);
  std::set<const void*> shots;
  for (int slot = kFirstStoreSlot; slot < kFirstStoreSlot + kStoreWeaponCount; ++slot) {
    const WeaponBehavior* w = weapons->Weapon(slot);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->fireSnd) << "slot " << slot;
    shots.insert(w->fireSnd.get());
  }
  EXPECT_GE(shots.size(), 4u);  // pistol, rifle, shotgun, sniper
}

TEST_F(TaskSceneTest, TheHostageIsRevealedWithTheLevelFreedAtItsSpotAndRunsToSafety) {
  Play(1, 4);
  ASSERT_TRUE(data_ && data_->hostage);
  ASSERT_TRUE(Shown("Hostage"));
  EXPECT_TRUE(Shown("HUD/Fire"));
  EXPECT_FALSE(Shown("CoverCanvas/BlackLoading"));
  EXPECT_FALSE(Shown("TaskCanvas/Help"));

  WalkTo(data_->hostage->at + glm::vec2(1.5f, 0.0f));
  ASSERT_TRUE(Shown("TaskCanvas/Help"));
  ASSERT_TRUE(Tap("TaskCanvas/Help"));
  EXPECT_TRUE(Shown("TaskCanvas/LoaderPanel"));
  Seconds(1.0);
  EXPECT_EQ(
      Find("TaskCanvas/LoaderPanel/Percent")->GetComponent<ui::Text>()->text.rfind("Healing ", 0),
      0u);
  Seconds(0.7);
  auto* hostage = Find("Hostage")->GetComponent<Special_Task>();
  ASSERT_TRUE(hostage->canRun);
  EXPECT_FALSE(Shown("TaskCanvas/Help"));
  const glm::vec3 safe{data_->hostage->runTo.x, 0, data_->hostage->runTo.y};
  const float before = glm::distance(Find("Hostage")->transform()->position(), safe);
  Seconds(3.0);
  EXPECT_LT(glm::distance(Find("Hostage")->transform()->position(), safe), before - 5.0f);
  Seconds(3.2);
  EXPECT_EQ(GameObject::Find("Hostage"), nullptr);
  // Freeing the hostage decides nothing: the level plays on.
  auto* flow = Game_Controller::Instance()->ref_UIController.get();
  EXPECT_EQ(flow->ref_gameStatus, UIController::GameStatus::None);
}

TEST_F(TaskSceneTest, WalkingIntoTheEnemyCornerPlaysTheFailureCutSceneIntoTheFailedPanel) {
  Play(1, 4);
  ASSERT_TRUE(data_ && data_->ambush);
  EXPECT_TRUE(Game_Controller::Instance()->ref_gameFailedVideo);
  WalkTo(data_->ambush->at);
  Seconds(4.8);
  EXPECT_FALSE(Shown("BloodCanvas/Blood"));
  Seconds(0.4);
  EXPECT_TRUE(Shown("BloodCanvas/Blood"));
  EXPECT_TRUE(Find("EnemyCamp/CampGuard1")->GetComponent<Animation>()->IsPlaying("attack"));
  EXPECT_FALSE(Shown("Panels/LevelFailedPanel"));
  Seconds(2.5);
  EXPECT_TRUE(Shown("Panels/LevelFailedPanel"));
}

TEST_F(TaskSceneTest, TheBombDoorShowsAfterTheFirstWaveAndIsBlownOpenByHoldingThePlantButton) {
  Play(2, 1);
  ASSERT_TRUE(data_ && data_->bombDoor);
  Scene_Controller* sc = Game_Controller::Instance()->ref_Scene_Controller.get();
  ASSERT_TRUE(sc->bombTrigger);
  EXPECT_FALSE(sc->bombTrigger->activeSelf());
  const int firstWave = sc->default_Length;
  for (int i = 0; i < firstWave; ++i) sc->enemie_Died();
  ASSERT_TRUE(sc->bombTrigger->activeSelf());

  const glm::vec3 zone = sc->bombTrigger->transform()->position();
  WalkTo({zone.x, zone.z});
  ASSERT_TRUE(Shown("TaskCanvas/BombPromptGroup/BombPrompt"));
  ASSERT_TRUE(Tap("TaskCanvas/BombPromptGroup/BombPrompt"));
  EXPECT_TRUE(Shown("TaskCanvas/BombPanel"));
  EXPECT_FALSE(Shown("HUD/Fire"));
  EXPECT_TRUE(Shown("BombPlanter"));

  auto* plant = Find("TaskCanvas/BombPanel/Plant")->GetComponent<ui::Button>();
  ui::InvokeBindings(plant->downBindings);  // held down
  Seconds(1.7);
  ASSERT_TRUE(sc->bombTrigger && sc->bombTrigger->GetComponent<Door_hurdle>()->canRun);
  ui::InvokeBindings(plant->upBindings);
  Animator* door = Find("BarredDoor/Door")->GetComponent<Animator>();
  EXPECT_EQ(door->currentStateName(), "Closed");
  Seconds(2.2);
  EXPECT_EQ(door->currentStateName(), "Open");
  EXPECT_FALSE(Shown("TaskCanvas/BombPanel"));
  EXPECT_TRUE(Shown("HUD/Fire"));
  EXPECT_FALSE(Shown("BombPlanter"));
  Seconds(1.2);
  EXPECT_FALSE(sc->bombTrigger);
}

// The figure asking for a helping hand (its level's "helper"): the player standing by it puts
// the prompt up, a tap fills the loader, and the figure runs for its point and is taken away.
TEST_F(TaskSceneTest, TheHelperRunsOffOnceThePlayerHasFilledTheHelpingLoader) {
  int mission = 0, level = 0;
  for (const MissionData& m : GameLevels()->missions)
    for (const LevelData& l : m.levels)
      if (l.helper && !l.hostage && !mission) {
        mission = m.number;
        level = l.number;
      }
  ASSERT_GT(mission, 0) << "no level has a helper without a hostage";
  Play(mission, level);
  GameObject* helper = GameObject::Find("Helper");
  ASSERT_NE(helper, nullptr);
  auto* look = helper->GetComponent<LookAtPlayer>();
  ASSERT_NE(look, nullptr);
  EXPECT_FALSE(Shown("TaskCanvas/Help"));

  WalkTo(data_->helper->at + glm::vec2(1.0f, 0.0f));
  ASSERT_TRUE(Shown("TaskCanvas/Help"));
  ASSERT_TRUE(Tap("TaskCanvas/Help"));
  EXPECT_FALSE(look->canRun) << "not before the loader fills";
  Seconds(1.7);
  ASSERT_TRUE(look->canRun);
  const glm::vec3 goal{data_->helper->runTo.x, 0, data_->helper->runTo.y};
  Ref<GameObject> gone = helper;
  const float before = glm::distance(helper->transform()->position(), goal);
  Seconds(2.0);
  ASSERT_TRUE(gone);
  EXPECT_LT(glm::distance(helper->transform()->position(), goal), before - 3.0f) << "it runs";
  Seconds(data_->helper->destroyTime);
  EXPECT_FALSE(gone) << "taken away after its time";
}

}  // namespace
}  // namespace rl

namespace rl {
namespace {

// Out of the box the briefing is on the subtitle line: each sentence whole, above the briefing's
// own box, while it is typed; it goes with the intro.
TEST_F(TaskSceneTest, TheBriefingStandsOnTheSubtitleLineSentenceBySentenceAboveItsBox) {
  Game_Controller* gc = Game_Controller::Instance();
  gc->selected_Mission = 1;
  gc->selected_Level = 1;
  world.LoadSceneNow(world.SceneIndex("GameePlay"));
  Frames(2);
  Subtitles* line = Subtitles::_instance.get();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->shown(), "Command to Ridgeline team.");
  const Rect plate = line->plate->gameObject()->GetComponent<ui::RectTransform>()->screenRect();
  const Rect box = Find("IntroCanvas/BriefingBox")->GetComponent<ui::RectTransform>()->screenRect();
  EXPECT_LE(plate.y + plate.h, box.y) << "the line stands above the briefing's box";
  Seconds(27 * 0.08 + 0.1);  // the first sentence and its space are typed
  EXPECT_EQ(line->shown(), "Enemy squads hold the pass below.");
  ASSERT_TRUE(Tap("HUD/Skip"));
  Seconds(1.3);
  EXPECT_FALSE(line->showing()) << "the briefing's words went with the intro";
}

// The command's radio calls frame a level: the call to start as the start button skips the
// intro, and the end's sting with its call as the complete or failed panel comes up; with the
// sound switched off, none of them.
TEST_F(TaskSceneTest, TheCommandsCallsAreHeardAtTheStartAndTheEndOfALevel) {
  struct Case {
    bool soundOn, completed;
  } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.soundOn ? "sound on, " : "sound off, ") +
                 (c.completed ? "completed" : "failed"));
    Prefs::SetInt("SoundValue", c.soundOn ? 0 : 1);
    heard_.Clear();
    Play(1, 1);
    auto heard = [&](const std::string& clip) {
      int n = 0;
      for (const AudioRecord& r : heard_.records())
        if (r.kind == AudioPlayKind::OneShot && r.clip == clip) ++n;
      return n;
    };
    EXPECT_EQ(heard("vo_level_start"), c.soundOn ? 1 : 0);
    UIController* flow = Game_Controller::Instance()->ref_UIController.get();
    ASSERT_NE(flow, nullptr);
    if (c.completed)
      flow->GameCompleted();
    else
      flow->GameFailed();
    Seconds(0.5);
    ASSERT_TRUE(Shown(c.completed ? "Panels/LevelCompletePanel" : "Panels/LevelFailedPanel"));
    const char* end = c.completed ? "level_complete_voice" : "level_failed_voice";
    EXPECT_EQ(heard(end), c.soundOn ? 1 : 0);
    EXPECT_EQ(heard(c.completed ? "level_failed_voice" : "level_complete_voice"), 0);
    Time::set_timeScale(1.0f);
  }
}

// Voice subtitles asked for: a voice of the level shows its words on a plate that holds them
// whole and stays inside the window, narrow or wide.
TEST_F(TaskSceneTest, AVoiceInTheLevelShowsItsWordsOnAPlateInsideAnyWindow) {
  options::Set(options::kSubtitlesVoice, 1);
  Play(1, 1);
  Sound_Controller* sounds = Game_Controller::Instance()->ref_soundController.get();
  ASSERT_NE(sounds, nullptr);
  Subtitles* line = Subtitles::_instance.get();
  ASSERT_NE(line, nullptr);
  sounds->voiceIndex = 1;
  sounds->playVoiceOvers();
  EXPECT_EQ(line->shown(), "Radio: Enemy spotted.");
  // Every voice the rig rotates through has words.
  for (const auto* list : {&sounds->VoiceOvers, &sounds->Voices_Alert, &sounds->DeathVoiceOvers,
                           &sounds->ref_vip_voices})
    for (const ClipPtr& clip : *list) EXPECT_FALSE(SubtitleFor(clip->name).empty()) << clip->name;
  const std::string longest =
      "Blow the barred door once the first squad is down and clear the rest.";
  for (const glm::ivec2 size :
       {glm::ivec2(800, 600), glm::ivec2(1280, 720), glm::ivec2(2560, 1080)}) {
    ui::SetScreenSize(size.x, size.y);
    ASSERT_TRUE(Subtitles::Show(longest, 5.0, SubtitleKind::Briefing));
    Frames(1);
    const Rect plate = line->plate->gameObject()->GetComponent<ui::RectTransform>()->screenRect();
    const Rect words = line->line->gameObject()->GetComponent<ui::RectTransform>()->screenRect();
    EXPECT_GE(plate.x, 0.0f) << size.x;
    EXPECT_LE(plate.x + plate.w, static_cast<float>(size.x)) << size.x;
    EXPECT_GE(plate.y, static_cast<float>(size.y) * 0.45f) << "low on the screen, " << size.x;
    EXPECT_LE(plate.y + plate.h, static_cast<float>(size.y)) << size.x;
    // The words, wrapped as the renderer wraps them, fit inside the plate.
    const float px = static_cast<float>(line->line->fontSize) *
                     line->plate->gameObject()->GetComponentInParent<ui::Canvas>()->scaleFactor();
    const glm::vec2 drawn = MeasureText(longest, px, words.w);
    EXPECT_LE(drawn.x, plate.w) << size.x;
    EXPECT_LE(drawn.y, plate.h) << size.x;
    EXPECT_GE(words.y, plate.y) << size.x;
  }
  ui::SetScreenSize(1280, 720);
}

}  // namespace
}  // namespace rl
