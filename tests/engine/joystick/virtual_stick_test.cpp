// Virtual sticks on a headless interface: fingers and Deflect hold them,
// notifications come every frame while held and once on release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/joystick/stick_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "platform/ui.h"

namespace rl::ui {
namespace {

// The expectations here count frames, so the length of a step only has to be a plausible one.
constexpr double kStep = 1.0 / 60;

/// Every notification, in order, tagged with the frame it came in.
struct Recorder {
  // An end note has zero axes, because onMoveEnd passes only the name. Check `end` before reading
  // anything into `axes`.
  struct Note {
    std::int64_t frame;
    std::string name;
    bool end;
    glm::vec2 axes;
  };
  // Both handlers capture `this`, so a Recorder must stay where it was built while it is
  // subscribed. The frame number is read when a notification arrives, which shows whether it came
  // in the frame a test expects.
  explicit Recorder(World& w) : world(w) {
    moveId = VirtualStick::onMove.Add([this](const std::string& n, glm::vec2 a) {
      notes.push_back({world.frameCount(), n, false, a});
    });
    endId = VirtualStick::onMoveEnd.Add([this](const std::string& n) {
      notes.push_back({world.frameCount(), n, true, {}});
    });
  }
  // The events are static and outlive every fixture. Without the removal, a later test's stick
  // would call into a dead Recorder.
  ~Recorder() {
    VirtualStick::onMove.RemoveId(moveId);
    VirtualStick::onMoveEnd.RemoveId(endId);
  }
  /// Notes of the latest frame only.
  std::vector<Note> Last() const {
    // Matching is against the world's present frame count, so ask after Frame() and before the
    // next one. An empty result means the latest frame was silent, even if earlier ones were not.
    std::vector<Note> out;
    for (const Note& n : notes)
      if (n.frame == world.frameCount()) out.push_back(n);
    return out;
  }
  World& world;
  std::vector<Note> notes;
  int moveId, endId;
};

struct Sticks : ::testing::Test {
  // Screen size comes first so that one canvas unit is one pixel. Move is made before Look, and
  // the two-finger test relies on that order.
  void SetUp() override {
    SetScreenSize(1280, 720);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    move = MakeStick("Move", "MovingPlayer", {320, 500});
    look = MakeStick("Look", "Rotating Player", {960, 500});
  }
  // The screen size is not part of the world, so a test that changes it would pass the change on
  // to the next.
  void TearDown() override { SetScreenSize(1280, 720); }

  /// A 200 x 200 stick centred at `centre` (canvas units = pixels at 1280 x 720).
  VirtualStick* MakeStick(const char* object, const char* name, glm::vec2 centre) {
    // The batch lives until the function returns, so the name and radius below are in place when
    // the stick awakes.
    World::Batch batch(world);  // fields first, then Awake
    GameObject* go = GameObject::Create(object);
    go->transform()->SetParent(canvas->transform(), false);
    go->AddComponent<RectTransform>()->Place({0, 0}, {0, 0}, {200, 200});
    // With the pivot in the middle, anchoredPosition gives the centre: Move at (320, 500) covers x
    // 220 to 420 and y 400 to 600.
    go->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    go->GetComponent<RectTransform>()->anchoredPosition = centre;
    auto* s = go->AddComponent<VirtualStick>();
    s->stickName = name;
    // Axes are the finger's offset divided by this radius, so 40 px gives 0.5. It is less than the
    // half width of 100.
    s->baseRadius = 80;
    return s;
  }
  // The touch is only queued here; tests see its effect after the next Frame(). Positions are in
  // pixels with y pointing down.
  void Finger(int id, TouchAction action, glm::vec2 p) { ui->input().InjectTouch(id, action, p); }
  void Frame() { world.Frame(kStep); }

  // Member order matters: the interface and the recorder are both built from `world`, and
  // destruction runs backwards, so the recorder unsubscribes first and the world goes last.
  World world;
  std::unique_ptr<UiSystem> ui = InstallUi(world);
  GameObject* canvas = nullptr;
  VirtualStick* move = nullptr;
  VirtualStick* look = nullptr;
  Recorder rec{world};
};

TEST_F(Sticks, AFingerHoldsTheStickWithAMoveEveryFrameAndOneEnd) {
  // Every number below is an offset from this centre, so a layout mistake should stop the test
  // here.
  ASSERT_EQ(RectCenter(ComputeScreenRect(move->gameObject())), glm::vec2(320, 500));
  Finger(0, TouchAction::Down, {360, 500});  // 40 px right of centre: half way
  Frame();
  auto last = rec.Last();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].name, "MovingPlayer");
  EXPECT_FALSE(last[0].end);
  EXPECT_NEAR(last[0].axes.x, 0.5f, 1e-5f);
  EXPECT_NEAR(last[0].axes.y, 0.0f, 1e-5f);
  EXPECT_EQ(move->knob->anchoredPosition, glm::vec2(40, 0));

  Frame();  // held still: still a notification
  ASSERT_EQ(rec.Last().size(), 1u);
  EXPECT_NEAR(rec.Last()[0].axes.x, 0.5f, 1e-5f);

  // The offset is (0, -160). Its length is cut to the radius of 80, which gives 1, and y changes
  // sign because screen y points down while the axes point up.
  Finger(0, TouchAction::Move, {320, 340});  // 160 px up: clamped to full deflection, y up
  Frame();
  ASSERT_EQ(rec.Last().size(), 1u);
  EXPECT_NEAR(rec.Last()[0].axes.x, 0.0f, 1e-5f);
  EXPECT_NEAR(rec.Last()[0].axes.y, 1.0f, 1e-5f);
  // The knob lives in layout space, so up is negative here although the axis above is +1.
  EXPECT_EQ(move->knob->anchoredPosition, glm::vec2(0, -80));

  Finger(0, TouchAction::Up, {320, 340});
  Frame();
  last = rec.Last();
  // The frame of the lift brings the end alone, with no last move before it.
  ASSERT_EQ(last.size(), 1u);
  EXPECT_TRUE(last[0].end);
  EXPECT_EQ(last[0].name, "MovingPlayer");
  EXPECT_FALSE(move->held());
  EXPECT_EQ(move->knob->anchoredPosition, glm::vec2(0, 0));
  Frame();
  EXPECT_TRUE(rec.Last().empty());
}

TEST_F(Sticks, TwoFingersHoldTwoSticksEachWithItsOwnAxes) {
  // Offsets are 40 px down and 60 px left, so -40/80 = -0.5 and -60/80 = -0.75. The finger ids 0
  // and 3 leave a gap on purpose: an id is a name, not an index.
  Finger(0, TouchAction::Down, {320, 540});  // Move: down
  Finger(3, TouchAction::Down, {900, 500});  // Look: left
  Frame();
  auto last = rec.Last();
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].name, "MovingPlayer");  // in the order the sticks awoke
  EXPECT_NEAR(last[0].axes.y, -0.5f, 1e-5f);
  EXPECT_EQ(last[1].name, "Rotating Player");
  EXPECT_NEAR(last[1].axes.x, -0.75f, 1e-5f);

  Finger(3, TouchAction::Up, {900, 500});
  Frame();
  last = rec.Last();
  // Move is still held and reports a move in the same frame in which Look reports its end.
  ASSERT_EQ(last.size(), 2u);
  EXPECT_FALSE(last[0].end);
  EXPECT_TRUE(last[1].end);
  EXPECT_EQ(last[1].name, "Rotating Player");
}

TEST_F(Sticks, AFingerOffTheStickMovesNothing) {
  // Where a finger goes down decides what it holds. This point is outside both sticks, so the
  // later drag must not pick one up.
  Finger(0, TouchAction::Down, {640, 100});
  Frame();
  Finger(0, TouchAction::Move, {330, 500});  // dragged over the stick afterwards
  Frame();
  Finger(0, TouchAction::Up, {330, 500});
  Frame();
  EXPECT_TRUE(rec.notes.empty());
}

TEST_F(Sticks, DeflectHoldsUntilReleaseInsideTheUnitCircle) {
  // The vector has length 5 and is scaled back to length 1, giving (0.6, 0.8). One call is enough:
  // the loop sends no further input.
  move->Deflect(3.0f, 4.0f);
  EXPECT_TRUE(move->held());
  for (int i = 0; i < 3; ++i) {
    Frame();
    ASSERT_EQ(rec.Last().size(), 1u) << "frame " << i;
    EXPECT_NEAR(rec.Last()[0].axes.x, 0.6f, 1e-5f);
    EXPECT_NEAR(rec.Last()[0].axes.y, 0.8f, 1e-5f);
  }
  // 0.6 * 80 = 48 to the right and 0.8 * 80 = 64 upwards, which is negative in layout space.
  EXPECT_EQ(move->knob->anchoredPosition, glm::vec2(48, -64));
  // A finger on a stick the driver holds changes nothing, and its lift lets nothing go.
  Finger(0, TouchAction::Down, {240, 500});
  // This finger is 80 px left of centre and would give x = -1 if it were heard.
  Frame();
  Finger(0, TouchAction::Up, {240, 500});
  Frame();
  ASSERT_EQ(rec.Last().size(), 1u);
  EXPECT_NEAR(rec.Last()[0].axes.x, 0.6f, 1e-5f);

  // Release does not notify at once in a way the test depends on; the end is looked for in the
  // frame that follows.
  move->Release();
  move->Release();  // twice: still one end
  Frame();
  ASSERT_EQ(rec.Last().size(), 1u);
  EXPECT_TRUE(rec.Last()[0].end);
  Frame();
  EXPECT_TRUE(rec.Last().empty());
}

TEST_F(Sticks, DeflectTakesTheStickFromAFinger) {
  Finger(0, TouchAction::Down, {360, 500});
  Frame();
  move->Deflect(0.0f, -1.0f);
  // Dragged to 80 px right of centre, the finger would give x = 1 and y = 0 if it still held the
  // stick.
  Finger(0, TouchAction::Move, {400, 500});
  Frame();
  ASSERT_EQ(rec.Last().size(), 1u);
  EXPECT_NEAR(rec.Last()[0].axes.y, -1.0f, 1e-5f) << "the finger's drag is no longer heard";
  Finger(0, TouchAction::Up, {400, 500});
  Frame();
  // Only the present holder can let go, so the lift of the finger that lost the stick produces no
  // end.
  EXPECT_TRUE(move->held());
  ASSERT_EQ(rec.Last().size(), 1u);
  EXPECT_FALSE(rec.Last()[0].end);
}

/// Ways a held stick goes away; each lets it go at the next input phase.
enum class GoesAway { Hidden, ParentHidden, Disabled, Destroyed };

// The bool chooses who holds the stick, a finger when true and Deflect when false, since both
// holds must end the same way.
class StickGoesAway : public Sticks,
                      public ::testing::WithParamInterface<std::tuple<GoesAway, bool>> {};

TEST_P(StickGoesAway, WhileHeldGivesOneEndAtTheNextInputPhase) {
  const auto [how, byFinger] = GetParam();
  if (byFinger)
    Finger(0, TouchAction::Down, {360, 500});
  else
    move->Deflect(0.5f, 0.0f);
  Frame();
  ASSERT_EQ(rec.Last().size(), 1u);
  GameObject* go = move->gameObject();
  switch (how) {
    case GoesAway::Hidden:
      go->SetActive(false);
      break;
    case GoesAway::ParentHidden:
      canvas->SetActive(false);
      break;
    case GoesAway::Disabled:
      move->set_enabled(false);
      break;
    case GoesAway::Destroyed:
      GameObject::Destroy(go);
      Frame();  // destroyed at the end of this frame, held till then
      ASSERT_EQ(rec.Last().size(), 1u);
      EXPECT_FALSE(rec.Last()[0].end);
      break;
  }
  // Read after the switch, so the extra frame of the Destroyed case is already counted and one
  // expectation fits all four ways.
  const std::int64_t goneIn = world.frameCount();
  Frame();
  auto last = rec.Last();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_TRUE(last[0].end);
  EXPECT_EQ(last[0].name, "MovingPlayer");
  EXPECT_EQ(last[0].frame, goneIn + 1);
  // The finger is still down although its stick is gone; lifting it now must not cause a second
  // end.
  if (byFinger) Finger(0, TouchAction::Up, {360, 500});
  Frame();
  Frame();
  EXPECT_TRUE(rec.Last().empty());
  // `go` and `move` point to destroyed objects in this case and must not be touched below.
  if (how == GoesAway::Destroyed) return;
  // Shown again it is not held, and says nothing until touched.
  go->SetActive(true);
  // All three switches are set back whichever one was used; those left alone are already on.
  canvas->SetActive(true);
  move->set_enabled(true);
  Frame();
  EXPECT_FALSE(move->held());
  EXPECT_TRUE(rec.Last().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StickGoesAway,
    ::testing::Combine(::testing::Values(GoesAway::Hidden, GoesAway::ParentHidden,
                                         GoesAway::Disabled, GoesAway::Destroyed),
                       ::testing::Bool()));

TEST_F(Sticks, TheStickRadiusScalesWithTheCanvas) {
  SetScreenSize(2560, 1440);  // canvas scale 2: the centre moves to (640, 1000)
  // The radius of 80 units is now 160 px, so 80 px gives 0.5. A stick that ignored the scale would
  // report 1.
  Finger(0, TouchAction::Down, {640 + 80, 1000});
  Frame();
  ASSERT_EQ(rec.Last().size(), 1u);
  EXPECT_NEAR(rec.Last()[0].axes.x, 0.5f, 1e-5f);
}

TEST_F(Sticks, FindByNameActiveOrNotAndTheStickDrawsABaseAndAKnob) {
  // Look is hidden before the lookups, so finding it shows that inactive sticks count too.
  look->gameObject()->SetActive(false);
  EXPECT_EQ(VirtualStick::Find("MovingPlayer"), move);
  EXPECT_EQ(VirtualStick::Find("Rotating Player"), look);
  EXPECT_EQ(VirtualStick::Find("Nobody"), nullptr);
  // MakeStick adds no Image, so this one and the knob come from the stick itself.
  auto* base = move->gameObject()->GetComponent<Image>();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->sprite, kStickBaseSprite);
  ASSERT_TRUE(move->knob);
  auto* knobImage = move->knob->gameObject()->GetComponent<Image>();
  ASSERT_NE(knobImage, nullptr);
  EXPECT_EQ(knobImage->sprite, kStickKnobSprite);
  EXPECT_FALSE(knobImage->raycastTarget);
  EXPECT_EQ(move->knob->gameObject()->transform()->parent(), move->transform());
}

// No fixture here: the test has to end its worlds itself while one handler listens across both
// rounds.
TEST(SticksAcrossWorlds, AWorldThatDiesWithAHeldStickOwesTheNextOneNothing) {
  int ends = 0;
  const int id = VirtualStick::onMoveEnd.Add([&](const std::string&) { ++ends; });
  for (int round = 0; round < 2; ++round) {
    auto world = std::make_unique<World>();
    auto ui = InstallUi(*world);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Stick");
    go->transform()->SetParent(canvas->transform(), false);
    go->AddComponent<RectTransform>();
    // Held and never released, so the world dies with the stick down. An end left over from the
    // first round would show up in the second.
    go->AddComponent<VirtualStick>()->Deflect(1, 0);
    world->Frame(kStep);
    ui.reset();
    world.reset();
  }
  VirtualStick::onMoveEnd.RemoveId(id);
  EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace rl::ui
