#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace rl::test {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Probe : public Component {
  RL_COMPONENT(Probe)
 public:
  std::string label = "p";
  int updates = 0, fixedUpdates = 0, lateUpdates = 0, pings = 0;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void LateUpdate() override { ++lateUpdates; }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Ping() { ++pings; }

  static void Describe(TypeBuilder<Probe>& t) {
    t.Field("label", &Probe::label).Field("pings", &Probe::pings).Op("Ping", &Probe::Ping);
  }

 private:
  void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};

/// A component that overrides no per-frame hook: never walked by the frame loop.
class Quiet : public Component {
  RL_COMPONENT(Quiet)
};

}  // namespace rl::test
