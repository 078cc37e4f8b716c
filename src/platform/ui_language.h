#pragma once
// The language the interface shows its texts in. Texts are written in English everywhere (the
// game's labels, its stored texts, what the scenario driver reads); they are translated only
// when drawn, from a gettext message catalogue per language whose message ids are the English
// texts. Anything a catalogue lacks is shown in English.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rl::ui {

class Text;

/// Shows texts in the language with this code ("zh", "nl", "ja", "pt", "fr", "ar"), read from
/// "<code>.mo" in the locale folder; "" or "en" is English. A catalogue that is missing or
/// damaged is warned about, and English is shown: false then.
bool SetLanguage(std::string_view code);
/// The code of the language shown now ("" for English).
const std::string& Language();
/// The folder the catalogues are read from (the program's own data, or the build's); the
/// language shown now is read again from there.
void SetLocaleFolder(std::string folder);
const std::string& LocaleFolder();

/// An English text as it is shown in the current language. A text the catalogue lacks is tried
/// line by line, then with each run of digits standing for "%d" (so "Level 3" finds "Level %d");
/// anything still missing stays English.
std::string Translate(std::string_view english);
/// `pattern` with each "%s" replaced by the next piece in order; nullopt when the pattern holds
/// more or fewer "%s" than there are pieces.
std::optional<std::string> FillPattern(std::string_view pattern,
                                       const std::vector<std::string>& pieces);
/// What a text element draws: its displayed text, translated. A text built with Text::Compose
/// is shown as its pattern's translation (looked up whole) filled with its pieces, each
/// translated; a translated pattern whose "%s" do not match the pieces is not used.
std::string TranslatedText(const Text& text);

}  // namespace rl::ui
