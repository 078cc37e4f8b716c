#include "content/store_catalogue.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "content/level_data.h"  // AssetPath
#include "core/pref_keys.h"
#include "kit/fps/player_rig.h"
#include "kit/fps/player_weapons.h"
#include "platform/log.h"
#include "platform/value.h"

namespace rl {

namespace {

/// Walks the parsed file; the first complaint names the file, the entry and the field.
class Reader {
 public:
  Reader(std::string file, std::string& error) : file_(std::move(file)), error_(error) {}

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

  bool Integer(const Value& record, const std::string& where, const std::string& name, int& out,
               int min, int max) {
    const Value* v = Field(record, where, name);
    if (!v) return false;
    if (!v->isInt()) return Fail(where + "." + name, "expected a whole number");
    const std::int64_t i = v->asInt();
    if (i < min || i > max)
      return Fail(where + "." + name, "must be between " + std::to_string(min) + " and " +
                                          std::to_string(max) + ", is " + std::to_string(i));
    out = static_cast<int>(i);
    return true;
  }

  bool Text(const Value& record, const std::string& where, const std::string& name,
            std::string& out) {
    const Value* v = Field(record, where, name);
    if (!v) return false;
    if (!v->isString() || v->asString().empty())
      return Fail(where + "." + name, "expected a text that is not empty");
    out = v->asString();
    return true;
  }

  const Value::Array* List(const Value& record, const std::string& where, const std::string& name) {
    const Value* v = Field(record, where, name);
    if (!v) return nullptr;
    if (!v->isArray() || v->asArray().empty())
      return Fail(where + "." + name, "expected a list with at least one entry"), nullptr;
    return &v->asArray();
  }

 private:
  std::string file_;
  std::string& error_;
};

constexpr int kMaxPrice = 1000000;

float Percent(float value, float best) {
  return best > 0.0f ? std::round(100.0f * std::max(value, 0.0f) / best) : 0.0f;
}

}  // namespace

std::vector<WeaponStatBars> StoreWeaponStatBars(const std::vector<WeaponSpec>& specs) {
  struct Raw {
    float ammo, range, rate, damage, clip;
  };
  std::vector<Raw> raw;
  for (int n = 0; n < kStoreWeaponCount; ++n) {
    const int slot = StoreWeaponSlot(n);
    if (slot >= static_cast<int>(specs.size())) break;
    const WeaponSpec& s = specs[slot];
    raw.push_back({static_cast<float>(s.ammo), s.range, s.fireRate > 0 ? 1.0f / s.fireRate : 0.0f,
                   s.damage * static_cast<float>(std::max(s.projectileCount, 1)),
                   static_cast<float>(s.bulletsPerClip)});
  }
  Raw best{0, 0, 0, 0, 0};
  for (const Raw& r : raw) {
    best.ammo = std::max(best.ammo, r.ammo);
    best.range = std::max(best.range, r.range);
    best.rate = std::max(best.rate, r.rate);
    best.damage = std::max(best.damage, r.damage);
    best.clip = std::max(best.clip, r.clip);
  }
  std::vector<WeaponStatBars> out;
  for (const Raw& r : raw)
    out.push_back({Percent(r.ammo, best.ammo), Percent(r.range, best.range),
                   Percent(r.rate, best.rate), Percent(r.damage, best.damage),
                   Percent(r.clip, best.clip)});
  return out;
}

std::optional<StoreCatalogue> ParseStoreCatalogue(const std::string& text,
                                                  const std::string& fileName, std::string& error) {
  error.clear();
  Reader r(fileName, error);
  std::optional<Value> root = Value::ParseJson(text);
  if (!root) {
    r.Fail("the file", "is not valid JSON");
    return std::nullopt;
  }
  StoreCatalogue out;
  const Value::Array* medikits = r.List(*root, "top level", "medikits");
  if (!medikits) return std::nullopt;
  for (size_t i = 0; i < medikits->size(); ++i) {
    const std::string at = "medikits[" + std::to_string(i) + "]";
    StoreItemData item;
    if (!r.Text((*medikits)[i], at, "name", item.name) ||
        !r.Integer((*medikits)[i], at, "price", item.price, 0, kMaxPrice) ||
        !r.Integer((*medikits)[i], at, "quantity", item.quantity, 1, 1000) ||
        !r.Text((*medikits)[i], at, "sprite", item.sprite))
      return std::nullopt;
    out.medikits.push_back(std::move(item));
  }

  const Value::Array* weapons = r.List(*root, "top level", "weapons");
  if (!weapons) return std::nullopt;
  if (weapons->size() != static_cast<size_t>(kStoreWeaponCount)) {
    r.Fail("weapons", "the kit has " + std::to_string(kStoreWeaponCount) + " store weapons, " +
                          "the list has " + std::to_string(weapons->size()));
    return std::nullopt;
  }
  const std::vector<WeaponSpec>& specs = DefaultWeaponSpecs();
  const std::vector<WeaponStatBars> bars = StoreWeaponStatBars(specs);
  std::set<std::string> keys;
  for (size_t i = 0; i < weapons->size(); ++i) {
    const std::string at = "weapons[" + std::to_string(i) + "]";
    StoreItemData item;
    if (!r.Text((*weapons)[i], at, "key", item.key) ||
        !r.Integer((*weapons)[i], at, "price", item.price, 0, kMaxPrice) ||
        !r.Text((*weapons)[i], at, "sprite", item.sprite))
      return std::nullopt;
    if (pref_keys::IsTableKey(item.key)) {
      r.Fail(at + ".key", "'" + item.key + "' is already a stored setting");
      return std::nullopt;
    }
    if (!keys.insert(item.key).second) {
      r.Fail(at + ".key", "'" + item.key + "' is used by an earlier weapon");
      return std::nullopt;
    }
    item.name = specs[StoreWeaponSlot(static_cast<int>(i))].name;
    item.stats = bars[i];
    out.weapons.push_back(std::move(item));
  }
  return out;
}

std::optional<StoreCatalogue> LoadStoreCatalogue(std::string& error) {
  const std::string path = AssetPath("data/store.json");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return ParseStoreCatalogue(text.str(), path, error);
}

const StoreCatalogue* GameStoreCatalogue() {
  static const std::optional<StoreCatalogue> catalogue = [] {
    std::string error;
    auto c = LoadStoreCatalogue(error);
    if (!c) log::Error(error);
    return c;
  }();
  return catalogue ? &*catalogue : nullptr;
}

}  // namespace rl
