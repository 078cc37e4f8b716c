#pragma once
// The helicopter intro: the mission briefing typed out while the player's figure rides in,
// then the figure jumps off and runs along its path. With briefing subtitles on, each sentence
// stands whole on the subtitle line while it is typed.
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Text;
}
class Animation;

class Heli_Intro : public Component {
  RL_COMPONENT(Heli_Intro)
 public:
  /// Seconds of game time between two typed characters.
  static constexpr double kTypeInterval = 0.08;
  /// Seconds a briefing sentence stays on the subtitle line after it is typed.
  static constexpr double kCaptionHold = 2.0;

  /// The figure riding in the helicopter; carries a position tween.
  Ref<GameObject> ref_player_Root;
  /// Its clip player, with a clip "run".
  Ref<Animation> ref_player_Anim;
  /// Holds the briefing as authored.
  Ref<ui::Text> ref_copyFrom_txt;
  /// The text the briefing is typed into.
  Ref<ui::Text> ref_Typer_txt;
  std::string story;

  /// Takes the briefing and starts typing it.
  void Start() override;
  /// Types `briefing` into ref_Typer_txt one character at a time.
  Routine PlayText(std::string briefing);
  /// Releases the figure from the helicopter.
  void play_player_Anim();
  /// Switches off both briefing texts (and the briefing's subtitle).
  void disable_text_UI();

  static void Describe(TypeBuilder<Heli_Intro>& t);

 private:
  /// Puts a sentence of the briefing on the subtitle line, while the briefing shows.
  void CaptionSentence(const std::string& sentence);
};

}  // namespace rl
