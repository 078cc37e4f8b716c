// A slide show over the children of one object.
#include "platform/time.h"
#include "platform/ui.h"

namespace rl::ui {

// Keeps one child of the root active at a time and steps through them by call or by timer.
// StartFirstSlide sets the timer going, Update adds up frame time and calls Next, and each step
// ends in Show, which switches the children and reports the index. The show enabled last is the
// one Current returns.
RL_REGISTER(SlideShow);

namespace {
Ref<SlideShow>& CurrentShow() {
  static Ref<SlideShow> current;
  return current;
}
}  // namespace

SlideShow* SlideShow::Current() { return CurrentShow().get(); }

GameObject* SlideShow::root() const {
  GameObject* r = slideRoot.get();
  return r ? r : gameObject();
}

int SlideShow::slideCount() const { return root()->transform()->childCount(); }

void SlideShow::Show(int index) {
  const int n = slideCount();
  if (n == 0) return;
  // Wraps in both directions; the second modulo is for negative indices: with 4 slides, -1 becomes
  // 3 and 4 becomes 0.
  current_ = ((index % n) + n) % n;
  Transform* r = root()->transform();
  for (int i = 0; i < n; ++i) {
    GameObject* slide = r->GetChild(i)->gameObject();
    if (slide->activeSelf() != (i == current_)) slide->SetActive(i == current_);
  }
  onSlideChanged.Invoke(current_);
}

void SlideShow::StartFirstSlide() {
  playing_ = true;
  clock_ = 0.0;
  Show(0);
}

void SlideShow::Next() {
  // A step by hand also restarts the clock, so the new slide gets its full interval.
  clock_ = 0.0;
  Show(current_ + 1);
}

void SlideShow::Previous() {
  clock_ = 0.0;
  Show(current_ - 1);
}

void SlideShow::SlideTapped(GameObject* slide) {
  Transform* r = root()->transform();
  // Climbs from the tapped object to the direct child of the root that holds it. Null, the root
  // itself or an object outside it reports nothing.
  for (Transform* t = slide ? slide->transform() : nullptr; t; t = t->parent()) {
    if (t->parent() != r) continue;
    const auto& kids = r->children();
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i] == t) onSlideTapped.Invoke(static_cast<int>(i));
    return;
  }
}

void SlideShow::Start() {
  if (autoPlay) StartFirstSlide();
}

void SlideShow::Update() {
  // An interval of zero or less turns off the timer only; Next and Previous still work.
  if (!playing_ || interval <= 0.0f) return;
  clock_ += useRealTime ? Time::realFrameTime() : Time::frameTime();
  // One slide per frame at most, however long the frame was.
  if (clock_ >= interval) Next();
}

void SlideShow::OnEnable() { CurrentShow() = Ref<SlideShow>(this); }

void SlideShow::OnDisable() {
  // Another show may have become current since, and must not be cleared by this one.
  if (CurrentShow().get() == this) CurrentShow().reset();
}

void SlideShow::Describe(TypeBuilder<SlideShow>& t) {
  t.Field("slideRoot", &SlideShow::slideRoot)
      .Field("interval", &SlideShow::interval)
      .Field("useRealTime", &SlideShow::useRealTime)
      .Field("autoPlay", &SlideShow::autoPlay)
      .Property("current", [](const SlideShow& s) { return s.current(); })
      .Property("playing", [](const SlideShow& s) { return s.playing(); })
      .Op("StartFirstSlide", &SlideShow::StartFirstSlide)
      .Op("Next", &SlideShow::Next)
      .Op("Previous", &SlideShow::Previous)
      .Op("Stop", &SlideShow::Stop);
}

}  // namespace rl::ui
