#include "tasks/heli_intro.h"

#include <algorithm>

#include "flow/subtitles.h"
#include "platform/animation.h"
#include "platform/ui.h"

namespace rl {

namespace {

/// Bytes of the UTF-8 character starting with `lead` (a stray byte counts as one).
size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

/// Whether the sentence that starts at `at` ends at `end` (just past its closing mark).
bool SentenceEndsAt(const std::string& text, size_t end) {
  const char mark = text[end - 1];
  return (mark == '.' || mark == '!' || mark == '?') && (end == text.size() || text[end] == ' ');
}

/// The sentence of `text` that starts at `at`, its closing mark included.
std::string SentenceFrom(const std::string& text, size_t at) {
  size_t end = at + 1;
  while (end < text.size() && !SentenceEndsAt(text, end)) ++end;
  return text.substr(at, std::min(end, text.size()) - at);
}

/// Characters (not bytes) in a UTF-8 text.
size_t Characters(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

}  // namespace

void Heli_Intro::Start() {
  if (ui::Text* from = ref_copyFrom_txt.get()) story = from->text;
  StartRoutine(PlayText(story));
}

Routine Heli_Intro::PlayText(std::string briefing) {
  // Whole characters, so a letter of several bytes never shows half written.
  for (size_t at = 0; at < briefing.size();) {
    if (at == 0 || (briefing[at - 1] == ' ' && at >= 2 && SentenceEndsAt(briefing, at - 1)))
      CaptionSentence(SentenceFrom(briefing, at));
    const size_t n =
        std::min(CharacterLength(static_cast<unsigned char>(briefing[at])), briefing.size() - at);
    if (ui::Text* typer = ref_Typer_txt.get()) typer->text += briefing.substr(at, n);
    at += n;
    co_await WaitGameSeconds(kTypeInterval);
  }
}

void Heli_Intro::CaptionSentence(const std::string& sentence) {
  // Only while the briefing is on screen; the subtitle line holds the sentence whole while it is
  // typed, and a little after.
  const ui::Text* typer = ref_Typer_txt.get();
  if (!typer || !typer->isActiveAndEnabled()) return;
  Subtitles::Show(sentence,
                  static_cast<double>(Characters(sentence)) * kTypeInterval + kCaptionHold,
                  SubtitleKind::Briefing);
}

void Heli_Intro::play_player_Anim() {
  if (GameObject* rider = ref_player_Root.get()) {
    rider->transform()->SetParent(nullptr, true);
    if (auto* tween = rider->GetComponent<ui::PositionTween>()) tween->set_enabled(true);
  }
  if (Animation* anim = ref_player_Anim.get()) anim->Play("run");
  disable_text_UI();
}

void Heli_Intro::disable_text_UI() {
  Subtitles::Hide(SubtitleKind::Briefing);
  if (ui::Text* t = ref_copyFrom_txt.get()) t->set_enabled(false);
  if (ui::Text* t = ref_Typer_txt.get()) t->set_enabled(false);
}

void Heli_Intro::Describe(TypeBuilder<Heli_Intro>& t) {
  t.Field("ref_player_Root", &Heli_Intro::ref_player_Root)
      .Field("ref_player_Anim", &Heli_Intro::ref_player_Anim)
      .Field("ref_copyFrom_txt", &Heli_Intro::ref_copyFrom_txt)
      .Field("ref_Typer_txt", &Heli_Intro::ref_Typer_txt)
      .Field("story", &Heli_Intro::story)
      .Op("play_player_Anim", &Heli_Intro::play_player_Anim)
      .Op("disable_text_UI", &Heli_Intro::disable_text_UI);
}

RL_REGISTER(Heli_Intro);

}  // namespace rl
