/*
 * Prepares what an interface test needs before its own body runs, and logs what bindings do. The
 * helpers hang elements under a canvas and inject touches by finger number, and Frame then steps
 * the world by a sixtieth of a second. A binding names an operation by text, such as
 * "Recorder.Hit(done)", and the test reads the outcome from calls().
 */
#pragma once
// A headless world with the interface running, a 1280x720 screen and helpers
// that build canvases and elements and move fingers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "platform/ui.h"
#include "tests/engine/engine_fixture.h"

namespace rl::ui::test {

/// Records the game operations that interface bindings call.
class Recorder : public Component {
  RL_COMPONENT(Recorder)
 public:
  std::vector<std::string> calls;
  float lastValue = -1.0f;

  void Hit(std::string name) { calls.push_back("Hit(" + name + ")"); }
  void Fire(bool on) { calls.push_back(on ? "Fire(true)" : "Fire(false)"); }
  // The log entry carries no number: the value is in lastValue, which keeps the latest call and is
  // -1 before the first.
  void SetValue(float v) {
    lastValue = v;
    calls.push_back("SetValue");
  }
  void Flag(bool on) { calls.push_back(on ? "Flag(on)" : "Flag(off)"); }
  // Bindings find an operation by these strings, so changing one breaks the binding texts that
  // hold it.
  static void Describe(TypeBuilder<Recorder>& t) {
    t.Op("Hit", &Recorder::Hit)
        .Op("Fire", &Recorder::Fire)
        .Op("SetValue", &Recorder::SetValue)
        .Op("Flag", &Recorder::Flag);
  }
};

struct UiWorld : ::rl::test::WorldTest {
  static constexpr double kStep = 1.0 / 60.0;

  UiWorld() { SetScreenSize(1280, 720); }
  // The screen size lives outside the world, so without this reset a test that changed it would
  // hand its size on to the next.
  ~UiWorld() override { SetScreenSize(1280, 720); }

  // Members are built in this order, before the constructor body: the interface, then the object,
  // then the recorder that is added to it.
  std::unique_ptr<UiSystem> ui = InstallUi(world);
  GameObject* game = GameObject::Create("Game");
  Recorder* recorder = game->AddComponent<Recorder>();

  GameObject* MakeCanvas(const std::string& name, int sortOrder = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>()->sortOrder = sortOrder;
    return go;
  }
  /// An element placed by its top-left corner in canvas units (anchor and pivot top-left).
  GameObject* Element(GameObject* parent, const std::string& name, glm::vec2 topLeft,
                      glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>()->Place({0.0f, 0.0f}, topLeft, size);
    return go;
  }
  Image* Panel(GameObject* parent, const std::string& name, glm::vec2 topLeft, glm::vec2 size) {
    return Element(parent, name, topLeft, size)->AddComponent<Image>();
  }
  Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 topLeft,
                     glm::vec2 size) {
    GameObject* go = Element(parent, name, topLeft, size);
    go->AddComponent<Image>();
    return go->AddComponent<Button>();
  }

  void Frame() { world.Frame(kStep); }
  // None of these three runs a frame, so a test can place several fingers before one Frame.
  void Down(int finger, glm::vec2 at) { ui->input().InjectTouch(finger, TouchAction::Down, at); }
  void MoveTo(int finger, glm::vec2 at) { ui->input().InjectTouch(finger, TouchAction::Move, at); }
  void Up(int finger, glm::vec2 at) { ui->input().InjectTouch(finger, TouchAction::Up, at); }
  /// Down, a frame, up, a frame.
  void Tap(glm::vec2 at, int finger = 0) {
    Down(finger, at);
    Frame();
    Up(finger, at);
    Frame();
  }
  std::vector<std::string>& calls() { return recorder->calls; }
};

}  // namespace rl::ui::test
