// The level's on-screen buttons played the way a finger plays them: a touch goes down on the
// button's centre, is held one frame and lifted, and the kit does what the button shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes.h"
#include "controls/ui_controller.h"
#include "core/game_controller.h"
#include "core/game_controls.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "kit/fps/explosive_object.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "kit/kit_hooks.h"
#include "level/scene_controller.h"
#include "platform/game_object.h"
#include "platform/physics_components.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "tests/content/scene_fixture.h"

namespace rl {
namespace {

/// A crate the player can pick up: counts the uses.
class Crate : public UsableObject {
  RL_COMPONENT(Crate)
 public:
  int uses = 0;
  void ActivateObject(FPSPlayer&) override { ++uses; }
  static void Describe(TypeBuilder<Crate>&) {}
};
RL_REGISTER(Crate);

class HudButtons : public test::GameSceneTest {
 protected:
  HudButtons() : GameSceneTest(5) {
    ui::SetScreenSize(1280, 720);
    Camera::set_screenSize({1280, 720});
  }

  void Play() {
    // The pistol, the rifle and the SMG are owned: the switch has somewhere to go.
    for (int n : {0, 1, 2}) Prefs::SetInt("Weapon_Sub_Item" + std::to_string(n), 1);
    Game_Controller* gc = Game_Controller::Instance();
    gc->selected_Mission = 1;
    gc->selected_Level = 1;
    world.LoadSceneNow(world.SceneIndex("GameePlay"));
    Frames(2);
    ASSERT_TRUE(Touch("HUD/Skip"));
    Frames(200);
    Scene_Controller* sc = gc->ref_Scene_Controller.get();
    ASSERT_NE(sc, nullptr);
    player_ = sc->ref_player->GetComponent<FPSPlayer>();
    ASSERT_NE(player_, nullptr);
    player_->invulnerable = true;  // the test is about the buttons, not the fight
    weapons_ = Game_Controls::Instance()->ref_playerWeapons.get();
    ASSERT_NE(weapons_, nullptr);
  }

  /// A finger down on the centre of the shown object, held one frame, lifted.
  bool Touch(const std::string& path) {
    GameObject* go = Find(path);
    if (!go || !go->shownInScene()) return false;
    const glm::vec2 at = ui::RectCenter(ui::ComputeScreenRect(go));
    ui_->input().InjectTouch(3, TouchAction::Down, at);
    Frames(1);
    ui_->input().InjectTouch(3, TouchAction::Up, at);
    Frames(1);
    return true;
  }

  std::unique_ptr<ui::UiSystem> ui_ = ui::InstallUi(world);
  FPSPlayer* player_ = nullptr;
  PlayerWeapons* weapons_ = nullptr;
};

TEST_F(HudButtons, EveryButtonDoesWhatItShows) {
  Play();

  // SWAP: the next owned weapon comes up.
  const int before = weapons_->currentWeapon;
  ASSERT_TRUE(Touch("HUD/SwitchWeapon"));
  EXPECT_NE(weapons_->currentWeapon, before);
  Frames(60);  // the new weapon comes up
  WeaponBehavior* gun = weapons_->CurrentWeapon();
  ASSERT_NE(gun, nullptr);

  // AIM: the weapon zooms; a second tap lets go.
  ASSERT_TRUE(Touch("HUD/Zoom"));
  EXPECT_TRUE(gun->zoomed());
  ASSERT_TRUE(Touch("HUD/Zoom"));
  EXPECT_FALSE(gun->zoomed());

  // R: a reload starts with rounds in reserve and a magazine not full.
  gun->bulletsLeft = 1;
  gun->ammo = 30;
  ASSERT_TRUE(Touch("HUD/Reload"));
  EXPECT_TRUE(gun->reloading());
  Frames(240);

  // The grenade: one leaves the hand.
  WeaponBehavior* grenades = weapons_->Weapon(kGrenadeSlot);
  ASSERT_NE(grenades, nullptr);
  grenades->ammo = 3;
  ASSERT_TRUE(Touch("HUD/Grenade"));
  EXPECT_EQ(grenades->ammo, 2);
  EXPECT_NE(FindFirst<ExplosiveObject>(), nullptr);

  // JUMP: the player leaves the ground.
  ASSERT_TRUE(player_->grounded());
  const float feet = player_->transform()->position().y;
  ASSERT_TRUE(Touch("HUD/Jump"));
  Frames(4);
  EXPECT_GT(player_->transform()->position().y, feet + 0.05f);
  Frames(120);

  // USE: a crate in front of the eyes shows the button; tapping it uses the crate.
  Transform* eye = player_->camera()->transform();
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->set_position(eye->position() + eye->forward() * 1.5f);
  crate->AddComponent<BoxCollider>()->size = glm::vec3(0.8f);
  auto* use = crate->AddComponent<Crate>();
  Frames(3);
  ASSERT_TRUE(Touch("HUD/PickUp"));
  EXPECT_EQ(use->uses, 1);

  // The medikit: one kit heals the hurt bar and is used up.
  auto* panel = Game_Controls::Instance()->ref_UI_Controller.get();
  ASSERT_NE(panel, nullptr);
  panel->damage_HealthBAR(40.0f);
  const float hurt = panel->ref_Health->fillAmount();
  ASSERT_EQ(Prefs::GetInt("Madikit", 1), 1);
  ASSERT_TRUE(Touch("HUD/Medikit"));
  EXPECT_GT(panel->ref_Health->fillAmount(), hurt);
  EXPECT_EQ(Prefs::GetInt("Madikit", 1), 0);
}

}  // namespace
}  // namespace rl
