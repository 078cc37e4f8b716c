/*
 * Shows one voice or briefing line at a time on a plate. Show either refuses a request or passes
 * it to Put, which stores the words, sets the expiry and activates the plate; LateUpdate then
 * hides the line or keeps its layout current. Caption sends voices down the same path after
 * looking up their words by clip name. The static entry points reach the scene's object through
 * _instance, and shown_ keeps the English words so that Layout can translate them again when the
 * language changes.
 */
#include "flow/subtitles.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/game_options.h"
#include "platform/game_object.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/ui_language.h"

namespace rl {

namespace {

// The words of the game's voices, by clip. The enemies and the hostage speak in the clips' own
// words; the two music stings are described, as a caption of a sound is.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kLines{{
    {"voice_over_1", "Radio: Move in, now."},
    {"voice_over_2", "Radio: Enemy spotted."},
    {"voice_over_3", "Radio: Cover me!"},
    {"voice_over_4", "Radio: Go, go, go!"},
    {"voice_over_5", "Radio: Target down."},
    {"voice_over_6", "Radio: Stay alert."},
    {"voice_over_7", "Radio: Hold position."},
    {"voice_over_8", "Radio: Roger that."},
    {"alert_1", "Enemy: Hey!"},
    {"alert_2", "Enemy: Go, go!"},
    {"alert_3", "Enemy: Contact!"},
    {"alert_4", "Enemy: Stop!"},
    {"alert_5", "Enemy: Alert!"},
    {"death_1", "Enemy: Aaargh!"},
    {"death_2", "[An enemy gasps and groans]"},
    {"death_3", "Enemy: Ah... ugh."},
    {"death_4", "Enemy: Nooo!"},
    {"hostage_1", "Hostage: Help me!"},
    {"hostage_2", "Hostage: Thank you!"},
    {"hostage_3", "Hostage: Please, hurry!"},
    {"level_complete", "[Victory fanfare]"},
    {"level_failed", "[Defeat music]"},
    {"vo_level_start", "Radio: Mission start. Move out!"},
    {"level_complete_voice", "[Victory fanfare] Radio: Mission complete."},
    {"level_failed_voice", "[Defeat music] Radio: Mission failed."},
}};

// Each kind has its own option, so briefing lines can show while voice captions are off.
bool Wanted(SubtitleKind kind) {
  return options::On(kind == SubtitleKind::Voice ? options::kSubtitlesVoice
                                                 : options::kSubtitlesBriefing);
}

}  // namespace

// The name must match exactly. An unknown clip gives an empty view, which Show refuses, and a
// found view stays valid because it points at a string literal.
std::string_view SubtitleFor(std::string_view clipName) {
  for (const auto& [clip, words] : kLines)
    if (clip == clipName) return words;
  return {};
}

Ref<Subtitles> Subtitles::_instance;

void Subtitles::Awake() { _instance = this; }

// The comparison matters when a newer object has already registered: destroying the older one must
// not clear the newer registration.
void Subtitles::OnDestroy() {
  if (_instance.get() == this) _instance = nullptr;
}

bool Subtitles::Show(std::string_view english, double seconds, SubtitleKind kind) {
  Subtitles* s = _instance.get();
  // A refused request returns before Put, so a line already on screen stays with its own expiry.
  if (!s || english.empty() || !Wanted(kind) || !s->plate || !s->line) return false;
  s->Put(english, seconds, kind);
  return true;
}

void Subtitles::Caption(const AudioClip& clip) {
  Show(SubtitleFor(clip.name), clip.length(), SubtitleKind::Voice);
}

void Subtitles::Hide(SubtitleKind kind) {
  Subtitles* s = _instance.get();
  // The kind must match, so that ending a briefing does not remove a voice line that has since
  // replaced it.
  if (!s || !s->showing() || s->kind_ != kind) return;
  s->until_ = -1.0;
  s->shown_.clear();
  s->plate->gameObject()->SetActive(false);
}

bool Subtitles::showing() const {
  const ui::Image* p = plate.get();
  return p && p->gameObject()->activeSelf();
}

void Subtitles::Put(std::string_view english, double seconds, SubtitleKind kind) {
  shown_ = std::string(english);
  kind_ = kind;
  // The expiry uses real time, so it does not depend on the time scale; a clip shorter than
  // kShortest still holds its line for kShortest seconds.
  until_ = Time::realtime() + std::max(seconds, kShortest);
  line->text = shown_;
  plate->gameObject()->SetActive(true);
  // The layout is forced because new words alone do not change any of the values that Layout
  // compares.
  Layout(true);
}

void Subtitles::LateUpdate() {
  if (!showing()) return;
  const GameObject* box = briefingBox.get();
  // A briefing line also ends when its box leaves the screen. The reference is tested before the
  // box is used, and with no box bound only the expiry ends the line.
  const bool boxGone = kind_ == SubtitleKind::Briefing && briefingBox && !box->shownInScene();
  if (Time::realtime() >= until_ || boxGone) {
    Hide(kind_);
    return;
  }
  Layout(false);
}

void Subtitles::Layout(bool force) {
  ui::Image* p = plate.get();
  ui::Text* t = line.get();
  if (!p || !t) return;
  auto* plateRect = p->gameObject()->GetComponent<ui::RectTransform>();
  auto* lineRect = t->gameObject()->GetComponent<ui::RectTransform>();
  const ui::Canvas* canvas = p->gameObject()->GetComponentInParent<ui::Canvas>();
  if (!plateRect || !lineRect || !canvas) return;
  // The lower limit keeps the divisions by scale below from dividing by zero.
  const float scale = std::max(canvas->scaleFactor(), 1e-3f);
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  // The canvas ends above a bottom banner; the briefing's box, while it shows, lifts the line.
  const float canvasBottom = screen.y - Screen::bannerBottom();
  // Pixels are divided by the scale to get canvas units. With the canvas bottom at 1080, a box
  // whose y is 900, a scale of 2 and a vertical padding of 8, the lift is 180 / 2 + 8 = 98, used
  // only if it exceeds the configured bottom.
  float above = bottom;
  if (const GameObject* box = briefingBox.get(); box && box->shownInScene())
    if (const auto* r = box->GetComponent<ui::RectTransform>())
      above = std::max(above, (canvasBottom - r->screenRect().y) / scale + padding.y);
  // LateUpdate comes here every frame, so the text is measured again only when the screen size,
  // the lift or the language has changed, or when forced.
  if (!force && laidOutScreen_ == screen && laidOutAbove_ == above &&
      laidOutLanguage_ == ui::Language())
    return;

  // As wide as the words need, no wider than the room between the controls on either side.
  const float room = std::clamp(screen.x / scale - 2.0f * sideMargin, minWidth, maxWidth);
  // Padding is taken off both sides: a room of 600 with a padding of 10 leaves 580 for the words.
  const float wrap = room - 2.0f * padding.x;
  const std::string words = ui::Translate(shown_);
  // Measured at the pixel size the renderer draws, so the plate holds every wrapped line.
  glm::vec2 size =
      MeasureText(words, static_cast<float>(t->fontSize) * scale, wrap * scale) / scale;
  // Two extra units go on each dimension before padding. Text measured at 300 by 40 with padding
  // 10 by 6 gives a plate of 322 by 54, with the width capped at the room.
  size += glm::vec2(2.0f);
  // Anchor and pivot are the same point, so the offset is the gap between that canvas edge and the
  // plate, and a taller plate grows away from the edge.
  plateRect->anchorMin = plateRect->anchorMax = plateRect->pivot = {0.5f, 1.0f};
  plateRect->anchoredPosition = {0.0f, -above};
  plateRect->sizeDelta = {std::min(room, size.x + 2.0f * padding.x), size.y + 2.0f * padding.y};
  lineRect->anchorMin = lineRect->anchorMax = lineRect->pivot = {0.5f, 0.5f};
  lineRect->anchoredPosition = {0.0f, 0.0f};
  lineRect->sizeDelta = {wrap, size.y};
  // These are stored only after a full layout, so a call that returned early for a missing part is
  // not taken for a finished one.
  laidOutScreen_ = screen;
  laidOutAbove_ = above;
  laidOutLanguage_ = ui::Language();
}

// The showing and shown properties have getters only, as both follow from the state that Put and
// Hide maintain.
void Subtitles::Describe(TypeBuilder<Subtitles>& t) {
  t.Field("plate", &Subtitles::plate)
      .Field("line", &Subtitles::line)
      .Field("briefingBox", &Subtitles::briefingBox)
      .Field("bottom", &Subtitles::bottom)
      .Field("sideMargin", &Subtitles::sideMargin)
      .Field("maxWidth", &Subtitles::maxWidth)
      .Field("minWidth", &Subtitles::minWidth)
      .Field("padding", &Subtitles::padding)
      .Static("_instance", &Subtitles::_instance)
      .Property("showing", [](const Subtitles& s) { return s.showing(); })
      .Property("shown", [](const Subtitles& s) { return s.shown(); });
}

RL_REGISTER(Subtitles);

}  // namespace rl
