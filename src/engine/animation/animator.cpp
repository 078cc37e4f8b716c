/*
 * Runs a one-layer state machine over an AnimatorController and leaves the posing to a ClipPlayer.
 * The parameter setters only write into params_, one float per controller parameter; Update then
 * takes transitions, advances the clip, follows a state's `next` at the clip's end and shows the
 * pose. Play and CrossFade change the state at once, yet the joints move only at the next Update.
 * state_ is -1 until the entry state has started, and dirty_ makes Update show the pose once even
 * when no time passes.
 */
#include <algorithm>
#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/animation/motion_set.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/time.h"

namespace rl {

RL_REGISTER(Animator);

namespace {
// Keys of the once-only warnings: a kind in the high bits, a hash or number below.
constexpr std::int64_t kWarnState = 1ll << 32, kWarnParam = 2ll << 32, kWarnLayer = 3ll << 32,
                       kWarnNoController = 4ll << 32;

// Depth first and starting with t itself, so among objects of the same name the first one met in
// child order wins.
Transform* FindNamed(Transform* t, std::string_view name) {
  if (t->gameObject()->name() == name) return t;
  for (Transform* c : t->children())
    if (Transform* found = FindNamed(c, name)) return found;
  return nullptr;
}
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("speed", &Animator::speed)
      .Property("state", [](const Animator& a) { return std::string(a.currentStateName()); })
      .Property("normalizedTime",
                [](const Animator& a) { return a.GetCurrentAnimatorStateInfo().normalizedTime; })
      .Op("Play", &Animator::PlayByName)
      .Op("SetTrigger", &Animator::SetTriggerByName)
      .Op("ResetTrigger", &Animator::ResetTriggerByName)
      .Op("SetBool", &Animator::SetBoolByName);
}

// The state, the parameter values and the player with its joints all go with the old controller.
// Parameters start at 0, which means false for a bool and not raised for a trigger. After a null
// controller Play only warns and Update does nothing.
void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  player_.reset();
  state_ = -1;
  params_.clear();
  if (!controller_) return;
  player_ = std::make_unique<detail::ClipPlayer>(controller_->motions);
  params_.assign(controller_->params.size(), 0.0f);
}

// A call repeated every frame is logged once per key. Callers cast the low part to uint32 because
// a negative number would otherwise sign-extend over the kind bits: -1 becomes 0xFFFFFFFF and
// leaves them alone.
void Animator::WarnOnce(std::int64_t key, std::string_view what) {
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  log::Warnf("Animator on '", gameObject() ? gameObject()->path() : std::string("?"), "': ", what);
}

// Starts the entry state without a fade. Later calls return early because state_ is no longer
// negative.
void Animator::EnsureStarted() {
  if (!controller_ || state_ >= 0 || controller_->states.empty()) return;
  state_ = controller_->entry;
  const auto& s = controller_->states[state_];
  player_->Start(s.clip, controller_->motions->clips[s.clip].loop, 0.0f, 0.0f);
  dirty_ = true;
}

// Needs a controller and a valid state index; neither is checked here.
void Animator::EnterState(int state, float fade, float normalizedTime) {
  state_ = state;
  const auto& s = controller_->states[state];
  player_->Start(s.clip, controller_->motions->clips[s.clip].loop, fade, normalizedTime);
  dirty_ = true;
}

void Animator::PlayNow(int hash, std::string_view nameForLog, int layer, float normalizedTime,
                       float fade, bool restart) {
  if (!controller_) {
    WarnOnce(kWarnNoController, "no controller; Play is ignored");
    return;
  }
  // 0 and -1 both mean the single layer.
  if (layer != -1 && layer != 0) {
    WarnOnce(kWarnLayer | static_cast<std::uint32_t>(layer),
             log::Cat("no layer ", layer, "; the pose is kept"));
    return;
  }
  int s = controller_->FindState(hash);
  if (s < 0) {
    WarnOnce(kWarnState | static_cast<std::uint32_t>(hash),
             nameForLog.empty() ? log::Cat("no state with hash ", hash, "; the pose is kept")
                                : log::Cat("no state \"", nameForLog, "\"; the pose is kept"));
    return;
  }
  // The entry state has to be running before the comparison below, so that asking for it counts as
  // already being there.
  EnsureStarted();
  // Negative infinity stands for no particular time: the current state plays on untouched, and
  // another state begins at 0. With a finite time even the current state is entered again.
  bool keepTime = std::isinf(normalizedTime) && normalizedTime < 0;
  if (s == state_ && keepTime && !restart) return;
  EnterState(s, fade, keepTime ? 0.0f : normalizedTime);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  PlayNow(StringToHash(stateName), stateName, layer, normalizedTime,
          controller_ ? controller_->fade : 0.0f, false);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  PlayNow(stateHash, {}, layer, normalizedTime, controller_ ? controller_->fade : 0.0f, false);
}

// The start time is 0, so the current state begins again too. A negative fade counts as none.
void Animator::CrossFade(std::string_view stateName, float seconds, int layer) {
  PlayNow(StringToHash(stateName), stateName, layer, 0.0f, std::max(0.0f, seconds), true);
}

bool Animator::HasState(int layer, int stateHash) const {
  return controller_ && (layer == 0 || layer == -1) && controller_->FindState(stateHash) >= 0;
}

int Animator::FindParam(int hash) const { return controller_ ? controller_->FindParam(hash) : -1; }

// The value stays at 1 after this call, so a trigger raised while no transition can use it takes
// effect once one can, unless ResetTrigger lowers it first.
void Animator::SetTrigger(int hash) {
  int p = FindParam(hash);
  if (p < 0)
    return WarnOnce(kWarnParam | static_cast<std::uint32_t>(hash),
                    log::Cat("no parameter with hash ", hash));
  params_[p] = 1.0f;
}
void Animator::SetTrigger(std::string_view name) {
  int p = FindParam(StringToHash(name));
  if (p < 0)
    return WarnOnce(kWarnParam | static_cast<std::uint32_t>(StringToHash(name)),
                    log::Cat("no parameter \"", name, "\""));
  params_[p] = 1.0f;
}
// Unlike SetTrigger, this passes over an unknown parameter without a warning.
void Animator::ResetTrigger(int hash) {
  if (int p = FindParam(hash); p >= 0) params_[p] = 0.0f;
}
void Animator::ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }

void Animator::SetBool(int hash, bool value) {
  int p = FindParam(hash);
  if (p < 0)
    return WarnOnce(kWarnParam | static_cast<std::uint32_t>(hash),
                    log::Cat("no parameter with hash ", hash));
  params_[p] = value ? 1.0f : 0.0f;
}
void Animator::SetBool(std::string_view name, bool value) {
  int p = FindParam(StringToHash(name));
  if (p < 0)
    return WarnOnce(kWarnParam | static_cast<std::uint32_t>(StringToHash(name)),
                    log::Cat("no parameter \"", name, "\""));
  params_[p] = value ? 1.0f : 0.0f;
}
// An unknown name reads as false, without a warning.
bool Animator::GetBool(std::string_view name) const {
  int p = FindParam(StringToHash(name));
  return p >= 0 && params_[p] != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
  int p = FindParam(StringToHash(name));
  if (p < 0)
    return WarnOnce(kWarnParam | static_cast<std::uint32_t>(StringToHash(name)),
                    log::Cat("no parameter \"", name, "\""));
  params_[p] = value;
}
float Animator::GetFloat(std::string_view name) const {
  int p = FindParam(StringToHash(name));
  return p >= 0 ? params_[p] : 0.0f;
}

// Before the first start this reports the entry state at time 0 without starting it, so a query
// changes nothing. Without a controller or states the info keeps its defaults.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  if (!controller_ || controller_->states.empty()) return info;
  int s = state_ >= 0 ? state_ : controller_->entry;
  const auto& st = controller_->states[s];
  const CompiledClip& clip = controller_->motions->clips[st.clip];
  info.shortNameHash = st.hash;
  info.length = clip.length;
  info.loop = clip.loop;
  // state_ is set only while a controller is, and set_controller makes the player along with it,
  // so player_ is not null here.
  info.normalizedTime = state_ >= 0 ? player_->normalizedTime() : 0.0f;
  return info;
}

std::string_view Animator::currentStateName() const {
  if (!controller_ || controller_->states.empty()) return {};
  return controller_->states[state_ >= 0 ? state_ : controller_->entry].name;
}

bool Animator::IsInTransition(int /*layer*/) const { return player_ && player_->fading(); }

bool Animator::isHuman() const { return controller_ && controller_->humanoid; }

// Found bones are cached but misses are not, so asking for a bone the figure lacks searches the
// whole hierarchy at each call. A cached object that no longer resolves is looked up again by
// name.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
  if (!isHuman() || bone >= HumanBodyBones::LastBone) return nullptr;
  if (bones_.empty()) bones_.resize(static_cast<size_t>(HumanBodyBones::LastBone));
  Ref<GameObject>& slot = bones_[static_cast<size_t>(bone)];
  if (GameObject* go = slot.get()) return go->transform();
  Transform* found = FindNamed(gameObject()->transform(), HumanBoneName(bone));
  if (found) slot = Ref<GameObject>(found->gameObject());
  return found;
}

// dirty_ brings the pose back at the next Update even while time stands still, since rebinding
// puts the joints at rest.
void Animator::Rebind() {
  bones_.clear();
  if (player_ && player_->bound()) player_->Rebind(*gameObject());
  dirty_ = true;
}

// Tries the transitions in the controller's order and enters at most one state per call, so the
// earlier of two that match wins. A negative `from` applies in any state. A trigger passes when
// raised, a bool when it equals t.value: a parameter at 1 is skipped where t.value is false.
void Animator::TakeTransitions() {
  for (const auto& t : controller_->transitions) {
    if (t.from >= 0 && t.from != state_) continue;
    float& p = params_[t.param];
    bool trigger = controller_->params[t.param].kind == AnimatorParamKind::Trigger;
    if (trigger ? p == 0.0f : (p != 0.0f) != t.value) continue;
    // p refers into params_, so the trigger is spent for the transitions after this one as well.
    if (trigger) p = 0.0f;
    if (t.to == state_) continue;  // already there: the trigger is spent, nothing restarts
    EnterState(t.to, t.fade, 0.0f);
    return;
  }
}

void Animator::Update() {
  if (!controller_ || controller_->states.empty()) return;
  EnsureStarted();
  // Binding after the state has started works because Bind leaves the player's clip and time
  // alone.
  if (!player_->bound()) {
    player_->Bind(*gameObject());
    dirty_ = true;
  }
  float dt = Time::frameTime() * speed;
  if (dt <= 0.0f && !dirty_) return;  // frozen: paused game or a stopped animator
  // When only dirty_ led here, transitions and clip time stand still and the pose alone is shown;
  // for a state entered with a fade that is the fade's beginning.
  if (dt > 0.0f) {
    TakeTransitions();
    // Read after TakeTransitions, which may have changed state_.
    const auto& st = controller_->states[state_];
    // Advance is true only on the step that reaches the end of a clip that does not loop, so
    // `next` is followed once.
    if (player_->Advance(dt, st.speed) && st.next >= 0)
      EnterState(st.next, controller_->fade, 0.0f);
  }
  player_->Show();
  dirty_ = false;
}

}  // namespace rl
