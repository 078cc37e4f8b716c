#pragma once
// What the menu shows about each mission (assets/data/menu.json): its name and the gold that
// opens it while locked. Read and checked before the menu is built.
#include <optional>
#include <string>
#include <vector>

namespace rl {

struct MissionCard {
  int number = 0;
  std::string name;
  /// Gold that opens the mission while it is locked.
  int price = 0;
};

struct MenuData {
  std::vector<MissionCard> missions;
};

/// Parses and checks the menu data. On failure returns nothing and sets `error` to one line
/// naming `fileName`, the entry and the field ("menu.json: missions[1].price: ...").
std::optional<MenuData> ParseMenuData(const std::string& text, const std::string& fileName,
                                      std::string& error);

/// Reads assets/data/menu.json.
std::optional<MenuData> LoadMenuData(std::string& error);

}  // namespace rl
