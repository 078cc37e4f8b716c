#pragma once
// The scenario driver: a line-based script language that drives the game the
// way a player or an outside tool would, and prints one JSON line per answer.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/device_clock.h"
#include "platform/value.h"

namespace rl {

class World;
class GameObject;
class Component;

/// One word of a script line: its text as written (quotes kept) and unquoted.
struct ScriptToken {
  std::string raw;
  std::string text;
  bool quoted = false;
};

/// Splits a line into words without running it; double-quoted words may hold
/// spaces and JSON escapes. False (with a reason) for an unterminated quote,
/// text glued to a closing quote, or a NUL or other control character.
bool TokenizeScriptLine(const std::string& line, std::vector<ScriptToken>& out, std::string& error);

/// The longest run one `frames` or `wait` line may ask for: about 46 hours of
/// frames at 60 per second, and a day of seconds.
inline constexpr long kMaxScriptFrames = 10'000'000;
inline constexpr double kMaxScriptSeconds = 100'000;
/// A frame count word: digits only, 0 to kMaxScriptFrames.
bool ParseFrameCount(const ScriptToken& t, long& out);
/// A seconds word: a plain decimal number, 0 to kMaxScriptSeconds.
bool ParseScriptSeconds(const ScriptToken& t, double& out);

class ScriptDriver {
 public:
  /// How the driver advances the game by one frame at the fixed step.
  using StepFrame = std::function<void()>;
  /// A command: gets its argument words; returns false for a malformed line
  /// (wrong argument count or literal), with the reason in `error`.
  using Command =
      std::function<bool(ScriptDriver&, const std::vector<ScriptToken>& args, std::string& error)>;

  ScriptDriver(World& world, std::ostream& out, StepFrame step, double fixedStep = 1.0 / 60.0);
  /// Gives the device clock back to the system if a script moved it.
  ~ScriptDriver();
  ScriptDriver(const ScriptDriver&) = delete;
  ScriptDriver& operator=(const ScriptDriver&) = delete;

  /// Adds or replaces a command (the UI commands are added by the runner).
  void AddCommand(std::string name, Command command);

  enum class LineResult { Ok, Malformed };
  /// Runs one line (comments and blank lines do nothing).
  LineResult RunLine(const std::string& line, int lineNumber);
  /// Runs every line of the stream, flushing each answer; stops at the first
  /// malformed line, or with keepGoing answers it {"error":"line N: ..."} and
  /// goes on. Returns the process exit status: 2 when a line was malformed,
  /// else 1 when an error was printed (0 with keepGoing), else 0.
  int Run(std::istream& in, bool keepGoing);
  /// Runs the script file at `path` ("-": standard input); 2 with a message on standard error
  /// when the file cannot be read.
  int RunScript(const std::string& path, bool keepGoing);

  /// Prints one answer line: {"<key>":"<words>", ...}.
  void Answer(const std::string& key, const std::string& words, const std::string& restJson);
  /// Prints {"error":"..."} and remembers that an error happened.
  void Error(const std::string& message);
  /// Prints one JSON line as given (answers not keyed by the command's words).
  void Print(const std::string& jsonLine);
  int errors() const { return errors_; }
  const std::string& malformedMessage() const { return malformed_; }

  /// Resolves OBJ: a path from a scene root, or @Type; null with an error printed.
  GameObject* ResolveObject(const std::string& spec);
  Component* ResolveComponent(GameObject* go, const std::string& typeName);
  /// Parses a JSON literal word; false when it is not one.
  static bool ParseLiteral(const ScriptToken& t, Value& out);
  /// A plain number word within [-limit, limit] (finite, no trailing junk).
  static bool ParseBoundedNumber(const ScriptToken& t, double limit, double& out);
  /// Why a word is not a literal; a bare word is told to go in double quotes.
  static std::string LiteralError(const ScriptToken& t);
  static std::string Words(const std::vector<ScriptToken>& args, size_t from = 0,
                           size_t count = static_cast<size_t>(-1));

  void StepFrames(long frames);
  World& world() { return world_; }

 private:
  void AddCoreCommands();
  void AddClockCommands();
  /// From now on the device clock reads `at`, then runs on with the game's real time.
  void SetDeviceClock(const DateTime& at);

  World& world_;
  std::ostream& out_;
  StepFrame step_;
  double fixedStep_;
  std::map<std::string, Command, std::less<>> commands_;
  int errors_ = 0;
  std::string malformed_;
  bool ownsClock_ = false;
  DateTime clockBase_;
  double clockRealtimeAt_ = 0;
};

}  // namespace rl
