// Authored calls "Component.operation(argument)" made by controls.
#include <charconv>
#include <optional>
#include <string>

#include "platform/log.h"
#include "platform/ui_core.h"

namespace rl::ui {
namespace {

struct Action {
  std::string_view type, op, arg;
  bool parens = false;
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<Action> Parse(std::string_view text) {
  text = Trim(text);
  Action a;
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  a.type = Trim(text.substr(0, dot));
  std::string_view rest = text.substr(dot + 1);
  const size_t open = rest.find('(');
  if (open == std::string_view::npos) {
    a.op = Trim(rest);
  } else {
    if (rest.back() != ')') return std::nullopt;
    a.op = Trim(rest.substr(0, open));
    a.arg = Trim(rest.substr(open + 1, rest.size() - open - 2));
    a.parens = true;
  }
  if (a.op.empty()) return std::nullopt;
  return a;
}

/// The readings of an authored argument, most specific first.
std::vector<Value> Readings(std::string_view arg) {
  std::vector<Value> out;
  if (arg.size() >= 2 && (arg.front() == '"' || arg.front() == '\'') && arg.back() == arg.front()) {
    out.emplace_back(std::string(arg.substr(1, arg.size() - 2)));
    return out;
  }
  if (arg == "true" || arg == "True") out.emplace_back(true);
  if (arg == "false" || arg == "False") out.emplace_back(false);
  std::int64_t i = 0;
  if (auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), i);
      ec == std::errc() && p == arg.data() + arg.size())
    out.emplace_back(i);
  double d = 0;
  if (auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), d);
      ec == std::errc() && p == arg.data() + arg.size())
    out.emplace_back(d);
  out.emplace_back(std::string(arg));
  return out;
}

bool SetActiveBuiltin(GameObject* go, const Action& a, const std::string& text) {
  bool on = false;
  if (a.op != "SetActive" || (a.arg != "true" && a.arg != "false")) {
    log::Warnf("UI binding '", text, "' on '", go->path(),
               "': GameObject supports only SetActive(true|false)");
    return false;
  }
  on = a.arg == "true";
  go->SetActive(on);
  return true;
}

}  // namespace

bool InvokeBinding(const UiBinding& binding, const Value* ownValue) {
  const std::string& text = binding.action;
  GameObject* go = binding.target.get();
  if (!go) {
    log::Warnf("UI binding '", text, "': its target object is missing or destroyed");
    return false;
  }
  auto action = Parse(text);
  if (!action) {
    log::Warnf("UI binding '", text, "' on '", go->path(),
               "': expected Component.operation(argument)");
    return false;
  }
  if (action->type == "GameObject") return SetActiveBuiltin(go, *action, text);
  Component* c = go->GetComponent(action->type);
  if (!c) {
    log::Warnf("UI binding '", text, "': no component ", action->type, " on '", go->path(), "'");
    return false;
  }
  const OpInfo* op = c->type().FindOp(action->op);
  if (!op) {
    log::Warnf("UI binding '", text, "': ", action->type, " on '", go->path(),
               "' has no operation '", action->op, "'");
    return false;
  }
  std::vector<std::vector<Value>> attempts;
  if (action->arg.empty()) {
    if (op->arity == 1 && ownValue)
      attempts.push_back({*ownValue});
    else
      attempts.push_back({});
  } else {
    for (Value& v : Readings(action->arg)) attempts.push_back({std::move(v)});
  }
  std::string error;
  for (const auto& args : attempts) {
    Value result;
    error.clear();
    if (op->call(static_cast<Component*>(c), args, result, error)) return true;
  }
  log::Warnf("UI binding '", text, "' on '", go->path(), "': ", error);
  return false;
}

void InvokeBindings(const UiBindings& bindings, const Value* ownValue) {
  // Copied: a binding may change the control that owns the list.
  const UiBindings copy = bindings;
  for (const UiBinding& b : copy) InvokeBinding(b, ownValue);
}

}  // namespace rl::ui
