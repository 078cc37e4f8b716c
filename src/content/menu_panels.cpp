/*
 * Builds the settings dialog and the daily reward panel as trees of UI objects. Each panel's
 * component sits on its root, and controls reach it through bound strings of the form
 * "Component.Method(argument)", so those strings must match the component's handlers. Widgets the
 * component has to reach later are stored in its fields during the build. The settings root is
 * returned inactive; the daily reward root is left active, with its two dialogs inactive beneath
 * it.
 */
#include "content/menu_panels.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "content/daily_reward_data.h"
#include "content/options_builder.h"
#include "content/ui_parts.h"
#include "menus/daily_reward.h"
#include "menus/setting_screen.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace rl {

using namespace ui_parts;

namespace {

constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kWindow{0.1f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.3f, 1.0f};
constexpr glm::vec4 kDayColour{0.13f, 0.27f, 0.42f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 0.0f};
constexpr glm::vec2 kBottom{0.5f, 1.0f};

/// A root filling `parent` whose dim background keeps taps off the menu beneath.
GameObject* ModalRoot(GameObject* parent, const std::string& name) {
  return FullPanel(parent, name, kDim);
}

GameObject* Window(GameObject* root, glm::vec2 size, const std::string& title) {
  return DialogWindow(root, "Window", size, title);
}

/// One tick-box row: the caption on the left, the box on the right with its tick mark inside.
GameObject* TickRow(GameObject* window, GameObject* root, const std::string& button,
                    const std::string& caption, float y) {
  Label(window, button + "_Label", {0.0f, 0.0f}, {60, y}, {340, 50}, caption, 26,
        ui::TextAnchor::MiddleLeft);
  ui::Button* box =
      MakeButton(window, button, {1.0f, 0.0f}, {-60, y}, {50, 50}, "", "checkbox", glm::vec4(1.0f));
  // The button's object name doubles as the handler's argument: the row built with "Sound" sends
  // ButtonClicked(Sound). Renaming a row therefore changes what the handler receives.
  box->BindClick(root, "Setting_Screen.ButtonClicked(" + button + ")");
  // Hands back the tick mark's object, not the box, so the caller can keep hold of the mark apart
  // from the button around it.
  return Picture(box->gameObject(), "Tick", kCentre, {0, 0}, {40, 40}, "tick", kGold)->gameObject();
}

ui::Slider* SensitivitySlider(GameObject* window, GameObject* root, float y) {
  Label(window, "Sensitivity_Label", {0.0f, 0.0f}, {60, y}, {220, 50}, "Sensitivity", 26,
        ui::TextAnchor::MiddleLeft);
  // The bar is 20 high in a row whose caption is 50 high, so the offset of 15 centres it, with 15
  // above and 15 below.
  GameObject* bar = Element(window, "Sensitivity_Slider", {1.0f, 0.0f}, {-60, y + 15}, {260, 20});
  bar->AddComponent<ui::Image>()->color = {0.25f, 0.28f, 0.3f, 1.0f};
  GameObject* fill = FullPanel(bar, "Fill", kGold);
  auto* fillImage = fill->GetComponent<ui::Image>();
  fillImage->fillMethod = FillMethod::Horizontal;
  // The fill and the handle lie over the bar but take no raycasts, which leaves the pointer to the
  // bar, the object that carries the slider.
  fillImage->raycastTarget = false;
  ui::Image* knob = Picture(bar, "Handle", {0.5f, 0.5f}, {0, 0}, {36, 36}, "slider_handle");
  knob->raycastTarget = false;
  auto* slider = bar->AddComponent<ui::Slider>();
  // The look speed the player can pick; the fresh-install 0.15 sits near the slow end.
  slider->minValue = 0.01f;
  slider->maxValue = 1.0f;
  slider->fillImage = fillImage;
  slider->handle = knob->gameObject()->GetComponent<ui::RectTransform>();
  // Set without notifying and before the handler is bound, so that building the dialog does not
  // itself count as the player changing the sensitivity.
  slider->SetValueWithoutNotify(0.15f);
  slider->BindValueChanged(root, "Setting_Screen.Set_Sensitivity()");
  return slider;
}

}  // namespace

GameObject* BuildSettingsDialog(GameObject* parent) {
  GameObject* root = ModalRoot(parent, "Setting_Screen");
  auto* screen = root->AddComponent<Setting_Screen>();
  GameObject* window = Window(root, {620, 560}, "Settings");
  screen->sensitivity_Slider = SensitivitySlider(window, root, 90);
  // The tick rows are 65 apart. The last starts at 420 and ends at 470, while the OK button's top
  // edge is at 475 (560 less 25 and 60), so another row needs a taller window.
  screen->sound_Tick = TickRow(window, root, "Sound", "Sound", 160);
  screen->music_Tick = TickRow(window, root, "Music", "Music", 225);
  screen->autoFire_Tick = TickRow(window, root, "AutoFire", "Automatic fire", 290);
  screen->autoReload_Tick = TickRow(window, root, "AutoReload", "Automatic reload", 355);
  screen->playCompanion_Tick =
      TickRow(window, root, "PlayWithCompanion", "Play with companion", 420);
  MakeButton(window, "OK", kBottom, {0, -25}, {200, 60}, "OK", "",
             glm::vec4(0.13f, 0.42f, 0.2f, 1.0f))
      ->BindClick(root, "Setting_Screen.ButtonClicked(OK)");
  AddOptionsEntry(window, {1.0f, 1.0f}, {-25, -25}, root);
  root->SetActive(false);
  return root;
}

namespace {

// Works on the component's own list of days, which must be filled before this runs; the table
// supplies only the wait in hours.
void DayButtons(Daily_Reward* reward, GameObject* window, const DailyRewardTable& table) {
  constexpr int kPerRow = 7;
  constexpr float kWidth = 110, kGap = 12;
  const int count = static_cast<int>(reward->ref_Get_Daily_Bonus.size());
  for (int i = 0; i < count; ++i) {
    const int row = i / kPerRow, column = i % kPerRow;
    // The last row may be short: with ten days the second row holds three.
    const int inRow = std::min(kPerRow, count - row * kPerRow);
    // Centres each row on the window. Seven buttons run from -366 to 366 in steps of 122; a row of
    // two sits at -61 and 61.
    const float x = (column - (inRow - 1) / 2.0f) * (kWidth + kGap);
    // A reference, because the button and caption made below are written back into this entry for
    // the component to use.
    Get_Daily_Bonus& day = reward->ref_Get_Daily_Bonus[i];
    ui::Button* b = MakeButton(window, "Day_" + std::to_string(i + 1), kTop, {x, 90 + row * 150.0f},
                               {kWidth, 130}, "", day.noraml_Sprite, kDayColour);
    // The day's index first, then the claim with the wait in hours.
    b->BindClick(reward->gameObject(), "Daily_Reward.ButtonId(" + std::to_string(i) + ")")
        .BindClick(reward->gameObject(),
                   "Daily_Reward.StartCounter(" + std::to_string(table.waitHours) + ")");
    Picture(b->gameObject(), "Icon", kTop, {0, 10}, {52, 52}, day.reward_Sprite)->raycastTarget =
        false;
    // What the day gives and how much, under its picture.
    std::string amount = DailyRewardCaption(day);
    if (!amount.empty()) amount[0] = static_cast<char>(std::toupper(amount[0]));
    // Shrinks the text one size at a time from 18 until it measures at most 98 (110 less 12). It
    // stops at 10 even if the text is still too wide, and wrapping is off, so the amount stays on
    // one line.
    int font = 18;
    while (font > 10 && MeasureText(amount, static_cast<float>(font)).x > kWidth - 12) --font;
    Label(b->gameObject(), "Amount", kBottom, {0, -38}, {kWidth - 8, 26}, amount, font,
          ui::TextAnchor::MiddleCenter, kGold)
        ->wrap = false;
    ui::Text* caption = Label(b->gameObject(), "Text", kBottom, {0, -8}, {kWidth, 30},
                              day.bonus_day_string, 20, ui::TextAnchor::MiddleCenter);
    day.bonus_Button = b;
    day.bonus_day_Text = caption;
  }
}

// Success and failure share one window and their places overlap: the picture spans 40 to 160 from
// the top, and the failure heading starts at 120. Each piece gets its own field on the component
// so that one set can be shown without the other.
void RewardDialog(Daily_Reward* reward, GameObject* root) {
  GameObject* dialog = ModalRoot(root, "Reward_Dialouge");
  GameObject* window = Window(dialog, {560, 420}, "");
  reward->Reward_Image = Picture(window, "Reward_Image", kTop, {0, 40}, {120, 120}, "coin");
  reward->Congrats_Reward_Text_Heading =
      Label(window, "Congrats_Heading", kTop, {0, 180}, {500, 50}, "Congratulations!", 34,
            ui::TextAnchor::MiddleCenter, kGold);
  reward->Congrats_Reward_Text_Description = Label(window, "Congrats_Description", kTop, {0, 235},
                                                   {500, 60}, "Today's reward has been added.", 24);
  reward->Failed_Reward_Text_Heading = Label(window, "Failed_Heading", kTop, {0, 120}, {500, 50},
                                             "Not yet!", 34, ui::TextAnchor::MiddleCenter, kGold);
  reward->Failed_Reward_Text_Description =
      Label(window, "Failed_Description", kTop, {0, 180}, {500, 80},
            "Come back when the countdown has run out.", 24);
  MakeButton(window, "OK", kBottom, {0, -25}, {200, 60}, "OK", "",
             glm::vec4(0.13f, 0.42f, 0.2f, 1.0f))
      ->BindClick(reward->gameObject(), "Daily_Reward.ButtonClicked(OK)");
  reward->Reward_Dialouge = dialog;
  dialog->SetActive(false);
}

}  // namespace

GameObject* BuildDailyRewardPanel(GameObject* parent) {
  const DailyRewardTable table = LoadDailyRewards();
  GameObject* root = Element(parent, "Daily_Reward", kCentre, {0, 0}, {0, 0});
  root->GetComponent<ui::RectTransform>()->Stretch();
  auto* reward = root->AddComponent<Daily_Reward>();
  // Must come before DayButtons, which counts these entries and stores widget pointers in them.
  // Assigning the list again afterwards would lose those pointers.
  reward->ref_Get_Daily_Bonus = table.days;
  reward->maxWaitHours = table.waitHours;

  GameObject* days = ModalRoot(root, "Daily_Bonus_Dialouge");
  // Rounds up to whole rows: seven days give one row, eight give two. The 7 has to agree with
  // kPerRow in DayButtons.
  const int rows = (static_cast<int>(table.days.size()) + 6) / 7;
  GameObject* window = Window(days, {900, 300 + rows * 150.0f}, "Daily Reward");
  DayButtons(reward, window, table);
  // The line just below the last row; with one row that is 240, where the boxes end at 220. The
  // countdown pair and the claim text both use it and overlap, so they are alternatives.
  const float y = 90 + rows * 150.0f;
  reward->remaining_Time = Label(window, "Remaining_Time", kTop, {-110, y}, {300, 40},
                                 "Next reward in", 24, ui::TextAnchor::MiddleRight);
  reward->timer_text = Label(window, "Timer_Text", kTop, {140, y}, {160, 40}, "", 28,
                             ui::TextAnchor::MiddleLeft, kGold);
  reward->claim_reward_text =
      Label(window, "Claim_Reward_Text", kTop, {0, y}, {600, 40},
            "Your reward is ready: tap today's box!", 26, ui::TextAnchor::MiddleCenter, kGold);
  MakeButton(window, "Back", {0.0f, 1.0f}, {25, -25}, {180, 60}, "Back")
      ->BindClick(root, "Daily_Reward.ButtonClicked(Back)");
  MakeButton(window, "Santa", {1.0f, 1.0f}, {-25, -25}, {220, 60}, "More games", "",
             glm::vec4(0.55f, 0.15f, 0.15f, 1.0f))
      ->BindClick(root, "Daily_Reward.ButtonClicked(Santa)");
  reward->Daily_Bonus_Dialouge = days;
  days->SetActive(false);

  // A sibling of the days dialog, not its child, so either can be active without the other.
  RewardDialog(reward, root);
  return root;
}

}  // namespace rl
