/*
 * Reads, writes, steps and labels the options by looking each key up in one table and keeping the
 * values in the preference store. Get brings a stored integer into its row's range on the way out
 * and Set does so on the way in, so the functions below can use a choice directly as an array
 * index. Step computes a new value from Get and hands it to Set, which also raises the change
 * counter. The crosshair cache compares that counter with its own copy to know when to read the
 * store again.
 */
#include "core/game_options.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/pref_keys.h"
#include "platform/prefs.h"

namespace rl::options {

namespace {

// The stored number is the position in the list, so 0 means toggle for zoom but hold for sprint.
// Reordering either list would change the meaning of settings already stored.
constexpr std::string_view kModes[] = {"Toggle", "Hold"};
constexpr std::string_view kSprintModes[] = {"Hold", "Toggle"};
constexpr std::string_view kFpsCaps[] = {"Display rate", "30", "60", "120", "Unlimited"};
// Runs parallel to kFpsCaps: index 3 is shown as "120" and yields 120, index 4 is "Unlimited" and
// yields 0. The two lists must change together.
constexpr int kFpsCapValues[] = {-1, 30, 60, 120, 0};
constexpr std::string_view kRenderScales[] = {"Automatic", "40%", "50%", "60%",
                                              "70%",       "85%", "100%"};
constexpr float kRenderScaleValues[] = {0.0f, 0.4f, 0.5f, 0.6f, 0.7f, 0.85f, 1.0f};
constexpr std::string_view kRenderTargets[] = {"30", "60", "90", "120"};
constexpr int kRenderTargetValues[] = {30, 60, 90, 120};
constexpr std::string_view kWindowModes[] = {"Window", "Borderless full screen"};
constexpr std::string_view kWindowSizeNames[] = {"1280 x 720", "800 x 600",  "1024 x 768",
                                                 "1366 x 768", "1600 x 900", "1920 x 1080"};
// Same order as kWindowSizeNames. 1280 x 720 stands first, out of size order, because the row's
// default is index 0.
constexpr Size kWindowSizes[] = {{1280, 720}, {800, 600},  {1024, 768},
                                 {1366, 768}, {1600, 900}, {1920, 1080}};
constexpr std::string_view kCrosshairPresets[] = {
    "Classic (white, red)", "Red-green safe (yellow, blue)", "Blue-yellow safe (cyan, vermilion)",
    "High contrast (green, magenta)"};
// Resting and alert colours; the safe pairs come from a palette made for colour-blind readers.
constexpr glm::vec4 kCrosshairColours[][2] = {
    {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}},
    {{0.94f, 0.89f, 0.26f, 1.0f}, {0.0f, 0.45f, 0.70f, 1.0f}},
    {{0.34f, 0.71f, 0.91f, 1.0f}, {0.84f, 0.37f, 0.0f, 1.0f}},
    {{0.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.0f}},
};
constexpr std::string_view kShapes[] = {"Ring and cross", "Cross", "Dot", "Circle"};
constexpr std::string_view kShapeSprites[] = {"crosshair", "crosshair_cross", "crosshair_dot",
                                              "crosshair_circle"};

using P = Page;
using K = Kind;

// Fields are positional: key, page, kind, caption, min, max, step, fallback, choices, unit. A row
// that stops after the caption gets 0 to 1 in steps of 1 with a default of 0. A choice row's upper
// limit comes from its list, not from its max.
const std::array kTable = {
    Spec{kMasterVolume, P::Sound, K::Range, "Master volume", 0, 100, 5, 100, {}, "%"},
    Spec{kMusicVolume, P::Sound, K::Range, "Music volume", 0, 100, 5, 100, {}, "%"},
    Spec{kEffectsVolume, P::Sound, K::Range, "Effects volume", 0, 100, 5, 100, {}, "%"},
    Spec{kVoiceVolume, P::Sound, K::Range, "Voice volume", 0, 100, 5, 100, {}, "%"},

    Spec{kInvertMouseY, P::Controls, K::Toggle, "Invert mouse Y"},
    Spec{kInvertPadY, P::Controls, K::Toggle, "Invert gamepad Y"},
    Spec{kInvertTouchY, P::Controls, K::Toggle, "Invert touch look Y"},
    Spec{kZoomSensitivity,
         P::Controls,
         K::Range,
         "Sensitivity when zoomed",
         10,
         200,
         10,
         100,
         {},
         "%"},
    Spec{kPadDeadZone, P::Controls, K::Range, "Gamepad dead zone", 0, 50, 5, 0, {}, "%"},
    Spec{kPadLookSpeed, P::Controls, K::Range, "Gamepad look speed", 25, 300, 25, 100, {}, "%"},
    Spec{kZoomMode, P::Controls, K::Choice, "Zoom", 0, 1, 1, 0, kModes},
    Spec{kSprintMode, P::Controls, K::Choice, "Sprint", 0, 1, 1, 0, kSprintModes},

    Spec{kFieldOfView, P::Display, K::Range, "Field of view", 60, 100, 5, 60, {}, "°"},
    Spec{kHudScale, P::Display, K::Range, "HUD scale", 75, 150, 5, 100, {}, "%"},
    Spec{kShowFps, P::Display, K::Toggle, "Frame-rate counter"},
    Spec{kFpsCap, P::Display, K::Choice, "Frame-rate cap", 0, 4, 1, 0, kFpsCaps},
    Spec{kVsync, P::Display, K::Toggle, "Vertical sync", 0, 1, 1, 1},
    Spec{kRenderScale, P::Display, K::Choice, "3D resolution", 0, 6, 1, 0, kRenderScales},
    Spec{kRenderScaleLowest, P::Display, K::Range, "Lowest 3D resolution", 40, 100, 5, 50, {}, "%"},
    Spec{kRenderScaleTarget, P::Display, K::Choice, "Frame-rate target", 0, 3, 1, 1, kRenderTargets},
    Spec{kWindowMode, P::Display, K::Choice, "Display mode", 0, 1, 1, 0, kWindowModes},
    Spec{kWindowSize, P::Display, K::Choice, "Window size", 0, 5, 1, 0, kWindowSizeNames},

    Spec{kCrosshairColour, P::Accessibility, K::Choice, "Crosshair colours", 0, 3, 1, 0,
         kCrosshairPresets},
    Spec{kCrosshairShape, P::Accessibility, K::Choice, "Crosshair shape", 0, 3, 1, 0, kShapes},
    Spec{kReducedShake, P::Accessibility, K::Toggle, "Reduce camera shake"},
    Spec{kReducedFlashes, P::Accessibility, K::Toggle, "Reduce flashes"},
    Spec{kSubtitlesVoice, P::Accessibility, K::Toggle, "Subtitles for voice lines"},
    Spec{kSubtitlesBriefing, P::Accessibility, K::Toggle, "Subtitles for the briefing", 0, 1, 1, 1},

    Spec{pref_keys::kPauseOnFocusLoss, P::Game, K::SwitchZero, "Pause when the window loses focus"},
    Spec{pref_keys::kAutoFireStatus, P::Game, K::SwitchZero, "Automatic fire"},
    Spec{pref_keys::kAutoReloadStatus, P::Game, K::SwitchZero, "Automatic reload"},

    Spec{kTouchMirror, P::Touch, K::Toggle, "Left-handed touch layout"},
};

// Starts at 1 so that a reader whose remembered version is 0 sees a change on its first look.
std::uint64_t g_version = 1;

int Clamped(const Spec& s, int v) {
  // A choice ends at its last entry, so five captions give 4. The inner max keeps the upper bound
  // from falling below min, which std::clamp requires; an empty list would otherwise give -1.
  const int hi = s.kind == K::Choice ? static_cast<int>(s.choices.size()) - 1 : s.max;
  return std::clamp(v, s.min, std::max(s.min, hi));
}

// The limit that matters comes from Get, which holds a choice within its caption list. An array
// indexed through here therefore needs one entry for each caption.
int Index(std::string_view key) { return std::clamp(Get(key), 0, 1 << 20); }

float Percent(std::string_view key) { return static_cast<float>(Get(key)) / 100.0f; }

}  // namespace

std::string_view PageCaption(Page page) {
  static constexpr std::string_view kNames[] = {"Sound",         "Controls", "Display",
                                                "Accessibility", "Game",     "Touch layout"};
  return page < Page::Count ? kNames[static_cast<int>(page)] : "";
}

std::span<const Spec> All() { return kTable; }

const Spec* Find(std::string_view key) {
  for (const Spec& s : kTable)
    if (s.key == key) return &s;
  return nullptr;
}

bool IsOptionKey(std::string_view key) {
  const Spec* s = Find(key);
  // The prefix test leaves out the phone game's switches, which have rows in the table but no
  // "rl." in their keys. Binding and touch keys are matched by prefix alone, as they need no row.
  return (s && s->key.starts_with("rl.")) || key.starts_with(kBindingPrefix) ||
         key.starts_with(kTouchPrefix);
}

int Get(std::string_view key) {
  const Spec* s = Find(key);
  // A key without a row is read as it is stored, with 0 when absent and no range applied.
  if (!s) return Prefs::GetInt(key, 0);
  const int stored = Prefs::GetInt(key, s->fallback);
  // The raw number is kept so that Step can tell a foreign value such as 2 from 1.
  return s->kind == K::SwitchZero ? stored : Clamped(*s, stored);
}

bool On(std::string_view key) {
  const Spec* s = Find(key);
  const int v = Get(key);
  // SwitchZero counts downwards: 0 and -1 are on, 1 and 2 are off. Other kinds are on for anything
  // but 0.
  return s && s->kind == K::SwitchZero ? v <= 0 : v != 0;
}

void Set(std::string_view key, int value) {
  const Spec* s = Find(key);
  if (!s) return;
  // Maps -3 to 0 and 7 to 1, so writing here replaces a foreign value, while Step leaves it alone.
  if (s->kind == K::SwitchZero) value = value <= 0 ? 0 : 1;
  Prefs::SetInt(key, s->kind == K::SwitchZero ? value : Clamped(*s, value));
  // Counts the write even when the stored value did not change. An unknown key has already
  // returned without counting.
  ++g_version;
}

void Step(std::string_view key, int delta) {
  const Spec* s = Find(key);
  // A zero delta must stop here, since the cases below would take it for a step backwards or a
  // flip.
  if (!s || delta == 0) return;
  const int v = Get(key);
  switch (s->kind) {
    case K::Toggle:
      Set(key, v ? 0 : 1);
      break;
    case K::SwitchZero:
      // The phone game's flip: a value it never wrote stays as it is.
      if (v <= 0)
        Set(key, 1);
      else if (v == 1)
        Set(key, 0);
      break;
    case K::Range:
      // Only the sign of delta matters. Set stops the result at the ends: master volume 100 plus 5
      // gives 105 and is stored as 100.
      Set(key, v + (delta > 0 ? s->step : -s->step));
      break;
    case K::Choice: {
      const int n = static_cast<int>(s->choices.size());
      // The remainder of a negative number is negative in C++, hence the added n. With five
      // choices, stepping back from 0 gives -1, then 4; stepping on from 4 gives 5, then 0.
      Set(key, ((v + (delta > 0 ? 1 : -1)) % n + n) % n);
      break;
    }
  }
}

std::string Shown(std::string_view key) {
  const Spec* s = Find(key);
  if (!s) return {};
  switch (s->kind) {
    case K::Toggle:
    case K::SwitchZero:
      return On(key) ? "On" : "Off";
    case K::Range:
      return std::to_string(Get(key)) + std::string(s->unit);
    case K::Choice:
      // Get has already clamped the index to the list, so a damaged stored value still names an
      // entry.
      return std::string(s->choices[Get(key)]);
  }
  return {};
}

std::uint64_t Version() { return g_version; }
void Touch() { ++g_version; }

float MasterGain() { return Percent(kMasterVolume); }
float MusicGain() { return Percent(kMusicVolume); }
float EffectsGain() { return Percent(kEffectsVolume); }
float VoiceGain() { return Percent(kVoiceVolume); }

float BaseFieldOfView() { return static_cast<float>(Get(kFieldOfView)); }

glm::vec2 HudReferenceResolution() {
  // A scale of 125 gives 1024 x 576. The row's minimum of 75 keeps the divisor above zero.
  return glm::vec2(1280.0f, 720.0f) * (100.0f / static_cast<float>(Get(kHudScale)));
}

int FrameRateCap() { return kFpsCapValues[Index(kFpsCap)]; }

RenderScale RenderScaleChoice() {
  // With nothing stored this gives 0 for automatic, a lowest share of 0.5 and a target of 60.
  return {kRenderScaleValues[Index(kRenderScale)], Percent(kRenderScaleLowest),
          kRenderTargetValues[Index(kRenderScaleTarget)]};
}

Size WindowSize() { return kWindowSizes[Index(kWindowSize)]; }

namespace {
/// The crosshair choices, read again only after a change (the crosshair asks every frame).
struct CrosshairChoice {
  std::uint64_t version = 0;
  int colour = 0, shape = 0;
};
const CrosshairChoice& Crosshair() {
  static CrosshairChoice c;
  // Version 0 never equals the counter's starting 1, so the first call loads the choices. A write
  // straight to the store goes unnoticed here until Touch or Set raises the counter.
  if (c.version != g_version) c = {g_version, Index(kCrosshairColour), Index(kCrosshairShape)};
  return c;
}
}  // namespace

// The flag is the column: false picks the resting colour, true the alert one.
glm::vec4 CrosshairColour(bool alert) { return kCrosshairColours[Crosshair().colour][alert]; }

std::string_view CrosshairSprite() { return kShapeSprites[Crosshair().shape]; }

}  // namespace rl::options
