#include "content/more_games_builder.h"

#include <fstream>
#include <sstream>

#include "ads/cross_promotion_popup.h"
#include "ads/web_text_file_checker.h"
#include "content/level_data.h"
#include "content/ui_parts.h"
#include "platform/log.h"
#include "platform/value.h"
#include "platform/web.h"

namespace rl {

namespace {

constexpr const char* kFileName = "more_games.json";
constexpr size_t kMostGames = 8;
const glm::vec4 kPanel{0.12f, 0.14f, 0.16f, 0.97f};
const glm::vec4 kAccent{0.85f, 0.55f, 0.15f, 0.95f};

/// Remembers the first complaint, naming the file, the entry and the field.
class Checker {
 public:
  Checker(const std::string& file, std::string& error) : file_(file), error_(error) {}
  bool Fail(const std::string& where, const std::string& what) {
    if (error_.empty()) error_ = file_ + ": " + where + ": " + what;
    return false;
  }
  const Value* Field(const Value& record, const std::string& where, const std::string& name) {
    if (!record.isRecord()) return Fail(where, "expected an object"), nullptr;
    for (const auto& [key, value] : record.asRecord())
      if (key == name) return &value;
    Fail(where + "." + name, "missing");
    return nullptr;
  }

 private:
  const std::string& file_;
  std::string& error_;
};

template <class Meta>
bool ReadList(Checker& c, const Value& root, const std::string& name, std::vector<Meta>& out) {
  if (!root.isRecord()) return c.Fail("(file)", "expected an object");
  const Value* list = nullptr;
  for (const auto& [key, value] : root.asRecord())
    if (key == name) list = &value;
  if (!list) return c.Fail(name, "missing");
  if (!list->isArray()) return c.Fail(name, "expected a list");
  if (list->asArray().size() > kMostGames)
    return c.Fail(name, "has " + std::to_string(list->asArray().size()) + " entries, at most " +
                            std::to_string(kMostGames) + " fit");
  for (size_t i = 0; i < list->asArray().size(); ++i) {
    const Value& e = list->asArray()[i];
    const std::string at = name + "[" + std::to_string(i) + "]";
    Meta m;
    const Value* itemName = c.Field(e, at, "item_Name");
    const Value* id = itemName ? c.Field(e, at, "iD") : nullptr;
    const Value* link = id ? c.Field(e, at, "game_Link") : nullptr;
    if (!link) return false;
    if (!itemName->isString() || itemName->asString().empty())
      return c.Fail(at + ".item_Name", "expected a non-empty text");
    if (!id->isInt()) return c.Fail(at + ".iD", "expected a whole number");
    if (!link->isString() || !Web::IsWebAddress(link->asString()))
      return c.Fail(at + ".game_Link", "expected an http or https address");
    m.item_Name = itemName->asString();
    m.iD = static_cast<int>(id->asInt());
    m.game_Link = link->asString();
    out.push_back(std::move(m));
  }
  return true;
}

// One button per game, in a column, each passing its entry number to `target`'s `action`.
template <class Meta>
void GameButtons(GameObject* parent, GameObject* target, const std::vector<Meta>& games,
                 glm::vec2 top, const std::string& action) {
  using namespace ui_parts;
  for (size_t i = 0; i < games.size(); ++i)
    MakeButton(parent, "Game" + std::to_string(i), {0.5f, 0.0f},
               top + glm::vec2(0.0f, 70.0f * static_cast<float>(i)), {460, 60}, games[i].item_Name)
        ->BindClick(target, action + "(" + std::to_string(i) + ")");
}

}  // namespace

std::optional<MoreGamesTable> ParseMoreGames(const std::string& text, const std::string& fileName,
                                             std::string& error) {
  error.clear();
  Checker c(fileName, error);
  std::optional<Value> root = Value::ParseJson(text);
  if (!root) return c.Fail("(file)", "not valid JSON"), std::nullopt;
  MoreGamesTable table;
  if (!ReadList(c, *root, "hot_games", table.hotGames) ||
      !ReadList(c, *root, "exit_games", table.exitGames))
    return std::nullopt;
  return table;
}

MoreGamesTable LoadMoreGames() {
  const std::string path = AssetPath(std::string("data/") + kFileName);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::Errorf(kFileName, ": cannot be read at ", path, "; no games are offered");
    return {};
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  if (std::optional<MoreGamesTable> table = ParseMoreGames(text.str(), kFileName, error))
    return *table;
  log::Errorf(error, "; no games are offered");
  return {};
}

void BuildMoreGamesScreen(GameObject* container, const MoreGamesTable& games) {
  using namespace ui_parts;
  GameObject* list = Element(container, "HotGames", {0.5f, 0.5f}, {-220, 40}, {520, 560});
  list->AddComponent<ui::Image>()->color = kPanel;
  Label(list, "Title", {0.5f, 0.0f}, {0, 20}, {480, 50}, "MORE GAMES", 34);
  auto* hot = list->AddComponent<HotGames>();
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
  popup->SetActive(false);
  auto* receiver = feedObject->AddComponent<CrossPromotionPopup>();
  receiver->popup = popup;
  auto* feed = feedObject->AddComponent<WebTextFileChecker>();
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
  GameButtons(box, container, games.exitGames, {0, 140}, "Exit_Screen.ButtonClicked");
  MakeButton(box, "YES", {0.5f, 1.0f}, {-140, -30}, {240, 64}, "YES", "", kAccent)
      ->BindClick(container, "Exit_Screen.BaiscButton(YES)");
  MakeButton(box, "NO", {0.5f, 1.0f}, {140, -30}, {240, 64}, "NO")
      ->BindClick(container, "Exit_Screen.BaiscButton(NO)");
}

}  // namespace rl
