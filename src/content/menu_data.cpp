/*
 * Turns the menu's JSON text into an ordered list of mission cards, or into nothing plus an error.
 * LoadMenuData fetches the text and hands it to ParseMenuData; both write to the caller's error
 * string, and the first fault ends the parse.
 */
#include "content/menu_data.h"

#include "content/data_reader.h"
#include "platform/value.h"

namespace rl {

namespace {
constexpr std::size_t kMostMissions = 10;
constexpr int kMostPrice = 1000000000;
}  // namespace

std::optional<MenuData> ParseMenuData(const std::string& text, const std::string& fileName,
                                      std::string& error) {
  DataReader r(fileName, error);
  std::optional<Value> root = r.Parse(text);
  if (!root) return std::nullopt;
  const Value::Array* missions = r.List(*root, "", "missions", 1, kMostMissions);
  if (!missions) return std::nullopt;
  MenuData out;
  for (size_t i = 0; i < missions->size(); ++i) {
    const std::string at = "missions[" + std::to_string(i) + "]";
    const Value& m = (*missions)[i];
    MissionCard card;
    if (!r.Integer(m, at, "mission", card.number, 1, static_cast<int>(kMostMissions)))
      return std::nullopt;
    // The number must equal the array index plus one, so the third entry has to carry 3. A gap, a
    // duplicate or a swapped pair fails the whole parse instead of yielding a shorter list.
    if (card.number != static_cast<int>(i) + 1) {
      r.Fail(at + ".mission", "missions must be numbered 1, 2, ... in order");
      return std::nullopt;
    }
    if (!r.Text(m, at, "name", card.name, kMostNameBytes) ||
        !r.Integer(m, at, "price", card.price, 0, kMostPrice))
      return std::nullopt;
    out.missions.push_back(std::move(card));
  }
  return out;
}

std::optional<MenuData> LoadMenuData(std::string& error) {
  std::optional<std::string> text = ReadAssetText("data/menu.json", error);
  if (!text) return std::nullopt;
  return ParseMenuData(*text, AssetPath("data/menu.json"), error);
}

}  // namespace rl
