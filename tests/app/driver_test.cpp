/*
 * Feeds short text scripts to a ScriptDriver over a small in-memory world and compares the JSON
 * lines it prints, its exit status and its message for a malformed line. The fixture registers
 * three scenes and an in-memory preference store, and its Run helper gives every call a new driver
 * on the same world, so world changes carry over within a test while driver state does not. The
 * components here are what the scripts reach: they publish fields and operations by name in
 * Describe. Sound, link, web and clock records live outside the world, so the tests that use them
 * clear or restore them around the script.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/script_driver.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/web/web_service.h"
#include "platform/application.h"
#include "platform/audio_source.h"
#include "platform/device_clock.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/web.h"

namespace rl {
namespace {

// Scripts see the number, not the name: a Gauge left at its default answers 2, so renumbering
// these changes expected output.
enum class Mode { none = 0, happy = 1, aggressive = 2 };

// The main target of the scripts, with one field for each kind of value they read and write: whole
// number, float, text, enum, reference, list and vector. The defaults are part of the expected
// answers, so changing one breaks several tests.
class Gauge : public Component {
  RL_COMPONENT(Gauge)
 public:
  int count = 3;
  float rate = 0.5f;
  std::string label = "fuel";
  Mode mode = Mode::aggressive;
  Ref<GameObject> target;
  std::vector<int> marks{1, 2};
  glm::vec3 spot{0, 0, 0};
  // Belongs to the class, so scripts read it with the static command and no object path, and the
  // fields command leaves it out.
  static inline bool isDialougeScreen = false;
  // Returns the new total, not the sum of its arguments: with count at 3, Add 2 5 answers 10.
  int Add(int a, int b) { return count += a + b; }
  /// Moves the spot by a vector and points the target at an object: vectors and references.
  float Aim(glm::vec3 by, Ref<GameObject> at) {
    // Adds to the old spot before summing, so the result depends on earlier calls: [1,2.5,-3]
    // moved by [1,0,0] becomes [2,2.5,-3] and returns 1.5.
    spot += by;
    target = at;
    return spot.x + spot.y + spot.z;
  }
  // Returns nothing, which the driver must answer as a null value.
  void Reset() { count = 0; }
  // The strings are the names scripts use, and the fields and ops commands list entries in the
  // order they are added here, so reordering them changes the expected lines.
  static void Describe(TypeBuilder<Gauge>& t) {
    t.Field("count", &Gauge::count)
        .Field("rate", &Gauge::rate)
        .Field("label", &Gauge::label)
        .Field("mode", &Gauge::mode)
        .Field("target", &Gauge::target)
        .Field("marks", &Gauge::marks)
        .Field("spot", &Gauge::spot)
        .Op("Add", &Gauge::Add)
        .Op("Aim", &Gauge::Aim)
        .Op("Reset", &Gauge::Reset)
        .Static("isDialougeScreen", &Gauge::isDialougeScreen);
  }
};
RL_REGISTER(Gauge);

/// A lazily created singleton, as the game's controllers are.
class Keeper : public Component {
  RL_COMPONENT(Keeper)
 public:
  int selected = 1;
  // A script reaches this through @Keeper, so merely reading a field that way can create the
  // object. The result is the same component for as long as the reference is set.
  static Keeper* Instance() {
    if (!instance_) {
      auto* holder = GameObject::Create("-Holder");
      // The holder has to outlive a scene change: the first test loads another scene and then
      // still expects to find -Holder.
      GameObject::KeepAcrossSceneLoads(holder);
      instance_ = holder->AddComponent<Keeper>();
    }
    return instance_.get();
  }
  static void Describe(TypeBuilder<Keeper>& t) { t.Field("selected", &Keeper::selected); }

 private:
  static inline Ref<Keeper> instance_;
};
RL_REGISTER(Keeper);

// Members are destroyed in reverse order, so the world goes before the store. Tests share no world
// or preferences, since each test gets a new fixture object.
struct Driver : ::testing::Test {
  void SetUp() override {
    // Prefs gets a plain pointer while the fixture keeps ownership, which is why TearDown must
    // take it away again before the store is destroyed.
    Prefs::SetStore(store.get());
    // Scenes are numbered in the order they are registered: Fixture is 0, Other is 1 and Rows is
    // 2. Tests load by these numbers and print them, so a new scene belongs at the end.
    world.RegisterScene("Fixture", [] {
      auto* canvas = GameObject::Create("Canvas");
      auto* bar = GameObject::Create("Top Bar");
      bar->transform()->SetParent(canvas->transform());
      auto* g = bar->AddComponent<Gauge>();
      // Gives the reference a value to print: reading target answers with the path Canvas.
      g->target = canvas;
      auto* hidden = GameObject::Create("Hidden");
      hidden->SetActive(false);
    });
    world.RegisterScene("Other", [] { GameObject::Create("Elsewhere"); });
    // Twins and a name with a slash, for unambiguous paths.
    world.RegisterScene("Rows", [] {
      auto* list = GameObject::Create("List");
      // A suffix counts siblings of the same name, not child positions. The children at 0, 1 and 3
      // become Row, Row#2 and Row#3, because a/b at position 2 is not counted.
      for (const char* n : {"Row", "Row", "a/b", "Row"}) {
        auto* r = GameObject::Create(n);
        r->transform()->SetParent(list->transform());
      }
      auto* deep = GameObject::Create("Cell");
      // Position 1 is the second Row, so the path of this object is List/Row#2/Cell.
      deep->transform()->SetParent(list->transform()->GetChild(1));
      auto* g = deep->AddComponent<Gauge>();
      g->count = 22;
      deep->set_tag("Player");
      // Switches off List/Row#3, which lets the tests tell an object that exists but is inactive
      // from one that is missing.
      list->transform()->GetChild(3)->gameObject()->SetActive(false);
      // A second root of the same name, to show that roots are numbered too: it becomes List#2,
      // and having no children it answers with an empty list.
      GameObject::Create("List");
    });
    world.LoadSceneNow(0);
  }
  void TearDown() override { Prefs::SetStore(nullptr); }

  // Returns the printed answers one per element, empty if nothing was printed. Status is 0 for a
  // clean run, 1 if a command answered with an error and 2 for a malformed line; keepGoing turns
  // the 1 into 0 but leaves the 2.
  std::vector<std::string> Run(const std::string& script, int* status = nullptr,
                               bool keepGoing = false) {
    std::ostringstream out;
    // The driver has no clock of its own for frames: it calls this once per frame, so wait 0.5
    // comes to 30 calls of a sixtieth of a second.
    ScriptDriver driver(world, out, [this] { world.Frame(1.0 / 60); });
    std::istringstream in(script);
    int s = driver.Run(in, keepGoing);
    if (status) *status = s;
    std::vector<std::string> lines;
    std::istringstream read(out.str());
    for (std::string l; std::getline(read, l);) lines.push_back(l);
    return lines;
  }

  std::unique_ptr<PrefStore> store = OpenMemoryPrefStore();
  World world;
};

TEST_F(Driver, EveryCommandAnswersItsOneLine) {
  // Starts at a value the driver does not return in these tests, so a status that was never
  // written cannot pass for success.
  int status = -1;
  auto lines = Run(R"(# a comment, then a blank line

scene
get "Canvas/Top Bar" Gauge count
get "Canvas/Top Bar" Gauge rate
get "Canvas/Top Bar" Gauge label
get "Canvas/Top Bar" Gauge mode
get "Canvas/Top Bar" Gauge target
get "Canvas/Top Bar" Gauge marks
set @Gauge Gauge label "tank \"B\""
get @Gauge Gauge label
call @Gauge Gauge Add 2 5
call @Gauge Gauge Reset
static Gauge isDialougeScreen
prefs get Gold
prefs set Gold int 250
prefs set Rotation_Sensitivity float 0.15
prefs set GernadePack3 text "active"
prefs get Gold
prefs get Rotation_Sensitivity
prefs get GernadePack3
prefs clear
prefs get Gold
active Canvas
active Hidden
active Nowhere
timescale
frames 30
wait 0.5
get @Keeper Keeper selected
load Other
scene
)",
                   &status);
  // Fewer lines than commands: set, prefs set, prefs clear, frames, wait and load print nothing
  // when they succeed, and neither do comments or blank lines.
  std::vector<std::string> expected = {
      R"({"scene":"Fixture","index":0})",
      R"({"get":"Canvas/Top Bar Gauge count","value":3})",
      R"({"get":"Canvas/Top Bar Gauge rate","value":0.5})",
      R"({"get":"Canvas/Top Bar Gauge label","value":"fuel"})",
      R"({"get":"Canvas/Top Bar Gauge mode","value":2})",
      R"({"get":"Canvas/Top Bar Gauge target","value":"Canvas"})",
      R"({"get":"Canvas/Top Bar Gauge marks","value":[1,2]})",
      R"({"get":"@Gauge Gauge label","value":"tank \"B\""})",
      R"({"call":"@Gauge Gauge Add","value":10})",
      R"({"call":"@Gauge Gauge Reset","value":null})",
      R"({"static":"Gauge isDialougeScreen","value":false})",
      R"({"prefs":"Gold","value":null})",
      R"({"prefs":"Gold","value":250})",
      R"({"prefs":"Rotation_Sensitivity","value":0.15})",
      R"({"prefs":"GernadePack3","value":"active"})",
      R"({"prefs":"Gold","value":null})",
      R"({"active":"Canvas","value":true})",
      R"({"active":"Hidden","value":false})",
      R"({"active":"Nowhere","value":false})",
      R"({"timescale":1})",
      R"({"get":"@Keeper Keeper selected","value":1})",
      R"({"scene":"Other","index":1})",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(status, 0);
  // Thirty frames from frames 30, thirty from wait 0.5, and one more for the scene change that
  // load Other asks for.
  EXPECT_EQ(world.frameCount(), 30 + 30 + 1);
  EXPECT_NE(world.FindByPath("-Holder"), nullptr);  // @Keeper asked the singleton's Instance
}

TEST_F(Driver, InspectionSeesTheTreeWithUnambiguousPaths) {
  world.LoadSceneNow(2);
  // A slash inside a name is written with a backslash before it, and that backslash is doubled
  // within a quoted argument, as it is in the JSON answers. Without it the path would mean a child
  // b of an object a.
  auto lines = Run(R"(roots
children List
children List#2
get "List/Row#2/Cell" Gauge count
components List/Row#2/Cell
tree List 1
find Row
find-tag Player
find-type Gauge
get "List/a\\/b" Gauge count
exists List/Row#3
self List/Row#3
active List/Row#3
exists List/Row#4
exists @Gauge
fields List/Row#2/Cell Gauge
ops List/Row#2/Cell Gauge
enabled List/Row#2/Cell Gauge
set-enabled List/Row#2/Cell Gauge false
enabled List/Row#2/Cell Gauge
)");
  // With depth 1 the tree stops at the direct children: Row#2 reports a childCount of 1 but lists
  // no children. Row#3 shows that exists is true for an inactive object, while self and active are
  // false. A reference that was never set prints as null.
  const std::vector<std::string> expected = {
      R"({"roots":[{"name":"List","path":"List"},{"name":"List","path":"List#2"}]})",
      R"js({"children":"List","value":[{"name":"Row","path":"List/Row"},{"name":"Row","path":"List/Row#2"},{"name":"a/b","path":"List/a\\/b"},{"name":"Row","path":"List/Row#3"}]})js",
      R"({"children":"List#2","value":[]})",
      R"({"get":"List/Row#2/Cell Gauge count","value":22})",
      R"({"components":"List/Row#2/Cell","value":["Gauge"]})",
      R"js({"tree":"List 1","value":{"name":"List","path":"List","active":true,"components":[],"childCount":4,"children":[)js"
      R"js({"name":"Row","path":"List/Row","active":true,"components":[],"childCount":0},)js"
      R"js({"name":"Row","path":"List/Row#2","active":true,"components":[],"childCount":1},)js"
      R"js({"name":"a/b","path":"List/a\\/b","active":true,"components":[],"childCount":0},)js"
      R"js({"name":"Row","path":"List/Row#3","active":false,"components":[],"childCount":0}]}})js",
      R"({"find":"Row","value":["List/Row","List/Row#2","List/Row#3"]})",
      R"({"find-tag":"Player","value":["List/Row#2/Cell"]})",
      R"({"find-type":"Gauge","value":["List/Row#2/Cell"]})",
      R"({"error":"List/a/b has no component Gauge"})",
      R"({"exists":"List/Row#3","value":true})",
      R"({"self":"List/Row#3","value":false})",
      R"({"active":"List/Row#3","value":false})",
      R"({"exists":"List/Row#4","value":false})",
      R"({"exists":"@Gauge","value":true})",
      R"js({"fields":"List/Row#2/Cell Gauge","value":{"count":22,"rate":0.5,"label":"fuel","mode":2,"target":null,"marks":[1,2],"spot":[0,0,0]}})js",
      R"js({"ops":"List/Row#2/Cell Gauge","value":[{"name":"Add","args":["int","int"]},{"name":"Aim","args":["vec3","ref"]},{"name":"Reset","args":[]}]})js",
      R"({"enabled":"List/Row#2/Cell Gauge","value":true})",
      R"({"enabled":"List/Row#2/Cell Gauge","value":false})",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(Driver, VectorsAndReferencesInSetAndCall) {
  log::Capture quiet;
  world.LoadSceneNow(2);
  // The last line has a bare List where a quoted text is needed, so it is malformed: the run ends
  // there and no ninth answer appears. The three refused sets before it are ordinary errors, after
  // which the script continues.
  auto lines = Run(R"(set List/Row#2/Cell Gauge spot [1,2.5,-3]
set List/Row#2/Cell Gauge marks [7,8,9]
set List/Row#2/Cell Gauge target "List/Row#3"
get List/Row#2/Cell Gauge target
call List/Row#2/Cell Gauge Aim [1,0,0] "List/a\\/b"
get List/Row#2/Cell Gauge spot
get List/Row#2/Cell Gauge marks
get List/Row#2/Cell Gauge target
set List/Row#2/Cell Gauge spot [1,2]
set List/Row#2/Cell Gauge spot [1e999,0,0]
set List/Row#2/Cell Gauge target "List/Nothing"
call List/Row#2/Cell Gauge Aim [1,0,0] List
)");
  // Refused values are echoed as the script wrote them, so 1e999 appears unchanged although it is
  // too large for a number. A list of two does not fill a vector of three, and a path that finds
  // nothing does not clear the reference.
  const std::vector<std::string> expected = {
      R"({"get":"List/Row#2/Cell Gauge target","value":"List/Row#3"})",
      R"({"call":"List/Row#2/Cell Gauge Aim","value":1.5})",
      R"({"get":"List/Row#2/Cell Gauge spot","value":[2,2.5,-3]})",
      R"({"get":"List/Row#2/Cell Gauge marks","value":[7,8,9]})",
      R"js({"get":"List/Row#2/Cell Gauge target","value":"List/a\\/b"})js",
      R"({"error":"cannot set Gauge spot to [1,2]"})",
      R"({"error":"cannot set Gauge spot to [1e999,0,0]"})",
      R"({"error":"cannot set Gauge target to \"List/Nothing\""})",
  };
  EXPECT_EQ(lines, expected) << "a reference prints as the unambiguous path of its object";
}

TEST_F(Driver, TransformMoveAndTurn) {
  // Moving the child first, while its parent is still at the origin, makes its position and
  // localPosition equal; moving and turning the parent then separates them.
  auto lines = Run(R"(move "Canvas/Top Bar" 1 2 3
transform "Canvas/Top Bar"
move Canvas 10 0 0
turn Canvas 30 0 0
transform "Canvas/Top Bar"
move Canvas 1e7 0 0
)");
  // Six commands but five answers: a move to 1e7 is out of range and ends the script without
  // printing a line.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], R"({"move":"Canvas/Top Bar","value":[1,2,3]})");
  EXPECT_EQ(
      lines[1],
      R"js({"transform":"Canvas/Top Bar","value":{"position":[1,2,3],"localPosition":[1,2,3],)js"
      R"js("rotation":[0,0,0],"localRotation":[0,0,0],"scale":[1,1,1],"localScale":[1,1,1]}})js");
  EXPECT_EQ(lines[2], R"({"move":"Canvas","value":[10,0,0]})");
  // The first number given to turn is the yaw, so 30 lands in the Y place of the answer.
  EXPECT_EQ(lines[3], R"({"turn":"Canvas","value":[0,30,0]})");
  // The child turned with its parent: local (1,2,3) yawed 30 degrees about +Y.
  Value t = *Value::ParseJson(lines[4].substr(lines[4].find("\"value\":") + 8,
                                              lines[4].size() - lines[4].find("\"value\":") - 9));
  ASSERT_TRUE(t.isRecord()) << lines[4];
  // Records keep their printed order, so entry 0 is position and entry 2 is rotation, as in the
  // full line checked above.
  const Value::Array& pos = t.asRecord()[0].second.asArray();
  // With cos 30 = 0.8660254 and sin 30 = 0.5, x is 10 + 1 * cos + 3 * sin and z is -1 * sin + 3 *
  // cos; y is untouched by a yaw.
  EXPECT_NEAR(pos[0].asDouble(), 10 + 0.8660254 + 1.5, 1e-4);
  EXPECT_NEAR(pos[1].asDouble(), 2, 1e-4);
  EXPECT_NEAR(pos[2].asDouble(), -0.5 + 2.5980762, 1e-4);
  EXPECT_NEAR(t.asRecord()[2].second.asArray()[1].asDouble(), 30, 1e-3) << lines[4];
}

/// Plays its clip in a loop from its first frame and a one-shot each time it is asked.
class Jukebox : public Component {
  RL_COMPONENT(Jukebox)
 public:
  // Runs with the object's first frame, so the loop is recorded at frame 1. It uses the
  // AudioSource on the same object without a null check, so one must be there by then.
  void Start() override {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "hum";
    clip->pcm.assign(4410, 0);
    auto* source = gameObject()->GetComponent<AudioSource>();
    source->clip = clip;
    source->loop = true;
    source->Play();
  }
  // Leaves one sound and one link to be found. The clip has no samples, since only its name,
  // volume and frame are checked.
  void Beep() {
    auto shot = std::make_shared<AudioClip>();
    shot->name = "beep";
    gameObject()->GetComponent<AudioSource>()->PlayOneShot(shot, 0.5f);
    Application::OpenURL("https://example.org/beep");
  }
  static void Describe(TypeBuilder<Jukebox>& t) { t.Op("Beep", &Jukebox::Beep); }
};
RL_REGISTER(Jukebox);

TEST_F(Driver, TimeScaleDeviceClockSoundsAndLinks) {
  // Opened links and recorded sounds are kept for the whole process, so whatever an earlier test
  // left would show up in the answers below.
  Application::ResetForTests();
  DefaultRecordingAudioBackend().Clear();
  GameObject* box = GameObject::Create("Box");
  box->AddComponent<AudioSource>();
  box->AddComponent<Jukebox>();
  // Game time and device time part here: wait 2 runs 120 frames and moves the clock by 2 seconds,
  // while at half speed the game advances by 1. The beep therefore falls in frame 60 + 120 = 180,
  // and since 61 leaves out the loop that began in frame 1.
  auto lines = Run(R"(timescale 0.5
timescale
frames 60
clock set 2026-12-23T07:05:09
clock
wait 2
clock
clock advance 86400
clock
call Box Jukebox Beep
sounds since 61
links
timescale 0
)");
  const std::vector<std::string> expected = {
      R"({"timescale":0.5})",
      R"({"clock":"2026-12-23 07:05:09"})",
      R"({"clock":"2026-12-23 07:05:11"})",
      R"({"clock":"2026-12-24 07:05:11"})",
      R"({"call":"Box Jukebox Beep","value":null})",
      R"js({"sounds":[{"source":"Box","clip":"beep","kind":"one-shot","loop":false,"muted":false,"volume":0.5,"frame":180}]})js",
      R"({"links":["https://example.org/beep"]})",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(world.timeScale(), 0.0f);
  EXPECT_NEAR(world.time(), 0.5 * 3.0, 1e-6) << "three seconds of frames at half speed";
  auto all = DefaultRecordingAudioBackend().records();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front().clip, "hum");
  EXPECT_TRUE(all.front().loop);
  EXPECT_EQ(all.front().frame, 1);
  // The driver gave the clock back when it went.
  EXPECT_NE(DeviceClock::Now().ToText().substr(0, 10), "2026-12-24");
  std::string bad[] = {"timescale -1",
                       "timescale 1e9",
                       "timescale fast",
                       "clock set tomorrow",
                       "clock set 2026-02-30T00:00:00",
                       "clock advance 1.5",
                       "clock advance 1e300",
                       "clock stop",
                       "sounds since",
                       "links now"};
  // One run for each, because the first malformed line ends a script and would hide those after
  // it.
  for (const std::string& b : bad) {
    log::Capture quiet;
    int status = -1;
    Run(b + "\n", &status);
    EXPECT_EQ(status, 2) << b;
  }
  Application::ResetForTests();
}

/// Fetches on request; its backend answers every request one frame after it was asked.
class Fetcher : public Component, public WebBackend {
  RL_COMPONENT(Fetcher)
 public:
  // Reaches this same object again: the test installs it as the backend, so the request comes back
  // through Start below.
  void Fetch(std::string url) { Web::Get(std::move(url)); }
  // The backend's Start, which takes a request; it is an overload apart from the component's Start
  // without arguments. It only queues, so a request is never done in the call that asked for it.
  void Start(std::shared_ptr<WebRequest> r) override { pending_.push_back(std::move(r)); }
  void Poll() override {
    // The empty first argument is reported as a null error, and the body "ok" gives the 2 bytes
    // the test expects.
    for (auto& r : pending_) r->Complete("", 200, "ok");
    pending_.clear();
  }
  // Ties completion to frames: a request made after frame 3 is answered during frame 4, which is
  // the doneFrame expected.
  void Update() override { Poll(); }
  static void Describe(TypeBuilder<Fetcher>& t) { t.Op("Fetch", &Fetcher::Fetch); }

 private:
  std::vector<std::shared_ptr<WebRequest>> pending_;
};
RL_REGISTER(Fetcher);

TEST_F(Driver, WebTellsTheFramesARequestWasAskedAndDoneIn) {
  ForgetWebRequests();
  auto* fetcher = GameObject::Create("Net")->AddComponent<Fetcher>();
  // The world owns the component and the backend is a plain pointer to it, so it is taken out
  // again after the run, before the fixture destroys the world.
  Web::SetBackend(fetcher);
  auto lines = Run(R"(frames 3
call Net Fetcher Fetch "http://a.test/x"
web
frames 1
web
)");
  Web::SetBackend(nullptr);
  const std::string asked = "{\"url\":\"http://a.test/x\",\"done\":";
  const std::vector<std::string> expected = {
      R"({"call":"Net Fetcher Fetch","value":null})",
      "{\"web\":[" + asked +
          R"(false,"status":0,"error":null,"bytes":0,"frame":3,"doneFrame":null}]})",
      "{\"web\":[" + asked +
          R"(true,"status":200,"error":null,"bytes":2,"frame":3,"doneFrame":4}]})",
  };
  EXPECT_EQ(lines, expected);
  ForgetWebRequests();
}

TEST_F(Driver, UnknownThingsPrintAnErrorAndCarryOn) {
  log::Capture quiet;
  int status = -1;
  auto lines = Run(R"(get Nowhere Gauge count
get "Canvas/Top Bar" Missing count
get "Canvas/Top Bar" Gauge nothing
call "Canvas/Top Bar" Gauge Nothing
call "Canvas/Top Bar" Gauge Add 1
set "Canvas/Top Bar" Gauge count "many"
static Gauge nothing
static Nobody x
get @Nobody Gauge count
load Nowhere
get "Canvas/Top Bar" Gauge count
)",
                   &status);
  ASSERT_EQ(lines.size(), 11u);
  // A match at position 0 means the line starts with the error key, so the wording of each message
  // stays free to change.
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(lines[i].rfind("{\"error\":\"", 0), 0u) << lines[i];
  // Still 3 in the same scene: the failed set, the call with too few arguments and the load of an
  // unknown scene changed nothing.
  EXPECT_EQ(lines[10], R"({"get":"Canvas/Top Bar Gauge count","value":3})");
  EXPECT_EQ(status, 1);
  Run("get Nowhere Gauge count\n", &status, /*keepGoing=*/true);
  EXPECT_EQ(status, 0);
}

TEST_F(Driver, MalformedLinesStopWithStatusTwoNamingTheLine) {
  // These are faults of form, found before any object is looked up: set a B c notjson gives 2 for
  // its bad literal, not 1 for the missing object a.
  const char* cases[] = {"bogus", "frames", "frames -3", "frames x", "wait soon", "get a b",
                         "set a B c notjson", "prefs set K int 1.5", "prefs set K text bare",
                         "prefs set K long 1", "get \"open b c", "scene extra",
                         // numbers out of range, with junk, or not numbers at all
                         "frames 99999999999999999999", "frames 10000001", "frames +5", "frames 5x",
                         "frames 0x10", "wait 1e15", "wait 1e300", "wait inf", "wait nan",
                         "wait -0.5", "wait 1.5s"};
  for (const char* bad : cases) {
    log::Capture quiet;
    int status = -1;
    std::ostringstream out;
    // Built here rather than through Run because the message is read from the driver after the
    // script ends.
    ScriptDriver driver(world, out, [this] { world.Frame(1.0 / 60); });
    // The bad line sits between two good ones: the first must answer, and the missing second
    // answer proves that the script stopped.
    std::istringstream in(std::string("scene\n") + bad + "\nscene\n");
    status = driver.Run(in, false);
    EXPECT_EQ(status, 2) << bad;
    EXPECT_NE(driver.malformedMessage().find("line 2"), std::string::npos) << bad;
    EXPECT_EQ(out.str(), "{\"scene\":\"Fixture\",\"index\":0}\n") << bad;  // nothing after it ran
  }
  EXPECT_EQ(world.frameCount(), 0) << "no malformed line ran a frame";
}

TEST_F(Driver, NumbersOutOfRangeNameTheLineAndTheLimit) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"frames 99999999999999999999",
       "script line 1 (frames): frames needs a whole number from 0 to 10000000"},
      {"wait 1e15", "script line 1 (wait): wait needs a number of seconds from 0 to 100000"},
      {"wait 1e300", "script line 1 (wait): wait needs a number of seconds from 0 to 100000"},
  };
  for (const Case& c : cases) {
    log::Capture quiet;
    std::ostringstream out;
    ScriptDriver driver(world, out, [this] { world.Frame(1.0 / 60); });
    std::istringstream in(std::string(c.line) + "\n");
    EXPECT_EQ(driver.Run(in, false), 2) << c.line;
    EXPECT_EQ(driver.malformedMessage(), c.message);
  }
  // The largest counts are still taken (without running them here).
  long frames = 0;
  double seconds = 0;
  // Both limits are inclusive. Calling the parsers directly checks this without running ten
  // million frames.
  EXPECT_TRUE(ParseFrameCount({"10000000", "10000000", false}, frames));
  EXPECT_EQ(frames, 10000000);
  EXPECT_TRUE(ParseScriptSeconds({"100000", "100000", false}, seconds));
  EXPECT_TRUE(ParseScriptSeconds({"0.25", "0.25", false}, seconds));
  EXPECT_EQ(seconds, 0.25);
}

TEST_F(Driver, NulBytesAndControlCharactersAreRefusedNotCutShort) {
  using namespace std::string_literals;  // the literals keep their NUL bytes
  // Without the s suffix a string would end at its first NUL, leaving a valid frames 5 that runs
  // five frames and tests nothing. The last entry puts the NUL inside quotes, where it is refused
  // as well.
  const std::string lines[] = {"frames 5\0junk"s, "frames 5\0"s, "frames\x01 5"s,
                               "set @Gauge Gauge label \"a\0b\""s};
  for (const std::string& bad : lines) {
    log::Capture quiet;
    std::ostringstream out;
    ScriptDriver driver(world, out, [this] { world.Frame(1.0 / 60); });
    std::istringstream in(bad + "\n");
    EXPECT_EQ(driver.Run(in, false), 2);
    // Checks only the shared start of the message, because what follows differs between a NUL and
    // another control character.
    EXPECT_NE(driver.malformedMessage().find("script line 1: a "), std::string::npos)
        << driver.malformedMessage();
  }
  EXPECT_EQ(world.frameCount(), 0);
  std::vector<ScriptToken> tokens;
  std::string error;
  EXPECT_FALSE(TokenizeScriptLine("frames 5\0junk"s, tokens, error));
  // Columns count from 1: frames 5 fills the first eight, so the NUL is in the ninth.
  EXPECT_EQ(error, "a NUL byte at column 9");
}

TEST_F(Driver, SetRefusesAValueTheFieldCannotHold) {
  log::Capture quiet;
  int status = -1;
  // The values sit at the edges of the types: -2147483648 is the lowest 32-bit int and is
  // accepted, one less is refused. 4294967296 is 2 to the 32nd, which would become 0 if it were
  // cut to 32 bits, and 3.5e38 fits a double but not a float.
  auto lines = Run(R"(set @Gauge Gauge count 99999999999
set @Gauge Gauge count 99999999999999999999
set @Gauge Gauge count 1.5
set @Gauge Gauge count -2147483649
set @Gauge Gauge rate 1e300
set @Gauge Gauge mode 4294967296
get @Gauge Gauge count
get @Gauge Gauge rate
get @Gauge Gauge mode
set @Gauge Gauge count -2147483648
get @Gauge Gauge count
set @Gauge Gauge rate 3.5e38
get @Gauge Gauge rate
)",
                   &status);
  // Thirteen commands give twelve answers, since the one set that succeeds prints nothing.
  ASSERT_EQ(lines.size(), 12u);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(lines[i].rfind("{\"error\":\"cannot set Gauge ", 0), 0u) << lines[i];
  EXPECT_EQ(lines[0], R"({"error":"cannot set Gauge count to 99999999999"})");
  EXPECT_EQ(lines[6], R"({"get":"@Gauge Gauge count","value":3})") << "left as it was";
  EXPECT_EQ(lines[7], R"({"get":"@Gauge Gauge rate","value":0.5})");
  EXPECT_EQ(lines[8], R"({"get":"@Gauge Gauge mode","value":2})");
  EXPECT_EQ(lines[9], R"({"get":"@Gauge Gauge count","value":-2147483648})");
  EXPECT_EQ(lines[10], R"({"error":"cannot set Gauge rate to 3.5e38"})") << "beyond a float";
  EXPECT_EQ(lines[11], R"({"get":"@Gauge Gauge rate","value":0.5})");
  EXPECT_EQ(status, 1);
}

TEST_F(Driver, KeepGoingAnswersAMalformedLineAndRunsTheRest) {
  log::Capture quiet;
  int status = -1;
  auto lines = Run("scene\nframes many\nset @Gauge Gauge label fuel\nbogus\nscene\n", &status,
                   /*keepGoing=*/true);
  // The third line needs the js delimiter because its text contains a closing parenthesis followed
  // by a quote, which would end a plain raw string. Line numbers count script lines, and an
  // unknown command has no name in parentheses.
  const std::vector<std::string> expected = {
      R"({"scene":"Fixture","index":0})",
      R"({"error":"line 2 (frames): frames needs a whole number from 0 to 10000000"})",
      R"js({"error":"line 3 (set): not a JSON literal: fuel (a text goes in double quotes: \"fuel\")"})js",
      R"({"error":"line 4: unknown command 'bogus'"})",
      R"({"scene":"Fixture","index":0})",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(status, 2) << "a malformed line still fails the run";
}

}  // namespace
}  // namespace rl
