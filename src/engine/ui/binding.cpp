// Authored calls "Component.operation(argument)" made by controls: read and
// looked up once when bound, carried out on each press.
#include <charconv>
#include <optional>
#include <string>

#include "engine/ui/binding.h"

#include "engine/core/world.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace rl::ui {

/// What a binding's text comes to, worked out once when the binding is made.
struct BoundCall {
  /// Set when the text is not "Component.operation(argument)".
  bool malformed = false;
  /// "GameObject.SetActive(...)": acts on the target object itself.
  bool builtin = false;
  /// The builtin's state, or why the builtin is not one we offer.
  bool on = false;
  std::string builtinError;
  std::string typeName, opName;
  /// Empty parentheses (or none): no argument, or the control's own value.
  bool noArgument = true;
  /// The readings of the argument, most specific first.
  std::vector<Value> readings;
  /// The described type and its operation, when the type is known; `chosen`
  /// indexes the first reading the operation takes (-1: none, see argError).
  const TypeInfo* type = nullptr;
  const OpInfo* op = nullptr;
  int chosen = -1;
  std::string argError;
};

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

struct Parsed {
  std::string_view type, op, arg;
};

std::optional<Parsed> Parse(std::string_view text) {
  text = Trim(text);
  Parsed a;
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

bool Accepts(const OpInfo& op, const std::vector<Value>& args, std::string& error) {
  error.clear();
  return !op.accepts || op.accepts(args, error);
}

/// The first reading `op` takes (-1 with the last refusal in `error` when none).
int ChooseReading(const OpInfo& op, const std::vector<Value>& readings, std::string& error) {
  for (size_t i = 0; i < readings.size(); ++i)
    if (Accepts(op, {readings[i]}, error)) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<const BoundCall> Resolve(const std::string& text) {
  auto call = std::make_shared<BoundCall>();
  const std::optional<Parsed> parsed = Parse(text);
  if (!parsed) {
    call->malformed = true;
    return call;
  }
  call->typeName = std::string(parsed->type);
  call->opName = std::string(parsed->op);
  if (call->typeName == "GameObject") {
    call->builtin = true;
    if (parsed->op != "SetActive" || (parsed->arg != "true" && parsed->arg != "false"))
      call->builtinError = "GameObject supports only SetActive(true|false)";
    call->on = parsed->arg == "true";
    return call;
  }
  call->noArgument = parsed->arg.empty();
  if (!call->noArgument) call->readings = Readings(parsed->arg);
  call->type = TypeRegistry::Find(call->typeName);
  if (call->type) call->op = call->type->FindOp(call->opName);
  if (call->op && !call->noArgument)
    call->chosen = ChooseReading(*call->op, call->readings, call->argError);
  return call;
}

/// The operation and arguments a press on `c` carries out, or false with the
/// reason in `error`. Uses what was resolved when `c` is of the bound type;
/// a component of a type derived from it looks its operation up afresh.
bool Plan(const BoundCall& call, const Component& c, const Value* ownValue, const OpInfo*& op,
          std::vector<Value>& args, std::string& error) {
  const bool resolved = call.op && &c.type() == call.type;
  op = resolved ? call.op : c.type().FindOp(call.opName);
  if (!op) {
    error = call.typeName + " on '" + c.gameObject()->path() + "' has no operation '" +
            call.opName + "'";
    return false;
  }
  args.clear();
  if (call.noArgument) {
    if (op->arity == 1 && ownValue) args.push_back(*ownValue);
    return Accepts(*op, args, error);
  }
  const int chosen = resolved ? call.chosen : ChooseReading(*op, call.readings, error);
  if (chosen < 0) {
    if (resolved) error = call.argError;
    return false;
  }
  args.push_back(call.readings[chosen]);
  return true;
}

/// Why the binding's text itself cannot be carried out, whatever the scene holds.
std::string TextProblem(const BoundCall& call) {
  if (call.malformed) return "expected Component.operation(argument)";
  if (call.builtin) return call.builtinError;
  if (!call.type) return "no component type named " + call.typeName;
  if (!call.op) return call.typeName + " has no operation '" + call.opName + "'";
  if (!call.noArgument && call.chosen < 0) return call.argError;
  return {};
}

/// Why the binding cannot be carried out in the loaded scenes; empty when it can.
std::string ProblemOf(const UiBinding& b, const Value* own) {
  if (!b.call) return "never resolved";
  GameObject* go = b.target.get();
  if (!go) return "its target object is missing or destroyed";
  if (b.call->malformed || b.call->builtin) return TextProblem(*b.call);
  Component* c = go->GetComponent(b.call->typeName);
  if (!c) return "no component " + b.call->typeName + " on '" + go->path() + "'";
  const OpInfo* op = nullptr;
  std::vector<Value> args;
  std::string problem;
  Plan(*b.call, *c, own, op, args, problem);
  return problem;
}

void CollectProblems(const std::string& control, const UiBindings& list, const Value* own,
                     std::vector<std::string>& out) {
  for (const UiBinding& b : list)
    if (std::string problem = ProblemOf(b, own); !problem.empty())
      out.push_back("UI binding '" + b.action + "' of '" + control + "': " + problem);
}

void CollectProblems(const GameObject& go, std::vector<std::string>& out) {
  for (const auto& c : go.components()) {
    if (!c->alive()) continue;
    const std::string path = go.path();
    if (auto* b = dynamic_cast<const Button*>(c.get())) {
      CollectProblems(path, b->clickBindings, nullptr, out);
      CollectProblems(path, b->downBindings, nullptr, out);
      CollectProblems(path, b->upBindings, nullptr, out);
    } else if (auto* t = dynamic_cast<const Toggle*>(c.get())) {
      const Value own(t->isOn());
      CollectProblems(path, t->valueChangedBindings, &own, out);
    } else if (auto* s = dynamic_cast<const Slider*>(c.get())) {
      const Value own(s->value());
      CollectProblems(path, s->valueChangedBindings, &own, out);
    } else if (auto* tw = dynamic_cast<const PositionTween*>(c.get())) {
      CollectProblems(path, tw->completeBindings, nullptr, out);
    }
  }
  for (Transform* child : go.transform()->children()) CollectProblems(*child->gameObject(), out);
}

}  // namespace

UiBinding::UiBinding(Ref<GameObject> target, std::string action)
    : target(std::move(target)), action(std::move(action)), call(Resolve(this->action)) {}

std::string UiBinding::Problem() const { return ProblemOf(*this, nullptr); }

bool InvokeBinding(const UiBinding& binding, const Value* ownValue) {
  const std::string& text = binding.action;
  GameObject* go = binding.target.get();
  if (!go) {
    log::Warnf("UI binding '", text, "': its target object is missing or destroyed");
    return false;
  }
  const std::shared_ptr<const BoundCall> resolved = binding.call ? binding.call : Resolve(text);
  const BoundCall& call = *resolved;
  if (call.malformed) {
    log::Warnf("UI binding '", text, "' on '", go->path(),
               "': expected Component.operation(argument)");
    return false;
  }
  if (call.builtin) {
    if (!call.builtinError.empty()) {
      log::Warnf("UI binding '", text, "' on '", go->path(), "': ", call.builtinError);
      return false;
    }
    go->SetActive(call.on);
    return true;
  }
  Component* c = go->GetComponent(call.typeName);
  if (!c) {
    log::Warnf("UI binding '", text, "': no component ", call.typeName, " on '", go->path(), "'");
    return false;
  }
  const OpInfo* op = nullptr;
  std::vector<Value> args;
  std::string error;
  Value result;
  if (Plan(call, *c, ownValue, op, args, error) && op->call(c, args, result, error)) return true;
  if (!op) {
    log::Warnf("UI binding '", text, "': ", error);
    return false;
  }
  log::Warnf("UI binding '", text, "' on '", go->path(), "': ", error);
  return false;
}

void InvokeBindings(const UiBindings& bindings, const Value* ownValue) {
  // Copied: a binding may change the control that owns the list.
  const UiBindings copy = bindings;
  for (const UiBinding& b : copy) InvokeBinding(b, ownValue);
}

std::vector<std::string> UnresolvedBindings() {
  std::vector<std::string> out;
  if (World* world = World::CurrentOrNull())
    for (GameObject* root : world->Roots()) CollectProblems(*root, out);
  return out;
}

void LogIfUnresolvable(const Component& control, const UiBinding& binding) {
  const std::string problem = binding.call ? TextProblem(*binding.call) : "never resolved";
  if (!problem.empty())
    log::Errorf("UI binding '", binding.action, "' of '", control.gameObject()->path(),
                "': ", problem);
}

void LogUnresolvedBindings(const SceneInfo& scene) {
  for (const std::string& line : UnresolvedBindings())
    log::Errorf(line, " (after loading scene '", scene.name, "')");
}

}  // namespace rl::ui
