/*
 * Registers script commands that read the live world and print it as single-line JSON, together
 * with a few that change it: switching a component, moving and turning an object. A handler checks
 * its arguments first, then resolves the object and, where needed, the component, and then builds
 * a JSON fragment for the driver to print. The helpers above the registration function assemble
 * those fragments and filter out objects and components that are no longer alive. The commands
 * that search the whole world share one handler factory and one depth-first walk.
 */
#include "app/inspect_commands.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/script_driver.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/web/web_service.h"
#include "kit/ads/ads_plugin.h"
#include "platform/application.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"

namespace rl {
namespace {

using Args = std::vector<ScriptToken>;

/// Placements and angles beyond this are refused: no level is anywhere near it.
constexpr double kMaxCoordinate = 1e6;
// Both the default and the upper limit for the tree command's DEPTH, which bounds how deep
// TreeJson recurses. At 64 the output holds up to 65 levels, counting the object asked for.
constexpr long kMaxTreeDepth = 64;

// Sets the error only on a mismatch, for example "expects 2 argument(s), got 1", so a handler can
// return false straight away. It also guards the indexing that follows: handlers read a[0], a[1]
// and so on without further checks.
bool Arity(const Args& a, size_t n, std::string& error) {
  if (a.size() == n) return true;
  error = "expects " + std::to_string(n) + " argument(s), got " + std::to_string(a.size());
  return false;
}

/// A vector for printing: -0 prints as 0.
Value Vec(const glm::vec3& v) { return Value(Value::Array{v.x + 0.0f, v.y + 0.0f, v.z + 0.0f}); }

/// Angles in degrees for printing, rounded to 1/10000 of a degree so that a
/// turn by 30 reads back as 30 and not 30.000002.
Value Angles(const glm::vec3& v) {
  // 30.000002 becomes 300000.02, rounds to 300000 and divides back to 30. A tiny negative such as
  // -0.00001 rounds to -0, which the added 0.0 turns into plain 0.
  auto r = [](float a) { return std::round(static_cast<double>(a) * 1e4) / 1e4 + 0.0; };
  return Value(Value::Array{r(v.x), r(v.y), r(v.z)});
}

// Builds the object by hand and passes both strings through AppendJsonString, since a name may
// hold characters that JSON must escape. `go` must not be null.
std::string NameAndPath(World& w, const GameObject* go) {
  std::string s = "{\"name\":";
  AppendJsonString(s, go->name());
  s += ",\"path\":";
  AppendJsonString(s, w.UniquePath(go));
  return s + "}";
}

// The comma depends on a flag and not on the position, because a skipped dead component at the
// front would otherwise leave a leading comma.
std::string ComponentNames(const GameObject* go) {
  std::string s = "[";
  bool first = true;
  for (const auto& c : go->components()) {
    if (!c->alive()) continue;
    if (!first) s += ',';
    first = false;
    AppendJsonString(s, c->type().name);
  }
  return s + "]";
}

// Returns a snapshot of borrowed pointers in hierarchy order. Children that are still linked but
// no longer alive are left out, so the counts and lists built from it agree with each other.
std::vector<GameObject*> LiveChildren(const GameObject* go) {
  std::vector<GameObject*> out;
  for (Transform* t : go->transform()->children())
    if (t->gameObject()->alive()) out.push_back(t->gameObject());
  return out;
}

// `depth` is the number of levels still to print below `go`. At 0 the "children" key is left out
// but "childCount" stays, so a reader can tell a cut-off branch from a leaf: with depth 1, an
// object's children appear with their counts and without lists of their own.
std::string TreeJson(World& w, const GameObject* go, long depth) {
  const std::vector<GameObject*> kids = LiveChildren(go);
  std::string s = "{\"name\":";
  AppendJsonString(s, go->name());
  s += ",\"path\":";
  AppendJsonString(s, w.UniquePath(go));
  s += go->activeSelf() ? ",\"active\":true" : ",\"active\":false";
  s += ",\"components\":" + ComponentNames(go);
  s += ",\"childCount\":" + std::to_string(kids.size());
  if (depth > 0) {
    s += ",\"children\":[";
    for (size_t i = 0; i < kids.size(); ++i) {
      if (i) s += ',';
      s += TreeJson(w, kids[i], depth - 1);
    }
    s += "]";
  }
  return s + "}";
}

/// Every live object, scene roots in order and each subtree depth first.
void Walk(World& w, const std::function<void(GameObject*)>& visit) {
  // Held in a std::function captured by reference, because a lambda cannot call itself by name.
  // The visit comes before the children are collected, which gives parents ahead of their
  // descendants.
  std::function<void(GameObject*)> down = [&](GameObject* go) {
    visit(go);
    for (GameObject* c : LiveChildren(go)) down(c);
  };
  for (GameObject* r : w.Roots()) down(r);
}

/// OBJ without creating a singleton: the object, or null when there is none.
GameObject* Existing(ScriptDriver& d, const std::string& spec, bool& badType) {
  // Null has two meanings here, an unknown type or no matching object, and this flag tells them
  // apart. It is reset first so that an earlier value in the caller's variable cannot leak
  // through.
  badType = false;
  if (!spec.empty() && spec[0] == '@') {
    const TypeInfo* type = TypeRegistry::Find(spec.substr(1));
    if (!type) {
      badType = true;
      return nullptr;
    }
    // With several carriers of the type, the first in LiveObjects order wins.
    for (GameObject* go : d.world().LiveObjects())
      if (go->GetComponent(*type)) return go;
    return nullptr;
  }
  return d.world().FindByPath(spec);
}

// Accepts just the bare words true and false; a quoted "true" counts as text and is refused. `out`
// is left alone on failure.
bool ParseBool(const ScriptToken& t, bool& out) {
  if (t.quoted || (t.text != "true" && t.text != "false")) return false;
  out = t.text == "true";
  return true;
}

// Reads a[from] to a[from + 2] without a bounds check, so the caller has to check the argument
// count first. On failure `out` may be half filled: for "1 2 x" it already holds 1 and 2, and must
// not be used.
bool ParseVec(const Args& a, size_t from, glm::vec3& out) {
  for (int i = 0; i < 3; ++i) {
    double v;
    if (!ScriptDriver::ParseBoundedNumber(a[from + i], kMaxCoordinate, v)) return false;
    out[i] = static_cast<float>(v);
  }
  return true;
}

// Prints paths and not names, since several objects found may share a name. The order of `found`
// is kept.
std::string PathList(World& w, const std::vector<GameObject*>& found) {
  std::string s = "[";
  for (size_t i = 0; i < found.size(); ++i) {
    if (i) s += ',';
    AppendJsonString(s, w.UniquePath(found[i]));
  }
  return s + "]";
}

}  // namespace

// A handler returns false with `e` set when the command itself is malformed. When the command is
// well formed but the world cannot satisfy it, the handler returns true, after reporting through
// d.Error where it does the lookup itself.
void AddInspectCommands(ScriptDriver& driver) {
  driver.AddCommand("roots", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 0, e)) return false;
    std::string line = "{\"roots\":[";
    bool first = true;
    for (GameObject* r : d.world().Roots()) {
      if (!first) line += ',';
      first = false;
      line += NameAndPath(d.world(), r);
    }
    d.Print(line + "]}");
    return true;
  });
  // Lists direct children only; the tree command is the one that descends.
  driver.AddCommand("children", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    GameObject* go = d.ResolveObject(a[0].text);
    if (!go) return true;
    std::string list = "[";
    const std::vector<GameObject*> kids = LiveChildren(go);
    for (size_t i = 0; i < kids.size(); ++i) {
      if (i) list += ',';
      list += NameAndPath(d.world(), kids[i]);
    }
    // Answer is given the "value" member without outer braces, next to the command and its
    // argument, which the printed line repeats. Commands without an object, such as roots, print
    // their complete line themselves.
    d.Answer("children", a[0].text, "\"value\":" + list + "]");
    return true;
  });
  driver.AddCommand("tree", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (a.empty() || a.size() > 2) return e = "tree needs OBJ [DEPTH]", false;
    long depth = kMaxTreeDepth;
    // The size test comes first, so a[1] is read only when it was given. 64 passes and 65 is
    // refused.
    if (a.size() == 2 && (!ParseFrameCount(a[1], depth) || depth > kMaxTreeDepth))
      return e = "tree's DEPTH is a whole number from 0 to " + std::to_string(kMaxTreeDepth), false;
    GameObject* go = d.ResolveObject(a[0].text);
    if (!go) return true;
    d.Answer("tree", ScriptDriver::Words(a), "\"value\":" + TreeJson(d.world(), go, depth));
    return true;
  });
  driver.AddCommand("components", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    GameObject* go = d.ResolveObject(a[0].text);
    if (go) d.Answer("components", a[0].text, "\"value\":" + ComponentNames(go));
    return true;
  });
  driver.AddCommand("fields", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 2, e)) return false;
    GameObject* go = d.ResolveObject(a[0].text);
    // A null object skips the component lookup, so one test of `c` below covers both failures.
    Component* c = go ? d.ResolveComponent(go, a[1].text) : nullptr;
    if (c)
      d.Answer("fields", ScriptDriver::Words(a), "\"value\":" + c->type().AllFields(c).ToJson());
    return true;
  });
  driver.AddCommand("ops", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 2, e)) return false;
    GameObject* go = d.ResolveObject(a[0].text);
    Component* c = go ? d.ResolveComponent(go, a[1].text) : nullptr;
    if (!c) return true;
    std::string list = "[";
    bool first = true;
    std::vector<std::string> seen;  // a type's own operation hides its base's of that name
    // Goes from the component's own type up through its bases, and hiding relies on that order:
    // the first holder of a name is listed and later ones are skipped. The test is on the name
    // alone, so differing arguments do not make a second entry.
    for (const TypeInfo* t = &c->type(); t; t = t->base)
      for (const OpInfo& op : t->ops) {
        if (std::find(seen.begin(), seen.end(), op.name) != seen.end()) continue;
        seen.push_back(op.name);
        if (!first) list += ',';
        first = false;
        list += "{\"name\":";
        AppendJsonString(list, op.name);
        Value::Array kinds;
        for (const std::string& k : op.argKinds) kinds.emplace_back(k);
        list += ",\"args\":" + Value(std::move(kinds)).ToJson() + "}";
      }
    d.Answer("ops", ScriptDriver::Words(a), "\"value\":" + list + "]");
    return true;
  });
  driver.AddCommand("self", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    bool badType = false;
    GameObject* go = Existing(d, a[0].text, badType);
    // A missing object is an error here, as there is no switch to report, while the exists command
    // answers false for it.
    if (!go)
      d.Error(badType ? "unknown type " + a[0].text.substr(1) : "no object " + a[0].text);
    else
      d.Answer("self", a[0].text, go->activeSelf() ? "\"value\":true" : "\"value\":false");
    return true;
  });
  driver.AddCommand("exists", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    bool badType = false;
    GameObject* go = Existing(d, a[0].text, badType);
    // The flag is set only for text that starts with '@', so dropping the first character leaves
    // the type name.
    if (badType)
      d.Error("unknown type " + a[0].text.substr(1));
    else
      d.Answer("exists", a[0].text, go ? "\"value\":true" : "\"value\":false");
    return true;
  });
  driver.AddCommand("enabled", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 2, e)) return false;
    GameObject* go = d.ResolveObject(a[0].text);
    Component* c = go ? d.ResolveComponent(go, a[1].text) : nullptr;
    if (c)
      d.Answer("enabled", ScriptDriver::Words(a),
               c->enabled() ? "\"value\":true" : "\"value\":false");
    return true;
  });
  driver.AddCommand("set-enabled", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 3, e)) return false;
    bool on = false;
    // Checked before anything is looked up, so a wrong third word is reported as bad usage and
    // changes nothing. On success the command prints no answer of its own.
    if (!ParseBool(a[2], on)) return e = "set-enabled needs OBJ COMPONENT true|false", false;
    GameObject* go = d.ResolveObject(a[0].text);
    Component* c = go ? d.ResolveComponent(go, a[1].text) : nullptr;
    if (c) c->set_enabled(on);
    return true;
  });
  driver.AddCommand("transform", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    GameObject* go = d.ResolveObject(a[0].text);
    if (!go) return true;
    const Transform* t = go->transform();
    // The local rotation is stored as a quaternion. Putting it in a separate Transform without a
    // parent makes its world angles equal the local ones, by the same conversion that the world
    // rotation uses.
    auto euler = [](const glm::quat& q) {
      Transform probe;
      probe.localRotation = q;
      return probe.eulerAngles();
    };
    Value v = Value::MakeRecord({{"position", Vec(t->position())},
                                 {"localPosition", Vec(t->localPosition)},
                                 {"rotation", Angles(t->eulerAngles())},
                                 {"localRotation", Angles(euler(t->localRotation))},
                                 {"scale", Vec(t->lossyScale())},
                                 {"localScale", Vec(t->localScale)}});
    d.Answer("transform", a[0].text, "\"value\":" + v.ToJson());
    return true;
  });
  driver.AddCommand("move", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 4, e)) return false;
    glm::vec3 p;
    // The numbers are checked before the object is resolved, so a malformed move touches nothing.
    if (!ParseVec(a, 1, p))
      return e = "move needs OBJ X Y Z, numbers within " + std::to_string(long(kMaxCoordinate)),
             false;
    GameObject* go = d.ResolveObject(a[0].text);
    if (!go) return true;
    // A teleport: an agent is warped onto its mesh, a body in the physics world
    // goes along, a character controller follows its transform.
    // An agent on a mesh goes only where the mesh is, as a warp does.
    if (auto* agent = go->GetComponent<NavMeshAgent>();
        agent && agent->isActiveAndEnabled() && agent->isOnNavMesh()) {
      // A refused warp returns before the rigidbody step below, so the object and its body both
      // stay where they were.
      if (!agent->Warp(p)) {
        d.Error(a[0].text + " walks a navigation mesh, and there is none near " + Vec(p).ToJson() +
                "; it stays");
        return true;
      }
    } else {
      go->transform()->set_position(p);
    }
    // Runs after a warp as well as after a plain placement. Kinematic bodies and inactive or
    // disabled ones are passed over.
    if (auto* body = go->GetComponent<Rigidbody>();
        body && body->isActiveAndEnabled() && !body->isKinematic)
      body->MovePosition(p);
    // Reads the position back from the transform instead of repeating the request, so the answer
    // shows where the object really ended up.
    d.Answer("move", a[0].text, "\"value\":" + Vec(go->transform()->position()).ToJson());
    return true;
  });
  driver.AddCommand("turn", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 4, e)) return false;
    glm::vec3 ypr;
    if (!ParseVec(a, 1, ypr))
      return e = "turn needs OBJ YAW PITCH ROLL in degrees, within " +
                 std::to_string(long(kMaxCoordinate)),
             false;
    GameObject* go = d.ResolveObject(a[0].text);
    if (!go) return true;
    // The command takes yaw first, but the angles are stored as pitch, yaw, roll. "turn OBJ 90 10
    // 0" therefore sets (10, 90, 0), and the answer uses the stored order too.
    go->transform()->set_eulerAngles({ypr.y, ypr.x, ypr.z});
    // Has to follow the line above, because the body is given the rotation that the transform now
    // holds.
    if (auto* body = go->GetComponent<Rigidbody>();
        body && body->isActiveAndEnabled() && !body->isKinematic)
      body->MoveRotation(go->transform()->rotation());
    d.Answer("turn", a[0].text, "\"value\":" + Angles(go->transform()->eulerAngles()).ToJson());
    return true;
  });
  driver.AddCommand("sounds", [](ScriptDriver& d, const Args& a, std::string& e) {
    long since = 0;
    // Either no arguments or exactly two. The count is tested first, which keeps a[0] and a[1] in
    // range. "since 120" includes frame 120 itself.
    if (!a.empty() &&
        (a.size() != 2 || a[0].quoted || a[0].text != "since" || !ParseFrameCount(a[1], since)))
      return e = "sounds takes nothing or since FRAME", false;
    Value::Array list;
    for (const AudioRecord& r : DefaultRecordingAudioBackend().records())
      if (r.frame >= since)
        list.push_back(Value::MakeRecord({{"source", Value(r.source)},
                                          {"clip", Value(r.clip)},
                                          {"kind", Value(KindName(r.kind))},
                                          {"loop", Value(r.loop)},
                                          {"muted", Value(r.muted)},
                                          {"volume", Value(r.volume)},
                                          {"frame", Value(r.frame)}}));
    d.Print("{\"sounds\":" + Value(std::move(list)).ToJson() + "}");
    return true;
  });
  driver.AddCommand("links", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 0, e)) return false;
    Value::Array list;
    for (const std::string& url : Application::openedUrls()) list.emplace_back(url);
    d.Print("{\"links\":" + Value(std::move(list)).ToJson() + "}");
    return true;
  });
  driver.AddCommand("ads", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 0, e)) return false;
    // Without a plugin instance the list stays empty and the line is still printed, so a script
    // gets an answer either way.
    Value::Array list;
    if (AdsPlugin* ads = AdsPlugin::Instance())
      for (const AdLoadRecord& r : ads->loads())
        list.push_back(Value::MakeRecord({{"unit", Value(r.unit)},
                                          {"kind", Value(r.kind)},
                                          {"npa", Value(r.npa)},
                                          {"result", Value(r.result)}}));
    d.Print("{\"ads\":" + Value(std::move(list)).ToJson() + "}");
    return true;
  });
  driver.AddCommand("web", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (!Arity(a, 0, e)) return false;
    // "error" and "doneFrame" hold a default Value while a request is running, and "error" does so
    // too when it ended without one. "done" is what separates the two cases.
    Value::Array list;
    for (const auto& r : RecentWebRequests())
      list.push_back(Value::MakeRecord(
          {{"url", Value(r->url())},
           {"done", Value(r->isDone())},
           {"status", Value(static_cast<std::int64_t>(r->responseCode()))},
           {"error", r->isDone() && !r->error().empty() ? Value(r->error()) : Value()},
           {"bytes", Value(static_cast<std::int64_t>(r->text().size()))},
           {"frame", Value(r->askedFrame())},
           {"doneFrame", r->isDone() ? Value(r->doneFrame()) : Value()}}));
    d.Print("{\"web\":" + Value(std::move(list)).ToJson() + "}");
    return true;
  });
  auto finder = [](const char* command, std::function<bool(GameObject*, const std::string&)> match,
                   bool byType) {
    // Captures copies, because the returned handler lives on in the driver after `finder` is gone.
    // The `command` pointer stays valid since the callers below pass string literals.
    return [command, match, byType](ScriptDriver& d, const Args& a, std::string& e) {
      if (!Arity(a, 1, e)) return false;
      // Rejects an unknown type before the walk starts; the find-type match relies on this.
      if (byType && !TypeRegistry::Find(a[0].text)) {
        d.Error("unknown type " + a[0].text);
        return true;
      }
      std::vector<GameObject*> found;
      // The walk leaves out only dead objects, so inactive ones are found too. No match gives an
      // empty list and not an error.
      Walk(d.world(), [&](GameObject* go) {
        if (match(go, a[0].text)) found.push_back(go);
      });
      d.Answer(command, a[0].text, "\"value\":" + PathList(d.world(), found));
      return true;
    };
  };
  driver.AddCommand(
      "find",
      finder(
          "find", [](GameObject* go, const std::string& n) { return go->name() == n; }, false));
  driver.AddCommand(
      "find-tag",
      finder(
          "find-tag", [](GameObject* go, const std::string& t) { return go->tag() == t; }, false));
  driver.AddCommand("find-type", finder(
                                     "find-type",
                                     [](GameObject* go, const std::string& t) {
                                       // The lookup is dereferenced without a test, which holds
                                       // only because this command passes true for `byType`.
                                       return go->GetComponent(*TypeRegistry::Find(t)) != nullptr;
                                     },
                                     true));
}

}  // namespace rl
