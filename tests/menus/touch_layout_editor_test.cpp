// The touch-layout editor played as a player plays it: opened from the options screen's
// "Touch layout" page, a finger drags a control, the mouse drags the corner handle, two fingers
// pinch, the buttons mirror and reset, and only Save stores anything.
#include "menus/touch_layout_editor.h"

#include "core/game_options.h"
#include "core/touch_layout.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_system.h"
#include "menus/options_screen.h"
#include "menus_fixture.h"

namespace rl::test {
namespace {

constexpr int kTouchPage = 6;

class TouchLayoutEditorTest : public OptionsScreenFixture {
 protected:
  void Open() {
    ui::SetScreenSize(1280, 720);
    ASSERT_NO_FATAL_FAILURE(OpenOptions());
    screen->ShowPage(kTouchPage);
    Key(KeyCode::DownArrow);  // from the left-handed switch to "Edit the touch layout"
    Key(KeyCode::Return);
    editor = screen->touchEditor.get();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isOpen());
  }
  void Finger(int id, TouchAction a, glm::vec2 at) {
    ui->input().InjectTouch(id, a, at);
    world.Frame(kFrame);
  }
  /// The mouse as the window feeds it: its own position and button, and the left button's
  /// press and drag as the pointer finger 0.
  void Mouse(glm::vec2 at, bool held) {
    auto& in = ui->input();
    in.InjectMouseMove(at);
    if (held != mouseHeld_) in.InjectMouseButton(0, held);
    in.InjectTouch(0,
                   held == mouseHeld_ ? TouchAction::Move
                   : held             ? TouchAction::Down
                                      : TouchAction::Up,
                   at);
    mouseHeld_ = held;
    world.Frame(kFrame);
  }
  /// A finger down on the point, moved to another in steps, lifted.
  void Drag(glm::vec2 from, glm::vec2 to) {
    Finger(0, TouchAction::Down, from);
    for (int i = 1; i <= 4; ++i) Finger(0, TouchAction::Move, from + (to - from) * (i / 4.0f));
    Finger(0, TouchAction::Up, to);
  }
  GameObject* Part(const std::string& name) const {
    Transform* t = editor->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }
  glm::vec2 Centre(const std::string& name) const {
    return ui::RectCenter(ui::ComputeScreenRect(Part(name)));
  }
  void Press(const std::string& name) {
    const glm::vec2 at = Centre(name);
    Finger(5, TouchAction::Down, at);
    Finger(5, TouchAction::Up, at);
  }
  static int Index(const char* object) {
    return static_cast<int>(touch::FindControl(object) - touch::Controls().data());
  }
  static bool Stored(const std::string& key) { return Prefs::GetRaw(key).has_value(); }

  TouchLayoutEditor* editor = nullptr;
  bool mouseHeld_ = false;
};

TEST_F(TouchLayoutEditorTest, AFingerDragMovesAControlOnlyOnTheCanvasAndSaveStoresIt) {
  Open();
  EXPECT_FALSE(Stored("rl.touch.fire.x"));  // the Return that opened it saved nothing
  EXPECT_EQ(Centre("Fire"), glm::vec2(1155, 595));
  Drag({1155, 595}, {855, 395});
  EXPECT_EQ(editor->chosen(), Index("Fire"));
  EXPECT_NEAR(Centre("Fire").x, 855, 1e-2f);
  EXPECT_NEAR(Centre("Fire").y, 395, 1e-2f);
  EXPECT_FALSE(Stored("rl.touch.fire.x"));
  // Dragged far past the corner, it stops with its edge on the canvas's edge.
  Drag({855, 395}, {10, 715});
  const Rect r = ui::ComputeScreenRect(Part("Fire"));
  EXPECT_NEAR(r.x, 0, 1e-2f);
  EXPECT_NEAR(r.y + r.h, 720, 1e-2f);
  // It now overlaps the stick, and lies over it: the chosen control is the one a finger takes.
  Drag({120, 600}, {690, 360});
  EXPECT_EQ(Centre("MovingPlayer"), glm::vec2(175, 555));
  Press("Toolbar/Save");
  EXPECT_FALSE(editor->isOpen());
  EXPECT_TRUE(screenRoot->activeSelf());  // back on the options screen
  EXPECT_NEAR(Prefs::GetFloat("rl.touch.fire.x", 9), (655.0f - 1155.0f) / 1280.0f, 1e-4f);
  EXPECT_NEAR(Prefs::GetFloat("rl.touch.fire.y", 9), (395.0f - 595.0f) / 720.0f, 1e-4f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("rl.touch.jump.x", 9), 0.0f);
}

TEST_F(TouchLayoutEditorTest, TheMouseOnTheCornerHandleAndAPinchSizeTheChosenControl) {
  Open();
  Press("Grenade");  // chosen, not moved
  ASSERT_EQ(editor->chosen(), Index("Grenade"));
  EXPECT_EQ(Centre("Grenade"), glm::vec2(1022, 462));
  // The handle stands on the corner towards the middle of the screen.
  const glm::vec2 handle = Centre("Handle");
  EXPECT_LT(handle.x, 1022 - 43);
  EXPECT_LT(handle.y, 462 - 43);
  const glm::vec2 out = handle + (handle - glm::vec2(1022, 462)) * 0.5f;
  Mouse(handle, true);
  Mouse(handle + (out - handle) * 0.5f, true);
  Mouse(out, true);
  Mouse(out, false);
  const float grown = editor->draft().places[Index("Grenade")].scale;
  EXPECT_NEAR(grown, 1.5f, 1e-3f);
  EXPECT_NEAR(ui::ComputeScreenRect(Part("Grenade")).w, 86 * 1.5f, 1e-2f);
  EXPECT_NEAR(ui::ComputeScreenRect(Part("Grenade/Icon")).w, 86 * 0.62f * 1.5f, 1e-2f);

  // Two fingers on the jump button, moved apart from 40 to 60: half as large again.
  Finger(1, TouchAction::Down, {875, 635});
  Finger(2, TouchAction::Down, {915, 635});
  ASSERT_EQ(editor->chosen(), Index("Jump"));
  Finger(2, TouchAction::Move, {925, 635});
  Finger(2, TouchAction::Move, {935, 635});
  Finger(1, TouchAction::Up, {875, 635});
  Finger(2, TouchAction::Up, {935, 635});
  EXPECT_NEAR(editor->draft().places[Index("Jump")].scale, 1.5f, 1e-3f);
  EXPECT_EQ(Centre("Jump"), glm::vec2(895, 635));  // a pinch sizes, it does not move
  // Pinched far apart, the size stops at its largest.
  Finger(1, TouchAction::Down, {885, 635});
  Finger(2, TouchAction::Down, {905, 635});
  Finger(2, TouchAction::Move, {1200, 635});
  Finger(1, TouchAction::Up, {885, 635});
  Finger(2, TouchAction::Up, {1200, 635});
  EXPECT_FLOAT_EQ(editor->draft().places[Index("Jump")].scale, touch::kMaxScale);
  // Escape: nothing was stored, and the options screen stays.
  Key(KeyCode::Escape);
  EXPECT_FALSE(editor->isOpen());
  EXPECT_TRUE(screenRoot->activeSelf());
  EXPECT_FALSE(Stored("rl.touch.grenade.scale"));
}

TEST_F(TouchLayoutEditorTest, MirrorOpacityAndResetChangeTheDraftAndSaveStoresThem) {
  Open();
  Press("Toolbar/Mirror");
  EXPECT_TRUE(editor->draft().mirror);
  EXPECT_EQ(Centre("Fire"), glm::vec2(125, 595));
  EXPECT_EQ(Centre("MovingPlayer").x, 1280 - 175);
  EXPECT_EQ(Centre("Pause"), glm::vec2(1224, 56));  // the top row stays
  // Dragged while mirrored, a control lands under the finger.
  Drag({125, 595}, {325, 495});
  EXPECT_NEAR(Centre("Fire").x, 325, 1e-2f);
  editor->SetOpacity(0.4f);
  EXPECT_FLOAT_EQ(Part("Fire")->GetComponent<ui::Image>()->color.a, 0.7f * 0.4f);
  Press("Toolbar/OpacityForAll");
  for (const touch::Place& p : editor->draft().places) EXPECT_FLOAT_EQ(p.opacity, 0.4f);
  Press("Toolbar/Save");
  EXPECT_EQ(Prefs::GetInt(options::kTouchMirror, 0), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("rl.touch.pause.opacity", 1), 0.4f);

  screen->EditTouchLayout();
  EXPECT_NEAR(Centre("Fire").x, 325, 1e-2f);  // the stored layout, mirrored
  Press("Toolbar/Reset");
  EXPECT_EQ(editor->draft(), touch::Defaults());
  EXPECT_EQ(Centre("Fire"), glm::vec2(1155, 595));
  Press("Toolbar/Save");
  EXPECT_EQ(touch::Load(), touch::Defaults());
}

}  // namespace
}  // namespace rl::test
