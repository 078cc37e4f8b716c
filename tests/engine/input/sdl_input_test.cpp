// SDL events into the input state: synthetic events through the translator,
// SDL's own queue through the input phase, and a virtual game controller.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/sdl_input.h"
#include "platform/application.h"
#include "platform/log.h"

namespace rl {
namespace {

SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  // The zeroed event leaves "which" at 0, so the translator takes it for a real mouse and not for
  // one that SDL derives from touches.
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not as pixels. The default
// touch device 7 is the one the tests pass to FingerIdOf.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Key(bool down, SDL_Scancode s, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  // Just the scancode is filled in, so a test that passes shows that the key was recognised by its
  // place on the keyboard and not by the character it types.
  e.key.keysym.scancode = s;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

struct SdlInputTest : ::testing::Test {
  static void SetUpTestSuite() {
    // The dummy drivers let the tests run with no display or sound device. They must be in the
    // environment before SDL starts, since SDL reads them when it sets up those subsystems.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");  // no real devices in the way
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    // SDL's queue belongs to the process, so events left by an earlier test would otherwise be
    // polled in this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Window and drawable have the same size here, so mouse coordinates pass through unscaled
    // unless a test sets other sizes.
    input.SetWindowSize({1280, 720}, {1280, 720});
  }

  // Gives null when no current touch has the id. The pointer refers to the current frame's list,
  // so look the touch up again after BeginFrame.
  const Touch* TouchById(int id) const {
    for (const Touch& t : state.touches())
      if (t.fingerId == id) return &t;
    return nullptr;
  }

  // Must stay above the translator, which is bound to this state when it is constructed.
  InputState state;
  SdlInput input{state};
};

TEST_F(SdlInputTest, LeftMouseButtonIsTouchZeroThroughEveryPhase) {
  input.Handle(MouseButton(true, 10, 20));
  // Handle feeds events in, and BeginFrame turns what arrived since the last call into one frame's
  // state, so the checks come after it.
  state.BeginFrame();
  ASSERT_EQ(state.touches().size(), 1u);
  EXPECT_EQ(state.touches()[0].fingerId, 0);
  EXPECT_EQ(state.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(state.touches()[0].position, glm::vec2(10, 20));
  EXPECT_TRUE(state.mouseButtonDown(0));

  input.Handle(MouseMotion(13, 24));
  // Two motions in one frame become a single move: from (10, 20) to (15, 25) the delta is (5, 5),
  // not the last step of (2, 1).
  input.Handle(MouseMotion(15, 25));
  state.BeginFrame();
  ASSERT_EQ(state.touches().size(), 1u);
  EXPECT_EQ(state.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(state.touches()[0].deltaPosition, glm::vec2(5, 5));
  EXPECT_EQ(state.mousePosition(), glm::vec2(15, 25));

  // A frame with no events: the held touch stays in the list but turns Stationary, and its delta
  // goes back to zero.
  state.BeginFrame();
  EXPECT_EQ(state.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(state.touches()[0].deltaPosition, glm::vec2(0, 0));

  input.Handle(MouseButton(false, 15, 25));
  state.BeginFrame();
  ASSERT_EQ(state.touches().size(), 1u);
  EXPECT_EQ(state.touches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(state.mouseButtonUp(0));
  // Ended is reported for one frame, and the next one drops the touch from the list.
  state.BeginFrame();
  EXPECT_TRUE(state.touches().empty());
}

TEST_F(SdlInputTest, OtherButtonsAndMotionWithoutAPressMakeNoTouch) {
  input.Handle(MouseMotion(30, 40));
  input.Handle(MouseButton(true, 30, 40, SDL_BUTTON_RIGHT));
  input.Handle(MouseButton(true, 30, 40, SDL_BUTTON_MIDDLE));
  state.BeginFrame();
  EXPECT_TRUE(state.touches().empty());
  // The engine counts right as 1 and middle as 2, whereas SDL's own constants number middle 2 and
  // right 3, so the translator has to map them.
  EXPECT_TRUE(state.mouseButtonDown(1));
  EXPECT_TRUE(state.mouseButtonDown(2));
  EXPECT_FALSE(state.mouseButton(0));
}

TEST_F(SdlInputTest, MouseEventsMadeFromTouchesAreIgnored) {
  // SDL can mirror touches as mouse events and the mouse as a finger, marking both with special
  // ids. If either mirror got through, one press would count twice.
  input.Handle(MouseMotion(50, 60, SDL_TOUCH_MOUSEID));
  SDL_Event press = MouseButton(true, 50, 60);
  press.button.which = SDL_TOUCH_MOUSEID;
  input.Handle(press);
  SDL_Event mirrored = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  input.Handle(mirrored);
  state.BeginFrame();
  EXPECT_TRUE(state.touches().empty());
  EXPECT_FALSE(state.mouseButton(0));
  EXPECT_EQ(state.mousePosition(), glm::vec2(0, 0));
}

TEST_F(SdlInputTest, HighDpiMouseIsScaledToDrawablePixels) {
  // The drawable is twice the window in both directions, so a press at (10, 20) lands on pixel
  // (20, 40).
  input.SetWindowSize({640, 360}, {1280, 720});
  input.Handle(MouseButton(true, 10, 20));
  state.BeginFrame();
  ASSERT_EQ(state.touches().size(), 1u);
  EXPECT_EQ(state.touches()[0].position, glm::vec2(20, 40));
}

TEST_F(SdlInputTest, FingersGetSmallStableIdsAndWindowPixels) {
  input.Handle(Finger(SDL_FINGERDOWN, 1001, 0.5f, 0.25f));
  input.Handle(Finger(SDL_FINGERDOWN, 1002, 0.1f, 0.9f));
  state.BeginFrame();
  // SDL's finger ids can be large, so they are mapped to small ones. These start at 1 because
  // touch 0 is the left mouse button.
  EXPECT_EQ(input.FingerIdOf(7, 1001), 1);
  EXPECT_EQ(input.FingerIdOf(7, 1002), 2);
  ASSERT_NE(TouchById(1), nullptr);
  ASSERT_NE(TouchById(2), nullptr);
  // 0.5 of 1280 is 640 and 0.25 of 720 is 180.
  EXPECT_EQ(TouchById(1)->position, glm::vec2(640, 180));
  EXPECT_EQ(TouchById(2)->phase, TouchPhase::Began);

  // The first finger moves and lifts; the second one stays where it is.
  input.Handle(Finger(SDL_FINGERMOTION, 1001, 0.5f, 0.5f));
  // The move and the lift arrive in the same frame. The move is shown first and Ended follows a
  // frame later, so a reader does not lose the last movement.
  input.Handle(Finger(SDL_FINGERUP, 1001, 0.5f, 0.5f));
  state.BeginFrame();
  EXPECT_EQ(TouchById(1)->phase, TouchPhase::Moved);
  // From 0.25 to 0.5 of the height is a quarter of 720, hence 180 pixels.
  EXPECT_EQ(TouchById(1)->deltaPosition, glm::vec2(0, 180));
  EXPECT_EQ(TouchById(2)->phase, TouchPhase::Stationary);
  state.BeginFrame();
  EXPECT_EQ(TouchById(1)->phase, TouchPhase::Ended);
  // The id is given up once the touch has ended, and the lookup then answers -1.
  EXPECT_EQ(input.FingerIdOf(7, 1001), -1);

  // A new finger takes the lowest free id; the held one keeps its own.
  input.Handle(Finger(SDL_FINGERDOWN, 1003, 1.5f, -0.5f));  // clamped to the window
  state.BeginFrame();
  EXPECT_EQ(input.FingerIdOf(7, 1003), 1);
  ASSERT_NE(TouchById(1), nullptr);
  EXPECT_EQ(TouchById(1)->phase, TouchPhase::Began);
  // 1.5 is held to 1 and -0.5 to 0, which puts the touch on the window's top right corner.
  EXPECT_EQ(TouchById(1)->position, glm::vec2(1280, 0));
  EXPECT_EQ(TouchById(2)->fingerId, 2);

  // Moves and lifts of a finger never seen going down are dropped.
  input.Handle(Finger(SDL_FINGERMOTION, 4242, 0.3f, 0.3f));
  input.Handle(Finger(SDL_FINGERUP, 4242, 0.3f, 0.3f));
  state.BeginFrame();
  // The two held fingers are still there and finger 4242 has added nothing.
  EXPECT_EQ(state.touches().size(), 2u);
}

TEST_F(SdlInputTest, KeysByPlaceWithTheBackKeyAndNoRepeats) {
  struct Case {
    SDL_Scancode scancode;
    KeyCode key;
  };
  // Several places can share one key: Escape and the back button both read as Escape, and the
  // keypad's Enter as Return.
  const Case cases[] = {{SDL_SCANCODE_W, KeyCode::W},
                        {SDL_SCANCODE_A, KeyCode::A},
                        {SDL_SCANCODE_Z, KeyCode::Z},
                        {SDL_SCANCODE_1, KeyCode::Alpha1},
                        {SDL_SCANCODE_9, KeyCode::Alpha9},
                        {SDL_SCANCODE_0, KeyCode::Alpha0},
                        {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
                        {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
                        {SDL_SCANCODE_F1, KeyCode::F1},
                        {SDL_SCANCODE_F12, KeyCode::F12},
                        {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
                        {SDL_SCANCODE_SPACE, KeyCode::Space},
                        {SDL_SCANCODE_KP_ENTER, KeyCode::Return}};
  for (const Case& c : cases) {
    // A new state and translator per case, so that no key held or released in one case can affect
    // the next.
    InputState fresh;
    SdlInput feed(fresh);
    feed.Handle(Key(true, c.scancode));
    fresh.BeginFrame();
    EXPECT_TRUE(fresh.keyDown(c.key)) << SDL_GetScancodeName(c.scancode);
    // The system sends further key-down events while a key is held. The key must go on reading as
    // held without counting as pressed again.
    feed.Handle(Key(true, c.scancode, /*repeat=*/true));
    fresh.BeginFrame();
    EXPECT_TRUE(fresh.key(c.key)) << SDL_GetScancodeName(c.scancode);
    EXPECT_FALSE(fresh.keyDown(c.key)) << "a repeat is no new press";
    feed.Handle(Key(false, c.scancode));
    fresh.BeginFrame();
    EXPECT_TRUE(fresh.keyUp(c.key)) << SDL_GetScancodeName(c.scancode);
  }
  input.Handle(Key(true, SDL_SCANCODE_CAPSLOCK));  // not a game key
  state.BeginFrame();
  // A key with no counterpart in the engine must not even count towards anyKey.
  EXPECT_FALSE(state.anyKey());
}

TEST_F(SdlInputTest, WheelSumsPreciseStepsAndHonoursFlippedDirection) {
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  // The precise field carries fractions of a step: two events of 1.5 in one frame add up to 3.
  w.wheel.preciseY = 1.5f;
  input.Handle(w);
  input.Handle(w);
  state.BeginFrame();
  EXPECT_EQ(state.mouseScrollDelta(), glm::vec2(0, 3));
  // With the flipped direction SDL reports the opposite sign, so the translator negates it and 1.5
  // becomes -1.5.
  w.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  input.Handle(w);
  state.BeginFrame();
  EXPECT_EQ(state.mouseScrollDelta(), glm::vec2(0, -1.5f));
  // The scroll belongs to a single frame and is zero again when no wheel event arrives.
  state.BeginFrame();
  EXPECT_EQ(state.mouseScrollDelta(), glm::vec2(0, 0));
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfKeysFingersAndTheMouseTouch) {
  input.Handle(Key(true, SDL_SCANCODE_W));
  input.Handle(MouseButton(true, 5, 5));
  input.Handle(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
  state.BeginFrame();
  // Two touches, the mouse's and the finger's; the W key is held as well but makes none.
  ASSERT_EQ(state.touches().size(), 2u);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(state.focused());
  // The matching releases may never reach a window without focus, so losing it has to release the
  // key and end both touches, or they would stay held.
  input.Handle(focus);
  state.BeginFrame();
  EXPECT_FALSE(state.focused());
  EXPECT_TRUE(state.focusLost());
  EXPECT_TRUE(state.keyUp(KeyCode::W));
  for (const Touch& t : state.touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
  state.BeginFrame();
  EXPECT_TRUE(state.touches().empty());
  // The finger's id is free again, so late events from that finger would find nothing to move.
  EXPECT_EQ(input.FingerIdOf(7, 9), -1);
  // The mouse button that is still physically down moves no finger now.
  input.Handle(MouseMotion(50, 50));
  state.BeginFrame();
  EXPECT_TRUE(state.touches().empty());
  EXPECT_FALSE(state.focusLost());  // one frame only
  focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  input.Handle(focus);
  state.BeginFrame();
  EXPECT_TRUE(state.focused());
}

TEST_F(SdlInputTest, TheInterfacesInputPhasePollsSdlWithTheWindowFirst) {
  // The quit request is kept for the whole process, so it is cleared before the test and again
  // after its checks.
  Application::ResetForTests();
  World world;
  auto ui = ui::InstallUi(world);
  // The interface has to exist first, because the SDL pump attaches to it and runs in its input
  // phase.
  auto installed = InstallSdlInput(*ui);
  int seen = 0;
  // The window sees an event before the translator does. Returning true consumes it, so F11 stops
  // here while W and the quit event go on.
  installed->onEvent = [&](const SDL_Event& e) {
    ++seen;
    return e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11;  // the window's key
  };
  SDL_Event f11 = Key(true, SDL_SCANCODE_F11);
  SDL_Event w = Key(true, SDL_SCANCODE_W);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&f11);
  SDL_PushEvent(&w);
  SDL_PushEvent(&quit);
  world.Frame(1.0 / 60);  // polled and applied in the same input phase
  const InputState& now = InputState::Current();
  // During the frame the current state is the interface's own, so the static Input calls and this
  // reference read the same data.
  EXPECT_EQ(&now, &ui->input());
  // At least three, not exactly three, because SDL may add events of its own to the queue.
  EXPECT_GE(seen, 3);
  EXPECT_TRUE(now.keyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_FALSE(now.key(KeyCode::F11)) << "consumed by the window";
  EXPECT_TRUE(Application::quitRequested());
  Application::ResetForTests();

  // Once the pump is gone, the interface still runs but nothing is polled.
  installed.reset();
  // With the pump destroyed, this release stays in SDL's queue and W still reads as held; the
  // flush in SetUp clears it away before another test.
  SDL_Event up = Key(false, SDL_SCANCODE_W);
  SDL_PushEvent(&up);
  world.Frame(1.0 / 60);
  EXPECT_TRUE(now.key(KeyCode::W));
}

// A virtual controller is a real SDL game controller: hot plug, axes, buttons.
struct SdlGamepadTest : SdlInputTest {
  static void SetUpTestSuite() {
    // The base comes first, because its hint about real devices has to be set before the
    // controller subsystem starts. Teardown goes in the reverse order.
    SdlInputTest::SetUpTestSuite();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() {
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SdlInputTest::TearDownTestSuite();
  }

  /// Attaches a pad and returns its device index.
  int Attach() {
    // The pad has the full set of controller axes and buttons and no hats, so the d-pad is driven
    // through buttons.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                          SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(index, 0) << SDL_GetError();
    return index;
  }
  SDL_Joystick* Opened(int index) {
    // SDL finds just joysticks that are already open by instance id, so this gives null until a
    // Pump has let the translator open the pad.
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  }
  /// Device indices shift when a pad before it goes: detach by instance.
  void Detach(SDL_Joystick* j) {
    // Read once, before anything is detached, since the instance id stays with the pad while its
    // index may change.
    const SDL_JoystickID id = SDL_JoystickInstanceID(j);
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
  void Pump() {
    // Poll takes SDL's waiting events into the translator, and BeginFrame then publishes them.
    // Without both, a change to the virtual pad would not show in the state.
    input.Poll();
    state.BeginFrame();
  }
};

TEST_F(SdlGamepadTest, HotPlugAxesWithDeadZoneAndButtons) {
  log::Capture quiet;  // "gamepad connected" lines
  const int index = Attach();
  Pump();
  ASSERT_TRUE(state.gamepadConnected());
  ASSERT_EQ(input.gamepadCount(), 1);
  SDL_Joystick* j = Opened(index);
  ASSERT_NE(j, nullptr);

  struct AxisCase {
    SDL_GameControllerAxis axis;
    Sint16 value;
    GamepadAxis read;
    float expected;
  };
  // Values stay on the pad between rows, so each stick axis goes back to 0 before the next one is
  // tried. -16384 is half the range: after the 0.2 dead zone the rest is stretched to 0.3 / 0.8 =
  // 0.375. SDL counts down as positive on the Y axis, hence the change of sign there. A trigger at
  // 0 is half pulled.
  const AxisCase cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, GamepadAxis::LeftX, 1.0f},
      {SDL_CONTROLLER_AXIS_LEFTX, 3000, GamepadAxis::LeftX, 0.0f},       // inside the dead zone
      {SDL_CONTROLLER_AXIS_LEFTX, -16384, GamepadAxis::LeftX, -0.375f},  // (0.5 - 0.2) / 0.8
      {SDL_CONTROLLER_AXIS_LEFTX, 0, GamepadAxis::LeftX, 0.0f},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, GamepadAxis::LeftY, 1.0f},  // pushed away: up
      {SDL_CONTROLLER_AXIS_LEFTY, 0, GamepadAxis::LeftY, 0.0f},
      {SDL_CONTROLLER_AXIS_RIGHTX, -32768, GamepadAxis::RightX, -1.0f},
      {SDL_CONTROLLER_AXIS_RIGHTX, 0, GamepadAxis::RightX, 0.0f},
      // A virtual pad's trigger spans the whole joystick range: -32768 is released.
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, GamepadAxis::RightTrigger, 1.0f},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, GamepadAxis::RightTrigger,
       0.4737f},  // (0.5 - 0.05) / 0.95
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -30802, GamepadAxis::RightTrigger,
       0.0f},  // 0.03: dead zone
  };
  for (const AxisCase& c : cases) {
    SDL_JoystickSetVirtualAxis(j, c.axis, c.value);
    Pump();
    EXPECT_NEAR(state.gamepadAxis(c.read), c.expected, 1e-3f)
        << SDL_GameControllerGetStringForAxis(c.axis) << " " << c.value;
  }

  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  Pump();
  EXPECT_TRUE(state.gamepadButtonDown(GamepadButton::South));
  EXPECT_TRUE(state.gamepadButtonDown(GamepadButton::DPadLeft));
  // A is released while the d-pad button stays down, so one is reported as up and the other as
  // held. It is still held when the pad is unplugged below.
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
  Pump();
  EXPECT_TRUE(state.gamepadButtonUp(GamepadButton::South));
  EXPECT_TRUE(state.gamepadButton(GamepadButton::DPadLeft));

  // Unplugged while a stick is deflected and a button held: all let go.
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  Pump();
  ASSERT_NEAR(state.gamepadAxis(GamepadAxis::LeftX), 1.0f, 1e-3f);
  Detach(j);
  // The pad can no longer send releases, so the translator has to clear its buttons and axes when
  // it sees the removal.
  Pump();
  EXPECT_FALSE(state.gamepadConnected());
  EXPECT_EQ(input.gamepadCount(), 0);
  EXPECT_FALSE(state.gamepadButton(GamepadButton::DPadLeft));
  EXPECT_EQ(state.gamepadAxis(GamepadAxis::LeftX), 0.0f);
}

TEST_F(SdlGamepadTest, TheNextPadTakesOverAsItStands) {
  log::Capture quiet;
  const int first = Attach();
  Pump();
  // The first pad is already in use by now; plugging in another raises the count but does not take
  // over from it.
  const int second = Attach();
  Pump();
  ASSERT_EQ(input.gamepadCount(), 2);
  // Both pointers are looked up before a detach, because the indices may shift after it.
  SDL_Joystick* a = Opened(first);
  SDL_Joystick* b = Opened(second);
  ASSERT_TRUE(a && b);
  SDL_JoystickSetVirtualButton(b, SDL_CONTROLLER_BUTTON_Y, 1);  // the idle pad is not heard
  SDL_JoystickSetVirtualAxis(b, SDL_CONTROLLER_AXIS_RIGHTY, 32767);
  Pump();
  EXPECT_FALSE(state.gamepadButton(GamepadButton::North));
  EXPECT_EQ(state.gamepadAxis(GamepadAxis::RightY), 0.0f);

  // The second pad's button and stick were set while it was idle, and no new event repeats them.
  // The takeover therefore has to read the pad's present state.
  Detach(a);
  Pump();
  Pump();  // a takeover may release and press in two frames
  EXPECT_TRUE(state.gamepadConnected());
  EXPECT_TRUE(state.gamepadButton(GamepadButton::North));
  // The stick is fully down, 32767 to SDL, which reads as -1 because up is positive here.
  EXPECT_NEAR(state.gamepadAxis(GamepadAxis::RightY), -1.0f, 1e-3f);
  // With no pad left to take over, the state reports none connected.
  Detach(b);
  Pump();
  EXPECT_FALSE(state.gamepadConnected());
}

}  // namespace
}  // namespace rl
