#include "content/options_builder.h"

#include <string>

#include "content/ui_parts.h"
#include "core/game_options.h"
#include "kit/desktop/desktop_controls.h"
#include "menus/frame_rate_counter.h"
#include "menus/options_screen.h"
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
constexpr float kPageTop = 128, kRowHeight = 46, kRowGap = 5, kRowWidth = 980;

/// The screen's pages in tab order; the options' own pages map onto them.
constexpr const char* kPageNames[] = {"Sound",   "Controls",      "Bindings",
                                      "Display", "Accessibility", "Game"};
constexpr int kBindingsPage = 2;
int ScreenPage(options::Page p) {
  constexpr int kMap[] = {0, 1, 3, 4, 5};
  return kMap[static_cast<int>(p)];
}

std::string Op(const std::string& op, const std::string& arg) {
  return "Options_Screen." + op + "(" + arg + ")";
}

GameObject* RowBox(GameObject* page, const std::string& name, int index, float height) {
  GameObject* row = Element(page, name, kTop, {0, index * (height + kRowGap)}, {kRowWidth, height});
  row->AddComponent<ui::Image>()->color = kRow;
  return row;
}

void OptionRow(Options_Screen* screen, GameObject* root, GameObject* page, int pageIndex,
               const options::Spec& spec, int index) {
  const std::string key(spec.key);
  GameObject* row = RowBox(page, key, index, kRowHeight);
  Label(row, "Caption", {0.0f, 0.5f}, {24, 0}, {480, kRowHeight}, std::string(spec.caption), 22,
        ui::TextAnchor::MiddleLeft);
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
  if (spec.kind == options::Kind::Range) {
    ui::Image* bar = FullPanel(field, "Bar", glm::vec4(kAccent.r, kAccent.g, kAccent.b, 0.45f))
                         ->GetComponent<ui::Image>();
    bar->fillMethod = FillMethod::Horizontal;
    bar->raycastTarget = false;
    r.bar = bar;
  }
  ui::Text* value = Label(field, "Text", kCentre, {0, 0}, {320, 38}, "", 21);
  r.value = value;
  screen->rows.push_back(r);
}

void BindingsPage(Options_Screen* screen, GameObject* root, GameObject* page) {
  constexpr float kHeight = 24, kCellWidth = 260;
  Label(page, "KeyHeading", kTopLeft, {420, -6}, {kCellWidth, 24}, "Keyboard / mouse", 18,
        ui::TextAnchor::MiddleCenter, kMuted);
  Label(page, "PadHeading", kTopLeft, {700, -6}, {kCellWidth, 24}, "Gamepad", 18,
        ui::TextAnchor::MiddleCenter, kMuted);
  for (int a = 0; a < kDesktopActionCount; ++a) {
    const auto action = static_cast<DesktopAction>(a);
    GameObject* row = Element(page, std::string(DesktopActionWord(action)), kTop,
                              {0, 22 + a * (kHeight + 1)}, {kRowWidth, kHeight});
    row->AddComponent<ui::Image>()->color = a % 2 ? kRow : kPanel;
    Label(row, "Caption", {0.0f, 0.5f}, {24, 0}, {360, kHeight},
          std::string(DesktopActionCaption(action)), 18, ui::TextAnchor::MiddleLeft);
    for (int device = 0; device < 2; ++device) {
      const int binding = a * 2 + device;
      ui::Button* cell =
          MakeButton(row, device ? "Pad" : "Key", {0.0f, 0.5f}, {420.0f + device * 280, 0},
                     {kCellWidth, kHeight - 2}, "", "", kCell);
      cell->BindClick(root, Op("StartBinding", std::to_string(binding)));
      Options_Screen::Row r;
      r.kind = Options_Screen::RowKind::Binding;
      r.page = kBindingsPage;
      r.object = cell->gameObject();
      r.binding = binding;
      r.value = Label(cell->gameObject(), "Text", kCentre, {0, 0}, {kCellWidth, kHeight}, "", 18);
      screen->rows.push_back(r);
    }
  }
  ui::Button* reset =
      MakeButton(page, "Reset", kTop, {0, 22 + kDesktopActionCount * (kHeight + 1) + 8}, {300, 36},
                 "Reset to defaults", "", kCell);
  reset->BindClick(root, "Options_Screen.ResetBindings()");
  Options_Screen::Row r;
  r.kind = Options_Screen::RowKind::Command;
  r.page = kBindingsPage;
  r.object = reset->gameObject();
  r.key = "Reset";
  screen->rows.push_back(r);
}

/// The focus ring: four accent edges around whatever line it is put into.
GameObject* FocusRing(GameObject* window) {
  GameObject* ring = Element(window, "FocusRing", kTopLeft, {0, 0}, {10, 10});
  constexpr float kEdge = 3;
  struct Edge {
    const char* name;
    glm::vec2 anchor;
  };
  for (const Edge& e : {Edge{"Top", {0.5f, 0.0f}}, Edge{"Bottom", {0.5f, 1.0f}},
                        Edge{"Left", {0.0f, 0.5f}}, Edge{"Right", {1.0f, 0.5f}}}) {
    GameObject* edge = FullPanel(ring, e.name, kAccent);
    edge->GetComponent<ui::Image>()->raycastTarget = false;
    auto* rect = edge->GetComponent<ui::RectTransform>();
    const bool horizontal = e.anchor.y != 0.5f;
    // Stretched along its side, kEdge thick, just outside the line.
    rect->anchorMin = {horizontal ? 0.0f : e.anchor.x, horizontal ? e.anchor.y : 0.0f};
    rect->anchorMax = {horizontal ? 1.0f : e.anchor.x, horizontal ? e.anchor.y : 1.0f};
    rect->pivot = e.anchor;
    rect->sizeDelta = horizontal ? glm::vec2(2 * kEdge, kEdge) : glm::vec2(kEdge, 2 * kEdge);
    rect->anchoredPosition = horizontal ? glm::vec2(0, e.anchor.y == 0.0f ? -kEdge : kEdge)
                                        : glm::vec2(e.anchor.x == 0.0f ? -kEdge : kEdge, 0);
  }
  ring->SetActive(false);
  return ring;
}

}  // namespace

GameObject* BuildOptionsScreen(GameObject* parent) {
  GameObject* root = FullPanel(parent, "Options_Screen", kDim);
  auto* screen = root->AddComponent<Options_Screen>();
  GameObject* window = Element(root, "Window", kCentre, {0, 0}, kWindowSize);
  window->AddComponent<ui::Image>()->color = kPanel;
  Label(window, "Title", kTop, {0, 14}, {600, 46}, "Options", 34);

  constexpr int kPages = static_cast<int>(std::size(kPageNames));
  constexpr float kTabWidth = 160, kTabGap = 6;
  for (int i = 0; i < kPages; ++i) {
    const float x = (i - (kPages - 1) / 2.0f) * (kTabWidth + kTabGap);
    ui::Button* tab = MakeButton(window, std::string("Tab_") + kPageNames[i], kTop, {x, 68},
                                 {kTabWidth, 42}, kPageNames[i], "", kRow);
    tab->BindClick(root, Op("ShowPage", std::to_string(i)));
    screen->tabs.push_back(tab->gameObject()->GetComponent<ui::Image>());
    GameObject* page = Element(window, std::string("Page_") + kPageNames[i], kTop, {0, kPageTop},
                               {kRowWidth, kWindowSize.y - kPageTop - 90});
    screen->pages.push_back(page);
  }
  int count[kPages] = {};
  for (const options::Spec& spec : options::All()) {
    const int p = ScreenPage(spec.page);
    OptionRow(screen, root, screen->pages[p].get(), p, spec, count[p]++);
  }
  BindingsPage(screen, root, screen->pages[kBindingsPage].get());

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

  screen->focusRing = FocusRing(window);
  root->SetActive(false);
  return root;
}

GameObject* BuildFrameRateCounter() {
  GameObject* canvas = Canvas("FrameRateCounter", 100);
  GameObject::DontDestroyOnLoad(canvas);
  auto* counter = canvas->AddComponent<FrameRateCounter>();
  ui::Text* text =
      Label(canvas, "Text", kTop, {0, 6}, {160, 28}, "", 18, ui::TextAnchor::MiddleCenter, kAccent);
  text->gameObject()->SetActive(false);
  counter->label = text;
  return canvas;
}

GameObject* AddOptionsEntry(GameObject* buttonParent, glm::vec2 anchor, glm::vec2 position,
                            GameObject* screenParent, glm::vec2 size) {
  GameObject* screen = BuildOptionsScreen(screenParent);
  MakeButton(buttonParent, "Options", anchor, position, size, "Options", "rounded_rect", kAccent)
      ->BindClick(screen, "Options_Screen.Open()");
  return screen;
}

}  // namespace rl
