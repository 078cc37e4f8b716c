#pragma once
// The language screen (screen 6): a language button stores the player's choice, which the
// title pictures and every text on screen follow, and goes back to where the player came from.
// The button of the language in use is marked.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/component.h"
#include "platform/routine.h"

namespace rl {

namespace ui {
class Image;
}  // namespace ui

class LanguageSelection : public Component {
  RL_COMPONENT(LanguageSelection)
 public:
  /// One button backing per language, in the title pictures' order (English first).
  std::vector<Ref<ui::Image>> Language_Buttons;
  /// The backing colours of the marked button and of the others.
  glm::vec4 markedColour{0.12f, 0.38f, 0.62f, 1.0f};
  glm::vec4 plainColour{0.15f, 0.18f, 0.2f, 0.9f};

  /// The shared button routine; a language name (as the title pictures list them) is stored
  /// in "setlanguage" and shown at once, any other name does nothing.
  void ButtonClicked(std::string name);
  Routine butttonClick(std::string name);
  void OnEnable() override;
  /// Marks the button of the stored language.
  void MarkCurrent();

  /// The catalogue code of a language name ("Chinese" is "zh"); "" for English and for any
  /// name that is not one of the seven.
  static std::string_view LanguageCode(std::string_view language);
  /// Shows the texts in the stored language; called as every scene is built.
  static void ApplyStoredLanguage();

  static void Describe(TypeBuilder<LanguageSelection>& t);
};

}  // namespace rl
