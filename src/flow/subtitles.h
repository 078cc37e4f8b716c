#pragma once
// The subtitle line: the words of the voice lines the level plays and of the mission briefing,
// one line at a time on a dark plate at the bottom centre of the level's interface, above the
// bottom controls. The newest line replaces the one showing; each stays for its clip's length
// (never less than kShortest seconds). Lines are written in English and translated when drawn,
// like every other text of the interface. Voice subtitles and briefing subtitles are options of
// their own (rl.subtitles.voice, off by default; rl.subtitles.briefing, on by default).
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/audio_clip.h"
#include "platform/component.h"

namespace rl {

namespace ui {
class Image;
class Text;
}  // namespace ui

enum class SubtitleKind { Voice, Briefing };

/// What a voice clip says, as the subtitle line shows it ("Enemy: Contact!"), or nothing for a
/// clip that says nothing worth a line.
std::string_view SubtitleFor(std::string_view clipName);

class Subtitles : public Component {
  RL_COMPONENT(Subtitles)
 public:
  /// The shortest time a line stays up, real seconds.
  static constexpr double kShortest = 1.5;

  /// The plate the line sits on (the object shown and hidden) and the line's text.
  Ref<ui::Image> plate;
  Ref<ui::Text> line;
  /// The briefing's own box: while it shows, the line stands above it; when it goes, a briefing
  /// line goes with it.
  Ref<GameObject> briefingBox;
  /// Canvas units: the plate's bottom edge above the screen's, the room kept free on either
  /// side for the controls, the widest the plate grows, and the padding around the words.
  float bottom = 170.0f;
  float sideMargin = 310.0f;
  float maxWidth = 760.0f;
  float minWidth = 300.0f;
  glm::vec2 padding{14.0f, 8.0f};

  /// The registered line (the level's), if any.
  static Ref<Subtitles> _instance;

  /// Shows `english` for `seconds` of real time (at least kShortest), in place of whatever shows;
  /// false (and nothing shown) when subtitles of its kind are off, the text is empty or the scene
  /// has no subtitle line.
  static bool Show(std::string_view english, double seconds, SubtitleKind kind);
  /// A voice clip has just started: its words for the clip's length.
  static void Caption(const AudioClip& clip);
  /// Takes away a line of this kind that still shows.
  static void Hide(SubtitleKind kind);

  bool showing() const;
  /// The English text showing now ("" when none).
  const std::string& shown() const { return shown_; }

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  static void Describe(TypeBuilder<Subtitles>& t);

 private:
  void Put(std::string_view english, double seconds, SubtitleKind kind);
  /// Sizes the plate to the words as the current language and window draw them; unless
  /// `force`d, only when the window, the language or the room below changed since last time.
  void Layout(bool force);

  std::string shown_;
  SubtitleKind kind_ = SubtitleKind::Voice;
  double until_ = -1.0;  // real time the line goes
  // What the plate was last laid out for, so a frame with no change costs nothing.
  glm::vec2 laidOutScreen_{0.0f};
  float laidOutAbove_ = -1.0f;
  std::string laidOutLanguage_;
};

}  // namespace rl
