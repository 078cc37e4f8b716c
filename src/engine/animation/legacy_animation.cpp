/*
 * Plays one named clip of a motion set at a time on a game object, with an optional fade. Begin
 * looks the clip up and starts the player; Update binds the player to the object on first use,
 * advances it by scaled frame time and shows the pose. They share clip_, playing_ and dirty_, the
 * last asking for the pose to be shown once even when no time passes. A motion set has to be given
 * first, since without one no name is found.
 */
#include <algorithm>

#include "engine/animation/clip_player.h"
#include "engine/animation/motion_set.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/time.h"

namespace rl {

RL_REGISTER(Animation);

Animation::Animation() = default;
Animation::~Animation() = default;

void Animation::Describe(TypeBuilder<Animation>& t) {
  t.Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("wrapMode", &Animation::wrapMode)
      .Field("speed", &Animation::speed)
      .Property("isPlaying", [](const Animation& a) { return a.isPlaying(); })
      .Property("playing", [](const Animation& a) { return std::string(a.currentClip()); })
      .Op("Play", &Animation::PlayByName)
      .Op("CrossFade", &Animation::CrossFadeByName)
      .Op("Stop", &Animation::Stop);
}

// clip_ is an index into the old set and means nothing in the new one, so it is cleared along with
// the player; a clip must be played again afterwards.
void Animation::set_motions(std::shared_ptr<const MotionSet> motions) {
  motions_ = std::move(motions);
  player_.reset();
  clip_ = -1;
  playing_ = false;
  if (motions_) player_ = std::make_unique<detail::ClipPlayer>(motions_);
}

bool Animation::HasClip(std::string_view name) const {
  return motions_ && motions_->FindClip(name) >= 0;
}

// Loop and Once override the clip; any other mode leaves the choice to the clip's own flag.
bool Animation::LoopsNow() const {
  if (wrapMode == WrapMode::Loop) return true;
  if (wrapMode == WrapMode::Once) return false;
  return clip_ >= 0 && motions_->clips[clip_].loop;
}

bool Animation::Begin(std::string_view name, float fade) {
  int c = motions_ ? motions_->FindClip(name) : -1;
  if (c < 0) {
    int hash = Animator::StringToHash(name);
    if (std::find(warned_.begin(), warned_.end(), hash) == warned_.end()) {
      warned_.push_back(hash);
      log::Warnf("Animation on '", gameObject() ? gameObject()->path() : std::string("?"),
                 "': no clip \"", name, "\"; the pose is kept");
    }
    return false;
  }
  if (c == clip_ && playing_) return true;  // keeps its time, as a second Play does
  clip_ = c;
  // LoopsNow reads clip_, so clip_ has to be set before this call.
  player_->Start(c, LoopsNow(), fade, 0.0f);
  playing_ = true;
  dirty_ = true;
  return true;
}

bool Animation::Play(std::string_view name) { return Begin(name, 0.0f); }

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  return Begin(name, std::max(0.0f, fadeLength));
}

// clip_ is kept, so currentClip still names the clip, and playing it again starts it over because
// Begin's early return needs playing_.
void Animation::Stop() { playing_ = false; }

bool Animation::IsPlaying(std::string_view name) const {
  return playing_ && clip_ >= 0 && motions_->clips[clip_].name == name;
}

bool Animation::isPlaying() const { return playing_; }

std::string_view Animation::currentClip() const {
  return clip_ >= 0 ? std::string_view(motions_->clips[clip_].name) : std::string_view();
}

float Animation::normalizedTime() const { return player_ ? player_->normalizedTime() : 0.0f; }

void Animation::Start() {
  if (playAutomatically && !playing_ && !clip.empty()) Play(clip);
}

void Animation::Update() {
  if (!player_ || clip_ < 0) return;
  if (!player_->bound()) {
    player_->Bind(*gameObject());
    dirty_ = true;
  }
  // A stopped player, or one held at the end of its clip with no fade left, rests.
  if (!playing_ && !player_->fading() && !dirty_) return;
  float dt = Time::frameTime() * speed;
  // At speed 0 a newly begun clip still gets its first pose shown through dirty_; later updates
  // return here.
  if (dt <= 0.0f && !dirty_) return;
  if (dt > 0.0f) {
    player_->set_loop(LoopsNow());
    if (player_->Advance(dt, 1.0f)) playing_ = false;
  }
  player_->Show();
  dirty_ = false;
}

}  // namespace rl
