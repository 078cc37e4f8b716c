// The shown language: one catalogue at a time, looked up when a text is drawn.
#include <optional>
#include <vector>

#include "engine/ui/message_catalogue.h"
#include "platform/log.h"
#include "platform/ui.h"

#ifndef RIDGELINE_LOCALE_DIR
// Holds the current catalogue in one shared state and translates texts through it. SetLanguage
// loads the catalogue; Translate tries the whole text, then each line, then the line with its
// numbers made into placeholders. TranslatedText does the same for texts built from a pattern,
// translating pattern and pieces separately. What finds no translation is shown as it was given.
#define RIDGELINE_LOCALE_DIR "locale"
#endif

namespace rl::ui {
namespace {

struct Shown {
  std::string folder = RIDGELINE_LOCALE_DIR;
  // Empty whenever no catalogue is loaded, also after "en" or a failed load.
  std::string code;
  std::optional<MessageCatalogue> catalogue;
};

Shown& State() {
  static Shown state;
  return state;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// The text with each run of digits replaced by "%d", and the runs in order.
std::string WithPlaceholders(std::string_view text, std::vector<std::string_view>& figures) {
  // "Wave 3 of 10" becomes "Wave %d of %d" with the figures 3 and 10. The figures are views into
  // text, which must outlive them.
  std::string key;
  for (std::size_t i = 0; i < text.size();) {
    if (!IsDigit(text[i])) {
      key.push_back(text[i++]);
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    figures.push_back(text.substr(start, i - start));
    key += "%d";
  }
  return key;
}

/// The translation with its "%d"s replaced by the figures in order; nullopt when the counts
/// differ (a faulty translation is not shown).
std::optional<std::string> FillPlaceholders(const std::string& translated,
                                            const std::vector<std::string_view>& figures) {
  std::string out;
  std::size_t used = 0;
  for (std::size_t i = 0; i < translated.size(); ++i) {
    if (translated.compare(i, 2, "%d") == 0) {
      if (used == figures.size()) return std::nullopt;
      // Figures go in by position, so a translation cannot swap them.
      out += figures[used++];
      ++i;
    } else {
      out.push_back(translated[i]);
    }
  }
  if (used != figures.size()) return std::nullopt;
  return out;
}

std::string TranslateLine(const MessageCatalogue& catalogue, std::string_view line) {
  // The exact line goes first, so a text with particular numbers can have an entry of its own.
  if (const std::string* found = catalogue.Find(line)) return *found;
  std::vector<std::string_view> figures;
  const std::string key = WithPlaceholders(line, figures);
  if (!figures.empty())
    if (const std::string* found = catalogue.Find(key))
      if (std::optional<std::string> filled = FillPlaceholders(*found, figures)) return *filled;
  return std::string(line);
}

}  // namespace

bool SetLanguage(std::string_view code) {
  Shown& s = State();
  if (code == s.code && (code.empty() || s.catalogue)) return true;
  // The old language is dropped before the new one is read, so a failed load leaves the texts
  // untranslated.
  s.catalogue.reset();
  s.code.clear();
  if (code.empty() || code == "en") return true;
  std::string error;
  s.catalogue = MessageCatalogue::Read(s.folder + "/" + std::string(code) + ".mo", error);
  if (!s.catalogue) {
    log::Warnf("language '", code, "': ", error, "; texts are shown in English");
    return false;
  }
  s.code = std::string(code);
  return true;
}

const std::string& Language() { return State().code; }

void SetLocaleFolder(std::string folder) {
  Shown& s = State();
  s.folder = std::move(folder);
  // Copied because s.code is cleared next; with code and catalogue both cleared, SetLanguage reads
  // from the new folder instead of returning early.
  const std::string code = s.code;
  s.code.clear();
  s.catalogue.reset();
  if (!code.empty()) SetLanguage(code);
}

const std::string& LocaleFolder() { return State().folder; }

std::string Translate(std::string_view english) {
  const Shown& s = State();
  if (!s.catalogue || english.empty()) return std::string(english);
  if (const std::string* found = s.catalogue->Find(english)) return *found;
  if (english.find('\n') == std::string_view::npos) return TranslateLine(*s.catalogue, english);
  std::string out;
  for (std::size_t start = 0;;) {
    const std::size_t end = english.find('\n', start);
    // On the last line end is npos and the count is huge; substr cuts it to what is left.
    out += TranslateLine(*s.catalogue, english.substr(start, end - start));
    if (end == std::string_view::npos) break;
    out.push_back('\n');
    start = end + 1;
  }
  return out;
}

std::optional<std::string> FillPattern(std::string_view pattern,
                                       const std::vector<std::string>& pieces) {
  std::string out;
  std::size_t used = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "%s") == 0) {
      if (used == pieces.size()) return std::nullopt;
      // Only the pattern is scanned, so a "%s" inside a piece is kept as text.
      out += pieces[used++];
      ++i;
    } else {
      out.push_back(pattern[i]);
    }
  }
  if (used != pieces.size()) return std::nullopt;
  return out;
}

std::string TranslatedText(const Text& text) {
  const Text::Composition* built = text.composition();
  if (!built || !State().catalogue) return Translate(text.displayedText());
  // The pattern is looked up with its "%s" marks still in it, not as the finished sentence.
  const std::string* pattern = State().catalogue->Find(built->pattern);
  std::vector<std::string> pieces;
  pieces.reserve(built->pieces.size());
  for (const std::string& piece : built->pieces) pieces.push_back(Translate(piece));
  if (pattern)
    if (std::optional<std::string> shown = FillPattern(*pattern, pieces)) return *shown;
  // Reached when the pattern has no translation or its marks do not match the pieces: the original
  // pattern is filled with the translated pieces, and if that fails too, the ready-made result is
  // shown.
  return FillPattern(built->pattern, pieces).value_or(built->result);
}

}  // namespace rl::ui
