/*
 * Turns a JSON table of games into two checked lists, then builds the screens that offer them.
 * LoadMoreGames reads the text, ParseMoreGames checks it through ReadList, and the two Build
 * functions hand a list both to a component and to GameButtons. A button knows its game by list
 * position alone, so the component and the buttons must get the same list in the same order.
 * Clicks are bound as text, "Component.Method(argument)", to the object that holds the component.
 */
#include "content/more_games_builder.h"

#include "ads/cross_promotion_popup.h"
#include "ads/web_text_file_checker.h"
#include "content/data_reader.h"
#include "content/ui_parts.h"
#include "platform/log.h"
#include "platform/value.h"
#include "platform/web.h"

namespace rl {

namespace {

constexpr const char* kFile = "data/more_games.json";
constexpr size_t kMostGames = 8;
const glm::vec4 kPanel{0.12f, 0.14f, 0.16f, 1.0f};  // opaque: nothing behind shows through
const glm::vec4 kAccent{0.85f, 0.55f, 0.15f, 0.95f};

// A template because the two lists hold different entry types with the same three fields. It stops
// at the first bad entry and leaves the earlier ones in `out`, so a caller must drop `out` when
// this returns false.
template <class Meta>
bool ReadList(DataReader& r, const Value& root, const std::string& name, std::vector<Meta>& out) {
  const Value::Array* list = r.List(root, "", name, 0, kMostGames);
  if (!list) return false;
  for (size_t i = 0; i < list->size(); ++i) {
    const Value& e = (*list)[i];
    // The path used in error lines: the second hot game is "hot_games[1]".
    const std::string at = name + "[" + std::to_string(i) + "]";
    Meta m;
    if (!r.Text(e, at, "item_Name", m.item_Name, kMostNameBytes) ||
        !r.Integer(e, at, "iD", m.iD, 0, 1000000) ||
        !r.Text(e, at, "game_Link", m.game_Link, kMostLinkBytes))
      return false;
    // One address that is not http or https rejects the whole table, not just its entry.
    if (!Web::IsWebAddress(m.game_Link))
      return r.Fail(at + ".game_Link", "expected an http or https address");
    out.push_back(std::move(m));
  }
  return true;
}

// One button per game, in a column, each passing its entry number to `target`'s `action`.
template <class Meta>
void GameButtons(GameObject* parent, GameObject* target, const std::vector<Meta>& games,
                 glm::vec2 top, const std::string& action) {
  using namespace ui_parts;
  // The third game (i = 2) sits 140 units below `top` and calls `action` with "(2)".
  for (size_t i = 0; i < games.size(); ++i)
    MakeButton(parent, "Game" + std::to_string(i), {0.5f, 0.0f},
               top + glm::vec2(0.0f, 70.0f * static_cast<float>(i)), {460, 60}, games[i].item_Name)
        ->BindClick(target, action + "(" + std::to_string(i) + ")");
}

}  // namespace

// Both lists must pass; a fault in the second also discards the first.
std::optional<MoreGamesTable> ParseMoreGames(const std::string& text, const std::string& fileName,
                                             std::string& error) {
  DataReader r(fileName, error);
  std::optional<Value> root = r.Parse(text);
  if (!root) return std::nullopt;
  MoreGamesTable table;
  if (!ReadList(r, *root, "hot_games", table.hotGames) ||
      !ReadList(r, *root, "exit_games", table.exitGames))
    return std::nullopt;
  return table;
}

MoreGamesTable LoadMoreGames() {
  std::string error;
  std::optional<std::string> text = ReadAssetText(kFile, error);
  std::optional<MoreGamesTable> table;
  // A failed read skips the parse, so `error` still holds the reason from the step that failed.
  if (text) table = ParseMoreGames(*text, AssetPath(kFile), error);
  if (table) return *table;
  LogDataError(error, "no games are offered");
  return {};
}

void BuildMoreGamesScreen(GameObject* container, const MoreGamesTable& games) {
  using namespace ui_parts;
  GameObject* list = Element(container, "HotGames", {0.5f, 0.5f}, {-220, 40}, {520, 560});
  list->AddComponent<ui::Image>()->color = kPanel;
  Label(list, "Title", {0.5f, 0.0f}, {0, 20}, {480, 50}, "MORE GAMES", 34);
  auto* hot = list->AddComponent<HotGames>();
  // ButtonClicked gets an index, so this must be the list passed to GameButtons below.
  hot->ref_Hot_Games = games.hotGames;
  GameButtons(list, list, games.hotGames, {0, 90}, "HotGames.ButtonClicked");

  // The promoted game of the feed: its picture pops up once it has arrived.
  GameObject* feedObject = Element(container, "CrossPromotion", {0.5f, 0.5f}, {330, 40}, {1, 1});
  GameObject* popup = Element(container, "PromotedGame", {0.5f, 0.5f}, {330, 40}, {380, 420});
  popup->AddComponent<ui::Image>()->color = kPanel;
  ui::Button* picture =
      MakeButton(popup, "Picture", {0.5f, 0.0f}, {0, 20}, {340, 300}, "", "", glm::vec4(1.0f));
  picture->BindClick(feedObject, "WebTextFileChecker.OpenRealLink()");
  MakeButton(popup, "Close", {0.5f, 1.0f}, {0, -20}, {200, 56}, "Close")
      ->BindClick(feedObject, "CrossPromotionPopup.Close()");
  // The popup starts hidden; the feed's components sit on feedObject instead, which stays active.
  popup->SetActive(false);
  auto* receiver = feedObject->AddComponent<CrossPromotionPopup>();
  receiver->popup = popup;
  auto* feed = feedObject->AddComponent<WebTextFileChecker>();
  // The downloaded picture's place is the popup button's own Image, so tapping it reaches
  // OpenRealLink.
  feed->img = picture->gameObject()->GetComponent<ui::Image>();
  feed->target = feedObject;
}

void BuildExitDialog(GameObject* container, const MoreGamesTable& games) {
  using namespace ui_parts;
  auto* exit = container->AddComponent<Exit_Screen>();
  exit->ref_Hot_Games = games.exitGames;
  GameObject* box = Element(container, "Box", {0.5f, 0.5f}, {0, 0}, {620, 520});
  box->AddComponent<ui::Image>()->color = kPanel;
  Label(box, "Question", {0.5f, 0.0f}, {0, 20}, {580, 60}, "Do you want to quit?", 34);
  Label(box, "Others", {0.5f, 0.0f}, {0, 90}, {580, 40}, "Or try one of our other games:", 24);
  // The buttons lie in the box but call the container, where Exit_Screen was added.
  GameButtons(box, container, games.exitGames, {0, 140}, "Exit_Screen.ButtonClicked");
  MakeButton(box, "YES", {0.5f, 1.0f}, {-140, -30}, {240, 64}, "YES", "", kAccent)
      ->BindClick(container, "Exit_Screen.BaiscButton(YES)");
  MakeButton(box, "NO", {0.5f, 1.0f}, {140, -30}, {240, 64}, "NO")
      ->BindClick(container, "Exit_Screen.BaiscButton(NO)");
}

}  // namespace rl
