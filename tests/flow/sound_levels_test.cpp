// The options' sound levels: master, music, effects and voice, over the on/off switches.
#include <functional>
#include <string>

#include "core/game_options.h"
#include "sound_fixture.h"

namespace rl::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class SoundLevelsTest : public SoundTest {
 protected:
  /// The volume of the last record of a clip whose name starts with `clip` (a rotating list
  /// moves on), or -1 when none was played.
  float VolumeOf(const std::string& clip) const {
    float v = -1.0f;
    for (const AudioRecord& r : heard_.records())
      if (r.clip.starts_with(clip) && r.kind != AudioPlayKind::Stop) v = r.muted ? 0.0f : r.volume;
    return v;
  }
};

TEST_F(SoundLevelsTest, EachLevelScalesItsGroupAndZeroSilencesItInTheRecordedAudio) {
  Sound_Controller* sc = BuildScene();
  world.Frame(kFrame);
  struct Case {
    const char* what;
    std::function<void()> play;
    std::string clip;
    std::string_view group;  // the level that governs it
  };
  const Case cases[] = {
      {"effect", [sc] { sc->cage_HITSound(); }, "attack", options::kEffectsVolume},
      {"button", [sc] { sc->_BtnSound(); }, "click", options::kEffectsVolume},
      {"voice-over", [sc] { sc->playVoiceOvers(); }, "voice", options::kVoiceVolume},
      {"enemy voice", [sc] { sc->play_alert_Voices(); }, "alert", options::kVoiceVolume},
      {"hostage voice", [sc] { sc->play_VIP_voice(1); }, "vip1", options::kVoiceVolume},
  };
  for (const Case& c : cases) {
    for (std::string_view level : {options::kEffectsVolume, options::kVoiceVolume})
      options::Set(level, level == c.group ? 40 : 100);
    options::Set(options::kMasterVolume, 50);
    c.play();
    EXPECT_FLOAT_EQ(VolumeOf(c.clip), 0.2f) << c.what;
    options::Set(c.group, 0);
    c.play();
    EXPECT_FLOAT_EQ(VolumeOf(c.clip), 0.0f) << c.what << " at level 0";
    options::Set(c.group, 100);
    options::Set(options::kMasterVolume, 0);
    c.play();
    EXPECT_FLOAT_EQ(VolumeOf(c.clip), 0.0f) << c.what << " at master 0";
    options::Set(options::kMasterVolume, 100);
  }
}

TEST_F(SoundLevelsTest, TheMusicLevelReachesThePlayingMusicAndLeavesTheEffectsOnItsSource) {
  Sound_Controller* sc = BuildScene();
  world.Frame(kFrame);
  options::Set(options::kMusicVolume, 30);
  world.Frame(kFrame);
  EXPECT_FLOAT_EQ(music_->clipVolume, 0.3f);  // applied live, without a new Play
  sc->cage_HITSound();                        // an effect on the music's source
  EXPECT_FLOAT_EQ(VolumeOf("attack"), 1.0f);
  options::Set(options::kMusicVolume, 0);
  sc->Play_backGroundMusic();
  EXPECT_FLOAT_EQ(VolumeOf("menu_music"), 0.0f);
}

TEST_F(SoundLevelsTest, ASwitchedOffGroupStaysSilentWhateverItsLevel) {
  Sound_Controller* sc = BuildScene();
  world.Frame(kFrame);
  options::Set(options::kEffectsVolume, 100);
  options::Set(options::kVoiceVolume, 100);
  SoundOff();
  const size_t before = heard_.records().size();
  sc->cage_HITSound();
  sc->playVoiceOvers();
  EXPECT_EQ(heard_.records().size(), before);
  MusicOff();
  music_->Stop();
  const size_t stopped = heard_.records().size();
  sc->Play_backGroundMusic();
  EXPECT_EQ(heard_.records().size(), stopped);
}

}  // namespace
}  // namespace rl::test
