#include "content/menu_data.h"

#include <fstream>
#include <sstream>

#include "content/level_data.h"
#include "platform/value.h"

namespace rl {

namespace {

const Value* Field(const Value& record, const std::string& name) {
  if (!record.isRecord()) return nullptr;
  for (const auto& [key, value] : record.asRecord())
    if (key == name) return &value;
  return nullptr;
}

}  // namespace

std::optional<MenuData> ParseMenuData(const std::string& text, const std::string& fileName,
                                      std::string& error) {
  error.clear();
  auto fail = [&](const std::string& where, const std::string& what) {
    error = fileName + ": " + where + ": " + what;
    return std::nullopt;
  };
  std::optional<Value> root = Value::ParseJson(text);
  if (!root) return fail("the file", "is not valid JSON");
  if (!root->isRecord()) return fail("top level", "expected an object");
  const Value* list = Field(*root, "missions");
  if (!list) return fail("missions", "missing");
  if (!list->isArray() || list->asArray().empty())
    return fail("missions", "expected a list of at least 1 mission");
  MenuData out;
  const Value::Array& missions = list->asArray();
  for (size_t i = 0; i < missions.size(); ++i) {
    const std::string at = "missions[" + std::to_string(i) + "]";
    const Value& m = missions[i];
    if (!m.isRecord()) return fail(at, "expected an object");
    MissionCard card;
    const Value* number = Field(m, "mission");
    if (!number) return fail(at + ".mission", "missing");
    if (!number->isInt() || number->asInt() != static_cast<std::int64_t>(i) + 1)
      return fail(at + ".mission", "missions must be numbered 1, 2, ... in order");
    card.number = static_cast<int>(i) + 1;
    const Value* name = Field(m, "name");
    if (!name) return fail(at + ".name", "missing");
    if (!name->isString() || name->asString().empty())
      return fail(at + ".name", "expected a text that is not empty");
    card.name = name->asString();
    const Value* price = Field(m, "price");
    if (!price) return fail(at + ".price", "missing");
    if (!price->isInt() || price->asInt() < 0 || price->asInt() > 1000000000)
      return fail(at + ".price", "expected a whole number of gold from 0 to 1000000000");
    card.price = static_cast<int>(price->asInt());
    out.missions.push_back(std::move(card));
  }
  return out;
}

std::optional<MenuData> LoadMenuData(std::string& error) {
  const std::string path = AssetPath("data/menu.json");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseMenuData(text.str(), path, error);
}

}  // namespace rl
