/*
 * Builds a small playable level in code, so that tests of the level's flow can run without a
 * window or scene files. Build makes the mission, its two levels, the controllers and the panels,
 * wires them together and runs one frame; tests then call the controllers directly and advance the
 * clock with Seconds. The pointers kept in the fixture are set by Build, so it has to run before
 * PanelShown or any use of them.
 */
#pragma once
// A headless level: one mission (element 1 of the scene controller's list) whose level 1 and
// level 2 have waves of 3 and 4 enemies, the flow controller with its three panels, and a
// control panel with an enemy counter text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/ui_controller.h"
#include "core/game_controller.h"
#include "core/game_controls.h"
#include "engine/core/world.h"
#include "level/flow_controller.h"
#include "level/level_meta.h"
#include "level/scene_controller.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/core/core_fixture.h"

namespace rl::test {

class LevelTest : public CoreTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // A null parent leaves the new object at the root, which is how the status panels are made.
  GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform());
    go->SetActive(active);
    return go;
  }

  /// A level with waves of the given sizes; its enemies start hidden.
  LevelMeta* MakeLevel(GameObject* parent, const std::string& name, const std::vector<int>& waves,
                       float seconds, bool slowMotion = false) {
    GameObject* go = Child(parent, name);
    auto* meta = go->AddComponent<LevelMeta>();
    meta->ref_World = Child(go, name + "World", false);
    meta->ref_LevelTime = seconds;
    meta->activateSlowMotionOnLastHit = slowMotion;
    meta->ref_PlayerPOS = Child(go, name + "Start");
    meta->ref_PlayerPOS->transform()->set_position({5, 0, 7});
    int total = 0;
    for (size_t w = 0; w < waves.size(); ++w) {
      Level_Details wave;
      wave.waveParent = Child(go, name + "Wave" + std::to_string(w));
      for (int e = 0; e < waves[w]; ++e) {
        // Names carry the wave and then the enemy, both from zero: the last enemy of a second wave
        // of four is "E13".
        GameObject* enemy =
            Child(wave.waveParent.get(), "E" + std::to_string(w) + std::to_string(e), false);
        wave.enemiesList.push_back(enemy);
      }
      total += waves[w];
      // Added only after its enemies are listed, because the vector stores a copy of the wave.
      meta->ref_desire_Level.push_back(wave);
    }
    meta->totalEnemies = total;
    return meta;
  }

  /// Builds the level scene and runs one frame so everything has started.
  void Build(std::vector<int> waves = {3, 4}, float seconds = 100.0f, bool slowMotion = false) {
    {
      // The batch ends with this block, before the frame below, so every reference is assigned by
      // the time that frame runs.
      World::Batch batch(world);
      GameObject* missions = GameObject::Create("Missions");
      auto* mission = Child(missions, "Mission1")->AddComponent<MissionMetas>();
      level1 = MakeLevel(mission->gameObject(), "L1", waves, seconds, slowMotion);
      level2 = MakeLevel(mission->gameObject(), "L2", waves, seconds, slowMotion);
      mission->ref_levelMetas = {level1, level2};

      GameObject* game = GameObject::Create("Game");
      sc = game->AddComponent<Scene_Controller>();
      // Element 0 is left empty so that the mission sits at index 1.
      sc->ref_modes = {Ref<MissionMetas>(), mission};
      sc->ref_player = GameObject::Create("Player");
      sc->ref_player_LookAt = Child(sc->ref_player.get(), "LookAt");
      sc->ref_companion_Soldier = GameObject::Create("Companion");
      sc->ref_companion_Soldier->SetActive(false);
      sc->bombTrigger = GameObject::Create("Bomb");
      sc->bombTrigger->SetActive(false);
      timeText = GameObject::Create("Time")->AddComponent<ui::Text>();
      sc->ref_time = timeText;

      flow = GameObject::Create("Flow")->AddComponent<UIController>();
      // The order sets the indices used with PanelShown: 0 pause, 1 complete, 2 failed.
      for (const char* n : {"Pause", "Complete", "Failed"})
        flow->ref_gameStatusPanel.push_back(Child(nullptr, n, false));

      panel = GameObject::Create("Panel")->AddComponent<UI_Controller>();
      counter = GameObject::Create("Counter")->AddComponent<ui::Text>();
      panel->ref_enemy_counter = counter;
    }
    world.Frame(kFrame);
  }

  void Seconds(double s) {
    // Rounds to the nearest whole frame, so 0.1 s runs 6 frames. Frames are counted, not game
    // time, so the loop also ends when the time scale is 0.
    for (int i = 0, n = static_cast<int>(s / kFrame + 0.5); i < n; ++i) world.Frame(kFrame);
  }

  // Counts enemies in all waves by their own active flag.
  int ShownEnemies(const LevelMeta* meta) const {
    int shown = 0;
    for (const auto& wave : meta->ref_desire_Level)
      for (const auto& e : wave.enemiesList)
        if (e->activeSelf()) ++shown;
    return shown;
  }

  bool PanelShown(int i) const { return flow->ref_gameStatusPanel[i]->activeSelf(); }

  // Null until Build runs; a second Build points them at the newly made objects.
  LevelMeta* level1 = nullptr;
  LevelMeta* level2 = nullptr;
  Scene_Controller* sc = nullptr;
  UIController* flow = nullptr;
  UI_Controller* panel = nullptr;
  ui::Text* counter = nullptr;
  ui::Text* timeText = nullptr;
};

}  // namespace rl::test
