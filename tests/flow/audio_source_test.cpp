// Audio sources and the recording backend they play through in headless runs.
#include "platform/log.h"
#include "sound_fixture.h"

namespace rl::test {
namespace {

// Checks what an AudioSource leaves in the recording backend and what it reports about itself:
// whether it plays, its mute and its clip. The AudioSourceTest cases share the fixture's world and
// backend, and Source() gives each a configured object. The last test stands apart, with its own
// world and a four-record backend that it swaps in and out again.
constexpr double kFrame = 1.0 / 60;

class AudioSourceTest : public SoundTest {
 protected:
  // The batch holds back Awake until it leaves scope at the return, so the clip and playOnAwake
  // are already set when the source wakes.
  AudioSource* Source(const char* name, ClipPtr clip, bool playOnAwake = false) {
    World::Batch batch(world);
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = playOnAwake;
    return s;
  }
};

TEST_F(AudioSourceTest, ClipPlaysForItsLengthUnlessItLoops) {
  AudioSource* once = Source("once", Clip("one_second"));
  AudioSource* looping = Source("looping", Clip("loop"));
  looping->loop = true;
  once->Play();
  looping->Play();
  EXPECT_TRUE(once->isPlaying());
  world.RunFor(0.9, kFrame);
  EXPECT_TRUE(once->isPlaying());
  // 0.9 s plus 0.2 s makes 1.1 s, just past the end of the one-second clip.
  world.RunFor(0.2, kFrame);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looping->isPlaying());
  looping->Stop();
  EXPECT_FALSE(looping->isPlaying());
  // Two plays and one stop: a clip that runs out by itself adds no record, so the stop has index
  // 2.
  ASSERT_EQ(heard_.records().size(), 3u);
  EXPECT_EQ(KindName(heard_.records()[2].kind), "stop");
  EXPECT_EQ(heard_.records()[2].clip, "loop");
}

TEST_F(AudioSourceTest, OneShotsOverlayAtTheScaledVolumeAndKeepTheClip) {
  AudioSource* s = Source("gun", Clip("music"));
  s->volume = 0.5f;
  s->Play();
  s->PlayOneShot(Clip("bang"), 0.5f);
  s->set_mute(true);
  s->PlayOneShot(Clip("bang"));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->clip->name, "music");
  const auto& r = heard_.records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].kind, AudioPlayKind::OneShot);
  // The source's 0.5 times the call's 0.5 gives 0.25. Muting afterwards leaves this record alone,
  // and a muted record still carries its volume.
  EXPECT_FLOAT_EQ(r[1].volume, 0.25f);
  EXPECT_FALSE(r[1].muted);
  EXPECT_TRUE(r[2].muted);
  EXPECT_EQ(ToValue(r[2]).ToJson(),
            R"({"source":"gun","clip":"bang","kind":"one-shot","muted":true,"volume":0.5})");
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEnableAndDisablingSilences) {
  AudioSource* s = Source("radio", Clip("song"), /*playOnAwake=*/true);
  EXPECT_EQ(heard_.RecordsOf("radio").size(), 1u);
  EXPECT_TRUE(s->isPlaying());
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  {
    log::Capture capture;
    s->PlayOneShot(Clip("static"));
    EXPECT_TRUE(capture.Contains("disabled"));
  }
  s->gameObject()->SetActive(true);
  EXPECT_EQ(heard_.RecordsOf("radio").size(), 2u);  // played again on enable
}

TEST_F(AudioSourceTest, NothingToPlayRecordsNothing) {
  AudioSource* s = Source("empty", nullptr);
  s->Play();
  log::Capture capture;
  s->PlayOneShot(nullptr);
  EXPECT_TRUE(capture.Contains("without a clip"));
  EXPECT_TRUE(heard_.records().empty());
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DescribedMuteGoesThroughTheSetter) {
  AudioSource* s = Source("muted", Clip("x"));
  const FieldInfo* mute = s->type().FindField("mute");
  ASSERT_NE(mute, nullptr);
  ASSERT_TRUE(mute->set(static_cast<Component*>(s), Value(true)));
  EXPECT_TRUE(s->mute());
  EXPECT_EQ(s->type().FindField("clip")->get(static_cast<Component*>(s)), Value("x"));
}

TEST(RecordingAudioBackend, KeepsTheNewestRecordsWhenFull) {
  World world;
  world.MakeCurrent();
  RecordingAudioBackend small(4);
  AudioBackend* before = SetAudioBackend(&small);
  auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
  s->playOnAwake = false;
  for (int i = 0; i < 6; ++i) s->PlayOneShot(Clip("c" + std::to_string(i)));
  // The earlier backend goes back before the assertion below, which can leave the test early while
  // small is about to be destroyed.
  SetAudioBackend(before);
  ASSERT_LE(small.records().size(), 4u);
  EXPECT_EQ(small.records().back().clip, "c5");
  // The backend may keep fewer than four: with four left the oldest is c2, with three it is c3.
  EXPECT_EQ(small.records().front().clip, "c" + std::to_string(6 - small.records().size()));
}

}  // namespace
}  // namespace rl::test
