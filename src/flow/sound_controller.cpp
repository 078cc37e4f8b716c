/*
 * Routes the scene's sounds to its audio sources and scales them by the options. Awake binds the
 * shared music and effects source and claims the single registration, then Start begins the music.
 * The effect and voice methods, except ref_play_one_shot, pick a source, clip and group and hand
 * over to PlayChecked, PlayRotating or PlayIndexed, which test the sound setting, apply Gain and
 * pass the clip to Subtitle. Music takes another path: its level sits on the source, and
 * LevelMusic renews it when the options' version changes.
 */
#include "flow/sound_controller.h"

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_options.h"
#include "core/late_fields.h"
#include "flow/subtitles.h"
#include "platform/game_object.h"
#include "platform/log.h"

namespace rl {

Ref<Sound_Controller> Sound_Controller::_instance;

void Sound_Controller::Awake() {
  // Music and general effects share one source: effects are one-shots laid over the music.
  AudioSource* own = gameObject()->GetComponent<AudioSource>();
  if (!own) log::Warnf("Sound_Controller on '", gameObject()->path(), "' has no AudioSource");
  ref_AudioSourceBG = own;
  ref_audio = own;
  if (_instance && _instance.get() != this) {
    // The flag keeps Start from launching music on an object already marked for removal. Returning
    // here leaves both _instance and the game controller's reference on the controller that
    // registered first.
    removed_ = true;
    GameObject::Destroy(gameObject());
    return;
  }
  // Both references are set together: _instance decides whether a later controller is a duplicate,
  // while CurrentSounds reads the one in the game controller.
  _instance = this;
  Game_Controller::Instance()->ref_soundController = this;
}

void Sound_Controller::Start() {
  if (!removed_) Play_backGroundMusic();
}

// Comparing versions instead of gains means the level is worked out once per change, not in every
// frame.
void Sound_Controller::Update() {
  if (levelledAt_ != options::Version()) LevelMusic();
}

// The gains multiply, so a master of 0.5 with voices at 0.8 plays a voice at 0.4.
float Sound_Controller::Gain(Group group) {
  return options::MasterGain() *
         (group == Group::Voice ? options::VoiceGain() : options::EffectsGain());
}

// The version is recorded even when no music source is bound, so Update does not try again each
// frame. A source bound later gets its level at the next version change or the next call that
// starts music.
void Sound_Controller::LevelMusic() {
  levelledAt_ = options::Version();
  if (AudioSource* music = ref_AudioSourceBG.get())
    music->clipVolume = options::MasterGain() * options::MusicGain();
}

// With no settings accessor registered, sound counts as off.
bool Sound_Controller::SoundOn() {
  Constants* settings = CurrentConstants();
  return settings && settings->_Get_Sound_Status();
}

// The caption sits inside the source check, so a voice that is switched off or has no source puts
// no words on screen.
void Sound_Controller::PlayChecked(const Ref<AudioSource>& source, const ClipPtr& clip,
                                   Group group) {
  if (!SoundOn()) return;
  if (AudioSource* s = source.get()) {
    s->PlayOneShot(clip, Gain(group));
    Subtitle(clip, group);
  }
}

// Effects and null clips stop here; the null test must come before the clip is dereferenced.
void Sound_Controller::Subtitle(const ClipPtr& clip, Group group) {
  if (group == Group::Voice && clip) Subtitles::Caption(*clip);
}

// The index is a reference to the list's own member, so each list keeps its own place. When sound
// is off the call returns before the index moves, and the rotation later resumes at the same clip.
void Sound_Controller::PlayRotating(const Ref<AudioSource>& source,
                                    const std::vector<ClipPtr>& clips, int& index,
                                    std::string_view listName, Group group) {
  if (!SoundOn() || clips.empty() || !source) return;
  const int count = static_cast<int>(clips.size());
  if (index < 0 || index >= count) {
    // The list was shortened (or the index set from outside) since the last call.
    log::Warnf("Sound_Controller on '", gameObject()->path(), "': ", listName, " index ", index,
               " is outside its ", count, " clips; starting again at 0");
    index = 0;
  }
  // Playing and captioning both read the index, so it may move on only after them.
  source->PlayOneShot(clips[index], Gain(group));
  Subtitle(clips[index], group);
  // With three clips the index runs 0, 1, 2 and then 0 again, since 2 + 1 reaches the count.
  index = index + 1 >= count ? 0 : index + 1;
}

void Sound_Controller::PlayIndexed(const Ref<AudioSource>& source,
                                   const std::vector<ClipPtr>& clips, int index,
                                   std::string_view listName, Group group) {
  if (!SoundOn() || !source) return;
  // An index outside the list is neither wrapped nor clamped, unlike in PlayRotating; an empty
  // list ends here for any index.
  if (index < 0 || index >= static_cast<int>(clips.size())) {
    log::Warnf("Sound_Controller on '", gameObject()->path(), "': ", listName, " has ",
               clips.size(), " clips, no element ", index, "; nothing played");
    return;
  }
  source->PlayOneShot(clips[index], Gain(group));
  Subtitle(clips[index], group);
}

void Sound_Controller::Play_backGroundMusic() {
  Constants* settings = CurrentConstants();
  if (!settings) {
    log::Warnf("Sound_Controller on '", gameObject()->path(),
               "': no settings accessor registered, music not started");
    return;
  }
  // The music setting is read only at this point: when it is off the call starts nothing, but it
  // does not stop music that is already playing.
  if (!settings->_Get_Music_Status()) return;
  // Levelling comes before Play so that the music starts at the current gain.
  LevelMusic();
  if (AudioSource* music = ref_AudioSourceBG.get()) music->Play();
}

void Sound_Controller::StopBGSound() {
  if (AudioSource* music = ref_AudioSourceBG.get()) music->Stop();
}

// Clip and level are both in place before Play, so the new music does not start with the old clip
// or gain. Without a music source the call has no effect.
void Sound_Controller::ChangeBG_Music(ClipPtr clip) {
  if (AudioSource* music = ref_AudioSourceBG.get()) {
    music->clip = std::move(clip);
    LevelMusic();
    music->Play();
  }
}

void Sound_Controller::playVoiceOvers() {
  PlayRotating(ref_audio, VoiceOvers, voiceIndex, "VoiceOvers", Group::Voice);
}

// Index 7 is the eighth element, so a list of seven clips gives a warning and silence. voiceIndex
// is not touched, and playVoiceOvers goes on from where it was.
void Sound_Controller::play_Skip_Sound() {
  constexpr int kSkipVoiceOver = 7;
  PlayIndexed(ref_audio, VoiceOvers, kSkipVoiceOver, "VoiceOvers", Group::Voice);
}

void Sound_Controller::play_whistle_fishes() {
  PlayRotating(ref_audio, ref_whistles, whistle_Index, "ref_whistles", Group::Effects);
}

// Uses the same source as playDeathVoice but a separate index, so shouts and cries rotate
// independently.
void Sound_Controller::play_alert_Voices() {
  PlayRotating(ref_AudioSource_Enemies, Voices_Alert, alert_voiceIndex, "Voices_Alert",
               Group::Voice);
}

void Sound_Controller::playDeathVoice() {
  PlayRotating(ref_AudioSource_Enemies, DeathVoiceOvers, death_voiceIndex, "DeathVoiceOvers",
               Group::Voice);
}

void Sound_Controller::cage_HITSound() { PlayChecked(ref_audio, cage_hit, Group::Effects); }
void Sound_Controller::play_HeadShoot() {
  PlayChecked(ref_AudioSource_VIP, head_shoot, Group::Effects);
}

void Sound_Controller::play_VIP_voice(int index) {
  PlayIndexed(ref_AudioSource_VIP, ref_vip_voices, index, "ref_vip_voices", Group::Voice);
}

void Sound_Controller::play_Intraction_Sound() {
  PlayChecked(ref_AudioSource_VIP, civilianIntraction_Sound, Group::Effects);
}

// As members of the voice group, this clip and the failure clip follow the voice gain and are
// captioned if the subtitle table knows their names.
void Sound_Controller::playGameComplete() { PlayChecked(ref_audio, gameComplete, Group::Voice); }
void Sound_Controller::playGameFailed() { PlayChecked(ref_audio, gameFailed, Group::Voice); }
void Sound_Controller::ref_bomb_Planted() {
  PlayChecked(ref_audio, ref_bombPlanted, Group::Effects);
}
void Sound_Controller::ref_bomb_Difused() {
  PlayChecked(ref_audio, ref_bombDefused, Group::Effects);
}
void Sound_Controller::ref_terrorist_Wins() {
  PlayChecked(ref_audio, ref_terrorsitWin, Group::Effects);
}

// Calls the source directly instead of PlayChecked, which is how it passes by the sound switch;
// the master and effects gains still apply.
void Sound_Controller::ref_play_one_shot(ClipPtr clip) {
  if (AudioSource* effects = ref_audio.get()) effects->PlayOneShot(clip, Gain(Group::Effects));
}

void Sound_Controller::_BtnSound() { PlayChecked(ref_audio, ButtonSound, Group::Effects); }

// The rotation indexes are described along with the clips, so they can be set from outside;
// PlayRotating therefore checks its index on every call.
void Sound_Controller::Describe(TypeBuilder<Sound_Controller>& t) {
  using S = Sound_Controller;
  t.Field("ref_AudioSourceBG", &S::ref_AudioSourceBG)
      .Field("civilianIntraction_Sound", &S::civilianIntraction_Sound)
      .Field("head_shoot", &S::head_shoot)
      .Field("ref_AudioSource_Enemies", &S::ref_AudioSource_Enemies)
      .Field("ref_AudioSource_VIP", &S::ref_AudioSource_VIP)
      .Field("ButtonSound", &S::ButtonSound)
      .Field("cage_hit", &S::cage_hit)
      .Field("ref_bombPlanted", &S::ref_bombPlanted)
      .Field("ref_bombDefused", &S::ref_bombDefused)
      .Field("ref_terrorsitWin", &S::ref_terrorsitWin)
      .Field("VoiceOvers", &S::VoiceOvers)
      .Field("Voices_Alert", &S::Voices_Alert)
      .Field("ref_vip_voices", &S::ref_vip_voices)
      .Field("DeathVoiceOvers", &S::DeathVoiceOvers)
      .Field("gameComplete", &S::gameComplete)
      .Field("gameFailed", &S::gameFailed)
      .Field("ref_whistles", &S::ref_whistles)
      .Field("ref_audio", &S::ref_audio)
      .Field("whistle_Index", &S::whistle_Index)
      .Field("voiceIndex", &S::voiceIndex)
      .Field("death_voiceIndex", &S::death_voiceIndex)
      .Field("alert_voiceIndex", &S::alert_voiceIndex)
      .Static("_instance", &S::_instance)
      .Op("Play_backGroundMusic", &S::Play_backGroundMusic)
      .Op("StopBGSound", &S::StopBGSound)
      .Op("ChangeBG_Music", &S::ChangeBG_Music)
      .Op("playVoiceOvers", &S::playVoiceOvers)
      .Op("play_Skip_Sound", &S::play_Skip_Sound)
      .Op("play_whistle_fishes", &S::play_whistle_fishes)
      .Op("play_alert_Voices", &S::play_alert_Voices)
      .Op("playDeathVoice", &S::playDeathVoice)
      .Op("cage_HITSound", &S::cage_HITSound)
      .Op("play_HeadShoot", &S::play_HeadShoot)
      .Op("play_VIP_voice", &S::play_VIP_voice)
      .Op("play_Intraction_Sound", &S::play_Intraction_Sound)
      .Op("playGameComplete", &S::playGameComplete)
      .Op("playGameFailed", &S::playGameFailed)
      .Op("ref_bomb_Planted", &S::ref_bomb_Planted)
      .Op("ref_bomb_Difused", &S::ref_bomb_Difused)
      .Op("ref_terrorist_Wins", &S::ref_terrorist_Wins)
      .Op("ref_play_one_shot", &S::ref_play_one_shot)
      .Op("_BtnSound", &S::_BtnSound);
}

RL_REGISTER(Sound_Controller);

// The game controller's reference to the sound controller is described here, where the type
// is complete.
[[maybe_unused]] static const bool kSoundControllerFieldDescribed =
    DescribeLateField("ref_soundController", &Game_Controller::ref_soundController);

}  // namespace rl
