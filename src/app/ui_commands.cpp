#include "app/ui_commands.h"

#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <memory>
#include <optional>

#include "app/script_driver.h"
#include "engine/core/world.h"
#include "engine/ui/input_state.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/queries.h"
#include "platform/ui.h"

namespace rl {
namespace {

using Args = std::vector<ScriptToken>;

/// The finger the driver drags the look area with: above any SDL finger,
/// below the router's own driver pointers.
constexpr int kDragFinger = ui::PointerRouter::kDirectedPointerBase - 1;
/// The scripted fingers of press-pointer and friends: FINGER 0 to 9 become
/// these ids, clear of SDL's fingers and of the drag finger.
constexpr int kScriptFingers = 10;
constexpr int kScriptFingerBase = kDragFinger - 1 - kScriptFingers;

/// Screen pixels per canvas reference unit: the top-most shown canvas's scale.
float ReferenceScale() {
  float scale = 1.0f;
  int order = INT32_MIN;
  for (const ui::UiNode& n : ui::CollectNodes())
    if (auto* c = n.object->GetComponent<ui::Canvas>(); c && c->sortOrder >= order) {
      order = c->sortOrder;
      scale = c->scaleFactor();
    }
  return scale;
}

bool Arity(const Args& a, size_t n, std::string& error) {
  if (a.size() == n) return true;
  error = "expects " + std::to_string(n) + " argument(s), got " + std::to_string(a.size());
  return false;
}

/// A plain number within a million either way (stick axes, pixels, coordinates).
bool ParseNumber(const ScriptToken& t, float& out) {
  double v = 0;
  if (!ScriptDriver::ParseBoundedNumber(t, 1e6, v)) return false;
  out = static_cast<float>(v);
  return true;
}

/// "Component.operation(argument)": a name, a dot, a name, parentheses.
bool LooksLikeAction(const std::string& s) {
  const size_t dot = s.find('.');
  const size_t open = s.find('(');
  if (dot == std::string::npos || dot == 0 || open == std::string::npos || open < dot + 2 ||
      s.back() != ')')
    return false;
  for (size_t i = 0; i < open; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (i != dot && !std::isalnum(c) && c != '_') return false;
  }
  return true;
}

ui::PointerRouter* Router(ScriptDriver& d) {
  ui::PointerRouter* r = ui::PointerRouter::Current();
  if (!r) d.Error("no interface is running");
  return r;
}

/// Why a finger at the control's centre would not press it ("... is covered by
/// PATH"), or empty when it would: the same hit test the pointer router makes.
std::string WhyUnreachable(World& w, Component* control, const std::string& spec) {
  const std::vector<ui::UiNode> nodes = ui::CollectNodes();
  const glm::vec2 centre = ui::RectCenter(ui::ComputeScreenRect(control->gameObject()));
  const int hit = ui::Raycast(nodes, centre);
  if (hit < 0) return spec + " is hidden (nothing on screen takes a pointer at its centre)";
  GameObject* top = nodes[static_cast<size_t>(hit)].object;
  if (ui::FindHandler(top) == control) return {};
  return spec + " is covered by " + w.UniquePath(top);
}

/// The control a pointer would press for TARGET, or null with an error
/// printed. With `mustBeUsable`, hidden, greyed-out and covered controls are errors.
Component* ResolveControl(ScriptDriver& d, const std::string& spec, bool mustBeUsable) {
  GameObject* go = nullptr;
  if (!spec.empty() && spec[0] == '@') {
    const TypeInfo* type = TypeRegistry::Find(spec.substr(1));
    if (!type) {
      d.Error("unknown type " + spec.substr(1));
      return nullptr;
    }
    const std::vector<ui::UiNode> nodes = ui::CollectNodes();
    for (auto it = nodes.rbegin(); it != nodes.rend() && !go; ++it)
      if (it->object->GetComponent(*type)) go = it->object;
    if (!go) {
      d.Error("no shown object carries " + spec.substr(1));
      return nullptr;
    }
  } else {
    go = d.world().FindByPath(spec);
  }
  if (!go && LooksLikeAction(spec)) {
    // The top-most interactable control that makes the call and that a finger can reach.
    std::string firstProblem;
    for (const ui::ControlInfo& info : ui::ListButtons()) {
      if (!info.interactable || !ui::ControlCalls(*info.control, spec)) continue;
      std::string why = mustBeUsable ? WhyUnreachable(d.world(), info.control, spec) : "";
      if (why.empty()) return info.control;
      if (firstProblem.empty()) firstProblem = std::move(why);
    }
    if (!firstProblem.empty()) {
      d.Error(firstProblem);
      return nullptr;
    }
    if (ui::FindControlByAction(spec, false))
      d.Error(spec + ": its control is not interactable");
    else
      d.Error("no shown control calls " + spec);
    return nullptr;
  }
  if (!go) {
    d.Error("no object " + spec);
    return nullptr;
  }
  if (mustBeUsable && !go->shownInScene()) {
    d.Error(spec + " is hidden");
    return nullptr;
  }
  Component* control = ui::ControlOf(go);
  if (!control) {
    d.Error(spec + " takes no pointer");
    return nullptr;
  }
  if (auto* s = dynamic_cast<ui::Selectable*>(control); mustBeUsable && s && !s->IsInteractable()) {
    d.Error(spec + " is not interactable");
    return nullptr;
  }
  if (mustBeUsable)
    if (std::string why = WhyUnreachable(d.world(), control, spec); !why.empty()) {
      d.Error(why);
      return nullptr;
    }
  return control;
}

/// The control the driver holds for TARGET (hidden or greyed out since, too),
/// or null with an error printed.
Component* ResolveHeld(ScriptDriver& d, ui::PointerRouter& router, const std::string& spec) {
  // The held control on the object or above it, as ControlOf found it at the press.
  auto heldOn = [&](GameObject* go) -> Component* {
    for (Transform* t = go->transform(); t; t = t->parent())
      for (const auto& c : t->gameObject()->components())
        if (c->alive() && router.HeldByDriver(c.get())) return c.get();
    return nullptr;
  };
  Component* held = nullptr;
  if (!spec.empty() && spec[0] == '@') {
    const TypeInfo* type = TypeRegistry::Find(spec.substr(1));
    if (!type) {
      d.Error("unknown type " + spec.substr(1));
      return nullptr;
    }
    for (GameObject* o : d.world().LiveObjects())
      if (o->GetComponent(*type) && (held = heldOn(o))) break;
  } else if (GameObject* go = d.world().FindByPath(spec)) {
    held = heldOn(go);
  } else if (LooksLikeAction(spec)) {
    for (GameObject* o : d.world().LiveObjects())
      for (const auto& c : o->components())
        if (auto* s = dynamic_cast<ui::Selectable*>(c.get());
            !held && s && c->alive() && router.HeldByDriver(s) && ui::ControlCalls(*s, spec))
          held = s;
  } else {
    d.Error("no object " + spec);
    return nullptr;
  }
  if (!held) d.Error(spec + " is not pressed");
  return held;
}

/// The first shown stick with this name, or null with an error printed.
ui::VirtualStick* ShownStick(ScriptDriver& d, const std::string& name) {
  for (GameObject* go : d.world().LiveObjects())
    if (auto* s = go->GetComponent<ui::VirtualStick>();
        s && s->stickName == name && s->isActiveAndEnabled())
      return s;
  d.Error(ui::VirtualStick::Find(name) ? "stick " + name + " is hidden" : "no stick " + name);
  return nullptr;
}

/// A point of the look area that no interface element covers.
std::optional<glm::vec2> FreePointOf(const ui::TouchArea& area) {
  const Rect r = area.screenArea();
  const std::vector<ui::UiNode> nodes = ui::CollectNodes();
  auto free = [&](glm::vec2 p) { return area.Contains(p) && ui::Raycast(nodes, p) < 0; };
  if (glm::vec2 c = ui::RectCenter(r); free(c)) return c;
  constexpr int kSteps = 8;
  for (int j = 1; j < kSteps; ++j)
    for (int i = 1; i < kSteps; ++i) {
      const glm::vec2 p{r.x + r.w * i / kSteps, r.y + r.h * j / kSteps};
      if (free(p)) return p;
    }
  return std::nullopt;
}

/// The control a tap or press names, unless the driver already holds it down.
Component* ControlToPress(ScriptDriver& d, ui::PointerRouter& router, const std::string& target) {
  Component* c = ResolveControl(d, target, true);
  if (c && router.HeldByDriver(c)) {
    d.Error(target + " is already pressed");
    return nullptr;
  }
  return c;
}

/// The shown controls, sticks and look areas; with `reachableOnly`, only those a finger could
/// take: interactable controls and sticks nothing covers at their centre, look areas with a
/// free point.
std::string ButtonsJson(World& w, bool reachableOnly) {
  std::string line = "{\"buttons\":[";
  bool first = true;
  for (const ui::ControlInfo& b : ui::ListButtons()) {
    if (reachableOnly && (!b.interactable || !WhyUnreachable(w, b.control, "").empty())) continue;
    if (!first) line += ',';
    first = false;
    line += "{\"path\":";
    AppendJsonString(line, b.path);
    line += ",\"action\":";
    if (b.action.empty())
      line += "null";
    else
      AppendJsonString(line, b.action);
    line += b.interactable ? ",\"interactable\":true}" : ",\"interactable\":false}";
  }
  line += "]";
  // What else a finger can take: the shown sticks by name, and the look areas.
  std::string sticks;
  for (GameObject* go : w.LiveObjects())
    if (auto* s = go->GetComponent<ui::VirtualStick>();
        s && s->isActiveAndEnabled() && (!reachableOnly || WhyUnreachable(w, s, "").empty())) {
      sticks += sticks.empty() ? "" : ",";
      sticks += "{\"path\":";
      AppendJsonString(sticks, w.UniquePath(go));
      sticks += ",\"name\":";
      AppendJsonString(sticks, s->stickName);
      sticks += "}";
    }
  if (!sticks.empty()) line += ",\"sticks\":[" + sticks + "]";
  std::string look;
  for (ui::TouchArea* a : ui::ActiveTouchAreas()) {
    if (reachableOnly && !FreePointOf(*a)) continue;
    look += look.empty() ? "{\"path\":" : ",{\"path\":";
    AppendJsonString(look, w.UniquePath(a->gameObject()));
    look += "}";
  }
  if (!look.empty()) line += ",\"look\":[" + look + "]";
  return line + "}";
}

}  // namespace

void AddUiCommands(ScriptDriver& driver) {
  driver.AddCommand("buttons", [](ScriptDriver& d, const Args& a, std::string& e) {
    const bool reachable = a.size() == 1 && a[0].text == "reachable" && !a[0].quoted;
    if (!reachable && !Arity(a, 0, e)) return false;
    d.Print(ButtonsJson(d.world(), reachable));
    return true;
  });
  driver.AddCommand("tap", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    ui::PointerRouter* router = Router(d);
    Component* c = router ? ControlToPress(d, *router, a[0].text) : nullptr;
    if (!c) return true;
    const Ref<Component> control(c);
    router->QueuePress(c);
    d.StepFrames(1);
    // Its press may have hidden, moved or destroyed it; a gone control was let
    // go then, but the tap still takes its two frames.
    if (ui::PointerRouter* r = ui::PointerRouter::Current(); r && control)
      r->QueueRelease(control.get());
    d.StepFrames(1);
    return true;
  });
  driver.AddCommand("press", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    ui::PointerRouter* router = Router(d);
    Component* c = router ? ControlToPress(d, *router, a[0].text) : nullptr;
    if (!c) return true;
    router->QueuePress(c);
    d.StepFrames(1);
    return true;
  });
  driver.AddCommand("release", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    ui::PointerRouter* router = Router(d);
    Component* c = router ? ResolveHeld(d, *router, a[0].text) : nullptr;
    if (!c) return true;
    router->QueueRelease(c);
    d.StepFrames(1);
    return true;
  });
  driver.AddCommand("text", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    GameObject* go = d.ResolveObject(a[0].text);
    if (!go) return true;
    std::optional<std::string> shown = ui::ShownText(go);
    if (!shown) {
      d.Error(a[0].text + " shows no text");
      return true;
    }
    d.Answer("text", a[0].text, "\"value\":" + Value(*shown).ToJson());
    return true;
  });
  driver.AddCommand("stick", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 3, e)) return false;
    float x = 0, y = 0;
    if (!ParseNumber(a[1], x) || !ParseNumber(a[2], y))
      return e = "stick needs NAME X Y with numbers for X and Y", false;
    ui::VirtualStick* s = ShownStick(d, a[0].text);
    if (!s) return true;
    s->Deflect(x, y);
    d.StepFrames(1);
    return true;
  });
  driver.AddCommand("stick-end", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    const std::string& name = a[0].text;
    bool known = false;
    for (GameObject* go : d.world().LiveObjects())
      if (auto* s = go->GetComponent<ui::VirtualStick>(); s && s->stickName == name) {
        known = true;
        s->Release();  // every stick of that name: a stick not held stays quiet
      }
    if (!known) {
      d.Error("no stick " + name);
      return true;
    }
    d.StepFrames(1);
    return true;
  });
  driver.AddCommand("drag", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 2, e)) return false;
    glm::vec2 delta;
    if (!ParseNumber(a[0], delta.x) || !ParseNumber(a[1], delta.y))
      return e = "drag needs DX DY in pixels", false;
    if (!Router(d)) return true;
    const std::vector<ui::TouchArea*> areas = ui::ActiveTouchAreas();
    if (areas.empty()) {
      d.Error("drag: no look area on screen");
      return true;
    }
    std::optional<glm::vec2> from = FreePointOf(*areas.front());
    if (!from) {
      d.Error("drag: the interface covers the whole look area");
      return true;
    }
    // Down, moved, up: the input state gives each its own frame.
    InputState& input = InputState::Current();
    input.InjectTouch(kDragFinger, TouchAction::Down, *from);
    input.InjectTouch(kDragFinger, TouchAction::Move, *from + delta);
    input.InjectTouch(kDragFinger, TouchAction::Up, *from + delta);
    d.StepFrames(3);
    return true;
  });
  // Fingers by hand: down, moved and up at canvas reference coordinates, one frame each.
  auto held = std::make_shared<std::array<bool, kScriptFingers>>();
  auto pointer = [held](TouchAction action, const char* name) {
    return [held, action, name](ScriptDriver& d, const Args& a, std::string& e) {
      glm::vec2 at;
      long finger = 0;
      if (a.size() < 2 || a.size() > 3 || !ParseNumber(a[0], at.x) || !ParseNumber(a[1], at.y) ||
          std::fabs(at.x) > 100000 || std::fabs(at.y) > 100000 ||
          (a.size() == 3 && (!ParseFrameCount(a[2], finger) || finger >= kScriptFingers)))
        return e = std::string(name) + " needs X Y [FINGER], FINGER 0 to 9", false;
      if (!Router(d)) return true;
      bool& down = (*held)[static_cast<size_t>(finger)];
      if (action == TouchAction::Down && down) {
        d.Error("finger " + std::to_string(finger) + " is already down");
        return true;
      }
      if (action != TouchAction::Down && !down) {
        d.Error("finger " + std::to_string(finger) + " is not down");
        return true;
      }
      down = action != TouchAction::Up;
      InputState::Current().InjectTouch(kScriptFingerBase + static_cast<int>(finger), action,
                                        at * ReferenceScale());
      d.StepFrames(1);
      return true;
    };
  };
  driver.AddCommand("press-pointer", pointer(TouchAction::Down, "press-pointer"));
  driver.AddCommand("move-pointer", pointer(TouchAction::Move, "move-pointer"));
  driver.AddCommand("release-pointer", pointer(TouchAction::Up, "release-pointer"));
  driver.AddCommand("key", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    std::optional<KeyCode> key = a[0].quoted ? std::nullopt : KeyCodeFromName(a[0].text);
    if (!key) return e = "key needs a key name (back, Escape, W, Space, F11, ...)", false;
    if (!Router(d)) return true;
    InputState& input = InputState::Current();
    input.InjectKey(*key, true);
    input.InjectKey(*key, false);  // waits for the frame after the press
    d.StepFrames(2);
    return true;
  });
}

}  // namespace rl
