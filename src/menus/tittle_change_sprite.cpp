/*
 * Puts the title picture for the stored language on the image each time the component is enabled,
 * leaving the picture alone if the list has none for that language.
 */
#include "menus/tittle_change_sprite.h"

#include <array>

#include "core/pref_keys.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"

namespace rl {

int tittle_Change_Sprite::LanguageIndex(std::string_view language) {
  // The order is the order of tittle_Sprites: a name's place here is the index of its picture.
  static constexpr std::array<std::string_view, 7> kLanguages = {
      "English", "Chinese", "Dutch", "Japanese", "Portuguese", "French", "Arabic"};
  for (size_t i = 0; i < kLanguages.size(); ++i)
    if (language == kLanguages[i]) return static_cast<int>(i);
  return 0;
}

void tittle_Change_Sprite::OnEnable() {
  const int index = LanguageIndex(Prefs::GetString(pref_keys::kSetLanguage, ""));
  ui::Image* image = Tittle_Image.get();
  if (!image) return;
  // Arabic is index 6 and needs seven pictures; with only five, French (5) and Arabic both end
  // here.
  if (index >= static_cast<int>(tittle_Sprites.size())) {
    log::Warnf("tittle_Change_Sprite on '", gameObject()->path(), "': no title picture ", index,
               " (", tittle_Sprites.size(), " pictures); the title is left as it is");
    return;
  }
  image->sprite = tittle_Sprites[index];
}

void tittle_Change_Sprite::Describe(TypeBuilder<tittle_Change_Sprite>& t) {
  t.Field("Tittle_Image", &tittle_Change_Sprite::Tittle_Image)
      .Field("tittle_Sprites", &tittle_Change_Sprite::tittle_Sprites);
}

RL_REGISTER(tittle_Change_Sprite);

}  // namespace rl
