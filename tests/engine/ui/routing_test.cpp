/*
 * Drives the pointer router with simulated fingers, a mouse and a scripted driver, and checks
 * which control receives what. Input is queued by Down, MoveTo, Up or the router's Queue calls and
 * takes effect when Frame runs, so assertions follow a Frame. Bound actions on the game object are
 * recorded, and calls returns them in order since the test began. The rule behind most cases is
 * that the press decides who holds a pointer, and the holder keeps it until release, unless a
 * scroll view takes it over or the control is hidden.
 */
#include "engine/ui/pointer_router.h"
#include "ui_fixture.h"

namespace rl::ui::test {
namespace {

using Routing = UiWorld;

TEST_F(Routing, TopMostElementTakesThePointer) {
  GameObject* canvas = MakeCanvas("HUD");
  MakeButton(canvas, "Under", {100, 100}, {200, 100})->BindClick(game, "Recorder.Hit(Under)");
  MakeButton(canvas, "Over", {150, 100}, {200, 100})->BindClick(game, "Recorder.Hit(Over)");
  Tap({200, 150});  // both cover it: the later sibling is on top
  Tap({120, 150});  // only the lower one
  EXPECT_EQ(calls(), (std::vector<std::string>{"Hit(Over)", "Hit(Under)"}));
}

// The dialog is created first, so creation order alone would put the HUD button on top; the sort
// order of 10 has to outrank it.
TEST_F(Routing, HigherSortOrderCanvasWinsWhateverTheCreationOrder) {
  GameObject* dialog = MakeCanvas("Dialog", 10);
  GameObject* hud = MakeCanvas("HUD", 0);
  MakeButton(dialog, "Ok", {100, 100}, {200, 100})->BindClick(game, "Recorder.Hit(Ok)");
  MakeButton(hud, "Fire", {100, 100}, {200, 100})->BindClick(game, "Recorder.Hit(Fire)");
  Tap({150, 150});
  EXPECT_EQ(calls(), (std::vector<std::string>{"Hit(Ok)"}));
}

TEST_F(Routing, NonRaycastGraphicDoesNotBlockButAPlainPanelDoes) {
  GameObject* canvas = MakeCanvas("HUD");
  MakeButton(canvas, "Button", {100, 100}, {200, 100})->BindClick(game, "Recorder.Hit(B)");
  Image* glass = Panel(canvas, "Glass", {0, 0}, {1280, 720});
  glass->raycastTarget = false;
  Tap({150, 150});
  EXPECT_EQ(calls(), (std::vector<std::string>{"Hit(B)"}));

  glass->raycastTarget = true;  // now a blocker with no handler: swallows the tap
  Tap({150, 150});
  // The recorded calls are not cleared between taps, so a count still at 1 means the second tap
  // reached nobody.
  EXPECT_EQ(calls().size(), 1u);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));  // the finger is up again
}

TEST_F(Routing, ALabelOnAButtonPassesThePressToTheButton) {
  GameObject* canvas = MakeCanvas("HUD");
  Button* b = MakeButton(canvas, "Button", {100, 100}, {200, 100});
  b->BindClick(game, "Recorder.Hit(B)");
  // The label covers the whole button and lies above it, so the press must pass from the object
  // hit up to a parent that can handle it.
  Element(b->gameObject(), "Label", {0, 0}, {200, 100})->AddComponent<Text>()->text = "Go";
  Tap({150, 150});
  EXPECT_EQ(calls(), (std::vector<std::string>{"Hit(B)"}));
}

TEST_F(Routing, NonInteractableButtonIsGreyedBlocksAndCallsNothing) {
  GameObject* canvas = MakeCanvas("HUD");
  MakeButton(canvas, "Under", {100, 100}, {200, 100})->BindClick(game, "Recorder.Hit(Under)");
  Button* b = MakeButton(canvas, "Locked", {100, 100}, {200, 100});
  b->BindClick(game, "Recorder.Hit(Click)")
      .BindDown(game, "Recorder.Fire(true)")
      .BindUp(game, "Recorder.Fire(false)");
  int codeClicks = 0;
  b->onClick.Add([&] { ++codeClicks; });
  // A locked button still takes the pointer, so Under must stay silent too. Both the pointer path
  // and a direct Click are held back, for bound actions and code listeners alike.
  b->interactable = false;
  EXPECT_EQ(b->stateTint(), b->disabledColor);

  Down(0, {150, 150});
  Frame();
  EXPECT_FALSE(b->pressed());
  Up(0, {150, 150});
  Frame();
  b->Click();
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(codeClicks, 0);

  b->interactable = true;
  EXPECT_EQ(b->stateTint(), b->normalColor);
  Tap({150, 150});
  // On release the up action runs before the click, so anything started by the press has stopped
  // when the click handler runs.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Fire(true)", "Fire(false)", "Hit(Click)"}));
  EXPECT_EQ(codeClicks, 1);
}

// Pointer ids are plain keys, here 3 and 7, and need not start at 0 or be consecutive. Each has
// its own holder, so lifting one finger leaves the other control pressed.
TEST_F(Routing, TwoFingersHoldTwoControlsAtOnce) {
  GameObject* canvas = MakeCanvas("HUD");
  Button* fire = MakeButton(canvas, "Fire", {1000, 400}, {150, 150});
  fire->BindDown(game, "Recorder.Fire(true)").BindUp(game, "Recorder.Fire(false)");
  Button* jump = MakeButton(canvas, "Jump", {100, 400}, {150, 150});
  jump->BindDown(game, "Recorder.Hit(JumpDown)").BindUp(game, "Recorder.Hit(JumpUp)");

  Down(3, {1050, 450});  // fire held by one finger
  Frame();
  Down(7, {150, 450});  // jump by another while fire stays held
  MoveTo(3, {1060, 460});
  Frame();
  EXPECT_TRUE(fire->pressed());
  EXPECT_TRUE(jump->pressed());
  EXPECT_EQ(ui->router().HolderOf(3), fire);
  EXPECT_EQ(ui->router().HolderOf(7), jump);
  Up(7, {150, 450});
  Frame();
  EXPECT_TRUE(fire->pressed());
  EXPECT_FALSE(jump->pressed());
  Up(3, {1060, 460});
  Frame();
  EXPECT_EQ(calls(), (std::vector<std::string>{"Fire(true)", "Hit(JumpDown)", "Hit(JumpUp)",
                                               "Fire(false)"}));
}

TEST_F(Routing, ReleaseAwayFromTheButtonIsNoClick) {
  GameObject* canvas = MakeCanvas("HUD");
  Button* b = MakeButton(canvas, "B", {100, 100}, {200, 100});
  b->BindClick(game, "Recorder.Hit(Click)").BindUp(game, "Recorder.Hit(Up)");
  Down(0, {150, 150});
  Frame();
  // The button covers x 100 to 300 and y 100 to 200, so this point is well outside. The release
  // action still arrives, because a held action has to end wherever the finger lifts, but the
  // click needs the finger over the button.
  MoveTo(0, {600, 600});
  Frame();
  Up(0, {600, 600});
  Frame();
  EXPECT_EQ(calls(), (std::vector<std::string>{"Hit(Up)"}));
}

TEST_F(Routing, ButtonHiddenWhileHeldHearsItsReleaseAtTheNextInputPhase) {
  GameObject* canvas = MakeCanvas("HUD");
  Button* fire = MakeButton(canvas, "Fire", {100, 100}, {200, 100});
  fire->BindDown(game, "Recorder.Fire(true)")
      .BindUp(game, "Recorder.Fire(false)")
      .BindClick(game, "Recorder.Hit(Click)");
  auto* area = GameObject::Create("Look")->AddComponent<TouchArea>();
  Down(0, {150, 150});
  Frame();
  // Hiding the object calls nothing by itself; the release is delivered by the following Frame.
  // That release also ends the hold for good: showing the button again under the same finger does
  // not press it, and lifting the finger must not send Fire(false) twice.
  fire->gameObject()->SetActive(false);  // the sprint hides the action buttons
  EXPECT_EQ(calls(), (std::vector<std::string>{"Fire(true)"}));
  Frame();
  EXPECT_EQ(calls(), (std::vector<std::string>{"Fire(true)", "Fire(false)"}));
  fire->gameObject()->SetActive(true);
  MoveTo(0, {170, 150});
  Frame();
  Up(0, {170, 150});
  Frame();
  // No second release, no click, and the finger never became a look drag.
  EXPECT_EQ(calls(), (std::vector<std::string>{"Fire(true)", "Fire(false)"}));
  EXPECT_FALSE(area->pressed());
  EXPECT_FALSE(fire->pressed());
}

TEST_F(Routing, DragThatStartsOnAControlNeverReachesTheLookArea) {
  GameObject* canvas = MakeCanvas("HUD");
  MakeButton(canvas, "Fire", {1000, 400}, {150, 150});
  auto* look = GameObject::Create("Look")->AddComponent<TouchArea>();
  look->SetArea(448, 0, 1280, 720);  // the right part of the screen, the button inside it

  Down(1, {1050, 450});
  Frame();
  MoveTo(1, {900, 300});
  Frame();
  EXPECT_FALSE(look->pressed());
  EXPECT_EQ(look->delta(), glm::vec2(0.0f));
  // The finger is now at (900, 300), off the button, yet it still counts as over the interface
  // because its press began on a control. Game code that asks this question will not mistake the
  // drag for one on open ground.
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject(1));
  Up(1, {900, 300});
  Frame();

  // The same drag started on open ground turns the view.
  Down(2, {700, 300});
  Frame();
  // began and ended each hold for a single frame, and delta covers only the movement since the
  // previous frame: 730 - 700 = 30 and 290 - 300 = -10.
  EXPECT_TRUE(look->began());
  EXPECT_EQ(look->pointerId(), 2);
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject(2));
  MoveTo(2, {730, 290});
  Frame();
  EXPECT_FALSE(look->began());
  EXPECT_EQ(look->delta(), glm::vec2(30, -10));
  Frame();
  EXPECT_EQ(look->delta(), glm::vec2(0.0f));  // a finger held still moves nothing
  EXPECT_TRUE(look->pressed());
  Up(2, {730, 290});
  Frame();
  EXPECT_TRUE(look->ended());
  EXPECT_FALSE(look->pressed());
  Frame();
  EXPECT_FALSE(look->ended());
}

TEST_F(Routing, FingerDownOutsideTheLookAreaIsNotTracked) {
  auto* look = GameObject::Create("Look")->AddComponent<TouchArea>();
  look->SetArea(448, 0, 832, 720);
  // The area is tested only where the finger lands: 200 lies left of its edge at 448, and the
  // later move to 600 is too late to count.
  Down(0, {200, 300});
  Frame();
  EXPECT_FALSE(look->pressed());
  MoveTo(0, {600, 300});  // sliding into the area later does not count either
  Frame();
  EXPECT_FALSE(look->pressed());
}

TEST_F(Routing, DriverPressHoldsUntilReleaseAndTheReleaseClicks) {
  GameObject* canvas = MakeCanvas("HUD");
  Button* b = MakeButton(canvas, "B", {100, 100}, {200, 100});
  b->BindDown(game, "Recorder.Fire(true)")
      .BindUp(game, "Recorder.Fire(false)")
      .BindClick(game, "Recorder.Hit(Click)");
  // Covered by a panel: the driver's pointer goes to the control it names.
  Panel(canvas, "Cover", {0, 0}, {1280, 720});
  ui->router().QueuePress(b);
  EXPECT_TRUE(calls().empty());  // applied in the next input phase
  Frame();
  EXPECT_TRUE(b->pressed());
  EXPECT_TRUE(ui->router().HeldByDriver(b));
  // A second frame with the press still held must not send Fire(true) again.
  Frame();
  EXPECT_EQ(calls(), (std::vector<std::string>{"Fire(true)"}));
  ui->router().QueueRelease(b);
  Frame();
  EXPECT_EQ(calls(), (std::vector<std::string>{"Fire(true)", "Fire(false)", "Hit(Click)"}));
  // A queued tap presses and releases within one frame, adding the same three calls and bringing
  // the total to 6.
  ui->router().QueueTap(b);
  Frame();
  EXPECT_EQ(calls().size(), 6u);
  EXPECT_FALSE(b->pressed());
}

TEST_F(Routing, DragOnAButtonInAScrollViewBecomesAScroll) {
  GameObject* canvas = MakeCanvas("Menu");
  GameObject* view = Element(canvas, "View", {100, 100}, {400, 100});
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = Element(view, "Content", {0, 0}, {800, 100});
  scroll->content = content->GetComponent<RectTransform>();
  MakeButton(content, "Level1", {0, 0}, {100, 100})->BindClick(game, "Recorder.Hit(L1)");

  Down(0, {150, 150});
  Frame();
  // The finger has moved 4 pixels, so the button keeps the pointer and the content stays put. The
  // next move passes the threshold and hands the pointer to the scroll view, which cancels the
  // click. The 4 pixels are not made up: the scroll is 146 - 50 = 96 out of 800 - 400 = 400, or
  // 0.24.
  MoveTo(0, {146, 150});  // under the threshold: still a press on the button
  Frame();
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  MoveTo(0, {50, 150});  // a long drag to the left shows more of the right side
  Frame();
  EXPECT_EQ(ui->router().HolderOf(0), scroll);
  Up(0, {50, 150});
  Frame();
  EXPECT_TRUE(calls().empty());
  // Only the movement after the hand-over scrolls: 96 of the 400 pixels of range.
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 96.0f / 400.0f);

  // Scrolled by 96, the button now spans x 4 to 104 while the view starts at 100, so 102 lies in
  // the narrow strip inside both.
  Tap({102, 150});  // a plain tap on the moved button is still a click
  EXPECT_EQ(calls(), (std::vector<std::string>{"Hit(L1)"}));
}

TEST_F(Routing, MousePositionOverAnElementCountsForTheMouseQuestion) {
  GameObject* canvas = MakeCanvas("HUD");
  MakeButton(canvas, "B", {100, 100}, {200, 100});
  // Without an argument the question is about the mouse, which has no position until a first move
  // is injected. Fingers are asked about by id.
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());  // no mouse yet (headless)
  ui->input().InjectMouseMove({150, 150});
  Frame();
  EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
  ui->input().InjectMouseMove({700, 600});
  Frame();
  EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

}  // namespace
}  // namespace rl::ui::test
