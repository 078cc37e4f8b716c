// The control panel: held buttons reach the kit as one-frame pulses, fire stays as set, the
// health bar's colours and the medikit rules.
#include "controls_fixture.h"

#include "controls/auto_hide.h"
#include "core/pref_keys.h"
#include "kit/fps/player_rig.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "platform/physics_components.h"

namespace rl::test {
namespace {

using Panel = ControlsTest;

/// Reads the kit's zoom and jump presses in its Update, as the weapons and the player do.
class PressReader : public Component {
  RL_COMPONENT(PressReader)
 public:
  Ref<InputControl> input;
  bool sawZoom = false, sawJump = false;
  void Update() override {
    if (InputControl* in = input.get()) {
      sawZoom |= in->zoomPress;
      sawJump |= in->jumpPress;
    }
  }
  static void Describe(TypeBuilder<PressReader>&) {}
};
RL_REGISTER(PressReader);

TEST_F(Panel, APressReachesWhatUpdatesAfterThePanelBeforeItIsCleared) {
  auto* reader = GameObject::Create("Reader")->AddComponent<PressReader>();
  reader->input = input;
  Frame();  // the reader starts
  panel->weapon_Zoom_Down();
  panel->Jump_Pressed();
  Frame();
  EXPECT_TRUE(reader->sawZoom);
  EXPECT_TRUE(reader->sawJump);
  EXPECT_FALSE(input->zoomPress || input->jumpPress);  // and gone after the frame
}

TEST_F(Panel, HeldButtonsPulseForOneFrameButFireStaysAsSet) {
  panel->Jump_Pressed();
  panel->weapon_Zoom_Down();
  panel->weapon_gernade_Down();
  panel->weapon_Switch_Down();
  panel->Reload_Down();
  panel->weapon_Fire_Hold(true);
  EXPECT_TRUE(input->jumpPress && input->zoomPress && input->grenadeHold && input->reloadPress);
  EXPECT_FLOAT_EQ(input->mouseWheel, 0.1f);
  Frame();
  EXPECT_FALSE(input->jumpPress || input->jumpHold || input->zoomPress || input->zoomHold);
  EXPECT_FALSE(input->grenadeHold || input->reloadPress);
  EXPECT_FLOAT_EQ(input->mouseWheel, 0.0f);
  EXPECT_TRUE(input->fireHold && input->firePress);  // fire is cleared only by its release
  panel->weapon_Fire_Hold(false);
  EXPECT_FALSE(input->fireHold || input->firePress);

  panel->Jump_UP();
  Frame();
  EXPECT_TRUE(panel->can_jump);
}

TEST_F(Panel, HealthBarColoursAndMedikits) {
  panel->damage_HealthBAR(40);
  EXPECT_NEAR(health->fillAmount(), 0.6f, 1e-5);
  EXPECT_EQ(background->color, glm::vec4(1.0f, 0.92f, 0.016f, 1.0f));  // yellow
  panel->damage_HealthBAR(25);
  EXPECT_NEAR(health->fillAmount(), 0.35f, 1e-5);
  EXPECT_EQ(background->color, glm::vec4(1, 0, 0, 1));  // red

  Prefs::SetInt(pref_keys::kMadikit, 2);
  panel->consume_Health();
  EXPECT_NEAR(health->fillAmount(), 0.6f, 1e-5);
  EXPECT_EQ(background->color, glm::vec4(1.0f, 0.92f, 0.016f, 1.0f));
  EXPECT_EQ(Prefs::GetInt(pref_keys::kMadikit, 0), 1);

  health->set_fillAmount(1.0f);  // a full bar does not use a medikit
  panel->consume_Health();
  EXPECT_EQ(Prefs::GetInt(pref_keys::kMadikit, 0), 1);

  panel->damage_HealthBAR(100);
  EXPECT_EQ(flow->ref_gameStatus, UIController::GameStatus::Complete);
}

// Blows that empty the player exactly can leave the bar a rounding error above empty: the
// level still fails, not goes on with a fallen player until the clock runs out.
TEST_F(Panel, BlowsThatEmptyTheBarFailTheLevelWhateverTheRounding) {
  for (float blow : {15.0f, 15.0f, 20.0f, 25.0f}) panel->damage_HealthBAR(blow);
  EXPECT_EQ(flow->ref_gameStatus, UIController::GameStatus::None) << "a quarter is left";
  panel->damage_HealthBAR(25.0f);  // leaves 0.00000006 of the bar in single precision
  EXPECT_EQ(flow->ref_gameStatus, UIController::GameStatus::Complete);
}

TEST_F(Panel, AutomaticFireFollowsTheStoredSwitch) {
  auto* weapon = GameObject::Create("Gun")->AddComponent<WeaponBehavior>();
  panel->weaponBehaviour = {weapon};
  weapon->burstFire = true;
  panel->gameObject()->SetActive(false);
  panel->gameObject()->SetActive(true);  // "AutoFireStatus" absent: automatic fire on
  EXPECT_FALSE(weapon->burstFire);
  panel->AutoFireSelection();
  EXPECT_TRUE(weapon->burstFire);
  EXPECT_EQ(Prefs::GetInt(pref_keys::kAutoFireStatus, 0), 1);
}

TEST_F(Panel, TextsReadAsTheCountersShow) {
  panel->ref_bullets = GameObject::Create("Ammo")->AddComponent<ui::Text>();
  panel->ref_enemy_counter = GameObject::Create("Counter")->AddComponent<ui::Text>();
  panel->ref_remaimaningBullets(60.0f, 7.0f);
  EXPECT_EQ(panel->ref_bullets->text, "7/60");
  panel->get_remaimaningEnemies(12, 3);
  EXPECT_EQ(panel->ref_enemy_counter->text, "3/12");
}

}  // namespace
}  // namespace rl::test

namespace rl::test {
namespace {

TEST_F(Panel, PainOverlayFlashesOnAHitAndHidesItself) {
  GameObject* pain = GameObject::Create("Pain");
  pain->AddComponent<AutoHide>()->seconds = 0.3f;
  pain->SetActive(false);
  panel->ref_painObj = pain;
  for (int hit = 0; hit < 2; ++hit) {
    panel->damage_HealthBAR(5);
    EXPECT_TRUE(pain->activeSelf());
    world.RunFor(0.25, kFrame);
    EXPECT_TRUE(pain->activeSelf());
    world.RunFor(0.1, kFrame);
    EXPECT_FALSE(pain->activeSelf());
  }
}

// A press arrives between two frames; the panel clears it during the next one. The kit still
// acts on it, whether the panel or the kit's weapon list comes first in the frame.
TEST(PanelPulses, TheKitActsOnAOneFramePulseWhateverTheUpdateOrder) {
  for (bool panelFirst : {true, false}) {
    SCOPED_TRACE(panelFirst ? "panel updates first" : "kit updates first");
    std::unique_ptr<PrefStore> store = OpenMemoryPrefStore();
    Prefs::SetStore(store.get());
    KitHooks::Reset();
    World world;
    world.MakeCurrent();
    std::unique_ptr<PhysicsService> physics = InstallPhysics(world);
    KitHooks::Get().weaponOwned.Bind([](int) { return true; });
    UI_Controller* panel = nullptr;
    PlayerRig rig;
    {
      World::Batch batch(world);
      if (panelFirst) panel = GameObject::Create("HUD")->AddComponent<UI_Controller>();
      GameObject::Create("Ground")->AddComponent<BoxCollider>()->size = {50, 0.2f, 50};
      rig = BuildPlayerRig({0, 0.2f, 0});
      if (!panelFirst) panel = GameObject::Create("HUD")->AddComponent<UI_Controller>();
    }
    world.Frame(1.0 / 60);
    Game_Controls::Instance()->ref_input_Controller = rig.input;
    world.RunFor(1.0);

    const int before = rig.weapons->currentWeapon;
    panel->weapon_Switch_Down();
    world.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(rig.input->mouseWheel, 0.0f) << "cleared within the frame";
    panel->weapon_Switch_UP();
    EXPECT_NE(rig.weapons->currentWeapon, before);

    world.RunFor(1.0);
    WeaponBehavior* grenades = rig.weapons->Weapon(kGrenadeSlot);
    grenades->ammo = 2;
    panel->weapon_gernade_Down();
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);  // held: one throw per press
    panel->weapon_gernade_Up();
    EXPECT_EQ(grenades->ammo, 1);
    KitHooks::Reset();
    Prefs::SetStore(nullptr);
  }
}

}  // namespace
}  // namespace rl::test
