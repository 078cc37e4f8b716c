/*
 * Covers the questions that code driving the interface can ask: which controls are shown, which
 * one calls a given action, what text an object shows and which control an object belongs to.
 * Actions are compared as strings such as "Type.Method(args)", the same form used to bind them.
 * Results depend on drawing order and on whether objects and components are active, so the tests
 * build small trees and switch parts of them off.
 */
#include "engine/ui/queries.h"
#include "platform/log.h"
#include "ui_fixture.h"

namespace rl::ui::test {
namespace {

using Queries = UiWorld;

// The list is the drawing order reversed: the Pause canvas with sort order 5 comes before HUD, and
// later siblings come before earlier ones. A locked control stays in the list with its flag, while
// Hidden, with its object inactive, and Off, with its component disabled, are left out.
TEST_F(Queries, ButtonsAreListedTopMostFirstWithTheirActions) {
  log::Capture quiet;  // the game's types are not in this program: binding them is reported
  GameObject* hud = MakeCanvas("HUD", 0);
  GameObject* dialog = MakeCanvas("Pause", 5);
  Button* fire = MakeButton(hud, "Fire", {0, 0}, {10, 10});
  // With no click action bound, the row shows the press action and not the release.
  fire->BindDown(game, "UI_Controller.weapon_Fire_Hold(true)")
      .BindUp(game, "UI_Controller.weapon_Fire_Hold(false)");
  MakeButton(hud, "Skip", {0, 0}, {10, 10})->BindClick(game, "UIController.ButtonClicked(Skip)");
  Button* locked = MakeButton(dialog, "Next", {0, 0}, {10, 10});
  locked->BindClick(game, "UIController.ButtonClicked(Next)");
  locked->interactable = false;
  GameObject* tick = Element(dialog, "Sound", {0, 0}, {10, 10});
  tick->AddComponent<Toggle>()->BindValueChanged(game, "Setting_Screen.Sound_Toggle()");
  MakeButton(dialog, "Decor", {0, 0}, {10, 10});  // calls nothing
  Button* hidden = MakeButton(hud, "Hidden", {0, 0}, {10, 10});
  hidden->BindClick(game, "X.Y()");
  hidden->gameObject()->SetActive(false);
  Button* off = MakeButton(hud, "Off", {0, 0}, {10, 10});
  off->set_enabled(false);

  std::vector<std::string> rows;
  for (const ControlInfo& c : ListButtons())
    rows.push_back(c.path + " " + c.action + (c.interactable ? "" : " (locked)"));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "Pause/Decor ",
                      "Pause/Sound Setting_Screen.Sound_Toggle()",
                      "Pause/Next UIController.ButtonClicked(Next) (locked)",
                      "HUD/Skip UIController.ButtonClicked(Skip)",
                      "HUD/Fire UI_Controller.weapon_Fire_Hold(true)",
                  }));
}

TEST_F(Queries, ActionFindsTheFirstShownInteractableControlThatCallsIt) {
  log::Capture quiet;  // the game's types are not in this program: binding them is reported
  GameObject* hud = MakeCanvas("HUD");
  Button* a = MakeButton(hud, "A", {0, 0}, {10, 10});
  a->BindClick(game, "Mission_SelectionUI.ButtonClicked(2)");
  Button* b = MakeButton(hud, "B", {0, 0}, {10, 10});
  b->BindClick(game, "Mission_SelectionUI.ButtonClicked(2)");
  Button* fire = MakeButton(hud, "Fire", {0, 0}, {10, 10});
  fire->BindDown(game, "UI_Controller.weapon_Fire_Hold(true)");

  EXPECT_EQ(FindControlByAction("Mission_SelectionUI.ButtonClicked(2)"), b);  // B is on top
  b->interactable = false;
  EXPECT_EQ(FindControlByAction("Mission_SelectionUI.ButtonClicked(2)"), a);
  // Passing false also accepts controls that are not interactable, so the locked B, which lies on
  // top, wins again.
  EXPECT_EQ(FindControlByAction("Mission_SelectionUI.ButtonClicked(2)", false), b);
  // Spaces are normalized before comparing, so "( 2 )" matches "(2)". Spaces inside quotes belong
  // to the argument and are kept.
  EXPECT_EQ(FindControlByAction("Mission_SelectionUI.ButtonClicked( 2 )"), a);
  EXPECT_EQ(FindControlByAction("UI_Controller.weapon_Fire_Hold(true)"), fire);
  // Only the press was bound on this button, and arguments are part of the match, so "false" finds
  // nothing.
  EXPECT_EQ(FindControlByAction("UI_Controller.weapon_Fire_Hold(false)"), nullptr);
  EXPECT_EQ(FindControlByAction("Mission_SelectionUI.ButtonClicked(3)"), nullptr);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(FindControlByAction("Mission_SelectionUI.ButtonClicked(2)"), nullptr);
  EXPECT_EQ(NormalizeAction(" A.b( \"x y\" ) "), "A.b(\"x y\")");
}

TEST_F(Queries, ShownTextAndTheControlUnderAnObject) {
  GameObject* hud = MakeCanvas("HUD");
  Button* b = MakeButton(hud, "Start", {0, 0}, {10, 10});
  GameObject* label = Element(b->gameObject(), "Label", {0, 0}, {10, 10});
  label->AddComponent<Text>()->text = "Start";
  auto* rich = Element(hud, "Terms", {0, 0}, {10, 10})->AddComponent<RichText>();
  rich->text = "<b>Read</b> the <link=t>terms</link>";

  EXPECT_EQ(ShownText(label), "Start");
  EXPECT_EQ(ShownText(b->gameObject()), "Start");  // the label under the button
  EXPECT_EQ(ShownText(rich->gameObject()), "Read the terms");
  // Several texts lie under the canvas; the first in hierarchy order is returned.
  EXPECT_EQ(ShownText(hud), "Start");
  EXPECT_FALSE(ShownText(game));
  EXPECT_EQ(ControlOf(label), b);
  // The search goes from an object up through its parents, never down, so a canvas that merely
  // contains a button has no control.
  EXPECT_EQ(ControlOf(hud), nullptr);

  auto* look = GameObject::Create("Look")->AddComponent<TouchArea>();
  EXPECT_EQ(ActiveTouchAreas(), (std::vector<TouchArea*>{look}));
  look->set_enabled(false);
  EXPECT_TRUE(ActiveTouchAreas().empty());
}

}  // namespace
}  // namespace rl::ui::test
