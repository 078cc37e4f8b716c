/*
 * Runs a line-based script against the game and prints JSON answers. RunScript opens the source
 * and hands it to Run, which feeds lines to RunLine; that splits a line into words, looks the
 * first one up in commands_ and passes the rest to the handler. A handler has two ways to fail:
 * returning false marks the line malformed, while calling Error and returning true reports trouble
 * in the game and lets the script go on. Frames advance when a command calls StepFrames, and the
 * clock commands tie the device clock to the world's real time.
 */
#include "app/script_driver.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <istream>
#include <ostream>
#include <sstream>

#include "app/bounded_file.h"
#include "app/inspect_commands.h"
#include "core/game_options.h"
#include "engine/core/world.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace rl {

// Checks the whole line for control characters first, then cuts it into words. On failure out may
// already hold the words before the fault, so callers must look at the result before using it.
bool TokenizeScriptLine(const std::string& line, std::vector<ScriptToken>& out,
                        std::string& error) {
  out.clear();
  // A NUL or another control character inside a line is never part of a word:
  // "frames 5<NUL>junk" must not run as "frames 5".
  for (size_t k = 0; k < line.size(); ++k) {
    // The unsigned cast keeps bytes of 0x80 and above, as in UTF-8 text, out of the control range;
    // a signed char would make them negative and less than 0x20. The reported column counts bytes
    // from 1.
    const auto c = static_cast<unsigned char>(line[k]);
    if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02x", c);
      error = std::string(c == 0 ? "a NUL byte" : "a control character ") + (c == 0 ? "" : code) +
              " at column " + std::to_string(k + 1);
      return false;
    }
  }
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    ScriptToken t;
    if (line[i] == '"') {
      size_t start = i++;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\') {
          // Skips the backslash and the character after it, so an escaped quote does not end the
          // word. A backslash at the very end moves i past the line; the loop then stops with
          // closed still false and the line is refused.
          i += 2;
          continue;
        }
        if (line[i++] == '"') {
          closed = true;
          break;
        }
      }
      if (!closed) {
        error = "unterminated quote";
        return false;
      }
      t.raw = line.substr(start, i - start);
      // The raw word still has its quotes, which makes it a JSON string, so the JSON parser does
      // the unescaping.
      auto v = Value::ParseJson(t.raw);
      if (!v) {
        error = "bad escape in " + t.raw;
        return false;
      }
      t.text = v->asString();
      t.quoted = true;
      // Without this check "a"b would silently become two words.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        error = "text after a closing quote";
        return false;
      }
    } else {
      size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      // A bare word runs to the next blank, so a list literal must be written without spaces, as
      // [1,2.5,0]. A quote inside a bare word has no special meaning.
      t.raw = t.text = line.substr(start, i - start);
    }
    out.push_back(std::move(t));
  }
  return true;
}

ScriptDriver::ScriptDriver(World& world, std::ostream& out, StepFrame step, double fixedStep)
    : world_(world), out_(out), step_(std::move(step)), fixedStep_(fixedStep) {
  // A later command replaces an earlier one of the same name, so this order decides which one
  // wins.
  AddCoreCommands();
  AddClockCommands();
  AddInspectCommands(*this);
}

ScriptDriver::~ScriptDriver() {
  // The installed source captures this driver, so it has to be removed before the driver's fields
  // go away. A driver that did not install one leaves the clock alone.
  if (ownsClock_) DeviceClock::SetSource({});
}

void ScriptDriver::SetDeviceClock(const DateTime& at) {
  clockBase_ = at;
  clockRealtimeAt_ = world_.realtime();
  // The source reads clockBase_ and clockRealtimeAt_ through this, so a second call needs just the
  // new values above and no new source.
  if (ownsClock_) return;
  ownsClock_ = true;
  DeviceClock::SetSource([this] {
    // Real time adds up in frame steps (120 steps of 1/60 make 1.9999...): a
    // hair of slack keeps whole seconds whole.
    const double passed = std::floor(world_.realtime() - clockRealtimeAt_ + 1e-6);
    return clockBase_.AddSeconds(static_cast<std::int64_t>(passed));
  });
}

namespace {
/// "2026-12-23T07:05:09", "2026-12-23 07:05:09" or "2026-12-23" (midnight), the
/// device's local time.
std::optional<DateTime> ParseClockText(std::string text) {
  // A bare date has 10 characters and gains a midnight time; a full text of 19 may carry a T,
  // which becomes a space. Other shapes go to DateTime::Parse unchanged.
  if (text.size() == 10) text += " 00:00:00";
  if (text.size() == 19 && text[10] == 'T') text[10] = ' ';
  return DateTime::Parse(text);
}
/// Moves of the device clock up to about 300 years either way.
constexpr double kMaxClockStep = 1e10;
}  // namespace

void ScriptDriver::AddClockCommands() {
  // The failure lines use the comma operator: e receives the message, then false is returned.
  AddCommand("clock", [](ScriptDriver& d, const auto& a, std::string& e) {
    if (a.empty()) {
      std::string line = "{\"clock\":";
      AppendJsonString(line, DeviceClock::Now().ToText());
      d.Print(line + "}");
      return true;
    }
    // The verb must be a bare word; a quoted "set" falls through to the usage message.
    if (a[0].text == "set" && !a[0].quoted) {
      if (a.size() != 2) return e = "clock set needs a date-time (2026-12-23T07:05:09)", false;
      std::optional<DateTime> at = ParseClockText(a[1].text);
      if (!at)
        return e = "clock set needs a date-time YYYY-MM-DDTHH:MM:SS between years 1 and 9999, "
                   "got " +
                   a[1].raw,
               false;
      d.SetDeviceClock(*at);
      return true;
    }
    if (a[0].text == "advance" && !a[0].quoted) {
      double seconds = 0;
      // Negative values are allowed and move the clock back. The bound is checked before the cast
      // below, so the number fits a 64-bit integer, and 1.5 is refused by the comparison with its
      // floor.
      if (a.size() != 2 || !ParseBoundedNumber(a[1], kMaxClockStep, seconds) ||
          seconds != std::floor(seconds))
        return e = "clock advance needs whole SECONDS within 10000000000", false;
      // Starts from the current reading, so time already passed is kept: set to 07:00:00, run 2
      // seconds, then advance 60 gives 07:01:02. If no clock was set before, this also switches
      // the device clock to game time.
      d.SetDeviceClock(DeviceClock::Now().AddSeconds(static_cast<std::int64_t>(seconds)));
      return true;
    }
    return e = "clock takes nothing, set DATE-TIME or advance SECONDS", false;
  });
}

void ScriptDriver::AddCommand(std::string name, Command command) {
  commands_[std::move(name)] = std::move(command);
}

std::string ScriptDriver::Words(const std::vector<ScriptToken>& args, size_t from, size_t count) {
  std::string w;
  // Comparing i - from with count avoids the sum from + count, which would wrap around with the
  // default count, the largest size_t.
  for (size_t i = from; i < args.size() && i - from < count; ++i) {
    if (!w.empty()) w += ' ';
    w += args[i].text;
  }
  return w;
}

// restJson is pasted in as it stands, so it must be ready-made JSON members without a leading
// comma. Key get, words "A B hp" and rest "value":3 give {"get":"A B hp","value":3}. The flush
// lets a reader at the other end of a pipe see the answer before the next command runs.
void ScriptDriver::Answer(const std::string& key, const std::string& words,
                          const std::string& restJson) {
  std::string line = "{";
  AppendJsonString(line, key);
  line += ':';
  AppendJsonString(line, words);
  if (!restJson.empty()) line += "," + restJson;
  line += "}";
  out_ << line << '\n' << std::flush;
}

void ScriptDriver::Error(const std::string& message) {
  // Run turns this count into the exit status; the script itself does not stop here.
  ++errors_;
  std::string line = "{\"error\":";
  AppendJsonString(line, message);
  line += "}";
  out_ << line << '\n' << std::flush;
}

void ScriptDriver::Print(const std::string& jsonLine) { out_ << jsonLine << '\n' << std::flush; }

bool ScriptDriver::ParseBoundedNumber(const ScriptToken& t, double limit, double& out) {
  Value v;
  // out is written only on success, so a caller's default survives a refused word.
  if (t.quoted || !ParseLiteral(t, v) || !v.isNumber()) return false;
  const double d = v.asDouble();
  if (!std::isfinite(d) || std::fabs(d) > limit) return false;
  out = d;
  return true;
}

std::string ScriptDriver::LiteralError(const ScriptToken& t) {
  std::string message = "not a JSON literal: " + t.raw;
  const unsigned char first = t.raw.empty() ? 0 : static_cast<unsigned char>(t.raw[0]);
  // Adds the hint when the word looks like a name or a path: Door gets it, -x does not. isalpha
  // needs a value in the unsigned char range, hence the cast where first is read.
  if (!t.quoted && (std::isalpha(first) || first == '_' || first == '/' || first == '@'))
    message += " (a text goes in double quotes: \"" + t.raw + "\")";
  return message;
}

bool ScriptDriver::ParseLiteral(const ScriptToken& t, Value& out) {
  // Lists (vectors such as [1,2.5,0]) and records are literals too; a
  // reference is its object's quoted path.
  auto v = Value::ParseJson(t.raw);
  if (!v) return false;
  out = std::move(*v);
  return true;
}

GameObject* ScriptDriver::ResolveObject(const std::string& spec) {
  if (!spec.empty() && spec[0] == '@') {
    std::string typeName = spec.substr(1);
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
      Error("unknown type " + typeName);
      return nullptr;
    }
    // The first live object with the component wins, in the order of LiveObjects. If none has it,
    // the type's own instance function, where there is one, gets a try before an error is printed.
    for (GameObject* go : world_.LiveObjects())
      if (go->GetComponent(*type)) return go;
    if (type->instance)
      if (Component* c = type->instance()) return c->gameObject();
    Error("no object carries " + typeName);
    return nullptr;
  }
  GameObject* go = world_.FindByPath(spec);
  if (!go) Error("no object " + spec);
  return go;
}

// go must not be null; the handlers test the result of ResolveObject first. A null result from
// either has already printed its error, so the handlers return true without adding another.
Component* ScriptDriver::ResolveComponent(GameObject* go, const std::string& typeName) {
  Component* c = go->GetComponent(typeName);
  if (!c) Error(go->path() + " has no component " + typeName);
  return c;
}

void ScriptDriver::StepFrames(long frames) {
  // Asks before each frame, so a quit during a long run ends it early. Run makes the same test
  // before it reads another line.
  for (long i = 0; i < frames && !Application::quitRequested(); ++i) step_();
}

bool ParseFrameCount(const ScriptToken& t, long& out) {
  if (t.quoted || t.text.empty()) return false;
  long v = 0;
  const char* begin = t.text.data();
  const char* end = begin + t.text.size();
  auto [ptr, ec] = std::from_chars(begin, end, v);
  // The pointer test refuses trailing text such as 5s, and ec catches a number too large for long.
  if (ec != std::errc() || ptr != end || v < 0 || v > kMaxScriptFrames) return false;
  out = v;
  return true;
}

bool ParseScriptSeconds(const ScriptToken& t, double& out) {
  if (t.quoted || t.text.empty()) return false;
  double v = 0;
  const char* begin = t.text.data();
  const char* end = begin + t.text.size();
  auto [ptr, ec] = std::from_chars(begin, end, v);
  // from_chars also understands inf and nan, so the value must be checked as finite. Writing !(v
  // >= 0) refuses nan as well as negative numbers.
  if (ec != std::errc() || ptr != end || !std::isfinite(v) || !(v >= 0) || v > kMaxScriptSeconds)
    return false;
  out = v;
  return true;
}

namespace {
/// Faster than this, one frame's scaled step would be clipped anyway.
constexpr double kMaxTimeScale = 100;

Value PrefToValue(const PrefValue& p) {
  switch (p.kind) {
    case PrefKind::Int:
      return Value(static_cast<std::int64_t>(p.i));
    case PrefKind::Float:
      return Value(p.f);
    case PrefKind::Text:
      return Value(p.s);
  }
  return Value();
}

// Demands an exact count and fills in the reason, so a handler can simply return false.
bool Arity(const std::vector<ScriptToken>& a, size_t n, std::string& error) {
  if (a.size() == n) return true;
  error = "expects " + std::to_string(n) + " argument(s), got " + std::to_string(a.size());
  return false;
}
}  // namespace

void ScriptDriver::AddCoreCommands() {
  AddCommand("frames", [](ScriptDriver& d, const auto& a, std::string& e) {
    long n;
    if (!Arity(a, 1, e)) return false;
    if (!ParseFrameCount(a[0], n))
      return e = "frames needs a whole number from 0 to " + std::to_string(kMaxScriptFrames), false;
    d.StepFrames(n);
    return true;
  });
  AddCommand("wait", [](ScriptDriver& d, const auto& a, std::string& e) {
    double s;
    if (!Arity(a, 1, e)) return false;
    if (!ParseScriptSeconds(a[0], s))
      return e = "wait needs a number of seconds from 0 to " +
                 std::to_string(static_cast<long>(kMaxScriptSeconds)),
             false;
    // Rounds up so that at least the asked time passes: at 1/60 s, 0.5 gives 30 frames and 0.51
    // gives 31 (30.6 rounded up). The small subtraction stops a quotient that floating-point error
    // left just above 30 from becoming 31, and wait 0 steps no frame.
    d.StepFrames(static_cast<long>(std::ceil(s / d.fixedStep_ - 1e-9)));
    return true;
  });
  AddCommand("scene", [](ScriptDriver& d, const auto& a, std::string& e) {
    if (!Arity(a, 0, e)) return false;
    SceneInfo s = d.world_.activeScene();
    d.Answer("scene", s.name, "\"index\":" + std::to_string(s.buildIndex));
    return true;
  });
  AddCommand("load", [](ScriptDriver& d, const auto& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    int index = d.world_.SceneIndex(a[0].text);
    // An unknown scene is an error in the game and not a malformed line, so the script continues.
    if (index < 0) {
      d.Error("no scene " + a[0].text);
      return true;
    }
    d.world_.RequestLoad(index);
    d.StepFrames(1);  // the change takes effect at the end of a frame
    return true;
  });
  AddCommand("get", [](ScriptDriver& d, const auto& a, std::string& e) {
    if (!Arity(a, 3, e)) return false;
    GameObject* go = d.ResolveObject(a[0].text);
    Component* c = go ? d.ResolveComponent(go, a[1].text) : nullptr;
    if (!c) return true;
    const FieldInfo* f = c->type().FindField(a[2].text);
    if (!f) {
      d.Error(a[1].text + " has no field " + a[2].text);
      return true;
    }
    d.Answer("get", Words(a), "\"value\":" + f->get(c).ToJson());
    return true;
  });
  AddCommand("set", [](ScriptDriver& d, const auto& a, std::string& e) {
    if (!Arity(a, 4, e)) return false;
    Value v;
    // The literal is checked before the object is looked up, so a badly written line is reported
    // as malformed even when the object does not exist. A successful set prints nothing.
    if (!ParseLiteral(a[3], v)) return e = LiteralError(a[3]), false;
    GameObject* go = d.ResolveObject(a[0].text);
    Component* c = go ? d.ResolveComponent(go, a[1].text) : nullptr;
    if (!c) return true;
    const FieldInfo* f = c->type().FindField(a[2].text);
    if (!f)
      d.Error(a[1].text + " has no field " + a[2].text);
    else if (!f->set(c, v))
      d.Error("cannot set " + a[1].text + " " + a[2].text + " to " + a[3].raw);
    return true;
  });
  AddCommand("call", [](ScriptDriver& d, const auto& a, std::string& e) {
    if (a.size() < 3) return e = "call needs OBJ COMPONENT OPERATION", false;
    std::vector<Value> args;
    // Arguments start after object, component and operation. They are all parsed before anything
    // is called, so a bad literal in the last one leaves the game untouched.
    for (size_t i = 3; i < a.size(); ++i) {
      Value v;
      if (!ParseLiteral(a[i], v)) return e = LiteralError(a[i]), false;
      args.push_back(std::move(v));
    }
    GameObject* go = d.ResolveObject(a[0].text);
    Component* c = go ? d.ResolveComponent(go, a[1].text) : nullptr;
    if (!c) return true;
    const OpInfo* op = c->type().FindOp(a[2].text);
    if (!op) {
      d.Error(a[1].text + " has no operation " + a[2].text);
      return true;
    }
    Value result;
    std::string why;
    if (!op->call(c, args, result, why)) {
      d.Error(a[1].text + " " + a[2].text + ": " + why);
      return true;
    }
    // Echoes the first three words and leaves the arguments out of the answer's key.
    d.Answer("call", Words(a, 0, 3), "\"value\":" + result.ToJson());
    return true;
  });
  AddCommand("static", [](ScriptDriver& d, const auto& a, std::string& e) {
    if (!Arity(a, 2, e)) return false;
    const TypeInfo* t = TypeRegistry::Find(a[0].text);
    const StaticInfo* s = t ? t->FindStatic(a[1].text) : nullptr;
    if (!t)
      d.Error("unknown class " + a[0].text);
    else if (!s)
      d.Error(a[0].text + " has no class-wide member " + a[1].text);
    else
      d.Answer("static", Words(a), "\"value\":" + s->get().ToJson());
    return true;
  });
  AddCommand("prefs", [](ScriptDriver& d, const auto& a, std::string& e) {
    if (a.empty()) return e = "prefs needs get, set or clear", false;
    const std::string& verb = a[0].text;
    if (verb == "get") {
      if (a.size() != 2) return e = "prefs get needs KEY", false;
      auto v = Prefs::GetRaw(a[1].text);
      // A key that is not stored answers null and is not counted as an error.
      d.Answer("prefs", a[1].text, "\"value\":" + (v ? PrefToValue(*v).ToJson() : "null"));
      return true;
    }
    if (verb == "clear") {
      if (a.size() != 1) return e = "prefs clear takes no argument", false;
      Prefs::DeleteAll();
      options::Touch();  // every option is back at its default: the level follows at once
      return true;
    }
    if (verb != "set") return e = "prefs needs get, set or clear", false;
    if (a.size() != 4) return e = "prefs set needs KEY int|float|text V", false;
    Value v;
    if (!ParseLiteral(a[3], v)) return e = LiteralError(a[3]), false;
    const std::string& kind = a[2].text;
    if (kind == "int") {
      // The range is tested before the cast to 32 bits, so 3000000000 is refused and not wrapped.
      // isInt comes first because asInt is meant for whole numbers.
      if (!v.isInt() || v.asInt() < INT32_MIN || v.asInt() > INT32_MAX)
        return e = "int needs a 32-bit whole number", false;
      Prefs::SetInt(a[1].text, static_cast<std::int32_t>(v.asInt()));
    } else if (kind == "float") {
      if (!v.isNumber()) return e = "float needs a number", false;
      Prefs::SetFloat(a[1].text, static_cast<float>(v.asDouble()));
    } else if (kind == "text") {
      if (!v.isString()) return e = "text needs a quoted text", false;
      Prefs::SetString(a[1].text, v.asString());
    } else {
      return e = "kind must be int, float or text", false;
    }
    // An option written behind the options screen's back still takes effect in this frame.
    if (a[1].text.starts_with("rl.")) options::Touch();
    return true;
  });
  // Unlike ResolveObject, this answers false for a missing object or an unknown type and prints no
  // error, so a script can ask whether something is gone. With @Type the first live object
  // carrying it decides, even if a later one is shown.
  AddCommand("active", [](ScriptDriver& d, const auto& a, std::string& e) {
    if (!Arity(a, 1, e)) return false;
    GameObject* go = nullptr;
    const std::string& spec = a[0].text;
    if (!spec.empty() && spec[0] == '@') {
      if (const TypeInfo* t = TypeRegistry::Find(spec.substr(1)))
        for (GameObject* o : d.world_.LiveObjects())
          if (o->GetComponent(*t)) {
            go = o;
            break;
          }
    } else {
      go = d.world_.FindByPath(spec);
    }
    d.Answer("active", spec,
             std::string("\"value\":") + (go && go->shownInScene() ? "true" : "false"));
    return true;
  });
  AddCommand("timescale", [](ScriptDriver& d, const auto& a, std::string& e) {
    if (a.size() == 1) {
      double scale = 0;
      // ParseBoundedNumber allows -100 to 100 here, so negative scales need their own test. 0 is
      // accepted.
      if (!ParseBoundedNumber(a[0], kMaxTimeScale, scale) || scale < 0)
        return e = "timescale needs a number from 0 to " + std::to_string(long(kMaxTimeScale)),
               false;
      d.world_.set_timeScale(static_cast<float>(scale));
      return true;
    }
    if (a.size() > 1) return e = "timescale takes nothing or a new scale", false;
    std::string line = "{\"timescale\":" + Value(d.world_.timeScale()).ToJson() + "}";
    d.out_ << line << '\n' << std::flush;
    return true;
  });
}

ScriptDriver::LineResult ScriptDriver::RunLine(const std::string& line, int lineNumber) {
  std::vector<ScriptToken> tokens;
  std::string error;
  if (!TokenizeScriptLine(line, tokens, error)) {
    malformed_ = "script line " + std::to_string(lineNumber) + ": " + error;
    return LineResult::Malformed;
  }
  // The comment test comes after splitting, so a comment's words must pass the tokenizer too.
  // text[0] is read for a bare word, which has at least one character; a quoted word may be empty,
  // hence the order of the tests.
  if (tokens.empty() || (!tokens[0].quoted && tokens[0].text[0] == '#')) return LineResult::Ok;
  auto it = commands_.find(tokens[0].text);
  // A quoted first word is not a command, even when its text matches one.
  if (tokens[0].quoted || it == commands_.end()) {
    malformed_ =
        "script line " + std::to_string(lineNumber) + ": unknown command '" + tokens[0].text + "'";
    return LineResult::Malformed;
  }
  std::vector<ScriptToken> args(tokens.begin() + 1, tokens.end());
  if (!it->second(*this, args, error)) {
    malformed_ =
        "script line " + std::to_string(lineNumber) + " (" + tokens[0].text + "): " + error;
    return LineResult::Malformed;
  }
  return LineResult::Ok;
}

int ScriptDriver::RunScript(const std::string& path, bool keepGoing) {
  if (path == "-") return Run(std::cin, keepGoing);
  // Reading a pipe whole would wait until its writer closes it, and a writer that waits for
  // answers between lines would then hang.
  if (IsPipe(path)) {  // read line by line as it comes, like standard input
    std::ifstream pipe(path);
    if (!pipe) {
      std::cerr << "ridgeline: option --script: " << path << ": cannot be opened\n";
      return 2;
    }
    return Run(pipe, keepGoing);
  }
  // Read whole and checked first: a folder, a device or a file that fails half-way through
  // (/proc/self/mem) is an error, not an empty script that passes.
  constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;
  std::string text, error;
  if (ReadBoundedFile(path, kMaxScriptBytes, text, error) != FileRead::Ok) {
    std::cerr << "ridgeline: option --script: " << error << "\n";
    return 2;
  }
  std::istringstream file(text);
  return Run(file, keepGoing);
}

int ScriptDriver::Run(std::istream& in, bool keepGoing) {
  std::string line;
  int number = 0;
  bool malformed = false;
  while (!Application::quitRequested() && std::getline(in, line)) {
    // Blank and comment lines count too, so reported numbers match the source's lines.
    ++number;
    if (RunLine(line, number) == LineResult::Malformed) {
      log::Error(malformed_);
      if (!keepGoing) return 2;
      // Going on: the line is answered with its fault and the run still ends with 2.
      malformed = true;
      const std::string prefix = "script ";
      Error(malformed_.rfind(prefix, 0) == 0 ? malformed_.substr(prefix.size()) : malformed_);
    }
  }
  // Must come before the test below, since a malformed line answered through Error raises errors_
  // as well. Without malformed lines, one failed lookup gives 1, or 0 with keepGoing. errors_ is
  // not reset here, so errors from earlier runs of the same driver still count.
  if (malformed) return 2;
  return errors_ > 0 && !keepGoing ? 1 : 0;
}

}  // namespace rl
