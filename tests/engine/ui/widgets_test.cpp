/*
 * Drives images, rich text, slide shows and position tweens through their public members and
 * compares what they show, report and call back. The slide show tests move a simulated clock to
 * just short of a change and then just past it, so a change that comes early or late fails.
 * Callbacks append to local vectors, which check order and count together.
 */
#include <cmath>
#include <limits>

#include "ui_fixture.h"

namespace rl::ui::test {
namespace {

using Widgets = UiWorld;

// NaN has to be stored as a real 0: a NaN kept in the image would fail the comparison, since NaN
// equals nothing.
TEST_F(Widgets, FillAmountIsKeptWithinZeroAndOne) {
  const struct {
    float set, shown;
  } cases[] = {{0.35f, 0.35f},
               {-0.2f, 0.0f},
               {1.5f, 1.0f},
               {1.0f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  auto* image = GameObject::Create("Health")->AddComponent<Image>();
  for (const auto& c : cases) {
    image->set_fillAmount(c.set);
    EXPECT_EQ(image->fillAmount(), c.shown) << c.set;
  }
  // A bar driven down by damage steps, as a health bar is.
  image->set_fillAmount(1.0f);
  // 1 - 0.4 - 0.25 leaves 0.35, compared with a tolerance because the float steps round.
  image->set_fillAmount(image->fillAmount() - 0.4f);
  image->set_fillAmount(image->fillAmount() - 0.25f);
  EXPECT_NEAR(image->fillAmount(), 0.35f, 1e-6f);
}

struct MarkupCase {
  const char* markup;
  const char* shown;
  // Names in text order, holding only links that enclose some shown text: the "empty" link is left
  // out, while one never closed runs to the end of the text.
  std::vector<std::string> links;
};

TEST(RichTextMarkup, StyleTagsAreDroppedAndLinksRemembered) {
  const MarkupCase cases[] = {
      {"plain", "plain", {}},
      {"<b>bold</b> and <color=#ff0000>red</color>", "bold and red", {}},
      {"Read the <link=terms>terms</link> and <link=\"privacy\">privacy policy</link>.",
       "Read the terms and privacy policy.",
       {"terms", "privacy"}},
      {"a < b and c > d", "a < b and c > d", {}},  // not tags
      {"<unknown>kept</unknown>", "<unknown>kept</unknown>", {}},
      {"<link=open>never closed", "never closed", {"open"}},
      {"<link=empty></link>x", "x", {}},
      {"Gr\xc3\xbc\xc3\x9f <link=g>\xc3\xa9t\xc3\xa9</link>",
       "Gr\xc3\xbc\xc3\x9f \xc3\xa9t\xc3\xa9",
       {"g"}},
  };
  for (const auto& c : cases) {
    RichText t;
    t.text = c.markup;
    EXPECT_EQ(t.displayedText(), c.shown) << c.markup;
    std::vector<std::string> names;
    // Offsets count bytes, not characters: the last case shows 8 characters in 12 bytes, and 12 is
    // the bound its link is held to.
    for (const auto& l : t.links()) {
      names.push_back(l.name);
      EXPECT_LT(l.begin, l.end);
      EXPECT_LE(l.end, std::string(c.shown).size());
    }
    EXPECT_EQ(names, c.links) << c.markup;
  }
  RichText t;
  t.text = "Read the <link=terms>terms</link>";
  // The range is half open. "Read the " takes 9 bytes, so the link is 9 to 14 and the substring
  // has 5 bytes.
  const auto& link = t.links().at(0);
  EXPECT_EQ(t.displayedText().substr(link.begin, link.end - link.begin), "terms");
}

TEST_F(Widgets, TappedLinkReportsItsNameAndTextOutsideLinksReportsNothing) {
  GameObject* canvas = MakeCanvas("Promo");
  GameObject* box = Element(canvas, "Links", {100, 100}, {600, 200});
  auto* rich = box->AddComponent<RichText>();
  rich->fontSize = 30;
  rich->text = "See <link=site>our site</link> or the <link=store>store page</link>";
  std::vector<std::string> tapped;
  rich->onLinkClicked.Add([&](const std::string& n) { tapped.push_back(n); });

  const auto site = rich->LinkPoint("site");
  const auto store = rich->LinkPoint("store");
  // Stops here if either point is missing, as both are dereferenced below.
  ASSERT_TRUE(site && store);
  EXPECT_LT(site->x, store->x);
  EXPECT_EQ(rich->LinkAt(*site), "site");
  EXPECT_FALSE(rich->LinkPoint("nothing"));
  Tap(*store);
  Tap(*site);
  Tap({102, site->y});  // on "See": text, but no link
  // The box spans x 100 to 700 and y 100 to 300, so this tap lands on the element and still must
  // report nothing.
  Tap({650, 280});      // inside the box, below the text
  EXPECT_EQ(tapped, (std::vector<std::string>{"store", "site"}));

  // The space inside "our site" belongs to the link: one unbroken run of hits.
  int runs = 0;
  bool inside = false;
  // Sweeps the box's width in half-unit steps along the link's line and counts each change from
  // miss to hit. A gap at the space would give two runs.
  for (float x = 100.0f; x < 700.0f; x += 0.5f) {
    const bool now = rich->LinkAt({x, site->y}) == std::optional<std::string>("site");
    if (now && !inside) ++runs;
    inside = now;
  }
  EXPECT_EQ(runs, 1);
}

TEST_F(Widgets, SlideShowAdvancesOnItsIntervalAndWraps) {
  GameObject* show = GameObject::Create("Show");
  // The children are the slides, and their order gives the index that current() and the callbacks
  // use.
  for (const char* n : {"s0", "s1", "s2"}) {
    GameObject* s = GameObject::Create(n);
    s->transform()->SetParent(show->transform(), false);
  }
  SlideShow* ss = show->AddComponent<SlideShow>();
  ss->interval = 1.0f;
  std::vector<int> changes;
  ss->onSlideChanged.Add([&](int i) { changes.push_back(i); });
  // The show is already the current one when added, before any frame has run.
  EXPECT_EQ(SlideShow::Current(), ss);
  Frame();  // Start shows the first slide
  EXPECT_EQ(ss->current(), 0);
  EXPECT_TRUE(show->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FALSE(show->transform()->GetChild(1)->gameObject()->activeSelf());

  // About 0.95 s stays on slide 0, 1.05 s is past the first change, and 3.05 s is past the third,
  // which wraps round.
  world.RunFor(0.95, kStep);
  EXPECT_EQ(ss->current(), 0);
  world.RunFor(0.1, kStep);
  EXPECT_EQ(ss->current(), 1);
  world.RunFor(2.0, kStep);
  EXPECT_EQ(ss->current(), 0);  // 1 -> 2 -> back to 0
  // The leading 0 is the first slide being shown, which is reported like any later change.
  EXPECT_EQ(changes, (std::vector<int>{0, 1, 2, 0}));

  world.set_timeScale(0.0f);  // a scaled show stands still while paused
  world.RunFor(3.0, kStep);
  EXPECT_EQ(ss->current(), 0);

  std::vector<int> taps;
  ss->onSlideTapped.Add([&](int i) { taps.push_back(i); });
  GameObject* deep = GameObject::Create("deep");
  deep->transform()->SetParent(show->transform()->GetChild(2), false);
  // The tapped object lies below the third slide, not on it, so the index comes from the slide
  // that contains it. The next call passes an object under no slide and adds nothing.
  ss->SlideTapped(deep);
  ss->SlideTapped(game);  // not a slide
  EXPECT_EQ(taps, (std::vector<int>{2}));
  show->SetActive(false);
  EXPECT_EQ(SlideShow::Current(), nullptr);
}

TEST_F(Widgets, RealTimeSlideShowRunsWhilePaused) {
  GameObject* show = GameObject::Create("Show");
  for (int i = 0; i < 2; ++i)
    GameObject::Create("s")->transform()->SetParent(show->transform(), false);
  SlideShow* ss = show->AddComponent<SlideShow>();
  ss->interval = 0.5f;
  ss->useRealTime = true;
  // Time is stopped before the first frame, so only real time can bring the change at 0.5 s.
  world.set_timeScale(0.0f);
  world.RunFor(0.45, kStep);
  EXPECT_EQ(ss->current(), 0);
  world.RunFor(0.1, kStep);
  EXPECT_EQ(ss->current(), 1);
}

TEST_F(Widgets, TweenMovesAtConstantSpeedAlongItsPath) {
  GameObject* canvas = MakeCanvas("HUD");
  GameObject* arrow = Element(canvas, "Arrow", {0, 0}, {10, 10});
  auto* rt = arrow->GetComponent<RectTransform>();
  PositionTween* tw;
  {
    // Path, duration and binding are all set before the batch closes, and so before the first
    // frame.
    World::Batch batch(world);
    tw = arrow->AddComponent<PositionTween>();
    tw->points = {{0, 0, 0}, {300, 0, 0}, {300, 100, 0}};  // legs of 300 and 100
    tw->duration = 2.0f;
    tw->completeBindings.push_back({game, "Recorder.Hit(done)"});
  }
  int completions = 0;
  tw->onComplete.Add([&] { ++completions; });
  EXPECT_EQ(rt->anchoredPosition, glm::vec2(0, 0));
  // Speed is total length over duration, 400 / 2 = 200 units a second, whatever the length of each
  // leg. Steps of 0.25 add up exactly in binary, so the times carry no rounding.
  world.RunFor(1.0, 0.25);  // half the time: half of 400 = 200 along the first leg
  EXPECT_NEAR(rt->anchoredPosition.x, 200.0f, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition.y, 0.0f, 1e-3f);
  world.RunFor(0.75, 0.25);  // 350 along: 50 down the second leg
  EXPECT_NEAR(rt->anchoredPosition.x, 300.0f, 1e-3f);
  EXPECT_NEAR(rt->anchoredPosition.y, 50.0f, 1e-3f);
  EXPECT_TRUE(tw->playing());
  EXPECT_TRUE(calls().empty());
  // This reaches 2.25 s, past the end, and the position must be exactly the last point, not beyond
  // it.
  world.RunFor(0.5, 0.25);
  EXPECT_EQ(rt->anchoredPosition, glm::vec2(300, 100));
  EXPECT_FALSE(tw->playing());
  // Another second after the end must fire neither the callback nor the binding again.
  world.RunFor(1.0, 0.25);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"Hit(done)"}));
}

TEST_F(Widgets, PingPongTweenComesBackOnAPlainObject) {
  GameObject* heli = GameObject::Create("Helicopter");
  PositionTween* tw;
  {
    World::Batch batch(world);
    tw = heli->AddComponent<PositionTween>();
    tw->points = {{0, 10, 0}, {0, 10, 40}};
    tw->duration = 1.0f;
    tw->loop = PositionTween::Loop::PingPong;
  }
  // With no RectTransform on the object, the tween moves localPosition. Half of the 40 unit leg is
  // z 20.
  world.RunFor(0.5, 0.25);
  EXPECT_NEAR(heli->transform()->localPosition.z, 20.0f, 1e-3f);
  // The way back starts at 1 s, so z is 40 - 0.25 * 40 = 30.
  world.RunFor(0.75, 0.25);  // 1.25 s: a quarter of the way back
  EXPECT_NEAR(heli->transform()->localPosition.z, 30.0f, 1e-3f);
  EXPECT_TRUE(tw->playing());
}

}  // namespace
}  // namespace rl::ui::test
