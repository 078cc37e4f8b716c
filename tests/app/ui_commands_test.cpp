// The driver's interface commands on a small fixture canvas.
#include <gtest/gtest.h>

#include <sstream>

#include "app/script_driver.h"
#include "app/ui_commands.h"
#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {
namespace {

/// What the fixture's controls call, with the frame of each call.
class Menu_Controller : public Component {
  RL_COMPONENT(Menu_Controller)
 public:
  // Frame number and text, in the order the calls came. The frame lets a test tell a press from a
  // release as well as count them.
  std::vector<std::pair<std::int64_t, std::string>> calls;
  bool firing = false;
  std::vector<std::int64_t> firingFrames;  // frames whose Update saw the fire held

  void ButtonClicked(std::string what) { calls.emplace_back(Time::frameCount(), what); }
  void Fire_Hold(bool on) {
    firing = on;
    calls.emplace_back(Time::frameCount(), on ? "fire on" : "fire off");
  }
  // Pointer events reach the controls before Update in the same frame. The frame of a press is
  // therefore recorded here, and the frame of its release is not.
  void Update() override {
    if (firing) firingFrames.push_back(Time::frameCount());
  }
  // Gives the methods the names by which the bound action strings, such as
  // "Menu_Controller.Fire_Hold(true)", refer to them.
  static void Describe(TypeBuilder<Menu_Controller>& t) {
    t.Op("ButtonClicked", &Menu_Controller::ButtonClicked)
        .Op("Fire_Hold", &Menu_Controller::Fire_Hold);
  }
};
RL_REGISTER(Menu_Controller);

/// Marks the pop-up's close button, for targets by type.
class CloseMarker : public Component {
  RL_COMPONENT(CloseMarker)
};
RL_REGISTER(CloseMarker);

/// Records what the look area and the back key show each frame.
class Watcher : public Component {
  RL_COMPONENT(Watcher)
 public:
  // One sample per Update. The scene is loaded before the first frame, so index 0 holds frame 1.
  struct Seen {
    std::int64_t frame;
    bool began, pressed, ended;
    glm::vec2 delta;
    bool back, backDown, backUp;
  };
  std::vector<Seen> seen;
  void Update() override {
    // The area is looked up anew each frame because a test hides it. When it is not found, the
    // sample keeps its false flags and zero movement.
    auto* area = GameObject::Find("Look") ? GameObject::Find("Look")->GetComponent<ui::TouchArea>()
                                          : nullptr;
    Seen s{Time::frameCount(),
           false,
           false,
           false,
           {},
           Input::GetKey(KeyCode::Escape),
           Input::GetKeyDown(KeyCode::Escape),
           Input::GetKeyUp(KeyCode::Escape)};
    if (area)
      s.began = area->began(), s.pressed = area->pressed(), s.ended = area->ended(),
      s.delta = area->delta();
    seen.push_back(s);
  }
};
RL_REGISTER(Watcher);

// Builds a button whose position is given by its centre, in the same coordinates as the pointer
// commands. With centre {1150, 600} and size {120, 120} it spans x 1090 to 1210 and y 540 to 660.
// A label becomes a stretched child with the text, so the button and its text are separate objects
// with separate paths. The button is returned for binding actions.
ui::Button* MakeButton(GameObject* parent, const char* name, glm::vec2 centre, glm::vec2 size,
                       const char* label = nullptr) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  auto* rt = go->AddComponent<ui::RectTransform>();
  rt->Place({0, 0}, {0, 0}, size);
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = centre;
  go->AddComponent<ui::Image>();
  auto* b = go->AddComponent<ui::Button>();
  if (label) {
    GameObject* l = GameObject::Create("Label");
    l->transform()->SetParent(go->transform(), false);
    l->AddComponent<ui::RectTransform>()->Stretch();
    l->AddComponent<ui::Text>()->text = label;
  }
  return b;
}

// Builds a fresh world and canvas for each test, and records what the controls report with the
// frame it happened in. Loading the scene runs no frame, so the frame numbers expected in the
// tests count from 1 at the first command that runs one.
struct UiCommands : ::testing::Test {
  void SetUp() override {
    ui::SetScreenSize(1280, 720);
    world.RegisterScene("Menu", [] {
      GameObject* controller = GameObject::Create("Controller");
      controller->AddComponent<Menu_Controller>();
      controller->AddComponent<Watcher>();

      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<ui::Canvas>();
      GameObject* title = GameObject::Create("Title");
      title->transform()->SetParent(canvas->transform(), false);
      title->AddComponent<ui::RectTransform>()->Place({0.5f, 0}, {0, 20}, {400, 60});
      title->AddComponent<ui::Text>()->text = "Mission 1";

      MakeButton(canvas, "Play", {200, 100}, {200, 80}, "Play")
          ->BindClick(controller, "Menu_Controller.ButtonClicked(Play)");
      ui::Button* shop = MakeButton(canvas, "Shop", {200, 200}, {200, 80}, "Shop");
      shop->BindClick(controller, "Menu_Controller.ButtonClicked(Shop)");
      // Greyed out but still shown: plain `buttons` lists it, `buttons reachable` does not, and
      // tap refuses it.
      shop->interactable = false;
      // Acts on the press and on the release, with no click action, so holds can be followed from
      // both ends.
      MakeButton(canvas, "Fire", {1150, 600}, {120, 120})
          ->BindDown(controller, "Menu_Controller.Fire_Hold(true)")
          .BindUp(controller, "Menu_Controller.Fire_Hold(false)");
      MakeButton(canvas, "Hidden", {200, 300}, {200, 80})
          ->BindClick(controller, "Menu_Controller.ButtonClicked(Hidden)")
          .gameObject()
          ->SetActive(false);

      GameObject* stick = GameObject::Create("Stick");
      stick->transform()->SetParent(canvas->transform(), false);
      stick->AddComponent<ui::RectTransform>()->Place({0, 1}, {200, -200}, {200, 200});
      // The stick commands use this name and not the object's path. The second stick has a blank
      // in its name, so scripts must quote it, and it is hidden to provoke an error.
      stick->AddComponent<ui::VirtualStick>()->stickName = "MovingPlayer";
      GameObject* other = GameObject::Create("Other Stick");
      other->transform()->SetParent(canvas->transform(), false);
      other->AddComponent<ui::RectTransform>();
      other->AddComponent<ui::VirtualStick>()->stickName = "Rotating Player";
      other->SetActive(false);

      GameObject* look = GameObject::Create("Look");
      // Covers the right half of the screen, x 640 to 1280, with its centre at {960, 360}.
      look->AddComponent<ui::TouchArea>()->SetArea(640, 0, 640, 720);

      // A second canvas on top, whose button covers the look area's centre.
      GameObject* popup = GameObject::Create("Popup");
      popup->AddComponent<ui::Canvas>()->sortOrder = 1;
      // Spans x 910 to 1010 and y 310 to 410, right over that centre. No action is bound to it, so
      // it is listed with a null action and its clicks are counted through onClick instead.
      MakeButton(popup, "Close", {960, 360}, {100, 100})->gameObject()->AddComponent<CloseMarker>();
    });
    world.LoadSceneNow(0);
    controller = world.FindByPath("Controller")->GetComponent<Menu_Controller>();
    watcher = world.FindByPath("Controller")->GetComponent<Watcher>();
    closeClicks = 0;
    world.FindByPath("Popup/Close")->GetComponent<ui::Button>()->onClick.Add([this] {
      ++closeClicks;
    });
    // The stick events are static and shared by the whole process, while these handlers hold
    // `this`. The ids are kept so that TearDown can remove them; otherwise a stick in a later test
    // would call into a fixture that no longer exists.
    moveId = ui::VirtualStick::onMove.Add([this](const std::string& n, glm::vec2 a) {
      // One entry is the frame, the stick's name and both axes cut to four characters, as in "1
      // MovingPlayer 0.00,1.00".
      sticks.push_back(std::to_string(world.frameCount()) + " " + n + " " +
                       std::to_string(a.x).substr(0, 4) + "," + std::to_string(a.y).substr(0, 4));
    });
    endId = ui::VirtualStick::onMoveEnd.Add([this](const std::string& n) {
      sticks.push_back(std::to_string(world.frameCount()) + " end " + n);
    });
  }
  void TearDown() override {
    ui::VirtualStick::onMove.RemoveId(moveId);
    ui::VirtualStick::onMoveEnd.RemoveId(endId);
  }

  // Feeds the script to a new driver and returns the printed lines. The world lives on between
  // calls, so frame numbers keep rising and a control pressed in one call can be released in the
  // next. Every frame the driver asks for is a sixtieth of a second long.
  std::vector<std::string> Run(const std::string& script, int* status = nullptr,
                               bool keepGoing = true) {
    std::ostringstream out;
    ScriptDriver driver(world, out, [this] { world.Frame(1.0 / 60); });
    AddUiCommands(driver);
    std::istringstream in(script);
    int s = driver.Run(in, keepGoing);
    if (status) *status = s;
    // Copied out because the driver is gone when the function returns.
    lastMalformed = driver.malformedMessage();
    std::vector<std::string> lines;
    std::istringstream read(out.str());
    for (std::string l; std::getline(read, l);) lines.push_back(l);
    return lines;
  }

  World world;
  // Must stay below `world`: members are built in order and destroyed in reverse, so the interface
  // is installed on a finished world and goes before it.
  std::unique_ptr<ui::UiSystem> ui = ui::InstallUi(world);
  Menu_Controller* controller = nullptr;
  Watcher* watcher = nullptr;
  int closeClicks = 0;
  std::vector<std::string> sticks;
  int moveId = 0, endId = 0;
  std::string lastMalformed;
};

using Calls = std::vector<std::pair<std::int64_t, std::string>>;

// The pop-up comes first for its higher sort order, then the canvas buttons from the last made to
// the first. The inactive button and the inactive stick are left out.
TEST_F(UiCommands, ButtonsListsEveryShownButtonTopMostFirst) {
  auto lines = Run("buttons\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(
      lines[0],
      R"js({"buttons":[)js"
      R"js({"path":"Popup/Close","action":null,"interactable":true},)js"
      R"js({"path":"Canvas/Fire","action":"Menu_Controller.Fire_Hold(true)","interactable":true},)js"
      R"js({"path":"Canvas/Shop","action":"Menu_Controller.ButtonClicked(Shop)","interactable":false},)js"
      R"js({"path":"Canvas/Play","action":"Menu_Controller.ButtonClicked(Play)","interactable":true}],)js"
      R"js("sticks":[{"path":"Canvas/Stick","name":"MovingPlayer"}],"look":[{"path":"Look"}]})js");
  EXPECT_EQ(world.frameCount(), 0) << "listing runs no frame";
  // What a finger can take: the greyed-out shop goes, and the look area keeps a free point
  // beside the pop-up's close button.
  lines = Run("buttons reachable\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(
      lines[0],
      R"js({"buttons":[)js"
      R"js({"path":"Popup/Close","action":null,"interactable":true},)js"
      R"js({"path":"Canvas/Fire","action":"Menu_Controller.Fire_Hold(true)","interactable":true},)js"
      R"js({"path":"Canvas/Play","action":"Menu_Controller.ButtonClicked(Play)","interactable":true}],)js"
      R"js("sticks":[{"path":"Canvas/Stick","name":"MovingPlayer"}],"look":[{"path":"Look"}]})js");
}

TEST_F(UiCommands, TapByPathTypeOrActionPressesForOneFrameThenClicks) {
  const char* targets[] = {"Canvas/Play", "Canvas/Play/Label",
                           "Menu_Controller.ButtonClicked(Play)",
                           "Menu_Controller.ButtonClicked( Play )"};
  std::int64_t frame = 0;
  for (const char* t : targets) {
    controller->calls.clear();
    auto lines = Run(std::string("tap \"") + t + "\"\n");
    EXPECT_TRUE(lines.empty()) << t << ": " << (lines.empty() ? "" : lines[0]);
    // A tap is one frame of press and one of release, so the four targets click on frames 2, 4, 6
    // and 8. The label's path leads to the button above it, and blanks inside an action's brackets
    // do not matter.
    frame += 2;
    EXPECT_EQ(world.frameCount(), frame) << t;
    EXPECT_EQ(controller->calls, (Calls{{frame, "Play"}})) << t << ": clicked on the release frame";
  }
  Run("tap @CloseMarker\n");
  EXPECT_EQ(closeClicks, 1);
}

TEST_F(UiCommands, ATapWhosePressHidesTheControlTakesTwoFramesAndNoClick) {
  GameObject* canvas = world.FindByPath("Canvas");
  ui::Button* b = MakeButton(canvas, "Vanish", {600, 600}, {100, 50});
  // The press itself hides the button on the first frame. The release frame still runs, and the
  // vanished control neither clicks nor causes an error.
  b->BindDown(b->gameObject(), "GameObject.SetActive(false)")
      .BindClick(controller->gameObject(), "Menu_Controller.ButtonClicked(Vanish)");
  auto lines = Run("tap Canvas/Vanish\n");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(world.frameCount(), 2);
  EXPECT_FALSE(b->gameObject()->activeSelf());
  EXPECT_TRUE(controller->calls.empty());
}

TEST_F(UiCommands, PressHoldsUntilReleaseFrameByFrame) {
  auto lines = Run(R"(press Canvas/Fire
frames 3
release Menu_Controller.Fire_Hold(true)
release Canvas/Fire
)");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"js({"error":"Canvas/Fire is not pressed"})js");
  // The press runs frame 1, the wait frames 2 to 4 and the release frame 5. The control was
  // pressed by path and let go by action, so both lead to the same hold; the second release finds
  // nothing held.
  EXPECT_EQ(controller->calls, (Calls{{1, "fire on"}, {5, "fire off"}}));
  EXPECT_EQ(controller->firingFrames, (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST_F(UiCommands, AControlGreyedOutWhileHeldCanStillBeReleased) {
  Run("press @Button\n");  // the top-most button: Close
  Run("press Canvas/Fire\n");
  // Being interactable is asked for when pressing, not when releasing. Otherwise a control
  // disabled during a hold would stay down with no way to lift the finger.
  world.FindByPath("Canvas/Fire")->GetComponent<ui::Button>()->interactable = false;
  auto lines = Run("release Menu_Controller.Fire_Hold(true)\nrelease @CloseMarker\n");
  EXPECT_TRUE(lines.empty()) << lines[0];
  EXPECT_FALSE(controller->firing);
  EXPECT_EQ(closeClicks, 1);
}

TEST_F(UiCommands, ProblemsWithTheTargetPrintAnErrorNamingIt) {
  log::Capture quiet;
  struct Case {
    const char* line;
    const char* error;
  };
  // The wording depends on how the target was given. A path or stick name can say that the thing
  // is hidden, while an action or a type is searched for among shown objects and so reports that
  // none was found.
  const Case cases[] = {
      {"tap Canvas/Shop", R"js({"error":"Canvas/Shop is not interactable"})js"},
      {"tap Menu_Controller.ButtonClicked(Shop)",
       R"js({"error":"Menu_Controller.ButtonClicked(Shop): its control is not interactable"})js"},
      {"press Canvas/Shop", R"js({"error":"Canvas/Shop is not interactable"})js"},
      {"tap Canvas/Hidden", R"js({"error":"Canvas/Hidden is hidden"})js"},
      {"tap Canvas/Nope", R"js({"error":"no object Canvas/Nope"})js"},
      {"tap Menu_Controller.ButtonClicked(Hidden)",
       R"js({"error":"no shown control calls Menu_Controller.ButtonClicked(Hidden)"})js"},
      {"tap @Nobody", R"js({"error":"unknown type Nobody"})js"},
      {"tap @Menu_Controller", R"js({"error":"no shown object carries Menu_Controller"})js"},
      {"tap Canvas/Title", R"js({"error":"Canvas/Title takes no pointer"})js"},
      {"release Canvas/Play", R"js({"error":"Canvas/Play is not pressed"})js"},
      {"release Nowhere", R"js({"error":"no object Nowhere"})js"},
      {"text Canvas/Stick", R"js({"error":"Canvas/Stick shows no text"})js"},
      {"text Nowhere", R"js({"error":"no object Nowhere"})js"},
      {"stick Nobody 0 1", R"js({"error":"no stick Nobody"})js"},
      {"stick \"Rotating Player\" 0 1", R"js({"error":"stick Rotating Player is hidden"})js"},
      {"stick-end Nobody", R"js({"error":"no stick Nobody"})js"},
  };
  for (const Case& c : cases) {
    // Starts at -1 so that a status of 0 must have come from the run.
    int status = -1;
    auto lines = Run(std::string(c.line) + "\n", &status);
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines[0], c.error) << c.line;
    EXPECT_EQ(status, 0) << c.line << " (keep going)";
  }
  EXPECT_TRUE(controller->calls.empty());
  EXPECT_EQ(world.frameCount(), 0) << "a command that failed ran no frame";
}

TEST_F(UiCommands, ACoveredControlCannotBePressedButCanStillBeLetGo) {
  log::Capture quiet;
  // Pressed before the panel exists, so the release further down acts on a control that is covered
  // by then.
  Run("press Canvas/Fire\n");
  // A modal panel over the play button and the fire button, as a dialog would be.
  GameObject* popup = world.FindByPath("Popup");
  GameObject* modal = GameObject::Create("Modal");
  modal->transform()->SetParent(popup->transform(), false);
  // Stretched over the whole pop-up canvas, which sorts above the main one, so everything on the
  // main canvas lies beneath it.
  modal->AddComponent<ui::RectTransform>()->Stretch();
  modal->AddComponent<ui::Image>();
  // As a child of the panel the close button lies on top of it and stays within reach, now under a
  // longer path.
  world.FindByPath("Popup/Close")->transform()->SetParent(modal->transform(), false);
  int status = -1;
  auto lines = Run(R"(tap Canvas/Play
tap Menu_Controller.ButtonClicked(Play)
press Canvas/Play/Label
release Canvas/Fire
buttons reachable
tap Popup/Modal/Close
)",
                   &status, /*keepGoing=*/false);
  // The last line has no "sticks" or "look" part: the panel covers them, and empty parts are left
  // out of the answer.
  const std::vector<std::string> expected = {
      R"js({"error":"Canvas/Play is covered by Popup/Modal"})js",
      R"js({"error":"Menu_Controller.ButtonClicked(Play) is covered by Popup/Modal"})js",
      R"js({"error":"Canvas/Play/Label is covered by Popup/Modal"})js",
      R"js({"buttons":[{"path":"Popup/Modal/Close","action":null,"interactable":true}]})js",
  };
  EXPECT_EQ(lines, expected);
  // Without keep-going an error turns the status into 1, yet the lines after it are still run, as
  // the final tap shows.
  EXPECT_EQ(status, 1);
  // The release falls on frame 2, so the three refused commands before it ran no frame.
  EXPECT_EQ(controller->calls, (Calls{{1, "fire on"}, {2, "fire off"}}))
      << "the play button heard nothing; the held fire button was let go";
  EXPECT_EQ(closeClicks, 1) << "the control on top is pressed as a finger would";
}

TEST_F(UiCommands, PressingTwiceIsAnErrorAndTheHoldStays) {
  // A hold belongs to the control, not to the words that named it, so a second name for the same
  // button is refused. The message repeats the target as the second line wrote it.
  auto lines = Run("press Canvas/Fire\npress Menu_Controller.Fire_Hold(true)\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"js({"error":"Menu_Controller.Fire_Hold(true) is already pressed"})js")
      << "the action finds the control the path pressed";
  EXPECT_TRUE(controller->firing);
}

TEST_F(UiCommands, TextShowsTheStringOfTheTextOrOfTheLabelUnderIt) {
  // The title carries its own text, the button's comes from its label child, and the object found
  // by @Watcher has neither. The answers echo the target as written.
  auto lines = Run("text Canvas/Title\ntext Canvas/Play\ntext @Watcher\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"js({"text":"Canvas/Title","value":"Mission 1"})js");
  EXPECT_EQ(lines[1], R"js({"text":"Canvas/Play","value":"Play"})js");
  EXPECT_EQ(lines[2], R"js({"error":"@Watcher shows no text"})js");
}

TEST_F(UiCommands, StickHoldsUntilStickEnd) {
  auto lines = Run("stick MovingPlayer 0 1\nframes 2\nstick-end MovingPlayer\nframes 2\n");
  EXPECT_TRUE(lines.empty());
  // The held stick reports its position again in every frame: frame 1 for the command and 2 and 3
  // for the wait. The end comes on frame 4, and the last two frames add no report.
  EXPECT_EQ(sticks,
            (std::vector<std::string>{"1 MovingPlayer 0.00,1.00", "2 MovingPlayer 0.00,1.00",
                                      "3 MovingPlayer 0.00,1.00", "4 end MovingPlayer"}));
  EXPECT_EQ(world.frameCount(), 6);
}

TEST_F(UiCommands, DragMovesAFingerOnTheLookAreaInOneFrame) {
  auto lines = Run("drag 30 -10\n");
  EXPECT_TRUE(lines.empty());
  // A drag takes three frames: finger down, finger moved, finger up. The movement shows in the
  // middle one alone, so the look turns by exactly the amount given.
  ASSERT_EQ(watcher->seen.size(), 3u);
  EXPECT_TRUE(watcher->seen[0].began) << "the centre is covered: the drag starts beside it";
  EXPECT_EQ(watcher->seen[0].delta, glm::vec2(0, 0));
  EXPECT_TRUE(watcher->seen[1].pressed);
  EXPECT_EQ(watcher->seen[1].delta, glm::vec2(30, -10));
  EXPECT_TRUE(watcher->seen[2].ended);
  EXPECT_EQ(watcher->seen[2].delta, glm::vec2(0, 0));
  EXPECT_EQ(closeClicks, 0);

  world.FindByPath("Look")->SetActive(false);
  lines = Run("drag 30 -10\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], R"js({"error":"drag: no look area on screen"})js");
}

TEST_F(UiCommands, ScriptedFingersPressControlsAndDragTheLookAreaTogether) {
  log::Capture quiet;
  // The optional last number is the finger, 0 when left out. Each successful line runs one frame,
  // so the seven of them take frames 1 to 7, while the two naming a finger that is not down run
  // none.
  auto lines = Run(R"(press-pointer 1150 600 1
press-pointer 900 500
move-pointer 930 490
release-pointer 930 490
release-pointer 1150 600 1
press-pointer 200 100 2
release-pointer 200 100 2
move-pointer 0 0 3
release-pointer 0 0
)");
  const std::vector<std::string> expected = {R"({"error":"finger 3 is not down"})",
                                             R"({"error":"finger 0 is not down"})"};
  EXPECT_EQ(lines, expected);
  // Finger 1 held the fire button from frame 1 to 5 while finger 0 looked around.
  EXPECT_EQ(controller->calls, (Calls{{1, "fire on"}, {5, "fire off"}, {7, "Play"}}));
  ASSERT_GE(watcher->seen.size(), 4u);
  EXPECT_TRUE(watcher->seen[1].began);
  EXPECT_EQ(watcher->seen[2].delta, glm::vec2(30, -10));
  EXPECT_TRUE(watcher->seen[3].ended);
  EXPECT_EQ(world.frameCount(), 7);
}

TEST_F(UiCommands, KeyBackIsHeldForOneFrame) {
  Run("key back\nframes 1\n");
  // The command runs two frames, one with the key down and one in which it comes up; the third
  // sample, from the extra frame, shows the key at rest.
  ASSERT_EQ(watcher->seen.size(), 3u);
  EXPECT_TRUE(watcher->seen[0].back && watcher->seen[0].backDown);
  EXPECT_TRUE(!watcher->seen[1].back && watcher->seen[1].backUp);
  EXPECT_TRUE(!watcher->seen[2].back && !watcher->seen[2].backUp);
}

TEST_F(UiCommands, WrongArgumentsAreMalformedLines) {
  // Malformed lines differ from target problems: they print no answer, give status 2 and leave a
  // message with the line number. A quoted word counts neither as a keyword nor as a number, and
  // values out of range, such as finger 10 or a drag of 1e7, are refused while the line is read.
  const char* cases[] = {"buttons now",
                         "buttons \"reachable\"",
                         "buttons reachable now",
                         "tap",
                         "tap a b",
                         "press",
                         "release a b",
                         "text",
                         "stick M 1",
                         "stick M x 1",
                         "stick M \"1\" 0",
                         "stick-end",
                         "drag 1",
                         "drag a b",
                         "key",
                         "key nosuchkey",
                         "key \"back\"",
                         "stick M 1e300 0",
                         "drag 1e7 0",
                         "press-pointer 1",
                         "press-pointer 1 2 10",
                         "press-pointer 1 2 x",
                         "move-pointer 1e300 0",
                         "release-pointer a b"};
  for (const char* bad : cases) {
    log::Capture quiet;
    int status = -1;
    auto lines = Run(std::string(bad) + "\n", &status, /*keepGoing=*/false);
    EXPECT_EQ(status, 2) << bad;
    EXPECT_TRUE(lines.empty()) << bad;
    EXPECT_NE(lastMalformed.find("line 1"), std::string::npos) << bad;
  }
}

// No interface is installed on this world. The commands that need one report an error, whereas
// `buttons` merely has nothing to list. The status is 1 for the errors, although the last line was
// still answered.
TEST(UiCommandsWithoutInterface, PointerCommandsSayNoInterfaceIsRunning) {
  World world;
  GameObject::Create("Thing");
  std::ostringstream out;
  ScriptDriver driver(world, out, [&] { world.Frame(1.0 / 60); });
  AddUiCommands(driver);
  std::istringstream in("tap Thing\nkey back\nbuttons\n");
  EXPECT_EQ(driver.Run(in, false), 1);
  EXPECT_EQ(out.str(),
            "{\"error\":\"no interface is running\"}\n{\"error\":\"no interface is running\"}\n"
            "{\"buttons\":[]}\n");
}

}  // namespace
}  // namespace rl
