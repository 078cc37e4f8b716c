#pragma once
// The more-games screen and the exit dialog, built from assets/data/more_games.json: the
// maker's other games as buttons that open their store links, the cross-promotion feed's
// picture, and the exit dialog's question.
#include <optional>
#include <string>
#include <vector>

#include "ads/more_games.h"

namespace rl {

class GameObject;

struct MoreGamesTable {
  std::vector<HotGames::Ref_HotGames_Meta> hotGames;
  std::vector<Exit_Screen::Ref_HotGames_Meta> exitGames;
};

/// Parses and checks the table. On failure returns nothing and sets `error` to one line naming
/// `fileName`, the entry and the field ("more_games.json: hot_games[1].game_Link: ...").
std::optional<MoreGamesTable> ParseMoreGames(const std::string& text, const std::string& fileName,
                                             std::string& error);

/// Reads assets/data/more_games.json; when it is missing or damaged, logs why and returns empty
/// lists (the screens then offer no games).
MoreGamesTable LoadMoreGames();

/// Fills `container` with the more-games screen: the hot-games buttons and the feed's picture,
/// which pops up once downloaded and opens the promoted game when tapped.
void BuildMoreGamesScreen(GameObject* container, const MoreGamesTable& games);

/// Fills `container` (the exit dialog, shown by the menu) with the question, "YES" and "NO",
/// and the exit list's games; "NO" hides `container`.
void BuildExitDialog(GameObject* container, const MoreGamesTable& games);

}  // namespace rl
