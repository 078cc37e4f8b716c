// The subtitle line under the voices the sound controller plays: the clip's words for the
// clip's length (never shorter than the shortest), the newest in place of the older, and with
// the options off nothing but the sound, as before.
#include <functional>
#include <string>

#include "core/game_options.h"
#include "sound_fixture.h"
#include "subtitle_line.h"

namespace rl::test {
namespace {

constexpr double kFrame = 1.0 / 60;

/// Silence of `seconds` under a clip's real name.
ClipPtr Voice(const std::string& name, double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sample_rate = 1000;
  c->SetSamples(std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f));
  return c;
}

class SubtitlesTest : public SoundTest {
 protected:
  SubtitlesTest() {
    {
      World::Batch scene(world);
      sc = BuildScene();
      sc->VoiceOvers = {Voice("voice_over_1", 0.5), Voice("voice_over_2", 0.5)};
      sc->Voices_Alert = {Voice("alert_3", 3.0)};
      sc->DeathVoiceOvers = {Voice("death_2", 2.0)};
      sc->ref_vip_voices = {Voice("hostage_1", 1.0), Voice("hostage_2", 1.0)};
      sc->gameComplete = Voice("level_complete", 2.5);
      sc->cage_hit = Voice("alert_1", 1.0);  // an effect, whatever its clip says
      line = BuildSubtitleLine();
    }
    world.Frame(kFrame);
  }
  void Seconds(double s) { world.RunFor(s, kFrame); }

  Sound_Controller* sc = nullptr;
  Subtitles* line = nullptr;
};

TEST_F(SubtitlesTest, APlayedVoiceShowsItsWordsForTheClipsLengthAndNoLess) {
  options::Set(options::kSubtitlesVoice, 1);
  struct Case {
    const char* what;
    std::function<void()> play;
    std::string words;
    double shown;  // seconds
  } cases[] = {
      {"radio (a short clip)", [this] { sc->playVoiceOvers(); }, "Radio: Move in, now.", 1.5},
      {"enemy alert", [this] { sc->play_alert_Voices(); }, "Enemy: Contact!", 3.0},
      {"enemy death", [this] { sc->playDeathVoice(); }, "[An enemy gasps and groans]", 2.0},
      {"hostage", [this] { sc->play_VIP_voice(1); }, "Hostage: Thank you!", 1.5},
      {"level complete", [this] { sc->playGameComplete(); }, "[Victory fanfare]", 2.5},
  };
  for (const Case& c : cases) {
    c.play();
    EXPECT_TRUE(line->showing()) << c.what;
    EXPECT_EQ(line->shown(), c.words) << c.what;
    EXPECT_EQ(line->line->text, c.words) << c.what;
    Seconds(c.shown - 0.05);
    EXPECT_TRUE(line->showing()) << c.what;
    Seconds(0.1);
    EXPECT_FALSE(line->showing()) << c.what;
    EXPECT_EQ(line->shown(), "") << c.what;
  }
}

TEST_F(SubtitlesTest, TheNewestLineReplacesTheOneShowingAndKeepsOnlyItsOwnTime) {
  options::Set(options::kSubtitlesVoice, 1);
  sc->play_alert_Voices();  // three seconds
  Seconds(0.5);
  sc->playVoiceOvers();  // its own 1.5 s from now
  EXPECT_EQ(line->shown(), "Radio: Move in, now.");
  Seconds(1.45);
  EXPECT_TRUE(line->showing());
  Seconds(0.1);
  EXPECT_FALSE(line->showing()) << "the alert's longer time went with its words";
}

TEST_F(SubtitlesTest, OptionsOffEffectsAndSilencedSoundShowNothingAndTheSoundIsAsBefore) {
  // Out of the box voice subtitles are off: the voice plays as always, no words show.
  sc->play_alert_Voices();
  sc->playVoiceOvers();
  EXPECT_FALSE(line->showing());
  EXPECT_EQ(Heard("Enemies"), (std::vector<std::string>{"alert_3"}));
  EXPECT_EQ(Heard("Sounds"), (std::vector<std::string>{"voice_over_1"}));
  // Effects never have words; a voice that the sound switch keeps quiet has none either.
  options::Set(options::kSubtitlesVoice, 1);
  sc->cage_HITSound();
  EXPECT_FALSE(line->showing());
  SoundOff();
  sc->play_alert_Voices();
  EXPECT_FALSE(line->showing());
  // The briefing's subtitles are on out of the box, and off when switched off.
  EXPECT_TRUE(Subtitles::Show("Clear every wave.", 1.0, SubtitleKind::Briefing));
  EXPECT_EQ(line->shown(), "Clear every wave.");
  Subtitles::Hide(SubtitleKind::Voice);  // another kind's line stays
  EXPECT_TRUE(line->showing());
  Subtitles::Hide(SubtitleKind::Briefing);
  EXPECT_FALSE(line->showing());
  options::Set(options::kSubtitlesBriefing, 0);
  EXPECT_FALSE(Subtitles::Show("Clear every wave.", 1.0, SubtitleKind::Briefing));
  EXPECT_FALSE(line->showing());
}

}  // namespace
}  // namespace rl::test
