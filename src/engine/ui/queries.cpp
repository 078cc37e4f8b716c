/*
 * Answers questions about the interface as it stands at the call. ListButtons walks the shown
 * nodes in reverse drawing order and describes the buttons and toggles; FindControlByAction
 * searches that same list, so both agree on order and on what counts as shown. Actions match as
 * normalized strings. The controls and touch areas returned are raw pointers that the caller does
 * not own.
 */
#include "engine/ui/queries.h"

#include <algorithm>

#include "engine/ui/layout.h"

namespace rl::ui {
namespace {

const UiBindings* ClickLike(const Selectable& s) {
  if (auto* b = dynamic_cast<const Button*>(&s)) return &b->clickBindings;
  if (auto* t = dynamic_cast<const Toggle*>(&s)) return &t->valueChangedBindings;
  return nullptr;
}

// The second argument must already be normalized; only the bindings' side is converted here.
bool AnyCalls(const UiBindings& list, const std::string& normalized) {
  return std::any_of(list.begin(), list.end(),
                     [&](const UiBinding& b) { return NormalizeAction(b.action) == normalized; });
}

bool Listed(const Selectable& s) {
  return dynamic_cast<const Button*>(&s) || dynamic_cast<const Toggle*>(&s);
}

}  // namespace

// Give( "a b", 2 ) becomes Give("a b",2). Only the quote character that opened a string closes it,
// so an apostrophe inside double quotes is plain text; after an unclosed quote the rest is kept as
// written.
std::string NormalizeAction(std::string_view action) {
  std::string out;
  out.reserve(action.size());
  char quote = 0;
  for (char c : action) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ' ' || c == '\t') {
      continue;
    }
    out.push_back(c);
  }
  return out;
}

std::string ListedAction(const Selectable& s) {
  if (const UiBindings* click = ClickLike(s); click && !click->empty())
    return click->front().action;
  // Reached only when the button has no click binding, so a click action hides a pointer-down one
  // in the list. ControlCalls still matches either.
  if (auto* b = dynamic_cast<const Button*>(&s); b && !b->downBindings.empty())
    return b->downBindings.front().action;
  return {};
}

bool ControlCalls(const Selectable& s, std::string_view action) {
  const std::string n = NormalizeAction(action);
  if (const UiBindings* click = ClickLike(s); click && AnyCalls(*click, n)) return true;
  auto* b = dynamic_cast<const Button*>(&s);
  return b && AnyCalls(b->downBindings, n);
}

std::vector<ControlInfo> ListButtons() {
  std::vector<ControlInfo> out;
  const std::vector<UiNode> nodes = CollectNodes();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    for (const auto& c : it->object->components()) {
      auto* s = dynamic_cast<Selectable*>(c.get());
      // A control that is not interactable is still listed, with its flag false, so callers can
      // tell it from one that is absent.
      if (!s || !c->alive() || !s->enabled() || !Listed(*s)) continue;
      // The unambiguous path, so that twins in a list can each be tapped.
      out.push_back({rl::detail::UniquePathOf(it->object), ListedAction(*s), s->IsInteractable(), s});
    }
  }
  return out;
}

Selectable* FindControlByAction(std::string_view action, bool requireInteractable) {
  for (const ControlInfo& info : ListButtons()) {
    if (requireInteractable && !info.interactable) continue;
    if (ControlCalls(*info.control, action)) return info.control;
  }
  return nullptr;
}

Component* ControlOf(GameObject* object) { return FindHandler(object); }

std::optional<std::string> ShownText(const GameObject* object) {
  if (!object) return std::nullopt;
  if (auto* t = object->GetComponent<Text>()) return t->displayedText();
  for (Text* t : object->GetComponentsInChildren<Text>())
    if (t->gameObject() != object) return t->displayedText();
  return std::nullopt;
}

std::vector<TouchArea*> ActiveTouchAreas() {
  // The list is a copy, so erasing from it leaves the registered areas alone.
  std::vector<TouchArea*> out = detail::LiveTouchAreas();
  std::erase_if(out, [](TouchArea* a) { return !a->isActiveAndEnabled(); });
  return out;
}

}  // namespace rl::ui
