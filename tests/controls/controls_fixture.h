/*
 * Builds a small scene in the fixture's constructor and leaves raw pointers to its components for
 * the tests. A test acts through the panel or the other components, steps the world, then reads
 * the input, the bar or the flow state. The kit's hooks are shared beyond one fixture, so they are
 * reset on the way in and out.
 */
#pragma once
// A headless level with physics: the kit's input registered in Game_Controls, a control panel
// with its health bar, and the level controller with its crosshair object.
#include <gtest/gtest.h>

#include <memory>

#include "controls/ui_controller.h"
#include "core/game_controller.h"
#include "core/game_controls.h"
#include "engine/core/world.h"
#include "engine/physics/physics_service.h"
#include "kit/fps/input_control.h"
#include "kit/kit_hooks.h"
#include "level/flow_controller.h"
#include "level/scene_controller.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/core/core_fixture.h"

namespace rl::test {

class ControlsTest : public CoreTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  ControlsTest() {
    KitHooks::Reset();
    {
      World::Batch batch(world);
      GameObject* game = GameObject::Create("Game");
      level = game->AddComponent<Scene_Controller>();
      flow = game->AddComponent<UIController>();
      level->ref_crossHair = GameObject::Create("Scope");
      level->ref_crossHair->AddComponent<ui::Image>();
      input = GameObject::Create("Player")->AddComponent<InputControl>();
      GameObject* hud = GameObject::Create("HUD");
      panel = hud->AddComponent<UI_Controller>();
      health = GameObject::Create("Health")->AddComponent<ui::Image>();
      background = GameObject::Create("HealthBG")->AddComponent<ui::Image>();
      panel->ref_Health = health;
      panel->ref_Health_bg = background;
    }
    // The batch has closed and one frame has run before the input is registered; Instance() is
    // dereferenced unchecked, so it must be non-null here.
    world.Frame(kFrame);
    Game_Controls::Instance()->ref_input_Controller = input;
  }
  ~ControlsTest() override { KitHooks::Reset(); }

  void Frame() { world.Frame(kFrame); }

  // Member initializers run before the constructor's body, so physics is installed before any
  // object is created; it is destroyed before the base class.
  std::unique_ptr<PhysicsService> physics = InstallPhysics(world);
  // Not owned: these are valid only while their objects live.
  Scene_Controller* level = nullptr;
  UIController* flow = nullptr;
  InputControl* input = nullptr;
  UI_Controller* panel = nullptr;
  ui::Image* health = nullptr;
  ui::Image* background = nullptr;
};

}  // namespace rl::test
