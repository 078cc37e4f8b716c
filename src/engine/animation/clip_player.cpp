/*
 * Turns a clip and a time into local joint poses, fading from the pose last shown. Bind finds the
 * joints and records their rest pose, Start picks the clip, Advance moves the time, and Show
 * samples the clip and writes the transforms. Keys are relative to the rest pose, and joints_,
 * rotation_ and position_ share the joint numbering of the MotionSet. Show writes nothing until
 * both Bind and Start have taken effect.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>
#include <cmath>

namespace rl::detail {

namespace {

/// The two keys around u and the eased fraction between them. A looping clip wraps
/// from its last key to its first; one that does not loop holds its first and last keys.
void Segment(const float* times, int n, float u, bool loop, int& a, int& b, float& f) {
  a = b = 0;
  f = 0.0f;
  if (n <= 1) return;
  if (u < times[0] || u >= times[n - 1]) {
    if (!loop) {
      a = b = (u < times[0]) ? 0 : n - 1;
      return;
    }
    // The gap runs from the last key through 1 to the first key of the next pass. With keys at 0,
    // 0.4 and 0.8, u = 0.85 gives span 0.2, into 0.05 and f = 0.25, which the easing below turns
    // into about 0.16.
    float span = times[0] + 1.0f - times[n - 1];
    float into = u >= times[n - 1] ? u - times[n - 1] : u + 1.0f - times[n - 1];
    a = n - 1;
    b = 0;
    f = span > 1e-6f ? into / span : 1.0f;
  } else {
    // k stops at n - 2 at the latest, so key k + 1 exists.
    int k = 0;
    while (k + 2 < n && times[k + 1] <= u) ++k;
    a = k;
    b = k + 1;
    float span = times[b] - times[a];
    f = span > 1e-6f ? (u - times[a]) / span : 1.0f;
  }
  f = std::clamp(f, 0.0f, 1.0f);
  f = f * f * (3.0f - 2.0f * f);  // ease in and out of every key
}

Transform* FindDescendant(Transform* root, const std::string& name) {
  // Breadth first, so a joint near the root wins over a deeper namesake.
  std::vector<Transform*> level = root->children();
  while (!level.empty()) {
    std::vector<Transform*> next;
    for (Transform* t : level) {
      if (t->gameObject()->name() == name) return t;
      next.insert(next.end(), t->children().begin(), t->children().end());
    }
    level.swap(next);
  }
  return nullptr;
}

}  // namespace

ClipPlayer::ClipPlayer(std::shared_ptr<const MotionSet> set) : set_(std::move(set)) {}

// Whatever pose the joints have at this moment becomes their rest pose.
void ClipPlayer::Bind(GameObject& root) {
  size_t n = set_->joints.size();
  joints_.assign(n, Joint{});
  for (size_t j = 0; j < n; ++j) {
    Transform* t = FindDescendant(root.transform(), set_->joints[j]);
    // A joint missing from the figure keeps its slot with an empty reference, because tracks
    // address joints by index.
    if (!t) continue;
    joints_[j].object = Ref<GameObject>(t->gameObject());
    joints_[j].restRotation = t->localRotation;
    joints_[j].restPosition = t->localPosition;
  }
  rotation_.assign(n, glm::quat(1, 0, 0, 0));
  fromRotation_ = rotation_;
  position_.assign(n, glm::vec3(0.0f));
  fromPosition_ = position_;
  for (size_t j = 0; j < n; ++j) {
    rotation_[j] = joints_[j].restRotation;
    position_[j] = joints_[j].restPosition;
  }
  shown_ = false;
  fadeLength_ = 0.0f;
  bound_ = true;
}

// The rest pose is restored first; otherwise Bind would record the animated pose as rest and the
// keys would be applied on top of it.
void ClipPlayer::Rebind(GameObject& root) {
  for (Joint& j : joints_) {
    if (GameObject* go = j.object.get()) {
      go->transform()->localRotation = j.restRotation;
      go->transform()->localPosition = j.restPosition;
    }
  }
  Bind(root);
}

void ClipPlayer::Start(int clip, bool loop, float fade, float normalizedStart) {
  // An invalid clip number leaves the current clip playing.
  if (clip < 0 || clip >= static_cast<int>(set_->clips.size())) return;
  // rotation_ and position_ hold the pose as last shown, mixed if a fade was running, so a fade
  // that interrupts another starts without a jump. Before anything has been shown there is no pose
  // to fade from.
  if (fade > 0.0f && shown_) {
    // Same sizes: the copies reuse the buffers.
    fromRotation_ = rotation_;
    fromPosition_ = position_;
    fadeLength_ = fade;
    fadeElapsed_ = 0.0f;
  } else {
    fadeLength_ = 0.0f;
  }
  clip_ = clip;
  loop_ = loop;
  time_ = std::max(0.0f, normalizedStart) * set_->clips[clip].length;
}

// True only on the step that crosses the end: with length 1, time 0.95 and a step of 0.1 it
// returns true, and false on the next step. The fade runs on dt alone, unaffected by rate.
bool ClipPlayer::Advance(float dt, float rate) {
  if (clip_ < 0) return false;
  if (fadeLength_ > 0.0f) {
    fadeElapsed_ += dt;
    if (fadeElapsed_ >= fadeLength_) fadeLength_ = 0.0f;
  }
  float length = set_->clips[clip_].length;
  bool wasAtEnd = time_ >= length;
  time_ += dt * rate;
  if (time_ < 0.0f) time_ = 0.0f;
  return !loop_ && !wasAtEnd && time_ >= length;
}

// Grows past 1 as time goes on: 2.5 in a looping clip is halfway through the third pass.
float ClipPlayer::normalizedTime() const {
  if (clip_ < 0) return 0.0f;
  return time_ / set_->clips[clip_].length;
}

bool ClipPlayer::atEnd() const { return clip_ >= 0 && !loop_ && normalizedTime() >= 1.0f; }

void ClipPlayer::Sample(const CompiledClip& clip, float u) {
  const MotionSet& s = *set_;
  // Every joint goes back to rest first, since a joint without a track in this clip would
  // otherwise keep its value from the last sample.
  for (size_t j = 0; j < joints_.size(); ++j) {
    rotation_[j] = joints_[j].restRotation;
    position_[j] = joints_[j].restPosition;
  }
  for (const CompiledTrack& t : clip.tracks) {
    int a, b;
    float f;
    if (t.rotCount > 0) {
      Segment(&s.rotTimes[t.rotFirst], t.rotCount, u, loop_, a, b, f);
      glm::quat q = glm::slerp(s.rotKeys[t.rotFirst + a], s.rotKeys[t.rotFirst + b], f);
      rotation_[t.joint] = joints_[t.joint].restRotation * q;
    }
    if (t.offCount > 0) {
      Segment(&s.offTimes[t.offFirst], t.offCount, u, loop_, a, b, f);
      position_[t.joint] += glm::mix(s.offKeys[t.offFirst + a], s.offKeys[t.offFirst + b], f);
    }
  }
}

void ClipPlayer::Show() {
  if (!bound_ || clip_ < 0) return;
  const CompiledClip& clip = set_->clips[clip_];
  float u = time_ / clip.length;
  // A looping clip keeps only the fraction, 2.5 becoming 0.5; one that does not loop holds its end
  // pose.
  u = loop_ ? u - std::floor(u) : std::min(u, 1.0f);
  Sample(clip, u);
  if (fadeLength_ > 0.0f) {
    float w = std::clamp(fadeElapsed_ / fadeLength_, 0.0f, 1.0f);
    for (size_t j = 0; j < joints_.size(); ++j) {
      // The mix is written back into rotation_ and position_, which is where Start picks up the
      // pose for the next fade.
      rotation_[j] = glm::slerp(fromRotation_[j], rotation_[j], w);
      position_[j] = glm::mix(fromPosition_[j], position_[j], w);
    }
  }
  for (size_t j = 0; j < joints_.size(); ++j) {
    GameObject* go = joints_[j].object.get();
    if (!go) continue;
    go->transform()->localRotation = rotation_[j];
    go->transform()->localPosition = position_[j];
  }
  shown_ = true;
}

}  // namespace rl::detail
