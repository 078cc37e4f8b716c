/*
 * Reads the store's goods from JSON, checks them and fills in the weapon figures the file leaves
 * out. GameStoreCatalogue loads once through LoadStoreCatalogue, which hands the text to
 * ParseStoreCatalogue; the first bad entry rejects the whole catalogue. Weapon names and bars come
 * from the default weapon specs and are matched to the file's entries by position, so the order of
 * the weapons list matters.
 */
#include "content/store_catalogue.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/data_reader.h"
#include "core/pref_keys.h"
#include "kit/fps/player_rig.h"
#include "kit/fps/player_weapons.h"
#include "platform/log.h"
#include "platform/value.h"

namespace rl {

namespace {

constexpr int kMaxPrice = 1000000;
constexpr int kMostQuantity = 1000;
constexpr std::size_t kMostMedikitPacks = 6;  // the rows the medikit page has room for

// Negative values count as 0, and a best of 0 gives 0 instead of dividing by it. For example, 30
// against a best of 40 gives 75, and 1 against 3 gives 33.
float Percent(float value, float best) {
  return best > 0.0f ? std::round(100.0f * std::max(value, 0.0f) / best) : 0.0f;
}

}  // namespace

// Works in two passes, since a percentage needs the largest value of its column: raw figures
// first, then the best of each, then the scaling.
std::vector<WeaponStatBars> StoreWeaponStatBars(const std::vector<WeaponSpec>& specs) {
  struct Raw {
    float ammo, range, rate, damage, clip;
  };
  std::vector<Raw> raw;
  for (int n = 0; n < kStoreWeaponCount; ++n) {
    const int slot = StoreWeaponSlot(n);
    // A table too short for this slot ends the list early, so the result can hold fewer entries
    // than there are store weapons.
    if (slot >= static_cast<int>(specs.size())) break;
    const WeaponSpec& s = specs[slot];
    // fireRate is the time between shots, so it is inverted to make faster guns score higher: 0.1
    // becomes 10 shots a second, and 0 or less becomes 0. Damage covers the whole shot: 8
    // projectiles of 10 count as 80, and a projectile count of 0 is treated as 1.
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
  DataReader r(fileName, error);
  std::optional<Value> root = r.Parse(text);
  if (!root) return std::nullopt;
  StoreCatalogue out;
  const Value::Array* medikits = r.List(*root, "", "medikits", 1, kMostMedikitPacks);
  if (!medikits) return std::nullopt;
  for (size_t i = 0; i < medikits->size(); ++i) {
    const std::string at = "medikits[" + std::to_string(i) + "]";
    StoreItemData item;
    // The checks stop at the first failure, so the error describes the earliest bad field.
    if (!r.Text((*medikits)[i], at, "name", item.name, kMostNameBytes) ||
        !r.Integer((*medikits)[i], at, "price", item.price, 0, kMaxPrice) ||
        !r.Integer((*medikits)[i], at, "quantity", item.quantity, 1, kMostQuantity) ||
        !r.Text((*medikits)[i], at, "sprite", item.sprite, kMostKeyBytes))
      return std::nullopt;
    out.medikits.push_back(std::move(item));
  }

  // No upper limit here, because the exact count is checked next with a message that gives both
  // numbers.
  const Value::Array* weapons = r.List(*root, "", "weapons", 1, SIZE_MAX);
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
    if (!r.Text((*weapons)[i], at, "key", item.key, kMostKeyBytes) ||
        !r.Integer((*weapons)[i], at, "price", item.price, 0, kMaxPrice) ||
        !r.Text((*weapons)[i], at, "sprite", item.sprite, kMostKeyBytes))
      return std::nullopt;
    // The key will mark ownership among the stored settings, so sharing one with an existing
    // setting would mix the two values up.
    if (pref_keys::IsTableKey(item.key)) {
      r.Fail(at + ".key", "'" + item.key + "' is already a stored setting");
      return std::nullopt;
    }
    // insert reports false for a key already in the set; two weapons sharing a key would be bought
    // as one.
    if (!keys.insert(item.key).second) {
      r.Fail(at + ".key", "'" + item.key + "' is used by an earlier weapon");
      return std::nullopt;
    }
    // Entry i of the file is store weapon i, whose spec sits in the slot StoreWeaponSlot gives;
    // reordering the file would put prices and pictures on other guns.
    item.name = specs[StoreWeaponSlot(static_cast<int>(i))].name;
    item.stats = bars[i];
    out.weapons.push_back(std::move(item));
  }
  return out;
}

std::optional<StoreCatalogue> LoadStoreCatalogue(std::string& error) {
  std::optional<std::string> text = ReadAssetText("data/store.json", error);
  if (!text) return std::nullopt;
  return ParseStoreCatalogue(*text, AssetPath("data/store.json"), error);
}

const StoreCatalogue* GameStoreCatalogue() {
  // A failed load is remembered as well: the error is logged once and later calls return null
  // without reading the file again.
  static const std::optional<StoreCatalogue> catalogue = [] {
    std::string error;
    auto c = LoadStoreCatalogue(error);
    if (!c) LogDataError(error, "the store sells nothing");
    return c;
  }();
  // Points into the static above, so it stays valid for the rest of the run and the caller must
  // not delete it.
  return catalogue ? &*catalogue : nullptr;
}

}  // namespace rl
