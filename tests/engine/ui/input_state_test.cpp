/*
 * Feeds raw input events to an InputState and checks what each frame shows of them. Injected
 * events wait until BeginFrame, which applies as many as one frame can show and leaves the rest
 * for later frames. A press and its release, or a loss of focus and its return, are thus both seen
 * even if they arrive together. The last cases cover the static Input functions, which read the
 * state made current, and the names of keys.
 */
#include <gtest/gtest.h>

#include "engine/ui/input_state.h"

namespace rl {
namespace {

TEST(InputState, PressAndReleaseInOneFrameAreSeenInTwoFrames) {
  InputState in;
  in.InjectKey(KeyCode::Escape, true);
  in.InjectKey(KeyCode::Escape, false);
  EXPECT_FALSE(in.key(KeyCode::Escape));  // nothing before the frame starts
  in.BeginFrame();
  EXPECT_TRUE(in.keyDown(KeyCode::Escape));
  EXPECT_TRUE(in.key(KeyCode::Escape));
  // The release is still waiting: applied now, it would hide the press from code that looks once a
  // frame.
  EXPECT_FALSE(in.keyUp(KeyCode::Escape));
  in.BeginFrame();
  EXPECT_FALSE(in.keyDown(KeyCode::Escape));
  EXPECT_TRUE(in.keyUp(KeyCode::Escape));
  EXPECT_FALSE(in.key(KeyCode::Escape));
  in.BeginFrame();
  EXPECT_FALSE(in.keyUp(KeyCode::Escape));
  // Nothing may stay queued once both events have had their frame.
  EXPECT_EQ(in.pending(), 0u);
}

TEST(InputState, TouchGoesThroughItsPhasesWithPerFrameMovement) {
  InputState in;
  in.InjectTouch(4, TouchAction::Down, {100, 100});
  in.BeginFrame();
  ASSERT_EQ(in.touches().size(), 1u);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(in.touches()[0].fingerId, 4);

  in.InjectTouch(4, TouchAction::Move, {110, 100});
  in.InjectTouch(4, TouchAction::Move, {115, 90});
  in.InjectTouch(4, TouchAction::Up, {115, 90});  // waits: the move gets a frame of its own
  in.BeginFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
  // The two moves are merged into one step from the last frame's position: (115, 90) - (100, 100)
  // = (15, -10).
  EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(15, -10));
  EXPECT_EQ(in.touches()[0].startPosition, glm::vec2(100, 100));

  in.BeginFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(0, 0));
  in.BeginFrame();
  // An ended touch is listed for exactly one frame.
  EXPECT_TRUE(in.touches().empty());

  in.InjectTouch(9, TouchAction::Move, {1, 1});  // never went down: ignored
  in.BeginFrame();
  EXPECT_TRUE(in.touches().empty());
}

TEST(InputState, HeldFingerIsStationaryAndReleaseAllLetsEverythingGo) {
  InputState in;
  in.InjectTouch(0, TouchAction::Down, {5, 5});
  in.InjectKey(KeyCode::W, true);
  in.InjectMouseButton(0, true);
  in.BeginFrame();
  // A second frame without events turns Began into Stationary.
  in.BeginFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  in.ReleaseAll();
  // ReleaseAll also shows at the next frame, as ordinary releases that game code can react to.
  in.BeginFrame();
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(in.keyUp(KeyCode::W));
  EXPECT_TRUE(in.mouseButtonUp(0));
}

TEST(InputState, FocusLossAndRegainFedTogetherAreSeenInTwoFrames) {
  InputState in;
  in.MakeCurrent();
  // A new state starts out focused, so the first loss counts as a change.
  EXPECT_TRUE(Input::hasFocus());
  in.InjectFocus(false);
  in.InjectFocus(true);
  in.BeginFrame();
  EXPECT_FALSE(Input::hasFocus());
  // focusLost holds for the one frame in which the loss is seen.
  EXPECT_TRUE(Input::focusLost());
  in.BeginFrame();
  EXPECT_TRUE(Input::hasFocus());
  EXPECT_FALSE(Input::focusLost());
  in.InjectFocus(true);  // no change: no loss
  in.BeginFrame();
  EXPECT_TRUE(Input::hasFocus());
  EXPECT_FALSE(Input::focusLost());
}

TEST(InputState, CurrentStateIsWhatInputReads) {
  {
    // Lives in its own block so that it is destroyed while it is the current state.
    InputState in;
    in.MakeCurrent();
    in.InjectKey(KeyCode::Space, true);
    in.BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::anyKey());
  }
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));  // the state went away: an empty one answers
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(KeyNames, RoundTripAndAliases) {
  // Covers the values from 1 up to Count, so a key added without a name of its own, or with one
  // that reads back as another key, fails here.
  for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
    const auto key = static_cast<KeyCode>(k);
    EXPECT_EQ(KeyCodeFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyCodeFromName("back"), KeyCode::Escape);
  EXPECT_EQ(KeyCodeFromName("f11"), KeyCode::F11);
  EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
  EXPECT_EQ(KeyCodeFromName("Hyper"), std::nullopt);
}

}  // namespace
}  // namespace rl
