#pragma once
// The splash: a sound at start and a bar that fills by a fixed step per rendered frame; when it
// is full the menu scene is loaded.
#include "platform/audio_source.h"
#include "platform/component.h"
#include "platform/ui.h"

namespace rl {

class Splash_settings : public Component {
  RL_COMPONENT(Splash_settings)
 public:
  /// Fill added per rendered frame: the step is per frame, not per second.
  static constexpr float kFillPerFrame = 0.006f;

  /// Played once at start.
  ClipPtr ref_audio;
  /// The progress bar (fill 0..1).
  Ref<ui::Image> ref_inmg;
  /// Plays ref_audio.
  Ref<AudioSource> ref_source;

  void Start() override;
  void Update() override;

  static void Describe(TypeBuilder<Splash_settings>& t);
};

}  // namespace rl
