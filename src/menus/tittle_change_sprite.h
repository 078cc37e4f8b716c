#pragma once
// The title picture in the player's language, chosen by the stored "setlanguage".
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace rl {

namespace ui {
class Image;
}  // namespace ui

class tittle_Change_Sprite : public Component {
  RL_COMPONENT(tittle_Change_Sprite)
 public:
  Ref<ui::Image> Tittle_Image;
  /// One sprite per language: English, Chinese, Dutch, Japanese, Portuguese, French, Arabic.
  std::vector<std::string> tittle_Sprites;

  void OnEnable() override;

  /// The sprite index of a stored language name; any name not listed (lower case included)
  /// is English, 0.
  static int LanguageIndex(std::string_view language);

  static void Describe(TypeBuilder<tittle_Change_Sprite>& t);
};

}  // namespace rl
