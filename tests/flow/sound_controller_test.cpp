// The sound controller: registration, music, checked effects and the rotating voice lists.
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/scene.h"
#include "sound_fixture.h"

namespace rl::test {
namespace {

// Checks Sound_Controller by the records its sources leave in heard_. Tests build the scene, which
// wires clips and sources but runs no frame, then call methods directly or by name through
// CallOperation and compare the clip names heard on each source. Background music waits for the
// controller's first frame, so a test that runs none hears only what it asks for. The stored
// SoundValue and MusicValue mean on at 0 and off at 1. The tables kRotations and kEffects let one
// test body cover a whole group of methods.
constexpr double kFrame = 1.0 / 60;

TEST_F(SoundTest, RegistersOnItsOwnSourceAndStartsTheMusicOnItsFirstRun) {
  Sound_Controller* sc = BuildScene();
  EXPECT_EQ(sc->ref_AudioSourceBG.get(), music_);
  EXPECT_EQ(sc->ref_audio.get(), music_);
  EXPECT_EQ(Game_Controller::Instance()->ref_soundController.get(), sc);
  EXPECT_EQ(Sound_Controller::_instance.get(), sc);
  EXPECT_TRUE(Heard("Sounds", AudioPlayKind::Play).empty());  // not before its first run
  world.Frame(kFrame);
  EXPECT_EQ(Heard("Sounds", AudioPlayKind::Play), (std::vector<std::string>{"menu_music"}));
  EXPECT_TRUE(music_->isPlaying());
  EXPECT_EQ(sc->voiceIndex + sc->whistle_Index + sc->alert_voiceIndex + sc->death_voiceIndex, 0);
}

TEST_F(SoundTest, SecondControllerRemovesItsObjectAndPlaysNothing) {
  Sound_Controller* first = BuildScene();
  GameObject* other = GameObject::Create("More sounds");
  other->AddComponent<AudioSource>()->clip = Clip("other_music");
  other->GetComponent<AudioSource>()->playOnAwake = false;
  // The Ref turns false once its object is destroyed, so it can be asked after the frame, when the
  // plain pointer can no longer be used.
  Ref<GameObject> otherRef(other);
  other->AddComponent<Sound_Controller>();
  world.Frame(kFrame);
  EXPECT_FALSE(otherRef);
  EXPECT_TRUE(Heard("More sounds", AudioPlayKind::Play).empty());
  EXPECT_EQ(Game_Controller::Instance()->ref_soundController.get(), first);
}

TEST_F(SoundTest, EachSceneBringsItsOwnControllerWithFreshRotations) {
  Scenes::Register("Menu", [this] { BuildScene(); });
  Scenes::Register("Level", [this] { BuildScene(false); });
  world.LoadSceneNow(0);
  world.Frame(kFrame);
  auto* menu = Game_Controller::Instance()->ref_soundController.get();
  // Moves the menu's index to 1, so that the 0 found in the level shows the count belongs to each
  // controller and is not carried over.
  menu->playVoiceOvers();
  EXPECT_EQ(menu->voiceIndex, 1);
  ASSERT_TRUE(Scenes::LoadScene("Level"));
  world.Frame(kFrame);
  auto* level = Game_Controller::Instance()->ref_soundController.get();
  ASSERT_NE(level, nullptr);
  EXPECT_NE(level, menu);
  EXPECT_EQ(level->voiceIndex, 0);
}

// One rotating list: op is the name given to CallOperation, source the object that must be heard,
// stem both selects the list in ListOf and names its clips, and index points at the member holding
// the next position.
struct RotationCase {
  const char* op;
  const char* source;
  const char* stem;
  int Sound_Controller::*index;
};

const RotationCase kRotations[] = {
    {"playVoiceOvers", "Sounds", "voice", &Sound_Controller::voiceIndex},
    {"play_whistle_fishes", "Sounds", "whistle", &Sound_Controller::whistle_Index},
    {"play_alert_Voices", "Enemies", "alert", &Sound_Controller::alert_voiceIndex},
    {"playDeathVoice", "Enemies", "death", &Sound_Controller::death_voiceIndex},
};

// Returns a reference so that a test can replace the list in place. A stem that matches none of
// the three names falls through to DeathVoiceOvers, so a new list needs its own line here.
std::vector<ClipPtr>& ListOf(Sound_Controller* sc, const std::string& stem) {
  if (stem == "voice") return sc->VoiceOvers;
  if (stem == "whistle") return sc->ref_whistles;
  if (stem == "alert") return sc->Voices_Alert;
  return sc->DeathVoiceOvers;
}

TEST_F(SoundTest, RotatingListsPlayInOrderAndWrap) {
  Sound_Controller* sc = BuildScene();
  for (const RotationCase& c : kRotations) {
    ListOf(sc, c.stem) = Clips(c.stem, 3);
    heard_.Clear();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(sc->CallOperation(c.op));
    const std::string s = c.stem;
    EXPECT_EQ(Heard(c.source),
              (std::vector<std::string>{s + "0", s + "1", s + "2", s + "0", s + "1"}))
        << c.op;
    // Five calls over three clips play 0, 1, 2, 0, 1 and leave the index at 2, the next clip to
    // play.
    EXPECT_EQ(sc->*c.index, 2) << c.op;
  }
}

TEST_F(SoundTest, SoundOffHoldsTheRotationWhereItStopped) {
  Sound_Controller* sc = BuildScene();
  for (const RotationCase& c : kRotations) {
    Prefs::SetInt("SoundValue", 0);
    ListOf(sc, c.stem) = Clips(c.stem, 3);
    heard_.Clear();
    sc->CallOperation(c.op);
    SoundOff();
    // Calls made while sound is off must neither play nor advance. If these four did advance, the
    // index would go from 1 to 5 mod 3 = 2 and the next clip heard would be the third instead of
    // the second.
    for (int i = 0; i < 4; ++i) sc->CallOperation(c.op);
    EXPECT_EQ(sc->*c.index, 1) << c.op;
    Prefs::SetInt("SoundValue", 0);
    sc->CallOperation(c.op);
    const std::string s = c.stem;
    EXPECT_EQ(Heard(c.source), (std::vector<std::string>{s + "0", s + "1"})) << c.op;
  }
}

// One checked effect: args go to CallOperation along with op, and clip is the name BuildScene gave
// the clip that should be heard on source.
struct EffectCase {
  const char* op;
  std::vector<Value> args;
  const char* source;
  const char* clip;
};

// play_VIP_voice counts from zero, so 1 gives vip1. play_Skip_Sound takes element 7 of VoiceOvers,
// the last of the eight that BuildScene makes.
const EffectCase kEffects[] = {
    {"cage_HITSound", {}, "Sounds", "attack"},
    {"play_HeadShoot", {}, "Hostage", "head_shot"},
    {"play_Intraction_Sound", {}, "Hostage", "civilian"},
    {"play_VIP_voice", {Value(1)}, "Hostage", "vip1"},
    {"play_Skip_Sound", {}, "Sounds", "voice7"},
    {"playGameComplete", {}, "Sounds", "complete"},
    {"playGameFailed", {}, "Sounds", "failed"},
    {"ref_bomb_Planted", {}, "Sounds", "bomb_planted"},
    {"ref_bomb_Difused", {}, "Sounds", "bomb_defused"},
    {"ref_terrorist_Wins", {}, "Sounds", "enemy_wins"},
    {"_BtnSound", {}, "Sounds", "click"},
};

TEST_F(SoundTest, EffectsPlayOnceOnTheirSourceOnlyWhileSoundIsOn) {
  Sound_Controller* sc = BuildScene();
  for (const EffectCase& c : kEffects) {
    heard_.Clear();
    Prefs::SetInt("SoundValue", 0);
    ASSERT_TRUE(sc->CallOperation(c.op, c.args));
    EXPECT_EQ(Heard(c.source), (std::vector<std::string>{c.clip})) << c.op;
    // Heard looks at one source and at one-shots only; the total also catches an extra record of
    // another kind or on another source.
    EXPECT_EQ(heard_.records().size(), 1u) << c.op;
    SoundOff();
    sc->CallOperation(c.op, c.args);
    // The records are not cleared after the audible call, so a count still at 1 means the silent
    // call added nothing.
    EXPECT_EQ(heard_.records().size(), 1u) << c.op << " with sound off";
  }
}

TEST_F(SoundTest, WithNoSettingsAccessorNothingIsHeard) {
  Sound_Controller* sc = BuildScene(/*withSettings=*/false);
  log::Capture capture;
  world.Frame(kFrame);  // the first run asks for the music
  EXPECT_TRUE(capture.Contains("no settings accessor"));
  // Both switches are still on in the fresh store, so the silence comes from the absent accessor
  // and not from a setting.
  for (const EffectCase& c : kEffects) sc->CallOperation(c.op, c.args);
  for (const RotationCase& c : kRotations) sc->CallOperation(c.op);
  EXPECT_TRUE(heard_.records().empty());
  EXPECT_EQ(sc->voiceIndex, 0);
}

TEST_F(SoundTest, ChangedMusicPlaysEvenWithMusicOffWhileTheRestartDoesNot) {
  MusicOff();
  Sound_Controller* sc = BuildScene();
  world.Frame(kFrame);
  EXPECT_TRUE(Heard("Sounds", AudioPlayKind::Play).empty());
  sc->Play_backGroundMusic();
  EXPECT_TRUE(Heard("Sounds", AudioPlayKind::Play).empty());
  // ChangeBG_Music puts the clip on the music source and plays it without regard to MusicValue, so
  // a caller that wants the switch respected has to check it first.
  sc->ChangeBG_Music(Clip("loading_music"));
  EXPECT_EQ(Heard("Sounds", AudioPlayKind::Play), (std::vector<std::string>{"loading_music"}));
  EXPECT_EQ(music_->clip->name, "loading_music");
}

TEST_F(SoundTest, GivenOneShotPlaysEvenWithSoundOff) {
  SoundOff();
  Sound_Controller* sc = BuildScene();
  sc->ref_play_one_shot(Clip("sting"));
  EXPECT_EQ(Heard("Sounds"), (std::vector<std::string>{"sting"}));
}

TEST_F(SoundTest, EndVoicesPlayOnTheEffectsSourceRightAfterTheMusicStops) {
  Sound_Controller* sc = BuildScene();
  world.Frame(kFrame);
  for (const char* voice : {"playGameComplete", "playGameFailed"}) {
    heard_.Clear();
    // Music and effects share the Sounds source, so the order of the two records matters. On the
    // second pass the music is already silent, and StopBGSound must still leave a stop record.
    sc->StopBGSound();
    sc->CallOperation(voice);
    const auto& r = heard_.records();
    ASSERT_EQ(r.size(), 2u) << voice;
    EXPECT_EQ(r[0].kind, AudioPlayKind::Stop);
    EXPECT_EQ(r[1].kind, AudioPlayKind::OneShot);
    EXPECT_EQ(r[0].source, "Sounds");
    EXPECT_EQ(r[1].source, "Sounds");
    EXPECT_FALSE(music_->isPlaying());
  }
}

TEST_F(SoundTest, MusicSwitchStopsAtOnceAndStartsAgain) {
  BuildScene();
  world.Frame(kFrame);
  ASSERT_TRUE(music_->isPlaying());
  heard_.Clear();
  // 1 switches the music off. No frame runs before the checks, so the setter itself has to stop
  // the music, and below start it again.
  constants_->_Set_Music_Status(1);
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_EQ(Heard("Sounds", AudioPlayKind::Stop), (std::vector<std::string>{"menu_music"}));
  constants_->_Set_Music_Status(0);
  EXPECT_TRUE(music_->isPlaying());
  EXPECT_EQ(Heard("Sounds", AudioPlayKind::Play), (std::vector<std::string>{"menu_music"}));
}

TEST_F(SoundTest, SoundSwitchClicksOnlyWhenTurnedOn) {
  BuildScene();
  constants_->_Set_Sound_Status(1);
  EXPECT_TRUE(Heard("Sounds").empty());
  constants_->_Set_Sound_Status(0);
  EXPECT_EQ(Heard("Sounds"), (std::vector<std::string>{"click"}));
}

TEST_F(SoundTest, ShortOrEmptyListsPlayNothing) {
  Sound_Controller* sc = BuildScene();
  log::Capture capture;
  sc->VoiceOvers = Clips("voice", 3);  // no element 7 for the skip sound
  sc->play_Skip_Sound();
  // BuildScene gives two hostage voices, so the valid indexes are 0 and 1; 2 is just past the end
  // and -1 is below the start.
  sc->play_VIP_voice(2);
  sc->play_VIP_voice(-1);
  sc->ref_whistles.clear();
  sc->play_whistle_fishes();
  EXPECT_TRUE(heard_.records().empty());
  EXPECT_EQ(sc->whistle_Index, 0);
  EXPECT_TRUE(capture.Contains("VoiceOvers"));
  EXPECT_TRUE(capture.Contains("ref_vip_voices"));
}

TEST_F(SoundTest, RotationPastAShortenedListStartsAgainAtTheFirst) {
  Sound_Controller* sc = BuildScene();
  log::Capture capture;
  // Index 6 fits the eight clips from BuildScene but not the three put in their place. The call
  // plays voice0, moves the index to 1 and logs the list's name.
  sc->voiceIndex = 6;
  sc->VoiceOvers = Clips("voice", 3);
  sc->playVoiceOvers();
  EXPECT_EQ(Heard("Sounds"), (std::vector<std::string>{"voice0"}));
  EXPECT_EQ(sc->voiceIndex, 1);
  EXPECT_TRUE(capture.Contains("VoiceOvers"));
}

TEST_F(SoundTest, DescribedForTheDriverWithClipsByName) {
  SetClipResolver(
      [](std::string_view name) { return name == "boss_music" ? Clip("boss_music") : nullptr; });
  Sound_Controller* sc = BuildScene();
  ASSERT_TRUE(sc->CallOperation("ChangeBG_Music", {Value("boss_music")}));
  EXPECT_EQ(Heard("Sounds", AudioPlayKind::Play), (std::vector<std::string>{"boss_music"}));
  {
    log::Capture capture;
    // A name the resolver answers with null makes the whole operation fail.
    EXPECT_FALSE(sc->CallOperation("ChangeBG_Music", {Value("no_such_clip")}));
  }
  // The resolver is set through a free function and not held by the fixture, so it is cleared here
  // to keep it out of later tests.
  SetClipResolver({});
  const TypeInfo& type = sc->type();
  EXPECT_EQ(type.FindField("VoiceOvers")->get(static_cast<Component*>(sc)).asArray().size(), 8u);
  // A reference to a source reads as the name of its object, and so do _instance and the game
  // controller's reference below.
  EXPECT_EQ(type.FindField("ref_AudioSource_Enemies")->get(static_cast<Component*>(sc)),
            Value("Enemies"));
  EXPECT_EQ(type.FindStatic("_instance")->get(), Value("Sounds"));
  // The game controller's reference is described by the controller's own library.
  const FieldInfo* ref = TypeOf<Game_Controller>().FindField("ref_soundController");
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->get(static_cast<Component*>(Game_Controller::Instance())), Value("Sounds"));
  EXPECT_EQ(TypeOf<Game_Controller>().fields.front().name, "ref_soundController");
}

}  // namespace
}  // namespace rl::test
