// The stored "sound" flag mutes one source when the component first runs.
#include "flow/sound.h"
#include "sound_fixture.h"

namespace rl::test {
namespace {

// Runs the sound component on a new object for each stored value: 1 and 3 mute its source on the
// first frame, while 0 or no value leaves it audible.
TEST_F(SoundTest, StoredSoundFlagMutesTheSourceOnItsObject) {
  struct Case {
    int stored;  // -1: absent
    bool muted;
  };
  for (Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{3, true}}) {
    // Drops the flag of the previous turn, so that -1 really means no stored value.
    store_->Clear();
    if (c.stored >= 0) Prefs::SetInt("sound", c.stored);
    GameObject* go = GameObject::Create("Ambience");
    auto* source = go->AddComponent<AudioSource>();
    source->playOnAwake = false;
    go->AddComponent<sound>();
    EXPECT_FALSE(source->mute()) << "before its first run, stored " << c.stored;
    world.Frame(1.0 / 60);
    EXPECT_EQ(source->mute(), c.muted) << "stored " << c.stored;
    heard_.Clear();
    source->PlayOneShot(Clip("wind"));
    ASSERT_EQ(heard_.records().size(), 1u);
    EXPECT_EQ(heard_.records()[0].muted, c.muted) << "stored " << c.stored;
    // Removed before the next turn builds another Ambience.
    GameObject::Destroy(go);
    world.Frame(1.0 / 60);
  }
}

}  // namespace
}  // namespace rl::test
