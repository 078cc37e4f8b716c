#include "controls/options_applier.h"

#include "core/control_bindings.h"
#include "core/game_options.h"
#include "kit/desktop/desktop_controls.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/kit_effects.h"
#include "kit/fps/weapon_view_model.h"
#include "platform/effects.h"
#include "platform/game_object.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace rl {

namespace {
/// Look input per second of full right-stick deflection at 100 %.
constexpr float kPadLookSpeed = 900.0f;
/// With reduced camera shake: the share of a recoil kick and of a blast's shake that shows.
constexpr float kReducedKick = 0.25f;
/// With reduced flashes: the muzzle flashes' size and brightness.
constexpr float kReducedFlash = 0.5f;
}  // namespace

void ApplyBaseFieldOfView(FPSPlayer& player) {
  const float fov = options::BaseFieldOfView();
  // The camera follows at once when it stands at the old base; zoomed, it glides back later.
  if (Camera* c = player.camera(); c && c->fieldOfView == player.normalFov) c->fieldOfView = fov;
  player.normalFov = fov;
}

void OptionsApplier::Start() { Apply(); }

void OptionsApplier::Update() {
  if (applied_ != options::Version()) Apply();
}

void OptionsApplier::Apply() {
  applied_ = options::Version();
  if (!desktop) desktop = gameObject()->GetComponent<DesktopControls>();
  if (!desktop) desktop = FindFirst<DesktopControls>();
  if (!player) player = gameObject()->GetComponent<FPSPlayer>();
  if (!player) player = FindFirst<FPSPlayer>();
  if (!viewModel) viewModel = FindFirst<WeaponViewModel>();
  if (!hud)
    if (GameObject* h = GameObject::Find("HUD")) hud = h->GetComponent<ui::Canvas>();

  const bool reducedShake = options::On(options::kReducedShake);
  const bool reducedFlashes = options::On(options::kReducedFlashes);
  if (DesktopControls* d = desktop.get()) {
    d->invertMouseY = options::On(options::kInvertMouseY);
    d->invertPadY = options::On(options::kInvertPadY);
    d->padDeadZone = static_cast<float>(options::Get(options::kPadDeadZone)) / 100.0f;
    d->padLookSpeed =
        kPadLookSpeed * static_cast<float>(options::Get(options::kPadLookSpeed)) / 100.0f;
    d->zoomToggle = options::Get(options::kZoomMode) == 0;
    d->sprintToggle = options::Get(options::kSprintMode) == 1;
    d->bindings = bindings::Load();
  }
  if (FPSPlayer* p = player.get()) {
    ApplyBaseFieldOfView(*p);
    // Reduced camera shake: the walking bob stands still, kicks and blasts barely move the view
    // (where the shots go stays the same).
    if (bobAmount_ < 0.0f) bobAmount_ = p->bobAmount;
    p->bobAmount = reducedShake ? 0.0f : bobAmount_;
    p->viewKick = reducedShake ? kReducedKick : 1.0f;
  }
  if (WeaponViewModel* v = viewModel.get()) {
    v->kickScale = reducedShake ? kReducedKick : 1.0f;
    v->flashSize = v->flashBrightness = reducedFlashes ? kReducedFlash : 1.0f;
  }
  kit::SetFlashStrength(reducedFlashes ? kReducedFlash : 1.0f);
  FightFeedback::Get().blowFlash = reducedFlashes ? 0.35f : 1.0f;
  if (ui::Canvas* c = hud.get()) c->referenceResolution = options::HudReferenceResolution();
}

void OptionsApplier::Describe(TypeBuilder<OptionsApplier>& t) {
  t.Field("desktop", &OptionsApplier::desktop)
      .Field("player", &OptionsApplier::player)
      .Field("hud", &OptionsApplier::hud)
      .Field("viewModel", &OptionsApplier::viewModel)
      .Op("Apply", &OptionsApplier::Apply);
}

RL_REGISTER(OptionsApplier);

}  // namespace rl
