#pragma once
// The desktop game's own options (sound levels, controls, display, accessibility), kept in the
// preference store beside the phone game's settings under keys that start with "rl.". One
// table describes each option once: its key, what the options screen shows, its range and its
// default. Every option is a stored integer; an absent or out-of-range value reads as the
// default or the nearest end of the range, so a damaged value never reaches the game.
//
// Three rows of the Game page are the phone game's own switches ("AutoFireStatus",
// "AutoReloadStatus") and our "rl.pauseOnFocusLoss": they keep their convention of 0 for on
// and their flip rule (0 or less becomes 1, 1 becomes 0, any other value stays).
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace rl::options {

/// The pages of the options screen, in the order of its tabs.
enum class Page : std::uint8_t { Sound, Controls, Display, Accessibility, Game, Touch, Count };
std::string_view PageCaption(Page page);

enum class Kind : std::uint8_t {
  Toggle,      ///< 1 on, 0 off
  SwitchZero,  ///< the phone game's way: 0 (or less) on, 1 off
  Range,       ///< min..max in steps of `step`
  Choice,      ///< 0..choices.size()-1
};

struct Spec {
  std::string_view key;
  Page page;
  Kind kind;
  std::string_view caption;
  int min = 0, max = 1, step = 1, fallback = 0;
  std::span<const std::string_view> choices = {};
  std::string_view unit = {};  ///< shown after a range's value ("%", "°")
};

// Keys. [int]; ranges and defaults are in the table in game_options.cpp.
inline constexpr std::string_view kMasterVolume = "rl.volume.master";
inline constexpr std::string_view kMusicVolume = "rl.volume.music";
inline constexpr std::string_view kEffectsVolume = "rl.volume.effects";
inline constexpr std::string_view kVoiceVolume = "rl.volume.voice";
inline constexpr std::string_view kInvertMouseY = "rl.invertY.mouse";
inline constexpr std::string_view kInvertPadY = "rl.invertY.pad";
inline constexpr std::string_view kInvertTouchY = "rl.invertY.touch";
inline constexpr std::string_view kZoomSensitivity = "rl.zoomSensitivity";  ///< % of the normal
inline constexpr std::string_view kPadDeadZone = "rl.pad.deadZone";         ///< %
inline constexpr std::string_view kPadLookSpeed = "rl.pad.lookSpeed";       ///< %
inline constexpr std::string_view kZoomMode = "rl.zoomMode";                ///< 0 toggle, 1 hold
inline constexpr std::string_view kSprintMode = "rl.sprintMode";            ///< 0 hold, 1 toggle
inline constexpr std::string_view kFieldOfView = "rl.fov";                  ///< degrees
inline constexpr std::string_view kHudScale = "rl.hudScale";                ///< %
inline constexpr std::string_view kShowFps = "rl.showFps";
inline constexpr std::string_view kFpsCap = "rl.fpsCap";  ///< index of kFpsCapChoices
inline constexpr std::string_view kVsync = "rl.vsync";
inline constexpr std::string_view kRenderScale = "rl.renderScale";  ///< index: automatic or a share
inline constexpr std::string_view kRenderScaleLowest = "rl.renderScale.lowest";  ///< %
inline constexpr std::string_view kRenderScaleTarget = "rl.renderScale.target";  ///< index of fps
inline constexpr std::string_view kWindowMode = "rl.windowMode";  ///< 0 window, 1 full screen
inline constexpr std::string_view kWindowSize = "rl.windowSize";  ///< index of kWindowSizes
inline constexpr std::string_view kCrosshairColour = "rl.crosshair.colour";
inline constexpr std::string_view kCrosshairShape = "rl.crosshair.shape";
inline constexpr std::string_view kReducedShake = "rl.reducedShake";
inline constexpr std::string_view kReducedFlashes = "rl.reducedFlashes";
inline constexpr std::string_view kSubtitlesVoice = "rl.subtitles.voice";
inline constexpr std::string_view kSubtitlesBriefing = "rl.subtitles.briefing";
inline constexpr std::string_view kTouchMirror = "rl.touch.mirror";  ///< left-handed touch layout
/// The touch layout's keys ("rl.touch.fire.x", ..., core/touch_layout.h) start with this.
inline constexpr std::string_view kTouchPrefix = "rl.touch.";
/// The binding keys of the desktop actions are "rl.bind.key.<action>" and
/// "rl.bind.pad.<action>" (src/core/control_bindings.h); they start with this.
inline constexpr std::string_view kBindingPrefix = "rl.bind.";

/// Every option of the screen, page by page in the order shown.
std::span<const Spec> All();
/// The option with this key, or null.
const Spec* Find(std::string_view key);
/// True for a key of the table above, a binding key or a touch-layout key: the key table refuses
/// data keys that collide with one.
bool IsOptionKey(std::string_view key);

/// The stored value, brought into the option's range (the default when absent). For a
/// SwitchZero option: the stored value as it is (default 0).
int Get(std::string_view key);
/// Whether a Toggle or SwitchZero option is on.
bool On(std::string_view key);
/// Stores `value` brought into range; a SwitchZero option takes 0 or 1 only.
void Set(std::string_view key, int value);
/// One step forwards (`delta` > 0) or backwards: a range moves by its step and stops at its
/// ends, a choice wraps, a toggle flips; a SwitchZero option flips by its own rule.
void Step(std::string_view key, int delta);
/// The value as the screen shows it ("75%", "On", "Borderless full screen").
std::string Shown(std::string_view key);
/// Grows by one with every change made through Set or Step, so that appliers of options can
/// tell cheaply that something changed.
std::uint64_t Version();
/// Counts a change made to the store behind this module's back (a test, the driver).
void Touch();

// What the values mean to the rest of the game.

/// The gain of a sound group, 0..1: master x group level. A group whose switch is off is
/// silent whatever its level (the caller checks the switch).
float MasterGain();
float MusicGain();
float EffectsGain();
float VoiceGain();
/// The camera's field of view when not zoomed, in degrees (60..100); a scope narrows from it.
float BaseFieldOfView();
/// The level HUD canvas's reference size: 1280 x 720 at a HUD scale of 100 %, smaller (so
/// everything on it larger) above.
glm::vec2 HudReferenceResolution();
/// The frame-rate cap: 30, 60, 120, 0 for unlimited, or -1 for the display's refresh (default).
int FrameRateCap();
/// The 3D view's resolution as chosen: `fixed` is the share of the window's width and height
/// (0..1], or 0 for automatic, where the game picks the share that holds `target_fps`, never
/// below `lowest`.
struct RenderScale {
  float fixed;
  float lowest;
  int target_fps;
};
RenderScale RenderScaleChoice();
/// The window size of the options' list, in pixels.
struct Size {
  int width, height;
};
Size WindowSize();
/// The crosshair's colour when resting and when it rests on an enemy.
glm::vec4 CrosshairColour(bool alert);
/// The sprite of the chosen crosshair shape.
std::string_view CrosshairSprite();

}  // namespace rl::options
