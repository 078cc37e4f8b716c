// Texts shown in the player's language: the compiled catalogues, the lookup with its English
// fallback, and catalogue files that are damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/message_catalogue.h"
#include "platform/ui.h"

namespace rl::ui {
namespace {

/// The bytes of a .mo file holding these (id, text) pairs, in either byte order.
std::string MoFile(const std::vector<std::pair<std::string, std::string>>& messages,
                   bool bigEndian = false) {
  // The layout is a 28-byte header, a table of length and offset pairs for the ids, a second one
  // for the translations, then the strings. With one message the tables start at 28 and 36 and the
  // strings at 28 + 16 = 44, so "PLAY" is at 44 and "JOUER" at 49.
  std::string out;
  // Writes the four bytes one at a time, so the result does not depend on the machine's own byte
  // order. The value 28 becomes 1C 00 00 00, or 00 00 00 1C when big-endian.
  auto word = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out.push_back(static_cast<char>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
  };
  const auto n = static_cast<std::uint32_t>(messages.size());
  const std::uint32_t originals = 28, translations = originals + 8 * n;
  std::uint32_t at = translations + 8 * n;
  std::string strings;
  std::vector<std::uint32_t> table;
  for (int side = 0; side < 2; ++side)
    for (const auto& m : messages) {
      const std::string& s = side == 0 ? m.first : m.second;
      // The stored length leaves out the closing zero byte that is added below, but counts zero
      // bytes inside the string, which is how plural forms are kept apart.
      table.push_back(static_cast<std::uint32_t>(s.size()));
      table.push_back(at + static_cast<std::uint32_t>(strings.size()));
      strings += s;
      strings.push_back('\0');
    }
  for (std::uint32_t v : {0x950412deu, 0u, n, originals, translations, 0u, 0u}) word(v);
  for (std::uint32_t v : table) word(v);
  return out + strings;
}

TEST(MessageCatalogue, ReadsEitherByteOrderAndSkipsTheHeader) {
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "big-endian" : "little-endian");
    std::string error;
    // The plural text needs its explicit length of 22 (10 + 1 + 11), since a string built from a
    // plain literal would stop at the inner zero byte. Of the four entries, the header and the
    // empty translation are dropped, leaving a size of 2.
    const auto catalogue =
        MessageCatalogue::Parse(MoFile({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                        {"PLAY", "JOUER"},
                                        {"Empty", ""},
                                        {"%d medikit", std::string("%d trousse\0%d trousses", 22)}},
                                       big),
                                "test.mo", error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_EQ(*catalogue->Find("PLAY"), "JOUER");
    EXPECT_EQ(catalogue->Find(""), nullptr) << "the header is no message";
    EXPECT_EQ(catalogue->Find("Empty"), nullptr) << "an empty translation is a missing one";
    EXPECT_EQ(*catalogue->Find("%d medikit"), "%d trousse") << "a plural entry's first form";
    EXPECT_EQ(catalogue->size(), 2u);
  }
}

TEST(MessageCatalogue, DamagedFilesAreRefusedWithTheirFault) {
  const std::string good = MoFile({{"PLAY", "JOUER"}});
  std::string pointsOutside = good;
  // Bytes 28 to 31 hold the first id's length and 32 to 35 its offset, low byte first. The change
  // turns 44 into 127, while the file is only 55 bytes long.
  pointsOutside[28 + 4] = static_cast<char>(0x7f);  // the first id's offset, far past the end
  const struct {
    const char* what;
    std::string bytes;
    const char* fault;
  } cases[] = {{"empty", "", "too short"},
               {"not a catalogue", "msgid \"PLAY\"\nmsgstr \"JOUER\"\n", "not a compiled"},
               {"cut short", good.substr(0, 20), "header is damaged"},
               {"offset outside", pointsOutside, "outside the file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(MessageCatalogue::Parse(c.bytes, "bad.mo", error));
    // The message has to name the file as well as the fault, so that one bad catalogue among
    // several can be found.
    EXPECT_NE(error.find("bad.mo"), std::string::npos) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
}

// The language and catalogue folder are shared by the whole program. The folder is remembered when
// the fixture is built, and both are restored after each test so that later tests see English and
// the usual catalogues.
class Translation : public ::testing::Test {
 protected:
  void TearDown() override {
    SetLanguage("");
    SetLocaleFolder(folder_);
  }
  std::string folder_ = LocaleFolder();
};

TEST_F(Translation, TheBuildsCataloguesTranslateAndFallBackToEnglish) {
  ASSERT_TRUE(SetLanguage("fr"));
  EXPECT_EQ(Language(), "fr");
  EXPECT_EQ(Translate("PLAY"), "JOUER");
  // The number is replaced to form the key "Day %d", and the original digits are then put into the
  // translation. In "62.5" the runs 62 and 5 are handled separately, so the point between them
  // stays as it is.
  EXPECT_EQ(Translate("Day 4"), "Jour 4") << "digits stand for %d";
  EXPECT_EQ(Translate("1500 gold"), "1500 or");
  EXPECT_EQ(Translate("Range 62.5%"), "Portée 62.5%") << "each run of digits on its own";
  EXPECT_EQ(Translate("Wave 2\nPAUSED"), "Vague 2\nPAUSE") << "line by line";
  EXPECT_EQ(Translate("Nothing of ours"), "Nothing of ours");
  EXPECT_EQ(Translate("42"), "42");
  Text label;
  label.text = "SETTINGS";
  EXPECT_EQ(TranslatedText(label), "RÉGLAGES");
  EXPECT_EQ(label.displayedText(), "SETTINGS") << "the element keeps its English text";

  // Only a difference from the English is checked, so the wording of these catalogues can change
  // without touching the test.
  for (const char* code : {"zh", "nl", "ja", "pt", "ar"}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(SetLanguage(code));
    EXPECT_NE(Translate("PLAY"), "PLAY");
    EXPECT_NE(Translate("MISSION FAILED"), "MISSION FAILED");
  }
  ASSERT_TRUE(SetLanguage(""));
  EXPECT_EQ(Translate("PLAY"), "PLAY");
}

TEST_F(Translation, AMissingOrDamagedCatalogueShowsEnglish) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "locale_test";
  std::filesystem::create_directories(dir);
  // The stream is a temporary that closes at the end of the statement, so the file is complete on
  // disk before SetLanguage reads it.
  std::ofstream(dir / "xx.mo", std::ios::binary) << "garbage";
  std::ofstream(dir / "yy.mo", std::ios::binary)
      << MoFile({{"Day %d", "Jour"}, {"Kills %d/%d", "%d/%d tués"}, {"OK", "D'accord"}});
  SetLocaleFolder(dir.string());
  testing::internal::CaptureStderr();
  // One file exists but cannot be parsed, the other does not exist. Both calls return false, name
  // the file on stderr and leave the language at English.
  EXPECT_FALSE(SetLanguage("xx"));
  EXPECT_FALSE(SetLanguage("zz"));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("xx.mo"), std::string::npos) << said;
  EXPECT_NE(said.find("zz.mo"), std::string::npos) << said;
  EXPECT_EQ(Language(), "");
  EXPECT_EQ(Translate("OK"), "OK");

  ASSERT_TRUE(SetLanguage("yy"));
  EXPECT_EQ(Translate("OK"), "D'accord");
  // The figures 3 and 10 fill the two slots of the translation in order. "Jour" has no slot for
  // the 4, so showing it would lose the number, and the English text is used.
  EXPECT_EQ(Translate("Kills 3/10"), "3/10 tués");
  EXPECT_EQ(Translate("Day 4"), "Day 4") << "a translation that drops a figure is not shown";
}

// A text built from pieces holds its English result and is shown as its pattern's translation
// filled with the pieces, each translated; a faulty translated pattern, or a text set by hand
// afterwards, is shown as plain text.
TEST_F(Translation, ComposedTextsTranslateTheirPatternAndPieces) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "locale_compose";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "yy.mo", std::ios::binary)
      << MoFile({{"Advertisement (%s)", "Publicité (%s)"},
                 {"%s moved to %s", "%s déplacé sur %s"},
                 {"Press %s", "Appuyez"},
                 {"Jump", "Sauter"},
                 {"Day %d", "Jour %d"}});
  SetLocaleFolder(dir.string());
  ASSERT_TRUE(SetLanguage("yy"));
  Text ad;
  ad.Compose("Advertisement (%s)", {"ca-app-pub-3940/6300"});
  // The text field holds the English result, whatever language is set; translation happens only
  // when the text is shown.
  EXPECT_EQ(ad.text, "Advertisement (ca-app-pub-3940/6300)");
  EXPECT_EQ(TranslatedText(ad), "Publicité (ca-app-pub-3940/6300)");
  Text moved;
  moved.Compose("%s moved to %s", {"Jump", "Day 4"});
  // Pieces go through the full lookup, digits included: "Day 4" matches "Day %d" and becomes "Jour
  // 4". A piece without a translation, such as the one in ad, is inserted unchanged.
  EXPECT_EQ(TranslatedText(moved), "Sauter déplacé sur Jour 4") << "each piece translated";
  Text faulty;
  faulty.Compose("Press %s", {"Jump"});
  // "Appuyez" has no slot for the piece, so the English pattern is kept, but the piece is still
  // translated.
  EXPECT_EQ(TranslatedText(faulty), "Press Sauter") << "a pattern that drops a piece";
  moved.text = "Jump";
  EXPECT_EQ(TranslatedText(moved), "Sauter") << "set by hand: the pattern is forgotten";
  ASSERT_TRUE(SetLanguage(""));
  EXPECT_EQ(TranslatedText(ad), "Advertisement (ca-app-pub-3940/6300)");
  // Two slots and one piece do not match, so the result is empty and not a half-filled text.
  EXPECT_EQ(FillPattern("%s: %s", {"a"}), std::nullopt);
}

}  // namespace
}  // namespace rl::ui
