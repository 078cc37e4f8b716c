#pragma once
// A headless world with a fresh settings store, a recording audio backend and a small scene:
// the settings accessor, the sound controller on its music source, an enemy and a hostage source.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/game_controller.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "flow/sound_controller.h"
#include "platform/prefs.h"
#include "tests/core/core_fixture.h"

namespace rl::test {

/// One second of silence with a name.
inline ClipPtr Clip(const std::string& name) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sample_rate = 100;
  c->pcm.assign(100, 0);
  return c;
}

inline std::vector<ClipPtr> Clips(const std::string& stem, int count) {
  std::vector<ClipPtr> out;
  for (int i = 0; i < count; ++i) out.push_back(Clip(stem + std::to_string(i)));
  return out;
}

class SoundTest : public CoreTest {
 protected:
  SoundTest() { SetAudioBackend(&heard_); }
  ~SoundTest() override { SetAudioBackend(nullptr); }

  /// Builds the scene as a scene builder would (fields first, then Awake), without running a
  /// frame; `withSettings` false leaves out the settings accessor.
  Sound_Controller* BuildScene(bool withSettings = true) {
    World::Batch scene(world);
    if (withSettings) constants_ = GameObject::Create("Constants")->AddComponent<Constants>();
    GameObject* sounds = GameObject::Create("Sounds");
    music_ = sounds->AddComponent<AudioSource>();
    music_->clip = Clip("menu_music");
    music_->loop = true;
    music_->playOnAwake = false;
    auto* sc = sounds->AddComponent<Sound_Controller>();
    sc->ref_AudioSource_Enemies = GameObject::Create("Enemies")->AddComponent<AudioSource>();
    sc->ref_AudioSource_VIP = GameObject::Create("Hostage")->AddComponent<AudioSource>();
    sc->civilianIntraction_Sound = Clip("civilian");
    sc->head_shoot = Clip("head_shot");
    sc->ButtonSound = Clip("click");
    sc->cage_hit = Clip("attack");
    sc->ref_bombPlanted = Clip("bomb_planted");
    sc->ref_bombDefused = Clip("bomb_defused");
    sc->ref_terrorsitWin = Clip("enemy_wins");
    sc->VoiceOvers = Clips("voice", 8);
    sc->Voices_Alert = Clips("alert", 3);
    sc->ref_vip_voices = Clips("vip", 2);
    sc->DeathVoiceOvers = Clips("death", 3);
    sc->gameComplete = Clip("complete");
    sc->gameFailed = Clip("failed");
    sc->ref_whistles = Clips("whistle", 3);
    return sc;
  }

  /// Clip names of the records of one source and kind, in order.
  std::vector<std::string> Heard(const std::string& source,
                                 AudioPlayKind kind = AudioPlayKind::OneShot) const {
    std::vector<std::string> out;
    for (const AudioRecord& r : heard_.RecordsOf(source))
      if (r.kind == kind) out.push_back(r.clip);
    return out;
  }

  void SoundOff() { Prefs::SetInt("SoundValue", 1); }
  void MusicOff() { Prefs::SetInt("MusicValue", 1); }

  RecordingAudioBackend heard_;
  Constants* constants_ = nullptr;
  AudioSource* music_ = nullptr;
};

}  // namespace rl::test
