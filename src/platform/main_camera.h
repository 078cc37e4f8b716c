#pragma once
// The camera that draws this frame, found without a walk over every object on each call.
#include <cstdint>
#include <vector>

#include "platform/game_object.h"
#include "platform/rendering.h"

namespace rl {

/// The same camera as Camera::main(), cheaply: the objects that carry a camera are gathered
/// once and again only after a camera is attached or destroyed or the set of visible objects
/// moves (detail::ObjectSetVersion()); which of them draws (active, enabled, tagged
/// "MainCamera", highest depth, the first in scene order on a tie) is decided afresh on every
/// call, so a depth, tag, enable or activation change counts at once. A type deriving from
/// Camera must be described with RL_COMPONENT_BASE so that its cameras are counted.
inline Camera* MainCamera() {
  static std::uint64_t gatheredObjects = 0, gatheredCameras = 0;
  static std::vector<Ref<Camera>> candidates;
  const std::uint64_t objects = detail::ObjectSetVersion();
  const std::uint64_t cameras = TypeOf<Camera>().census;
  if (gatheredObjects != objects || gatheredCameras != cameras) {
    candidates.clear();
    for (GameObject* go : detail::AllLiveObjects())
      if (auto* c = go->GetComponent<Camera>()) candidates.emplace_back(c);
    gatheredObjects = objects;
    gatheredCameras = cameras;
  }
  Camera* best = nullptr;
  bool bestTagged = false;
  for (const Ref<Camera>& ref : candidates) {
    Camera* c = ref.get();
    if (!c || !c->enabled() || !c->gameObject()->shownInScene()) continue;
    const bool tagged = c->gameObject()->HasTag("MainCamera");
    if (!best || (tagged && !bestTagged) || (tagged == bestTagged && c->depth > best->depth)) {
      best = c;
      bestTagged = tagged;
    }
  }
  return best;
}

}  // namespace rl
