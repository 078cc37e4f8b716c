#pragma once
// The language screen (screen 6): a language button stores the player's choice, which the
// title pictures follow, and goes back to where the player came from.
#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace rl {

class LanguageSelection : public Component {
  RL_COMPONENT(LanguageSelection)
 public:
  /// The shared button routine; a language name (as the title pictures list them) is stored
  /// in "setlanguage", any other name does nothing.
  void ButtonClicked(std::string name);
  Routine butttonClick(std::string name);
  static void Describe(TypeBuilder<LanguageSelection>& t);
};

}  // namespace rl
