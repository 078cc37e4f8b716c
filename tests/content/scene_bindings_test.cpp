// Every authored binding of every scene of the build (each level of each mission for the
// gameplay scene) names a component its target holds and an operation that takes its argument,
// so no button, toggle, slider or tween fails only when it is first pressed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/gameplay_scene.h"
#include "content/level_data.h"
#include "content/scenes.h"
#include "core/game_controller.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/ui/ui_system.h"
#include "kit/kit_hooks.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "tests/content/scene_fixture.h"

namespace rl {
namespace {

class SceneBindings : public test::GameSceneTest {
 protected:
  SceneBindings() : GameSceneTest(5) {}

  /// Loads the scene and lets it start; the problems of its bindings, and whether the
  /// scene load logged them.
  std::vector<std::string> Load(const std::string& scene, bool& logged) {
    log::Capture capture;
    world.LoadSceneNow(world.SceneIndex(scene));
    for (int i = 0; i < 2; ++i) world.Frame(1.0 / 60.0);
    std::vector<std::string> problems = ui::UnresolvedBindings();
    logged = problems.empty() || capture.Contains(problems.front());
    return problems;
  }

  /// How many bindings the loaded scenes hold (shown or hidden), so the check cannot pass on
  /// an empty scene.
  static int CountBindings(const GameObject& go) {
    int n = 0;
    for (const auto& c : go.components()) {
      if (auto* b = dynamic_cast<const ui::Button*>(c.get()))
        n += static_cast<int>(b->clickBindings.size() + b->downBindings.size() +
                              b->upBindings.size());
      if (auto* t = dynamic_cast<const ui::Toggle*>(c.get()))
        n += static_cast<int>(t->valueChangedBindings.size());
      if (auto* s = dynamic_cast<const ui::Slider*>(c.get()))
        n += static_cast<int>(s->valueChangedBindings.size());
    }
    for (Transform* child : go.transform()->children()) n += CountBindings(*child->gameObject());
    return n;
  }
  int CountBindings() const {
    int n = 0;
    for (GameObject* root : world.Roots()) n += CountBindings(*root);
    return n;
  }

  std::unique_ptr<ui::UiSystem> ui_ = ui::InstallUi(world);
};

TEST_F(SceneBindings, EveryBindingOfEveryScreenAndLevelResolves) {
  const LevelCatalogue* levels = GameLevels();
  ASSERT_NE(levels, nullptr);
  bool logged = true;
  for (const std::string& scene : world.SceneNames()) {
    if (scene == kGameplayScene) continue;
    SCOPED_TRACE(scene);
    EXPECT_EQ(Load(scene, logged), std::vector<std::string>{});
    EXPECT_TRUE(logged) << "a scene load logs its broken bindings";
    if (scene.find("Main_Menu") == 0) {
      EXPECT_GT(CountBindings(), 20) << "the menu's screens are built";
    }
  }
  for (size_t m = 0; m < levels->missions.size(); ++m) {
    for (size_t l = 0; l < levels->missions[m].levels.size(); ++l) {
      SCOPED_TRACE("mission " + std::to_string(m + 1) + " level " + std::to_string(l + 1));
      Game_Controller::Instance()->selected_Mission = static_cast<int>(m + 1);
      Game_Controller::Instance()->selected_Level = static_cast<int>(l + 1);
      EXPECT_EQ(Load(kGameplayScene, logged), std::vector<std::string>{});
      EXPECT_TRUE(logged);
      EXPECT_GT(CountBindings(), 10) << "the level's HUD is built";
    }
  }
}

TEST_F(SceneBindings, ABrokenBindingIsReportedWhenBoundAndAtEachSceneLoad) {
  world.RegisterScene("Broken", [] {
    GameObject* target = GameObject::Create("Target");
    target->AddComponent<ui::Button>();
    GameObject* go = GameObject::Create("Knob");
    log::Capture capture;
    go->AddComponent<ui::Button>()->BindClick(target, "Button.Klick()");
    EXPECT_TRUE(capture.Contains("Button.Klick()")) << "an unknown operation fails when bound";
    EXPECT_TRUE(capture.Contains("Knob"));
    EXPECT_EQ(capture.Count(log::Level::Error), 1);
    // Well written, but its target holds no slider: only the scene can tell.
    go->AddComponent<ui::Toggle>()->BindValueChanged(target, "Slider.set_value()");
    EXPECT_EQ(capture.Count(log::Level::Error), 1);
  });
  bool logged = false;
  const std::vector<std::string> problems = Load("Broken", logged);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Button.Klick()"), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("'Knob'"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("no component Slider on 'Target'"), std::string::npos) << problems[1];
  EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace rl
