/*
 * Builds the options window, the touch-layout editor and the frame-rate counter as trees of
 * interface objects. Each button names its operation as text, such as "Options_Screen.Back()", and
 * calls the component on its screen's root. Each line that can be changed or pressed is also
 * recorded in the screen's `rows`, with its page, object and key or binding number, which is how
 * Options_Screen finds it again. Tabs and pages are made first because the rows are placed inside
 * them, and the roots are hidden once they are filled.
 */
#include "content/options_builder.h"

#include <algorithm>

#include <string>

#include "content/touch_looks.h"
#include "content/ui_parts.h"
#include "core/game_options.h"
#include "kit/desktop/desktop_controls.h"
#include "kit/fps/input_control.h"
#include "menus/frame_rate_counter.h"
#include "menus/options_screen.h"
#include "menus/touch_layout_editor.h"
#include "platform/ui.h"

namespace rl {

using namespace ui_parts;

namespace {

// The interface colours: dark slate panels, one orange accent, a dimmed backdrop.
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
constexpr glm::vec4 kPanel{0.090f, 0.106f, 0.125f, 1.0f};  // #171B20
constexpr glm::vec4 kRow{0.141f, 0.165f, 0.192f, 1.0f};    // #242A31
constexpr glm::vec4 kCell{0.20f, 0.23f, 0.27f, 1.0f};
constexpr glm::vec4 kAccent{0.816f, 0.541f, 0.165f, 1.0f};  // #D08A2A
constexpr glm::vec4 kMuted{0.70f, 0.74f, 0.78f, 1.0f};
constexpr glm::vec2 kTopLeft{0.0f, 0.0f};
constexpr glm::vec2 kTop{0.5f, 0.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kWindowSize{1060, 660};
// A full row takes 46 + 5 = 51 units. The pages start 128 below the window's top and stop 90 above
// its bottom, which leaves room there for the status line, the hint and the Back button.
constexpr float kPageTop = 128, kRowHeight = 46, kRowGap = 5, kRowWidth = 980;

/// The screen's pages in tab order; the options' own pages map onto them.
constexpr const char* kPageNames[] = {"Sound",         "Controls", "Bindings",    "Display",
                                      "Accessibility", "Game",     "Touch layout"};
// Positions in kPageNames; reordering the names means changing these and kMap as well.
constexpr int kBindingsPage = 2, kTouchPage = 6;
// The map is indexed by the enum's value and skips 2, since the bindings page has no option rows:
// value 2 goes to tab 3, "Display". A new options page needs an entry here, or the read runs past
// the array.
int ScreenPage(options::Page p) {
  constexpr int kMap[] = {0, 1, 3, 4, 5, 6};
  return kMap[static_cast<int>(p)];
}

// Op("ShowPage", "3") gives "Options_Screen.ShowPage(3)"; an empty argument leaves "()".
std::string Op(const std::string& op, const std::string& arg) {
  return "Options_Screen." + op + "(" + arg + ")";
}

// The offset assumes that the rows above have the same height, so one page must use one height for
// all its option rows.
GameObject* RowBox(GameObject* page, const std::string& name, int index, float height) {
  GameObject* row = Element(page, name, kTop, {0, index * (height + kRowGap)}, {kRowWidth, height});
  row->AddComponent<ui::Image>()->color = kRow;
  return row;
}

// A page's rows keep their full height while they fit; a longer page packs them closer (never
// lower than the arrow buttons) so that the last row stays clear of the Back button.
float RowHeightFor(int rows) {
  // 660 - 128 - 90 = 442 units. Eight rows would get 50.25 each and are capped at 46; nine get
  // 44.1, ten get 39.2. Eleven would get 35.2 and are held at 38, so the fit holds up to ten rows.
  constexpr float kPageHeight = kWindowSize.y - kPageTop - 90;
  if (rows <= 0) return kRowHeight;
  return std::clamp(kPageHeight / static_cast<float>(rows) - kRowGap, 38.0f, kRowHeight);
}

// Builds one option's line and records it. The option's key serves three times: as the row
// object's name, as the argument of Decrease and Increase, and as the key in the recorded Row.
void OptionRow(Options_Screen* screen, GameObject* root, GameObject* page, int pageIndex,
               const options::Spec& spec, int index, float height) {
  const std::string key(spec.key);
  GameObject* row = RowBox(page, key, index, height);
  Label(row, "Caption", {0.0f, 0.5f}, {24, 0}, {480, height}, std::string(spec.caption), 22,
        ui::TextAnchor::MiddleLeft);
  // Offsets run from the row's right edge with gaps of 8: the right arrow ends at 12 + 44 = 56,
  // the value field spans 64 to 392, and this arrow starts at 400. Widening one means moving its
  // neighbours.
  MakeButton(row, "Decrease", {1.0f, 0.5f}, {-400, 0}, {44, 38}, "", "arrow_left", kAccent)
      ->BindClick(root, Op("Decrease", key));
  MakeButton(row, "Increase", {1.0f, 0.5f}, {-12, 0}, {44, 38}, "", "arrow_right", kAccent)
      ->BindClick(root, Op("Increase", key));
  GameObject* field = Element(row, "Value", {1.0f, 0.5f}, {-64, 0}, {328, 38});
  field->AddComponent<ui::Image>()->color = kCell;
  Options_Screen::Row r;
  r.kind = Options_Screen::RowKind::Option;
  r.page = pageIndex;
  r.object = row;
  r.key = key;
  // Only a range gets a fill bar; for other kinds `bar` keeps its default. The bar is made before
  // the text so that the text lies over it, and it is translucent to keep the value readable.
  if (spec.kind == options::Kind::Range) {
    ui::Image* bar = FullPanel(field, "Bar", glm::vec4(kAccent.r, kAccent.g, kAccent.b, 0.45f))
                         ->GetComponent<ui::Image>();
    bar->fillMethod = FillMethod::Horizontal;
    bar->raycastTarget = false;
    r.bar = bar;
  }
  // Empty for now: the row keeps the pointer through which the text can be filled in later.
  ui::Text* value = Label(field, "Text", kCentre, {0, 0}, {320, 38}, "", 21);
  r.value = value;
  screen->rows.push_back(r);
}

// Lays out a denser table than the option pages: rows of 24 with a gap of 1, starting 22 down to
// clear the headings. Each action adds two entries to `rows`, one for each device, because each
// cell is chosen and bound by itself.
void BindingsPage(Options_Screen* screen, GameObject* root, GameObject* page) {
  constexpr float kHeight = 24, kCellWidth = 260;
  // The headings' x of 420 and 700 must match the cells' 420 + device * 280 below.
  Label(page, "KeyHeading", kTopLeft, {420, -6}, {kCellWidth, 24}, "Keyboard / mouse", 18,
        ui::TextAnchor::MiddleCenter, kMuted);
  Label(page, "PadHeading", kTopLeft, {700, -6}, {kCellWidth, 24}, "Gamepad", 18,
        ui::TextAnchor::MiddleCenter, kMuted);
  for (int a = 0; a < kDesktopActionCount; ++a) {
    const auto action = static_cast<DesktopAction>(a);
    GameObject* row = Element(page, std::string(DesktopActionWord(action)), kTop,
                              {0, 22 + a * (kHeight + 1)}, {kRowWidth, kHeight});
    // Even rows take the window's own colour, so the table appears striped.
    row->AddComponent<ui::Image>()->color = a % 2 ? kRow : kPanel;
    Label(row, "Caption", {0.0f, 0.5f}, {24, 0}, {360, kHeight},
          std::string(DesktopActionCaption(action)), 18, ui::TextAnchor::MiddleLeft);
    for (int device = 0; device < 2; ++device) {
      // Packs action and device into one number: action 3 has 6 for its key and 7 for its gamepad
      // button. Halving gives back the action, and the remainder the device.
      const int binding = a * 2 + device;
      ui::Button* cell =
          MakeButton(row, device ? "Pad" : "Key", {0.0f, 0.5f}, {420.0f + device * 280, 0},
                     {kCellWidth, kHeight - 2}, "", "", kCell);
      cell->BindClick(root, Op("StartBinding", std::to_string(binding)));
      Options_Screen::Row r;
      r.kind = Options_Screen::RowKind::Binding;
      r.page = kBindingsPage;
      // The cell, not the whole row, is the recorded object, so key and gamepad button count as
      // separate lines.
      r.object = cell->gameObject();
      r.binding = binding;
      r.value = Label(cell->gameObject(), "Text", kCentre, {0, 0}, {kCellWidth, kHeight}, "", 18);
      screen->rows.push_back(r);
    }
  }
  // Placed 8 units below the last action, so it moves down as actions are added.
  ui::Button* reset =
      MakeButton(page, "Reset", kTop, {0, 22 + kDesktopActionCount * (kHeight + 1) + 8}, {300, 36},
                 "Reset to defaults", "", kCell);
  reset->BindClick(root, "Options_Screen.ResetBindings()");
  Options_Screen::Row r;
  r.kind = Options_Screen::RowKind::Command;
  r.page = kBindingsPage;
  r.object = reset->gameObject();
  // The key differs from the operation the click runs, ResetBindings.
  r.key = "Reset";
  screen->rows.push_back(r);
}

/// A page's line that runs a command of the screen.
void CommandRow(Options_Screen* screen, GameObject* root, GameObject* page, int pageIndex,
                const std::string& key, const std::string& caption, int index) {
  ui::Button* b = MakeButton(page, key, kTop, {0, index * (kRowHeight + kRowGap)},
                             {kRowWidth, kRowHeight}, caption, "", kCell);
  // Apart from "TouchLayout", the key is itself the operation's name: "ResetTouchLayout" runs
  // Options_Screen.ResetTouchLayout(). A new command's key must therefore name an operation of the
  // screen.
  b->BindClick(root, Op(key == "TouchLayout" ? "EditTouchLayout" : key, ""));
  Options_Screen::Row r;
  r.kind = Options_Screen::RowKind::Command;
  r.page = pageIndex;
  r.object = b->gameObject();
  r.key = key;
  screen->rows.push_back(r);
}

/// Four accent edges around whatever `parent` is put into.
GameObject* Outline(GameObject* parent, const std::string& name, float edgeWidth);

/// The focus ring: four accent edges around whatever line it is put into.
GameObject* FocusRing(GameObject* window) {
  GameObject* ring = Outline(window, "FocusRing", 3);
  ring->SetActive(false);
  return ring;
}

// The 10 by 10 size is only a start. The edges are anchored to the ring's sides, so resizing or
// moving the ring carries them along without touching them.
GameObject* Outline(GameObject* parent, const std::string& name, float edgeWidth) {
  GameObject* ring = Element(parent, name, kTopLeft, {0, 0}, {10, 10});
  const float kEdge = edgeWidth;
  struct Edge {
    const char* name;
    glm::vec2 anchor;
  };
  for (const Edge& e : {Edge{"Top", {0.5f, 0.0f}}, Edge{"Bottom", {0.5f, 1.0f}},
                        Edge{"Left", {0.0f, 0.5f}}, Edge{"Right", {1.0f, 0.5f}}}) {
    GameObject* edge = FullPanel(ring, e.name, kAccent);
    edge->GetComponent<ui::Image>()->raycastTarget = false;
    auto* rect = edge->GetComponent<ui::RectTransform>();
    // Only the top and bottom edges have an anchor y other than 0.5.
    const bool horizontal = e.anchor.y != 0.5f;
    // Stretched along its side, kEdge thick, just outside the line.
    rect->anchorMin = {horizontal ? 0.0f : e.anchor.x, horizontal ? e.anchor.y : 0.0f};
    rect->anchorMax = {horizontal ? 1.0f : e.anchor.x, horizontal ? e.anchor.y : 1.0f};
    rect->pivot = e.anchor;
    // On the stretched axis this is added to the ring's own length. With an edge of 3, a ring of
    // 100 by 40 gets a top edge of 106 by 3 and a left edge of 3 by 46, so the corners are closed.
    rect->sizeDelta = horizontal ? glm::vec2(2 * kEdge, kEdge) : glm::vec2(kEdge, 2 * kEdge);
    rect->anchoredPosition = horizontal ? glm::vec2(0, e.anchor.y == 0.0f ? -kEdge : kEdge)
                                        : glm::vec2(e.anchor.x == 0.0f ? -kEdge : kEdge, 0);
  }
  return ring;
}

// `root` must carry the TouchLayoutEditor, whose SetOpacity the slider calls. The fill and the
// knob ignore presses, leaving the bar underneath to take them.
ui::Slider* OpacitySlider(GameObject* parent, GameObject* root, glm::vec2 at) {
  GameObject* bar = Element(parent, "Opacity", kTopLeft, at, {170, 18});
  bar->AddComponent<ui::Image>()->color = kCell;
  ui::Image* fill = FullPanel(bar, "Fill", kAccent)->GetComponent<ui::Image>();
  fill->fillMethod = FillMethod::Horizontal;
  fill->raycastTarget = false;
  ui::Image* knob = Picture(bar, "Handle", kCentre, {0, 0}, {30, 30}, "slider_handle");
  knob->raycastTarget = false;
  auto* slider = bar->AddComponent<ui::Slider>();
  slider->minValue = touch::kMinOpacity;
  slider->maxValue = touch::kMaxOpacity;
  slider->fillImage = fill;
  slider->handle = knob->gameObject()->GetComponent<ui::RectTransform>();
  // Sets the start value without a notification, so that building the slider changes no control's
  // opacity.
  slider->SetValueWithoutNotify(1.0f);
  slider->BindValueChanged(root, "TouchLayoutEditor.SetOpacity()");
  return slider;
}

/// The editor's bar: the chosen control, its opacity, and the layout's buttons.
void EditorToolbar(TouchLayoutEditor* editor, GameObject* root) {
  GameObject* bar = Element(root, "Toolbar", kTopLeft, {0, 12}, {800, 150});
  bar->AddComponent<ui::Image>()->color = glm::vec4(kPanel.r, kPanel.g, kPanel.b, 0.95f);
  editor->toolbar = bar;
  Label(bar, "Title", kTopLeft, {18, 8}, {200, 40}, "Touch layout", 26, ui::TextAnchor::MiddleLeft);
  editor->chosenName = Label(bar, "Chosen", kTopLeft, {220, 8}, {230, 40}, "", 22,
                             ui::TextAnchor::MiddleLeft, kAccent);
  Label(bar, "OpacityCaption", kTopLeft, {452, 8}, {96, 40}, "Opacity", 20,
        ui::TextAnchor::MiddleLeft, kMuted);
  editor->opacity = OpacitySlider(bar, root, {550, 19});
  editor->opacityValue = Label(bar, "OpacityValue", kTopLeft, {738, 8}, {64, 40}, "100%", 20,
                               ui::TextAnchor::MiddleLeft);
  struct Command {
    const char* name;
    const char* caption;
    const char* op;
    float x, width;
  };
  // Each x is the previous x plus its width plus 8: 16 + 196 + 8 = 220, and so on to 654 + 130 =
  // 784, which leaves 16 at the bar's right end. `op` must name a method of TouchLayoutEditor.
  for (const Command& c : {Command{"Mirror", "Left-handed: Off", "Mirror", 16, 196},
                           Command{"OpacityForAll", "Opacity for all", "OpacityForAll", 220, 170},
                           Command{"Reset", "Reset", "Reset", 398, 110},
                           Command{"Cancel", "Cancel", "Cancel", 516, 130},
                           Command{"Save", "Save", "Save", 654, 130}}) {
    const bool save = std::string(c.name) == "Save";
    ui::Button* b = MakeButton(bar, c.name, kTopLeft, {c.x, 56}, {c.width, 44}, c.caption, "",
                               save ? kAccent : kCell);
    b->BindClick(root, std::string("TouchLayoutEditor.") + c.op + "()");
    // This caption shows a state, so the editor keeps its text. It is looked up by the child name
    // "Text", which must match the name MakeButton gives a caption.
    if (std::string(c.name) == "Mirror")
      editor->mirrorValue =
          b->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<ui::Text>();
  }
  Label(bar, "Hint", kTopLeft, {18, 108}, {770, 34},
        "Drag to move, drag the corner or pinch to size.  Q / E: choose   Arrows: move   "
        "Shift + arrows: size, opacity   M: mirror   Return: save   Escape: cancel",
        15, ui::TextAnchor::MiddleLeft, kMuted);
}

/// The touch-layout editor: its own canvas over everything, the size of the level's HUD.
TouchLayoutEditor* BuildTouchLayoutEditor() {
  // The children are made from back to front: backdrop, look area, grid, controls, selection,
  // handle, toolbar. Keep that order, so that the controls lie over the backdrop and the toolbar
  // over the controls.
  GameObject* root = Canvas("TouchLayoutEditor", 50);
  auto* editor = root->AddComponent<TouchLayoutEditor>();
  // A plain backdrop that takes every press missing a control, a faint grid to line controls
  // up by, and the look area (where a drag turns the view), which stays where it is.
  FullPanel(root, "Backdrop", glm::vec4(0.06f, 0.07f, 0.08f, 1.0f));
  GameObject* look = FullPanel(root, "LookArea", glm::vec4(1.0f, 1.0f, 1.0f, 0.035f));
  // Only the left edge is moved below; the other sides keep the full stretch of the panel.
  auto* lookRect = look->GetComponent<ui::RectTransform>();
  // The kit's look area, as a fraction of the screen's width.
  lookRect->anchorMin = {InputControl::LookArea(1000, 1000).x / 1000.0f, 0.0f};
  look->GetComponent<ui::Image>()->raycastTarget = false;
  Label(look, "Caption", kTop, {0, 176}, {400, 30}, "Drag here to look", 18,
        ui::TextAnchor::MiddleCenter, glm::vec4(1.0f, 1.0f, 1.0f, 0.3f));
  for (float f : {0.25f, 0.5f, 0.75f}) {
    // Six lines in all, one of each direction at every quarter.
    for (bool vertical : {true, false}) {
      auto* line = FullPanel(root, "Grid", glm::vec4(1.0f, 1.0f, 1.0f, 0.05f))
                       ->GetComponent<ui::RectTransform>();
      line->gameObject()->GetComponent<ui::Image>()->raycastTarget = false;
      // Both anchors share the same fraction across the line, so its thickness comes from
      // sizeDelta alone, 2 units, while it stretches fully along its length.
      line->anchorMin = vertical ? glm::vec2(f, 0.0f) : glm::vec2(0.0f, f);
      line->anchorMax = vertical ? glm::vec2(f, 1.0f) : glm::vec2(1.0f, f);
      line->sizeDelta = vertical ? glm::vec2(2.0f, 0.0f) : glm::vec2(0.0f, 2.0f);
    }
  }
  // A control's position in this list is its number everywhere in the editor: in its grip, in
  // `previews` and in `followers`. The three must be filled in step.
  const auto all = touch::Controls();
  for (size_t i = 0; i < all.size(); ++i) {
    GameObject* look = TouchControlLook(root, all[i]);
    auto* grip = look->AddComponent<TouchLayoutGrip>();
    grip->editor = editor;
    grip->control = static_cast<int>(i);
    editor->previews.push_back(look);
    // A control without a follower still adds a null entry, to keep the numbers aligned.
    editor->followers.push_back(
        all[i].follower == "MedikitCount" ? MedikitCountLabel(root)->gameObject() : nullptr);
  }
  GameObject* selection = Outline(root, "Selection", 3);
  for (Transform* edge : selection->transform()->children())
    edge->gameObject()->GetComponent<ui::Image>()->raycastTarget = false;
  editor->selection = selection;
  ui::Image* handle = Picture(root, "Handle", kTopLeft, {0, 0}, {34, 34}, "circle", kAccent);
  Picture(handle->gameObject(), "Rim", kCentre, {0, 0}, {34, 34}, "ring", glm::vec4(1.0f))
      ->raycastTarget = false;
  auto* grip = handle->gameObject()->AddComponent<TouchLayoutGrip>();
  grip->editor = editor;
  // -1 tells the sizing handle's grip from those of the controls, which count from 0.
  grip->control = -1;
  editor->handle = handle->gameObject();
  EditorToolbar(editor, root);
  root->SetActive(false);
  return editor;
}

}  // namespace

// Fills the window in a fixed order: tabs with their pages, option rows, bindings, touch commands,
// and Back last. The order of `rows` follows from it, so moving a block also changes the order of
// the recorded lines.
GameObject* BuildOptionsScreen(GameObject* parent) {
  GameObject* root = FullPanel(parent, "Options_Screen", kDim);
  auto* screen = root->AddComponent<Options_Screen>();
  GameObject* window = Element(root, "Window", kCentre, {0, 0}, kWindowSize);
  window->AddComponent<ui::Image>()->color = kPanel;
  Label(window, "Title", kTop, {0, 14}, {600, 46}, "Options", 34);

  constexpr int kPages = static_cast<int>(std::size(kPageNames));
  constexpr float kTabWidth = 142, kTabGap = 5;
  for (int i = 0; i < kPages; ++i) {
    // Centres the tabs: with seven, the first lies at -3 * 147 = -441 and the last at 441. Their
    // outer edges reach 512, within the window's half width of 530.
    const float x = (i - (kPages - 1) / 2.0f) * (kTabWidth + kTabGap);
    ui::Button* tab = MakeButton(window, std::string("Tab_") + kPageNames[i], kTop, {x, 68},
                                 {kTabWidth, 42}, kPageNames[i], "", kRow);
    tab->BindClick(root, Op("ShowPage", std::to_string(i)));
    screen->tabs.push_back(tab->gameObject()->GetComponent<ui::Image>());
    GameObject* page = Element(window, std::string("Page_") + kPageNames[i], kTop, {0, kPageTop},
                               {kRowWidth, kWindowSize.y - kPageTop - 90});
    // Tabs and pages are pushed in the same turn, so the number given to ShowPage fits both lists.
    screen->pages.push_back(page);
  }
  int rows[kPages] = {};
  // Counted in a pass of its own, because a row's height depends on how many rows its page will
  // have in the end.
  for (const options::Spec& spec : options::All()) ++rows[ScreenPage(spec.page)];
  // The next free line on each page; it ends equal to `rows` once all options are placed.
  int count[kPages] = {};
  for (const options::Spec& spec : options::All()) {
    const int p = ScreenPage(spec.page);
    OptionRow(screen, root, screen->pages[p].get(), p, spec, count[p]++, RowHeightFor(rows[p]));
  }
  BindingsPage(screen, root, screen->pages[kBindingsPage].get());
  GameObject* touchPage = screen->pages[kTouchPage].get();
  // The commands continue after any option rows on this page. They are spaced at the full 51
  // units, which lines up with those rows only while they are not packed closer.
  CommandRow(screen, root, touchPage, kTouchPage, "TouchLayout", "Edit the touch layout",
             count[kTouchPage]++);
  CommandRow(screen, root, touchPage, kTouchPage, "ResetTouchLayout", "Reset the touch layout",
             count[kTouchPage]++);
  Label(touchPage, "About", kTop, {0, count[kTouchPage] * (kRowHeight + kRowGap) + 12},
        {kRowWidth, 80},
        "Move, size and fade the level's on-screen buttons and the move stick; the left-handed "
        "layout puts the thumb controls on the other side.",
        19, ui::TextAnchor::UpperCenter, kMuted);
  // The editor has its own canvas and is not a child of this screen, so hiding `root` does not
  // hide it; the screen reaches it through this pointer.
  screen->touchEditor = BuildTouchLayoutEditor();

  screen->status = Label(window, "Status", {0.5f, 1.0f}, {0, -68}, {kRowWidth, 30}, "", 20,
                         ui::TextAnchor::MiddleCenter, kAccent);
  Label(window, "Hint", {1.0f, 1.0f}, {-40, -24}, {640, 40},
        "Arrows: move and change   Return: press   Q / E: tabs   Escape: back", 16,
        ui::TextAnchor::MiddleRight, kMuted);
  ui::Button* back =
      MakeButton(window, "Back", {0.0f, 1.0f}, {40, -20}, {200, 50}, "Back", "", kAccent);
  back->BindClick(root, "Options_Screen.Back()");
  Options_Screen::Row r;
  r.kind = Options_Screen::RowKind::Command;
  r.page = -1;  // on every page, after its own lines
  r.object = back->gameObject();
  r.key = "Back";
  screen->rows.push_back(r);

  // Made after the window's other children so that it lies over the lines it surrounds.
  screen->focusRing = FocusRing(window);
  root->SetActive(false);
  return root;
}

GameObject* BuildFrameRateCounter() {
  GameObject* canvas = Canvas("FrameRateCounter", 100);
  GameObject::KeepAcrossSceneLoads(canvas);
  auto* counter = canvas->AddComponent<FrameRateCounter>();
  ui::Text* text =
      Label(canvas, "Text", kTop, {0, 6}, {160, 28}, "", 18, ui::TextAnchor::MiddleCenter, kAccent);
  // Only the text is hidden; the canvas with the counter component stays active.
  text->gameObject()->SetActive(false);
  counter->label = text;
  return canvas;
}

// The screen is built before the button because its root is the target of the button's click.
GameObject* AddOptionsEntry(GameObject* buttonParent, glm::vec2 anchor, glm::vec2 position,
                            GameObject* screenParent, glm::vec2 size) {
  GameObject* screen = BuildOptionsScreen(screenParent);
  MakeButton(buttonParent, "Options", anchor, position, size, "Options", "rounded_rect", kAccent)
      ->BindClick(screen, "Options_Screen.Open()");
  return screen;
}

}  // namespace rl
