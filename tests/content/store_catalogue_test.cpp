// The store catalogue: the shipped file is sound and its weapons carry the kit's own figures;
// a damaged file is refused with a message that names the entry and the field.
#include <gtest/gtest.h>

#include <string>

#include "content/store_catalogue.h"
#include "kit/fps/player_rig.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_pictures.h"

namespace rl {
namespace {

TEST(StoreCatalogue, ShippedFileSellsTheKitsSevenWeaponsWithItsFigures) {
  std::string error;
  auto c = LoadStoreCatalogue(error);
  ASSERT_TRUE(c) << error;
  ASSERT_EQ(c->weapons.size(), 7u);
  EXPECT_FALSE(c->medikits.empty());
  EXPECT_EQ(c->weapons[0].price, 0);
  EXPECT_EQ(c->weapons[1].price, 0);
  const auto& specs = DefaultWeaponSpecs();
  float best[5] = {0, 0, 0, 0, 0};
  for (size_t n = 0; n < c->weapons.size(); ++n) {
    const StoreItemData& w = c->weapons[n];
    EXPECT_EQ(w.name, specs[n + 1].name);
    // Each weapon shows the picture drawn from its own model (no two share one).
    EXPECT_EQ(w.sprite, WeaponPictureName(StoreWeaponSlot(static_cast<int>(n)))) << w.name;
    const float s[5] = {w.stats.ammo, w.stats.range, w.stats.fireRate, w.stats.damage,
                        w.stats.clipSize};
    for (int i = 0; i < 5; ++i) {
      EXPECT_GE(s[i], 0.0f);
      EXPECT_LE(s[i], 100.0f);
      best[i] = std::max(best[i], s[i]);
    }
  }
  for (float b : best) EXPECT_EQ(b, 100.0f);  // each figure is out of the best store weapon
  // The heavy sniper hits hardest and reaches furthest; the machine gun holds the most rounds.
  EXPECT_EQ(c->weapons[5].stats.damage, 100.0f);
  EXPECT_EQ(c->weapons[5].stats.range, 100.0f);
  EXPECT_EQ(c->weapons[6].stats.clipSize, 100.0f);
  EXPECT_LT(c->weapons[0].stats.damage, c->weapons[4].stats.damage);
}

TEST(StoreCatalogue, DamagedFilesNameTheEntryAndField) {
  const std::string medikits =
      R"("medikits":[{"name":"Medikit","price":300,"quantity":1,"sprite":"medikit"}])";
  auto weapons = [](const std::string& third) {
    std::string s = R"("weapons":[)";
    for (int i = 0; i < 7; ++i) {
      if (i) s += ",";
      s += i == 2
               ? third
               : R"({"key":"W)" + std::to_string(i) + R"(","price":100,"sprite":"weapon_rifle"})";
    }
    return s + "]";
  };
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"{" + medikits + "," + weapons(R"({"key":"W1","price":1,"sprite":"x"})") + "}",
       "store.json: weapons[2].key: 'W1' is used by an earlier weapon"},
      {"{" + medikits + "," + weapons(R"({"key":"Gold","price":1,"sprite":"x"})") + "}",
       "store.json: weapons[2].key: 'Gold' is already a stored setting"},
      {"{" + medikits + "," + weapons(R"({"key":"W2","price":-5,"sprite":"x"})") + "}",
       "store.json: weapons[2].price: must be between 0 and 1000000, is -5"},
      {"{" + medikits + "," + weapons(R"({"key":"W2","sprite":"x"})") + "}",
       "store.json: weapons[2].price: missing"},
      {"{" + medikits + R"(,"weapons":[{"key":"W0","price":1,"sprite":"x"}]})",
       "store.json: weapons: the kit has 7 store weapons, the list has 1"},
      {R"({"medikits":[{"name":"Medikit","price":300,"quantity":0,"sprite":"m"}]})",
       "store.json: medikits[0].quantity: must be between 1 and 1000, is 0"},
      {"{", "store.json: the file: is not valid JSON (line 1, column 2)"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseStoreCatalogue(c.text, "store.json", error));
    EXPECT_EQ(error, c.message);
  }
  std::string error;
  EXPECT_TRUE(ParseStoreCatalogue(
      "{" + medikits + "," + weapons(R"({"key":"W2","price":1,"sprite":"x"})") + "}", "store.json",
      error))
      << error;
}

}  // namespace
}  // namespace rl
