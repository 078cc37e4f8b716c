// The more-games data and screens: the shipped list is sound, damaged lists name the entry and
// the field, the exit dialog's answers and the game buttons act through their bindings, and the
// feed's picture pops up when it arrives.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/level_data.h"
#include "content/more_games_builder.h"
#include "engine/core/world.h"
#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/core/core_fixture.h"

namespace rl {
namespace {

// Reads the real asset through AssetPath. The stream is not checked on its own, so a file that
// cannot be opened reaches the parser as empty text. The ASSERT prints the parser's message and
// stops before the table is dereferenced.
TEST(MoreGamesData, TheShippedListIsSound) {
  std::ifstream in(AssetPath("data/more_games.json"));
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto table = ParseMoreGames(text.str(), "more_games.json", error);
  ASSERT_TRUE(table) << error;
  EXPECT_FALSE(table->hotGames.empty());
  EXPECT_FALSE(table->exitGames.empty());
}

// Messages are compared whole, so a change to the parser's wording or to how it counts positions
// has to be made here too. The lone "{" shows the counting: its error is placed at column 2, just
// past the only character.
TEST(MoreGamesData, DamagedListsNameTheEntryAndTheField) {
  // A valid entry put ahead of a broken one, so the expected index is 1 and a parser that always
  // reported entry 0 would fail.
  const std::string ok = R"({"item_Name": "A", "iD": 1, "game_Link": "https://a.test"})";
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"{", "more_games.json: the file: is not valid JSON (line 1, column 2)"},
      {R"({"exit_games": []})", "more_games.json: hot_games: missing"},
      {R"({"hot_games": {}, "exit_games": []})", "more_games.json: hot_games: expected a list"},
      {R"({"hot_games": [)" + ok + R"(, {"item_Name": "B", "iD": 2}], "exit_games": []})",
       "more_games.json: hot_games[1].game_Link: missing"},
      {R"({"hot_games": [], "exit_games": [{"item_Name": "B", "iD": 2, "game_Link": "file:///etc/passwd"}]})",
       "more_games.json: exit_games[0].game_Link: expected an http or https address"},
      {R"({"hot_games": [{"item_Name": "", "iD": 2, "game_Link": "https://b.test"}], "exit_games": []})",
       "more_games.json: hot_games[0].item_Name: expected a text that is not empty"},
      {R"({"hot_games": [{"item_Name": "B", "iD": "two", "game_Link": "https://b.test"}], "exit_games": []})",
       "more_games.json: hot_games[0].iD: expected a whole number"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by one case cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(ParseMoreGames(c.text, "more_games.json", error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// Opened links and the quit request are static state of Application, so they are reset both before
// and after each test. Every game has a different link, which lets a test tell from the opened
// address which entry was pressed.
class MoreGamesScreenTest : public test::CoreTest {
 protected:
  MoreGamesScreenTest() {
    Application::ResetForTests();
    games.hotGames = {{"One", 1, "https://store.test/one"}, {"Two", 2, "https://store.test/two"}};
    games.exitGames = {{"Three", 3, "https://store.test/three"}};
  }
  ~MoreGamesScreenTest() override { Application::ResetForTests(); }
  // Presses the button at the path, then runs the world for `after` seconds so that delayed
  // effects can finish. A failed ASSERT here leaves only this helper, and the calling test carries
  // on.
  void Click(const std::string& path, double after = 0.3) {
    GameObject* go = GameObject::Find(path);
    ASSERT_NE(go, nullptr) << path;
    go->GetComponent<ui::Button>()->Click();
    world.RunFor(after);
  }

  MoreGamesTable games;
};

TEST_F(MoreGamesScreenTest, ExitDialogAnswersAndItsGameOpenItsLink) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  GameObject* dialog = GameObject::Create("ExitDialouge");
  dialog->transform()->SetParent(canvas->transform(), false);
  BuildExitDialog(dialog, games);
  world.Frame(1.0 / 60);
  Click("Canvas/ExitDialouge/Box/Game0");
  // Comparing the whole list also catches a link opened twice or an extra one.
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://store.test/three"});
  Click("Canvas/ExitDialouge/Box/NO");
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_FALSE(Application::quitRequested());
  // NO has just switched the dialog off, so it is shown again before YES is pressed.
  dialog->SetActive(true);
  Click("Canvas/ExitDialouge/Box/YES");
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(MoreGamesScreenTest, HotGamesOpenTheirLinksAndThePromotedPicturePopsUp) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  GameObject* screen = GameObject::Create("MoreGames");
  screen->transform()->SetParent(canvas->transform(), false);
  BuildMoreGamesScreen(screen, games);
  world.RunFor(3.0);  // the feed finds no network in this run and shows nothing
  EXPECT_EQ(GameObject::Find("Canvas/MoreGames/PromotedGame"), nullptr);
  // Button names count from zero: Game1 is hotGames[1], "Two", hence the link ending in /two.
  Click("Canvas/MoreGames/HotGames/Game1");
  EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{"https://store.test/two"});

  // Calls the pop-up operation by name, in place of a picture arriving from the feed.
  GameObject::Find("Canvas/MoreGames/CrossPromotion")->CallOnComponents("ref_OpenPoPUP");
  EXPECT_NE(GameObject::Find("Canvas/MoreGames/PromotedGame"), nullptr);
  // With zero seconds to run, the pop-up must be gone as soon as Close is pressed, with no wait
  // for a later frame.
  Click("Canvas/MoreGames/PromotedGame/Close", 0.0);
  EXPECT_EQ(GameObject::Find("Canvas/MoreGames/PromotedGame"), nullptr);
}

}  // namespace
}  // namespace rl
