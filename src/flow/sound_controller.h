#pragma once
// The one place that plays the scene's music, effects and voice lines.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/sound_controller_hooks.h"
#include "platform/audio_source.h"

namespace rl {

/// One per scene, reached through Game_Controller::ref_soundController. Effects and voices are
/// heard only while the settings accessor says sound is on, music only while music is on. Clip
/// lists rotate: one element per call, in order, wrapping to the first. Every voice it plays
/// puts its words on the subtitle line (flow/subtitles.h).
class Sound_Controller : public Component, public SoundControllerHooks {
  RL_COMPONENT(Sound_Controller)
 public:
  Ref<AudioSource> ref_AudioSourceBG;  // music; the first source on this object
  ClipPtr civilianIntraction_Sound;
  ClipPtr head_shoot;
  Ref<AudioSource> ref_AudioSource_Enemies;  // enemy voices
  Ref<AudioSource> ref_AudioSource_VIP;      // hostage voices, interaction, head shots
  ClipPtr ButtonSound;
  ClipPtr cage_hit;
  ClipPtr ref_bombPlanted;
  ClipPtr ref_bombDefused;
  ClipPtr ref_terrorsitWin;
  std::vector<ClipPtr> VoiceOvers;  // element 7 doubles as the skip sound
  std::vector<ClipPtr> Voices_Alert;
  std::vector<ClipPtr> ref_vip_voices;
  std::vector<ClipPtr> DeathVoiceOvers;
  ClipPtr gameComplete;
  ClipPtr gameFailed;
  std::vector<ClipPtr> ref_whistles;
  Ref<AudioSource> ref_audio;  // general effects; the same source as the music
  /// The registered controller.
  static Ref<Sound_Controller> _instance;
  int whistle_Index = 0;
  int voiceIndex = 0;
  int death_voiceIndex = 0;
  int alert_voiceIndex = 0;

  /// Takes this object's first audio source for music and effects, then registers, or removes
  /// its whole object when another controller is still registered.
  void Awake() override;
  /// Starts the music.
  void Start() override;
  /// Keeps the music at the music level of the options as it changes.
  void Update() override;

  /// Starts the music source with its clip, when music is on.
  void Play_backGroundMusic() override;
  /// Stops the music source.
  void StopBGSound();
  /// Makes `clip` the music and starts it, whatever the music setting.
  void ChangeBG_Music(ClipPtr clip);
  /// The next voice-over.
  void playVoiceOvers();
  /// Voice-over 7.
  void play_Skip_Sound();
  /// The next whistle.
  void play_whistle_fishes();
  /// The next enemy alert shout, on the enemy source.
  void play_alert_Voices();
  /// The next enemy death cry, on the enemy source.
  void playDeathVoice();
  /// The enemy attack effect.
  void cage_HITSound();
  /// The head-shot effect, on the hostage source.
  void play_HeadShoot();
  /// Hostage voice `index`, on the hostage source.
  void play_VIP_voice(int index);
  /// The civilian interaction effect, on the hostage source.
  void play_Intraction_Sound();
  /// The level-complete voice.
  void playGameComplete();
  /// The level-failed voice.
  void playGameFailed();
  void ref_bomb_Planted();
  void ref_bomb_Difused();
  void ref_terrorist_Wins();
  /// `clip` on the effects source, whatever the sound setting.
  void ref_play_one_shot(ClipPtr clip);
  /// The button click.
  void _BtnSound() override;

  AudioSource* musicSource() const override { return ref_AudioSourceBG.get(); }

  static void Describe(TypeBuilder<Sound_Controller>& t);

 private:
  /// True when the settings accessor is registered and says sound is on.
  static bool SoundOn();
  /// The sound groups the options level apart; music is levelled on its source.
  enum class Group { Effects, Voice };
  static float Gain(Group group);
  /// Sets the music source's clip gain from the options.
  void LevelMusic();
  /// A voice just played: its words on the subtitle line (when subtitles are on).
  static void Subtitle(const ClipPtr& clip, Group group);
  /// Plays `clip` once on `source` after the sound check, at its group's level.
  void PlayChecked(const Ref<AudioSource>& source, const ClipPtr& clip, Group group);
  /// Plays `clips[index]` once on `source` and moves `index` on, wrapping; after the sound
  /// check, and not at all for an empty list.
  void PlayRotating(const Ref<AudioSource>& source, const std::vector<ClipPtr>& clips, int& index,
                    std::string_view listName, Group group);
  /// Plays `clips[index]` once on `source` after the sound check; a warning when out of range.
  void PlayIndexed(const Ref<AudioSource>& source, const std::vector<ClipPtr>& clips, int index,
                   std::string_view listName, Group group);

  bool removed_ = false;          // a second controller: its object is on its way out
  std::uint64_t levelledAt_ = 0;  // the options' version the music was levelled at
};

}  // namespace rl
