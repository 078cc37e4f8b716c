#include "content/sound_rig.h"

#include "flow/sound_controller.h"
#include "platform/game_object.h"
#include "platform/sounds.h"

namespace rl {

namespace {

AudioSource* AddSource(GameObject* go, bool loop) {
  auto* source = go->AddComponent<AudioSource>();
  source->loop = loop;
  source->playOnAwake = false;
  return source;
}

}  // namespace

Sound_Controller* BuildSoundController(const char* musicClip) {
  GameObject* root = GameObject::Create("Sound_Controller");
  AudioSource* music = AddSource(root, true);
  music->clip = SoundClip(musicClip);

  GameObject* enemies = GameObject::Create("EnemyVoices");
  enemies->transform()->SetParent(root->transform());
  GameObject* hostage = GameObject::Create("HostageVoices");
  hostage->transform()->SetParent(root->transform());

  auto* sc = root->AddComponent<Sound_Controller>();
  sc->ref_AudioSource_Enemies = AddSource(enemies, false);
  sc->ref_AudioSource_VIP = AddSource(hostage, false);
  sc->civilianIntraction_Sound = SoundClip("civilian_interaction");
  sc->head_shoot = SoundClip("head_shot");
  sc->ButtonSound = SoundClip("button_click");
  sc->cage_hit = SoundClip("cage_hit");
  sc->ref_bombPlanted = SoundClip("bomb_planted");
  sc->ref_bombDefused = SoundClip("bomb_defused");
  sc->ref_terrorsitWin = SoundClip("enemy_wins");
  // Voice-over 7 doubles as the skip sound, heard as the level starts, so the list needs at
  // least eight lines and the eighth is the command's call to start.
  sc->VoiceOvers = SoundClipFamily("voice_over");
  if (sc->VoiceOvers.size() >= 8) sc->VoiceOvers[7] = SoundClip("vo_level_start");
  sc->Voices_Alert = SoundClipFamily("alert");
  sc->ref_vip_voices = SoundClipFamily("hostage");
  sc->DeathVoiceOvers = SoundClipFamily("death");
  // The level's end: its music sting with the command's radio call over it.
  sc->gameComplete = SoundClip("level_complete_voice");
  sc->gameFailed = SoundClip("level_failed_voice");
  sc->ref_whistles = SoundClipFamily("whistle");
  return sc;
}

}  // namespace rl
