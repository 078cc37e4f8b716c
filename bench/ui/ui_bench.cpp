// Cost of the interface each frame: building the overlay of an in-level HUD
// and of a menu with a long scroll list, and routing two held fingers (fire
// while moving) through the HUD.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/null/null_renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "platform/ui.h"

namespace rl::ui {
namespace {

// Joins prefix and number, so "Button" and 3 give "Button3".
std::string Numbered(const char* prefix, int i) {
  return std::string(prefix).append(std::to_string(i));
}

// Returns the new object rather than its RectTransform, so callers can chain the component they
// need onto it or use it as the parent of further elements.
GameObject* Element(GameObject* parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  go->AddComponent<RectTransform>()->Place({0, 0}, at, size);
  return go;
}

/// A control panel of the size a level shows: 16 labelled buttons, bars, counters.
void BuildHud() {
  GameObject* canvas = GameObject::Create("HUD");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < 16; ++i) {
    // The index becomes a grid of four columns: button 5 has column 5 % 4 = 1 and row 5 / 4 = 1,
    // so it is placed at 990, 390. The step of 90 against a size of 80 leaves gaps of 10.
    GameObject* b = Element(canvas, Numbered("Button", i),
                            {900.0f + 90.0f * (i % 4), 300.0f + 90.0f * (i / 4)}, {80, 80});
    b->AddComponent<Image>()->sprite = "circle";
    b->AddComponent<Button>();
    Element(b, "Label", {0, 0}, {80, 80})->AddComponent<Text>()->text = Numbered("B", i);
  }
  for (int i = 0; i < 6; ++i) {
    Image* bar = Element(canvas, Numbered("Bar", i), {20, 20.0f + 30.0f * i}, {300, 20})
                     ->AddComponent<Image>();
    bar->fillMethod = FillMethod::Horizontal;
    bar->set_fillAmount(0.6f);
    Element(canvas, Numbered("Count", i), {330, 20.0f + 30.0f * i}, {100, 20})
        ->AddComponent<Text>()
        ->text = "12/60";
  }
  // Created beside the canvas, not under it: no parent is set here.
  GameObject* look = GameObject::Create("Look");
  look->AddComponent<TouchArea>()->SetArea(448, 0, 832, 720);
}

// Declaration order matters: scene takes the renderer's address and ui is installed over the other
// three, so each must be built before its user. Destruction runs in reverse, which takes ui down
// first. The benchmarks create the rig before any game object.
struct Rig {
  World world;
  NullRenderer renderer;
  SceneRenderer scene{&renderer};
  std::unique_ptr<UiSystem> ui = InstallUi(world, &scene, &renderer);
};

void HudOverlay(benchmark::State& state) {
  Rig rig;
  BuildHud();
  std::vector<OverlayItem> items;
  for (auto _ : state) {
    // clear() keeps the vector's capacity, so later passes can reuse the memory of the first.
    items.clear();
    rig.ui->BuildOverlay(items);
    benchmark::DoNotOptimize(items.data());
  }
  // Holds the count from the last pass, as the vector is not cleared after the loop.
  state.counters["items"] = static_cast<double>(items.size());
}
BENCHMARK(HudOverlay);

void ScrollListOverlay(benchmark::State& state) {
  Rig rig;
  GameObject* canvas = GameObject::Create("Menu");
  canvas->AddComponent<Canvas>();
  GameObject* view = Element(canvas, "Levels", {100, 200}, {1080, 300});
  view->AddComponent<Mask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  const int n = static_cast<int>(state.range(0));
  // The content is as wide as its entries at 220 apart: 30 of them make 6600, far beyond the
  // view's 1080, so there is always something to scroll.
  GameObject* content = Element(view, "Content", {0, 0}, {220.0f * n, 300});
  scroll->content = content->GetComponent<RectTransform>();
  for (int i = 0; i < n; ++i) {
    GameObject* b = Element(content, Numbered("Level", i), {220.0f * i, 0}, {200, 300});
    b->AddComponent<Image>()->sprite = "rounded_rect";
    b->AddComponent<Button>();
    Element(b, "Lock", {60, 100}, {80, 80})->AddComponent<Image>()->sprite = "lock";
    Element(b, "Name", {0, 250}, {200, 50})->AddComponent<Text>()->text = "Level";
  }
  std::vector<OverlayItem> items;
  float p = 0.0f;
  for (auto _ : state) {
    // Moves the list on each pass, so no two passes in a row build the same position. The test
    // comes before the step, so one value just above 1 is passed in before p returns to 0.
    scroll->set_horizontalNormalizedPosition(p = p > 1.0f ? 0.0f : p + 0.01f);
    items.clear();
    rig.ui->BuildOverlay(items);
    benchmark::DoNotOptimize(items.data());
  }
  // Counts the button, lock and name of each entry: 90 for 30 entries, 600 for 200. Canvas, view
  // and content are left out.
  state.counters["elements"] = 3.0 * n;
}
BENCHMARK(ScrollListOverlay)->Arg(30)->Arg(200);

void TwoFingerInputPhase(benchmark::State& state) {
  Rig rig;
  BuildHud();
  InputState& in = rig.ui->input();
  // Button 0 is placed at 900, 300 with size 80, so this point is its middle. Both presses are
  // handled before the loop, which then times held fingers only.
  in.InjectTouch(0, TouchAction::Down, {940, 340});  // holds a button
  in.InjectTouch(1, TouchAction::Down, {600, 300});  // drags the look area
  rig.ui->OnInput();
  float x = 600.0f;
  for (auto _ : state) {
    // Runs from 600 up to 801 and jumps back to 600, staying left of the buttons, which begin at
    // 900.
    x = x > 800.0f ? 600.0f : x + 1.0f;
    in.InjectTouch(1, TouchAction::Move, {x, 300});
    in.InjectTouch(0, TouchAction::Move, {941, 341});
    rig.ui->OnInput();
  }
}
BENCHMARK(TwoFingerInputPhase);

}  // namespace
}  // namespace rl::ui
