// The stored touch layout as the HUD and the editor read it: junk stored values come back sane,
// and a placed control always lies wholly on the canvas, whatever the canvas and the values.
#include "core/touch_layout.h"

#include <cmath>
#include <limits>

#include "core/game_options.h"
#include "core_fixture.h"

namespace rl::test {
namespace {

using touch::Place;

class TouchLayoutTest : public CoreTest {};

TEST_F(TouchLayoutTest, JunkStoredValuesReadAsTheNearestSaneOnes) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Row {
    const char* field;
    PrefValue stored;
    Place expected;
  };
  const Row rows[] = {
      {"x", PrefValue::Float(5.0f), {{1.0f, 0.0f}, 1.0f, 1.0f}},
      {"x", PrefValue::Float(-kInf), {{0.0f, 0.0f}, 1.0f, 1.0f}},
      {"y", PrefValue::Float(kNaN), {{0.0f, 0.0f}, 1.0f, 1.0f}},
      {"y", PrefValue::Float(-0.25f), {{0.0f, -0.25f}, 1.0f, 1.0f}},
      {"scale", PrefValue::Float(0.0f), {{0.0f, 0.0f}, touch::kMinScale, 1.0f}},
      {"scale", PrefValue::Float(1e9f), {{0.0f, 0.0f}, touch::kMaxScale, 1.0f}},
      {"scale", PrefValue::Text("big"), {{0.0f, 0.0f}, 1.0f, 1.0f}},
      {"opacity", PrefValue::Float(-1.0f), {{0.0f, 0.0f}, 1.0f, touch::kMinOpacity}},
      {"opacity", PrefValue::Int(0), {{0.0f, 0.0f}, 1.0f, 1.0f}},  // another kind: the default
  };
  const touch::Control& fire = touch::Controls()[0];
  for (const Row& r : rows) {
    Prefs::DeleteAll();
    ASSERT_TRUE(Prefs::Store().Set(touch::Key(fire, r.field), r.stored));
    const touch::Layout l = touch::Load();
    EXPECT_EQ(l.places[0], r.expected) << r.field;
    for (size_t i = 1; i < l.places.size(); ++i) EXPECT_EQ(l.places[i], Place{}) << r.field;
  }
  Prefs::DeleteAll();
  Prefs::SetInt(options::kTouchMirror, 7);
  EXPECT_TRUE(touch::Load().mirror);
  EXPECT_EQ(touch::Load().places, touch::Defaults().places);
}

TEST_F(TouchLayoutTest, APlacedControlLiesWhollyOnAnyCanvas) {
  // 1280 x 720, 800 x 600 (widened to 1280 x 960), the largest HUD scale, a tiny window.
  const glm::vec2 canvases[] = {{1280, 720}, {1280, 960}, {853.3f, 480}, {200, 100}};
  const Place places[] = {{{-1, -1}, 2.0f, 1.0f}, {{1, 1}, 2.0f, 1.0f}, {{1, -1}, 0.5f, 1.0f},
                          {{-1, 1}, 0.5f, 1.0f},  {{0, 0}, 1.0f, 1.0f}, {{30, -30}, 99.0f, 1.0f},
                          {{0.4f, 0.1f}, 1.3f, 1}};
  for (glm::vec2 canvas : canvases)
    for (const touch::Control& c : touch::Controls())
      for (const Place& p : places)
        for (bool mirror : {false, true}) {
          const touch::Box b = touch::Placed(c, p, mirror, canvas);
          SCOPED_TRACE(std::string(c.word) + " on " + std::to_string(canvas.x) + "x" +
                       std::to_string(canvas.y) + (mirror ? " mirrored" : ""));
          EXPECT_GT(b.size.x, 0.0f);
          EXPECT_GT(b.size.y, 0.0f);
          EXPECT_GE(b.centre.x - b.size.x / 2, -1e-3f);
          EXPECT_GE(b.centre.y - b.size.y / 2, -1e-3f);
          EXPECT_LE(b.centre.x + b.size.x / 2, canvas.x + 1e-3f);
          EXPECT_LE(b.centre.y + b.size.y / 2, canvas.y + 1e-3f);
          // The shape stays: a round button stays round.
          EXPECT_NEAR(b.size.x / b.size.y, c.size.x / c.size.y, 1e-3f);
        }
}

TEST_F(TouchLayoutTest, MirrorAndMoveToAgreeOnBothSides) {
  const glm::vec2 canvas{1280, 720};
  const touch::Control& fire = *touch::FindControl("Fire");
  const touch::Control& medikit = *touch::FindControl("Medikit");
  const Place none;
  const touch::Box authored = touch::AuthoredBox(fire, canvas);
  EXPECT_EQ(authored.centre, glm::vec2(1280 - 40 - 85, 720 - 40 - 85));
  // Mirrored, the thumb control stands as far from the left edge as it stood from the right;
  // the medikit along the top stays.
  EXPECT_FLOAT_EQ(touch::Placed(fire, none, true, canvas).centre.x, 40 + 85);
  EXPECT_EQ(touch::Placed(medikit, none, true, canvas).centre,
            touch::AuthoredBox(medikit, canvas).centre);
  for (bool mirror : {false, true}) {
    Place p;
    touch::MoveTo(fire, p, mirror, canvas, {400, 300});
    EXPECT_NEAR(touch::Placed(fire, p, mirror, canvas).centre.x, 400, 1e-3f);
    EXPECT_NEAR(touch::Placed(fire, p, mirror, canvas).centre.y, 300, 1e-3f);
    // A place off the canvas is brought back on it.
    touch::MoveTo(fire, p, mirror, canvas, {-500, 5000});
    EXPECT_NEAR(touch::Placed(fire, p, mirror, canvas).centre.x, 85, 1e-3f);
    EXPECT_NEAR(touch::Placed(fire, p, mirror, canvas).centre.y, 720 - 85, 1e-3f);
  }
}

TEST_F(TouchLayoutTest, SaveStoresEveryControlUnderItsOwnKeys) {
  touch::Layout l = touch::Defaults();
  l.places[2] = {{0.1f, -0.2f}, 1.5f, 0.6f};
  l.places[3] = {{9.0f, 0.0f}, 0.1f, 5.0f};  // clamped on the way in
  l.mirror = true;
  touch::Save(l);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("rl.touch.reload.y", 0), -0.2f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("rl.touch.jump.x", 0), 1.0f);
  EXPECT_EQ(Prefs::GetInt("rl.touch.mirror", 0), 1);
  const touch::Layout back = touch::Load();
  EXPECT_EQ(back.places[2], l.places[2]);
  EXPECT_EQ(back.places[3], touch::Clamped(l.places[3]));
  EXPECT_TRUE(back.mirror);
  // The keys belong to the key table, so no store item can take one.
  EXPECT_TRUE(options::IsOptionKey("rl.touch.jump.scale"));
}

}  // namespace
}  // namespace rl::test
