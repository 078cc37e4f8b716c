/*
 * Shows the task prompts and fills two progress loaders, one for the bomb-planting hold and a main
 * one that tasks read through mainFill. Update moves the loaders by a fixed step per call, while
 * the show, status and reset methods open panels and clear fills from outside. The two sides meet
 * in is_planting, isFinished and the visibility of the loader panel. isFinished keeps a full main
 * loader standing until one of the reset methods clears it.
 */
#include "tasks/ui_helping_hand.h"

#include <cfenv>
#include <cmath>

#include "core/game_controller.h"
#include "core/late_fields.h"
#include "level/current_level.h"
#include "level/scene_controller.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace rl {

namespace {

void Show(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

template <class C>
GameObject* ObjectOf(const Ref<C>& c) {
  C* p = c.get();
  return p ? p->gameObject() : nullptr;
}

Scene_Controller* Level() { return CurrentLevel(); }

}  // namespace

std::string UI_helpingHand::Percent(float fill) {
  // The default rounding mode rounds halves to the even neighbour (12.5 -> 12, 37.5 -> 38).
  const int previous = std::fegetround();
  // The rounding mode belongs to the whole thread, so it is set for this one call and put back. A
  // fill of 0.9f, stored slightly below 0.9, gives about 89.999998 and prints as 90.
  std::fesetround(FE_TONEAREST);
  const double p = std::nearbyint(static_cast<double>(fill) * 100.0);
  std::fesetround(previous);
  return std::to_string(static_cast<long long>(p));
}

// The game controller has to exist by now, since Instance() is used without a check.
void UI_helpingHand::Start() { Game_Controller::Instance()->ref_UIHelpingHand = this; }

// Gives null when the loader is unset or has no parent; Show and loaderPanelShown both accept
// that.
GameObject* UI_helpingHand::loaderPanel() const {
  GameObject* loader = ObjectOf(helping_Loader);
  Transform* parent = loader ? loader->transform()->parent() : nullptr;
  return parent ? parent->gameObject() : nullptr;
}

bool UI_helpingHand::loaderPanelShown() const {
  GameObject* panel = loaderPanel();
  return panel && panel->shownInScene();
}

float UI_helpingHand::mainFill() const {
  ui::Image* loader = helping_Loader.get();
  return loader ? loader->fillAmount() : 0.0f;
}

void UI_helpingHand::ShowHelpPrompt(bool on) {
  if (ui::Image* prompt = helpingHand.get()) prompt->gameObject()->SetActive(on);
}

// The step is per call: with loading_value 0.01 an empty loader needs about 100 updates to fill,
// whatever the frame rate.
void UI_helpingHand::Advance(ui::Image* loader) const {
  // A loader moves only forwards; the image keeps its fill within 0..1.
  if (loader && loading_value > 0.0f) loader->set_fillAmount(loader->fillAmount() + loading_value);
}

// The animator belongs to the current level, not to the canvas, so without a level no pose is
// played.
void UI_helpingHand::PlayPlanter(const char* state) const {
  Scene_Controller* level = Level();
  if (Animator* anim = level ? level->ref_bomb_Diffuser_Anim.get() : nullptr) anim->Play(state);
}

void UI_helpingHand::SetLabel(const char* prefix) const {
  if (ui::Text* label = ref_healing.get())
    label->text = std::string(prefix) + Percent(mainFill()) + " %";
}

// The order of the steps matters. If both loaders start empty with the panel up and loading_value
// is 0.25, both reach 1.0 on the fourth update; step 2 sets isFinished before step 4 looks at it,
// so the main loader stays full instead of closing.
void UI_helpingHand::Update() {
  // The flag limits the warning to one per component; a value of 0 also stops the loaders but is
  // not reported.
  if (loading_value < 0.0f && !warnedLoadingValue_) {
    warnedLoadingValue_ = true;
    log::Warnf("UI_helpingHand '", name(), "': loading_value ", loading_value,
               " is negative; the loaders stand still");
  }
  ui::Image* bombLoader = Bomber_helping_Loader.get();
  // 1. The bomb loader follows the hold of the planting button.
  if (is_planting) {
    Advance(bombLoader);
    // The label prints the main loader's fill here too, and step 3 writes it again with "Healing "
    // when the panel is up, so the last writer in the frame wins.
    SetLabel("Activating ");
    PlayPlanter("planting");
    // Once per hold rather than on every frame of it, so the log stays readable.
    if (!loggedHold_) log::Info("OpenDoor");
    loggedHold_ = true;
  } else {
    // Once the bomb loader has been full, the pose is left alone until a reset.
    if (!isFinished) PlayPlanter("standing");
    // Letting go loses all progress: the next hold starts from zero.
    if (bombLoader) bombLoader->set_fillAmount(0.0f);
    SetLabel("Activating ");
  }
  // 2. A full bomb loader holds the main loader until the door's open sequence resets it.
  if (!isFinished && bombLoader && bombLoader->fillAmount() >= 1.0f) isFinished = true;
  // 3. The main loader fills while its panel is up.
  if (loaderPanelShown()) {
    Advance(helping_Loader.get());
    SetLabel("Healing ");
  }
  // 4. A full main loader closes itself.
  if (!isFinished && helping_Loader && mainFill() >= 1.0f) reset_helpingLoader();
}

void UI_helpingHand::show_helpingLoader() { Show(loaderPanel(), true); }

// Hides just the prompt's own object; the level's dependents switched off here come back through
// reset_helpingLoader.
void UI_helpingHand::show_Bomber_helpingLoader() {
  Show(ObjectOf(Bomber_helpingHand), false);
  Show(ref_Bomber_helping_LoaderObj.get(), true);
  if (Scene_Controller* level = Level()) level->ref_bomber_UI_dependents(false);
}

void UI_helpingHand::planting_bomb_status(bool status) {
  is_planting = status;
  // Cleared on press and on release, so each new hold logs once.
  loggedHold_ = false;
  Show(loaderPanel(), status);
  // Emptied in both directions, so a hold starts from zero and an abandoned one leaves no fill for
  // LoaderAtMark to read.
  if (ui::Image* loader = helping_Loader.get()) loader->set_fillAmount(0.0f);
}

// Works on the prompt's parent, which takes the prompt's siblings with it, and leaves both fills
// as they are.
void UI_helpingHand::reset_Bomber_helpingLoader() {
  isFinished = false;
  GameObject* prompt = ObjectOf(Bomber_helpingHand);
  Transform* parent = prompt ? prompt->transform()->parent() : nullptr;
  Show(parent ? parent->gameObject() : nullptr, false);
}

// Also called by Update itself when the main loader is full and isFinished is unset.
void UI_helpingHand::reset_helpingLoader() {
  isFinished = false;
  Show(loaderPanel(), false);
  if (ui::Image* loader = helping_Loader.get()) loader->set_fillAmount(0.0f);
  if (Scene_Controller* level = Level()) level->ref_bomber_UI_dependents(true);
}

void UI_helpingHand::Describe(TypeBuilder<UI_helpingHand>& t) {
  t.Field("loading_value", &UI_helpingHand::loading_value)
      .Field("is_planting", &UI_helpingHand::is_planting)
      .Field("helpingHand", &UI_helpingHand::helpingHand)
      .Field("helping_Loader", &UI_helpingHand::helping_Loader)
      .Field("Bomber_helpingHand", &UI_helpingHand::Bomber_helpingHand)
      .Field("Bomber_helping_Loader", &UI_helpingHand::Bomber_helping_Loader)
      .Field("ref_Bomber_helping_LoaderObj", &UI_helpingHand::ref_Bomber_helping_LoaderObj)
      .Field("ref_healing", &UI_helpingHand::ref_healing)
      .Field("isFinished", &UI_helpingHand::isFinished)
      .Op("show_helpingLoader", &UI_helpingHand::show_helpingLoader)
      .Op("show_Bomber_helpingLoader", &UI_helpingHand::show_Bomber_helpingLoader)
      .Op("planting_bomb_status", &UI_helpingHand::planting_bomb_status)
      .Op("reset_Bomber_helpingLoader", &UI_helpingHand::reset_Bomber_helpingLoader)
      .Op("reset_helpingLoader", &UI_helpingHand::reset_helpingLoader);
}

RL_REGISTER(UI_helpingHand);
// Initialised for its side effect: it describes the controller's field from a place where
// UI_helpingHand is a complete type.
static const bool kHelpingHandFieldDescribed =
    DescribeLateField("ref_UIHelpingHand", &Game_Controller::ref_UIHelpingHand);

}  // namespace rl
