/*
 * Drives toggles, sliders and text bindings as a player or a scene would, and checks the value,
 * the visuals that follow it and the calls that reach the game. Controls are bound to operations
 * of a Recorder on the game object, and calls() lists what it received, in order. That list shows
 * missing notifications as well as surplus ones, so cases that expect silence compare it too.
 */
#include "platform/log.h"
#include "ui_fixture.h"

namespace rl::ui::test {
namespace {

using Controls = UiWorld;

TEST_F(Controls, ToggleFlipsOnClickShowsItsMarkAndPassesItsStateToEmptyParentheses) {
  GameObject* canvas = MakeCanvas("Settings");
  GameObject* box = Element(canvas, "Sound", {100, 100}, {60, 60});
  box->AddComponent<Image>();
  GameObject* mark = Element(box, "Tick", {0, 0}, {60, 60});
  // Declared outside the block because the toggle is used after the batch has ended.
  Toggle* toggle;
  {
    World::Batch batch(world);
    toggle = box->AddComponent<Toggle>();
    toggle->checkmark = mark;
    toggle->SetIsOnWithoutNotify(false);
    toggle->BindValueChanged(game, "Recorder.Flag()");
  }
  // The quiet setter moves the mark too; the list of calls further down shows that it notified
  // nobody.
  EXPECT_FALSE(mark->activeSelf());
  std::vector<bool> heard;
  toggle->onValueChanged.Add([&](bool on) { heard.push_back(on); });

  Tap({120, 120});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(mark->activeSelf());
  Tap({120, 120});
  EXPECT_FALSE(toggle->isOn());
  toggle->set_isOn(false);  // no change, no notification
  // Two taps, two calls: neither the quiet set at the start nor the set to the same value adds
  // one. The listener added in code hears the same changes as the binding.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Flag(on)", "Flag(off)"}));
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));

  toggle->interactable = false;
  Tap({120, 120});
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(Controls, SliderClampsRoundsAndDrivesItsFillAndHandle) {
  GameObject* canvas = MakeCanvas("Settings");
  GameObject* bar = Element(canvas, "Sensitivity", {100, 100}, {400, 40});
  bar->AddComponent<Image>();
  Image* fill = Panel(bar, "Fill", {0, 0}, {400, 40});
  fill->fillMethod = FillMethod::Horizontal;
  auto* handle = Element(bar, "Handle", {0, 0}, {20, 40})->GetComponent<RectTransform>();
  Slider* slider = bar->AddComponent<Slider>();
  slider->fillImage = fill;
  slider->handle = handle;
  slider->minValue = 0.0f;
  slider->maxValue = 2.0f;
  slider->BindValueChanged(game, "Recorder.SetValue()");

  slider->set_value(0.5f);
  // 0.5 in a range of 0 to 2 is a quarter, and both the fill and the handle's anchor take that
  // fraction, not the value.
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.25f);
  EXPECT_FLOAT_EQ(recorder->lastValue, 0.5f);
  slider->set_value(9.0f);
  EXPECT_EQ(slider->value(), 2.0f);
  slider->set_value(2.0f);  // unchanged: no second call
  // One call for 0.5 and one for 9, which is held at 2.
  EXPECT_EQ(calls().size(), 2u);
  slider->wholeNumbers = true;
  slider->set_value(0.6f);
  EXPECT_EQ(slider->value(), 1.0f);

  // A press sets the value under the finger; a drag follows it.
  slider->wholeNumbers = false;
  Down(0, {200, 120});  // a quarter along
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  // The bar runs from x = 100 to 500, so 400 is (400 - 100) / 400 = 0.75 along, which is 1.5 in a
  // range of 0 to 2.
  MoveTo(0, {400, 120});
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 1.5f);
  MoveTo(0, {900, 120});  // beyond the end: held at the maximum
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 2.0f);
  EXPECT_FLOAT_EQ(recorder->lastValue, 2.0f);
}

TEST_F(Controls, BindingsReadTheirArgumentAsTheOperationAcceptsIt) {
  const struct {
    const char* action;
    const char* call;
  } cases[] = {
      {"Recorder.Hit(Skip)", "Hit(Skip)"},
      {"Recorder.Hit(2)", "Hit(2)"},          // a number read as text for a text operation
      {"Recorder.Hit(\"a b\")", "Hit(a b)"},  // quotes keep spaces
      {"Recorder.Fire(true)", "Fire(true)"},
      {" Recorder . Fire ( false ) ", "Fire(false)"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so the comparison also fails if one action causes two calls.
    calls().clear();
    EXPECT_TRUE(InvokeBinding({game, c.action})) << c.action;
    EXPECT_EQ(calls(), (std::vector<std::string>{c.call})) << c.action;
  }
  GameObject* panel = GameObject::Create("Panel");
  // The name before the dot can also be GameObject, which acts on the object itself and not on one
  // of its components.
  EXPECT_TRUE(InvokeBinding({panel, "GameObject.SetActive(false)"}));
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Controls, BrokenBindingsWarnNamingObjectAndActionAndCallNothing) {
  // In turn: an unknown operation, an unknown component, an argument that is no bool, no dot, and
  // a parenthesis that is never closed.
  const char* broken[] = {"Recorder.Missing(1)", "Nobody.Hit(x)", "Recorder.Fire(maybe)",
                          "no dot at all", "Recorder.Hit(unclosed"};
  for (const char* action : broken) {
    log::Capture capture;
    EXPECT_FALSE(InvokeBinding({game, action})) << action;
    EXPECT_TRUE(capture.Contains(action)) << action;
    EXPECT_TRUE(capture.Contains("Game")) << action;
  }
  log::Capture capture;
  GameObject* gone = GameObject::Create("Gone");
  // The binding keeps pointing at an object that is then destroyed; invoking it has to fail
  // without a call.
  UiBinding dangling{gone, "Recorder.Hit(x)"};
  GameObject::DestroyNow(gone);
  EXPECT_FALSE(InvokeBinding(dangling));
  // Covers the broken actions above as well, since the list is not cleared in between.
  EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace rl::ui::test
