// Every screen of the game laid out at three window shapes (4:3, 16:9, 21:9): no text is cut off
// by the window or runs out of its box, and no two controls a finger can reach overlap. With a
// GL context (SDL's offscreen driver) each screen is also drawn and written out as a PNG in
// the test's folder, for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/pref_keys.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sdl/window.h"
#include "engine/render/utf8.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/queries.h"
#include "engine/ui/ui_system.h"
#include "flow/action_handler.h"
#include "kit/desktop/desktop_controls.h"
#include "kit/kit_hooks.h"
#include "level/flow_controller.h"
#include "menus/language_selection.h"
#include "menus/options_screen.h"
#include "menus/ui_screens.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"

namespace rl {
namespace {

struct WindowShape {
  int width, height;
};

std::string ShapeName(const WindowShape& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

float AlignFraction(TextAlignH a) {
  return a == TextAlignH::Left ? 0.0f : a == TextAlignH::Right ? 1.0f : 0.5f;
}
float AlignFraction(TextAlignV a) {
  return a == TextAlignV::Top ? 0.0f : a == TextAlignV::Bottom ? 1.0f : 0.5f;
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.w <= outer.x + outer.w + slack &&
         inner.y + inner.h <= outer.y + outer.h + slack;
}

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << "," << r.y << " " << r.w << "x" << r.h << ")";
  return s.str();
}

float Luminance(glm::vec3 c) {
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(glm::vec3 a, glm::vec3 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

/// The colour an image is drawn in, with its control's state tint; alpha 0 when it is not a
/// solid backing (a picture, a ring, a bar).
glm::vec4 BackingColour(const ui::UiNode& n) {
  for (const auto& c : n.object->components()) {
    const auto* image = dynamic_cast<const ui::Image*>(c.get());
    if (!image || !image->enabled()) continue;
    if (image->fillMethod != FillMethod::None) return glm::vec4(0.0f);
    if (!image->sprite.empty() && image->sprite != "rounded_rect" && image->sprite != "circle")
      return glm::vec4(0.0f);
    glm::vec4 colour = image->color;
    for (const auto& other : n.object->components())
      if (const auto* s = dynamic_cast<const ui::Selectable*>(other.get());
          s && s->enabled() && s->graphic() == image)
        colour *= s->stateTint();
    return colour;
  }
  return glm::vec4(0.0f);
}

/// A greyed-out control (or anything inside one): its text need not meet the contrast rule.
bool InsideInactiveControl(const GameObject* go) {
  for (const Transform* t = go->transform(); t; t = t->parent())
    for (const auto& c : t->gameObject()->components())
      if (const auto* s = dynamic_cast<const ui::Selectable*>(c.get()); s && !s->interactable)
        return true;
  return false;
}

/// The pieces of a text that a line may not break inside: words between spaces, and each
/// Chinese or Japanese character on its own (lines break between them).
std::vector<std::string> Words(const std::string& shown) {
  std::vector<std::string> out;
  std::string word;
  auto flush = [&] {
    if (!word.empty()) out.push_back(word);
    word.clear();
  };
  for (size_t i = 0; i < shown.size();) {
    const auto lead = static_cast<unsigned char>(shown[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string ch = shown.substr(i, length);
    i += length;
    if (ch == " " || ch == "\n" || ch == "\t") {
      flush();
      continue;
    }
    const char32_t cp = DecodeUtf8(ch).front();
    if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
        (cp >= 0xFF00 && cp <= 0xFFEF)) {
      flush();
      out.push_back(ch);
      continue;
    }
    word += ch;
  }
  flush();
  return out;
}

/// The screen rectangle of the round button a caption sits on (its own object or its parent
/// drawn with the "circle" sprite), or null.
const Rect* RoundBacking(const GameObject* go) {
  static Rect found;
  for (const Transform* t = go->transform(); t; t = t->parent()) {
    const auto* image = t->gameObject()->GetComponent<ui::Image>();
    if (image && image->enabled() && image->sprite == "circle") {
      found = ui::ComputeScreenRect(t->gameObject());
      return &found;
    }
    if (t != go->transform()) break;  // the caption itself or the button under it
  }
  return nullptr;
}

class ScreenLayout : public ::testing::TestWithParam<WindowShape> {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    Prefs::SetStore(store_.get());
    SetAudioBackend(&heard_);
    KitHooks::Reset();
    ActionHandler::showBtn = false;
    Constants::isDialougeScreen = false;
    world_.MakeCurrent();
    world_.Seed(11);
    const WindowShape shape = GetParam();
    Camera::set_screenSize({shape.width, shape.height});
    ui::SetScreenSize(shape.width, shape.height);

    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = shape.width;
    options.height = shape.height;
    options.vsync = false;
    std::string error;
    window_ = Window::Open(options, &error);
    if (window_) renderer_ = GlRenderer::Create(*window_, &error);
    if (renderer_) {
      scene_ = std::make_unique<SceneRenderer>(renderer_.get());
      ui_ = ui::InstallUi(world_, scene_.get(), renderer_.get());
      world_.AddService(scene_.get());
      shots_ = std::filesystem::path(::testing::TempDir()) / "screens";
      std::filesystem::create_directories(shots_);
    } else {
      window_.reset();
      ui_ = ui::InstallUi(world_);
    }
    RegisterScenes(world_);
  }
  void TearDown() override {
    if (scene_) world_.RemoveService(scene_.get());
    navigation_.reset();
    physics_.reset();
    ui_.reset();
    scene_.reset();
    renderer_.reset();
    window_.reset();
    Camera::set_screenSize({1280, 720});
    ui::SetScreenSize(1280, 720);
    KitHooks::Reset();
    ActionHandler::showBtn = false;
    Constants::isDialougeScreen = false;
    SetAudioBackend(nullptr);
    Prefs::SetStore(nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      world_.Frame(kFrame);
      if (window_) window_->Present();
    }
  }
  void Load(const std::string& scene) {
    world_.LoadSceneNow(world_.SceneIndex(scene));
    Frames(3);
  }
  GameObject* Find(const std::string& path) const {
    const size_t slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* t = root->transform()->Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  void Show(const std::string& path, bool on) {
    GameObject* go = Find(path);
    ASSERT_NE(go, nullptr) << path;
    go->SetActive(on);
  }

  /// Lays the screen out (and draws it), then checks its texts and controls.
  /// `controls`: whether a finger must be able to reach something (a tally still counting
  /// shows no buttons yet).
  void Check(const std::string& screen, bool controls = true) {
    SCOPED_TRACE(screen + " at " + ShapeName(GetParam()));
    Frames(2);
    if (renderer_) {
      const auto file = shots_ / (screen + "_" + ShapeName(GetParam()) + ".png");
      EXPECT_TRUE(renderer_->Screenshot(file.string()));
    }
    const Rect window{0, 0, static_cast<float>(GetParam().width),
                      static_cast<float>(GetParam().height)};
    const std::vector<ui::UiNode> nodes = ui::CollectNodes();
    int texts = 0;
    for (const ui::UiNode& n : nodes) {
      if (n.clipped && (n.clip.w <= 0 || n.clip.h <= 0)) continue;
      if (n.clipped && !Inside(n.rect, n.clip, 1.0f)) continue;  // scrolled out of its view
      for (const auto& c : n.object->components()) {
        const auto* text = dynamic_cast<const ui::Text*>(c.get());
        if (!text || !text->enabled() || text->color.a <= 0.0f) continue;
        const std::string shown = ui::TranslatedText(*text);
        if (shown.empty()) continue;
        ++texts;
        const glm::vec2 ink = MeasureText(shown, static_cast<float>(text->fontSize) * n.scale,
                                          text->wrap ? n.rect.w : 0.0f);
        const Rect box{n.rect.x + (n.rect.w - ink.x) * AlignFraction(ui::AlignH(text->alignment)),
                       n.rect.y + (n.rect.h - ink.y) * AlignFraction(ui::AlignV(text->alignment)),
                       ink.x, ink.y};
        EXPECT_TRUE(Inside(box, window, 0.5f))
            << n.object->path() << " \"" << shown << "\" drawn at " << Describe(box)
            << " leaves the window";
        // No word is broken across lines for want of room.
        for (const std::string& word : Words(shown)) {
          const float w = MeasureText(word, static_cast<float>(text->fontSize) * n.scale).x;
          EXPECT_LE(w, n.rect.w + 1.0f)
              << n.object->path() << " \"" << shown << "\": \"" << word << "\" does not fit";
        }
        EXPECT_TRUE(ink.x <= n.rect.w + 1.0f && ink.y <= n.rect.h + 1.0f)
            << n.object->path() << " \"" << shown << "\" needs " << ink.x << "x" << ink.y
            << " px in a box of " << n.rect.w << "x" << n.rect.h;
        // On a round button the caption keeps inside the circle: its width at most the
        // circle's chord at the height of its lines.
        if (const Rect* disc = RoundBacking(n.object)) {
          const float d = std::min(disc->w, disc->h);
          const float chord = std::sqrt(std::max(d * d - ink.y * ink.y, 0.0f));
          EXPECT_LE(ink.x, chord + 1.0f)
              << n.object->path() << " \"" << shown << "\" is " << ink.x
              << " px wide on a disc that is " << chord << " px across at its height";
        }
      }
    }
    EXPECT_GT(texts, 0) << "nothing readable on screen";
    CheckContrast(nodes);
    CheckBackdrop(nodes, window);

    // The controls a finger can reach: shown, and the top-most thing at their centre.
    struct Reachable {
      std::string path;
      Rect rect;
    };
    std::vector<Reachable> reach;
    for (const ui::ControlInfo& info : ui::ListButtons()) {
      GameObject* go = info.control->gameObject();
      const Rect r = ui::ComputeScreenRect(go);
      const int top = ui::Raycast(nodes, ui::RectCenter(r));
      if (top < 0 || ui::FindHandler(nodes[static_cast<size_t>(top)].object) != info.control)
        continue;
      EXPECT_TRUE(Inside(r, window, 0.5f))
          << info.path << " at " << Describe(r) << " is cut off by the window";
      reach.push_back({info.path, r});
    }
    if (controls) {
      EXPECT_FALSE(reach.empty()) << "no control can be reached";
    }
    for (size_t i = 0; i < reach.size(); ++i)
      for (size_t j = i + 1; j < reach.size(); ++j) {
        const Rect both = ui::Intersect(reach[i].rect, reach[j].rect);
        EXPECT_FALSE(both.w > 0.5f && both.h > 0.5f)
            << reach[i].path << " " << Describe(reach[i].rect) << " overlaps " << reach[j].path
            << " " << Describe(reach[j].rect);
      }
  }

  /// Text against what lies under it, where that is interface (not the world): at least 4.5:1,
  /// 3:1 for large text (24 units and up), as WCAG AA asks.
  void CheckContrast(const std::vector<ui::UiNode>& nodes) {
    for (size_t k = 0; k < nodes.size(); ++k) {
      const ui::UiNode& n = nodes[k];
      const ui::Text* text = n.object->GetComponent<ui::Text>();
      if (!text || !text->enabled() || text->color.a <= 0.0f || ui::TranslatedText(*text).empty())
        continue;
      if (n.clipped && !Inside(n.rect, n.clip, 1.0f)) continue;
      if (InsideInactiveControl(n.object)) continue;
      const glm::vec2 at = ui::RectCenter(n.rect);
      // The solid backing under the text, then every translucent layer drawn over it.
      size_t base = k;
      for (size_t j = k; j-- > 0;) {
        if (!ui::RectContains(nodes[j].rect, at)) continue;
        if (BackingColour(nodes[j]).a >= 0.9f) {
          base = j;
          break;
        }
      }
      if (base == k) continue;  // over the world: nothing fixed to measure against
      glm::vec3 back = glm::vec3(BackingColour(nodes[base]));
      for (size_t j = base + 1; j < k; ++j) {
        if (!ui::RectContains(nodes[j].rect, at)) continue;
        const glm::vec4 layer = BackingColour(nodes[j]);
        back = glm::mix(back, glm::vec3(layer), layer.a);
      }
      const glm::vec3 ink = glm::mix(back, glm::vec3(text->color), text->color.a);
      const float need = text->fontSize >= 24 ? 3.0f : 4.5f;
      EXPECT_GE(Contrast(ink, back), need)
          << n.object->path() << " \"" << ui::TranslatedText(*text) << "\" reads at "
          << Contrast(ink, back) << ":1 on (" << back.r << "," << back.g << "," << back.b << ")";
    }
  }

  /// A modal dialog's dimmed backdrop covers the whole window, and nothing but the dialog
  /// itself is drawn over it.
  void CheckBackdrop(const std::vector<ui::UiNode>& nodes, const Rect& window) {
    int backdrop = -1;
    for (size_t j = 0; j < nodes.size(); ++j) {
      const ui::UiNode& n = nodes[j];
      const auto* image = n.object->GetComponent<ui::Image>();
      if (image && image->enabled() && image->raycastTarget && image->sprite.empty() &&
          image->color.a >= 0.5f && image->color.r < 0.05f && Inside(window, n.rect, 1.0f))
        backdrop = static_cast<int>(j);
    }
    if (backdrop < 0) return;
    const Transform* modal = nodes[static_cast<size_t>(backdrop)].object->transform();
    for (size_t j = static_cast<size_t>(backdrop) + 1; j < nodes.size(); ++j) {
      bool inside = false;
      for (const Transform* t = nodes[j].object->transform(); t && !inside; t = t->parent())
        inside = t == modal;
      bool drawn = false;
      for (const auto& c : nodes[j].object->components())
        if (const auto* g = dynamic_cast<const ui::Graphic*>(c.get()); g && g->enabled())
          drawn = drawn || g->color.a > 0.0f;
      EXPECT_TRUE(inside || !drawn) << nodes[j].object->path() << " is drawn over the backdrop of "
                                    << nodes[static_cast<size_t>(backdrop)].object->path();
    }
  }

  /// Each screen checked below, its picture named with `suffix` (a language) appended.
  void StartUpScreens(const std::string& suffix) {
    Load("Startup");
    Check("consent" + suffix);
  }
  void MenuScreensAndDialogs(const std::string& suffix) {
    Load("Main_MenuS2");
    Check("daily_reward" + suffix);
    Show("Menu/Dialogs/Daily", false);
    Check("main_menu" + suffix);
    Show("Menu/Dialogs/Settings", true);
    if (GameObject* s = Find("Menu/Dialogs/Settings/Setting_Screen")) s->SetActive(true);
    Check("settings" + suffix);
    OptionsScreen(suffix);
    Show("Menu/Dialogs/Settings", false);
    Show("Menu/Dialogs/ExitDialouge", true);
    Check("exit" + suffix);
    Show("Menu/Dialogs/ExitDialouge", false);
    const char* names[] = {"main_menu", "missions",   "levels",  "store",
                           "weapons",   "more_games", "language"};
    for (int screen = 1; screen <= 6; ++screen) {
      Screens()->setScreen(screen);
      Check(names[screen] + suffix);
    }
    Screens()->setScreen(2);
    Show("Menu/LoadingScreen", true);
    Check("loading" + suffix);
  }
  /// The options screen over the settings dialog: each of its tabs, a key being bound (the
  /// longest prompt) and a binding that took another action's key (the player is told).
  void OptionsScreen(const std::string& suffix) {
    GameObject* root = Find("Menu/Dialogs/Settings/Setting_Screen/Options_Screen");
    ASSERT_NE(root, nullptr);
    auto* screen = root->GetComponent<Options_Screen>();
    screen->Open();
    ASSERT_EQ(screen->pages.size(), 7u);
    for (int page = 0; page < 7; ++page) {
      screen->ShowPage(page);
      Check("options_" + std::to_string(page) + suffix);
    }
    screen->ShowPage(2);
    screen->StartBinding(static_cast<int>(DesktopAction::PreviousWeapon) * 2);
    Check("options_binding" + suffix);
    ui_->input().InjectKey(KeyCode::F, true);  // "Use / pick up" had it
    Frames(1);
    ui_->input().InjectKey(KeyCode::F, false);
    ASSERT_FALSE(screen->binding());
    EXPECT_NE(screen->status->text.find("moved to"), std::string::npos) << screen->status->text;
    Check("options_moved" + suffix);
    screen->ResetBindings();
    screen->Close();
  }
  void LevelScreensAndPanels(const std::string& suffix) {
    Game_Controller::Instance()->selected_Mission = 1;
    Game_Controller::Instance()->selected_Level = 1;
    Load("GameePlay");
    Check("level_intro" + suffix);
    auto* skip = Find("HUD/Skip")->GetComponent<ui::Button>();
    ASSERT_NE(skip, nullptr);
    skip->Click();
    Frames(120);
    Check("hud" + suffix);
    UIController* flow = Game_Controller::Instance()->ref_UIController.get();
    ASSERT_NE(flow, nullptr);
    const char* panels[] = {"pause", "complete", "failed"};
    for (int i = 0; i < 3; ++i) {
      flow->ref_gameStatusPanel[i]->SetActive(true);
      Check(panels[i] + suffix, /*controls=*/i != 1);
      flow->ref_gameStatusPanel[i]->SetActive(false);
    }
    Show("HUD/BulletVideoPanel", true);
    Check("ammo_video" + suffix);
  }

  /// The task prompts and panels of a level with a bomb door, each shown in turn.
  void TaskPanels(const std::string& suffix) {
    Game_Controller::Instance()->selected_Mission = 2;
    Game_Controller::Instance()->selected_Level = 1;
    Load("GameePlay");
    Find("HUD/Skip")->GetComponent<ui::Button>()->Click();
    Frames(120);  // the cover over the level's start has gone
    for (const char* panel : {"BombPromptGroup", "BombPanel", "Help", "LoaderPanel"}) {
      const std::string path = std::string("TaskCanvas/") + panel;
      ASSERT_NE(Find(path), nullptr) << path;
      Show(path, true);
      Check(std::string("task_") + panel + suffix, /*controls=*/false);
      Show(path, false);
    }
  }

  UIScreens* Screens() { return Game_Controller::Instance()->ref_UIScreens.get(); }

  std::unique_ptr<PrefStore> store_ = OpenMemoryPrefStore();
  RecordingAudioBackend heard_;
  World world_;
  std::unique_ptr<PhysicsService> physics_ = InstallPhysics(world_);
  std::unique_ptr<NavigationService> navigation_ = InstallNavigation(world_);
  std::unique_ptr<Window> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<ui::UiSystem> ui_;
  std::filesystem::path shots_;
};

TEST_P(ScreenLayout, StartUpScreens) { StartUpScreens(""); }
TEST_P(ScreenLayout, MenuScreensAndDialogs) { MenuScreensAndDialogs(""); }
TEST_P(ScreenLayout, LevelScreensAndPanels) { LevelScreensAndPanels(""); }
TEST_P(ScreenLayout, TaskPanels) { TaskPanels(""); }

// Every language the game offers: the main menu's texts change with the choice while the
// elements keep their English texts, the language screen marks the choice, and no text of a
// menu screen is cut off or runs out of its box.
TEST_P(ScreenLayout, MenusInEveryLanguage) {
  const char* const languages[] = {"English",    "Chinese", "Dutch", "Japanese",
                                   "Portuguese", "French",  "Arabic"};
  std::vector<std::pair<std::string, std::string>> english;  // main menu texts: path, shown
  for (int l = 0; l < 7; ++l) {
    const std::string language = languages[l];
    SCOPED_TRACE(language);
    Prefs::SetString(pref_keys::kSetLanguage, language);
    Prefs::SetInt(pref_keys::kShowDailyReward, 1);
    Load("Main_MenuS2");
    GameObject* menu = Find("Menu/Screens/MainMenu");
    ASSERT_NE(menu, nullptr);
    std::vector<ui::Text*> texts = menu->GetComponentsInChildren<ui::Text>();
    ASSERT_GE(texts.size(), 7u);
    if (l == 0) {
      for (ui::Text* t : texts) english.emplace_back(t->gameObject()->path(), t->text);
    } else {
      ASSERT_EQ(texts.size(), english.size());
      int changed = 0;
      for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i]->displayedText(), english[i].second)
            << english[i].first << ": the element's own text stays English";
        if (ui::TranslatedText(*texts[i]) != english[i].second) {
          ++changed;
        } else if (english[i].second != "RIDGELINE") {  // the game's name reads the same
          ADD_FAILURE() << english[i].first << " \"" << english[i].second
                        << "\" is shown untranslated";
        }
      }
      EXPECT_GE(changed, static_cast<int>(texts.size()) - 1);
    }
    Check("main_menu_" + language);
    for (int screen = 1; screen <= 6; ++screen) {
      Screens()->setScreen(screen);
      Check("screen" + std::to_string(screen) + "_" + language);
    }
    // The language screen (showing now) marks the language in use, and only it.
    auto* chooser = Find("Menu/Screens/LanguageScreen")->GetComponent<LanguageSelection>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->Language_Buttons.size(), 7u);
    for (int b = 0; b < 7; ++b)
      EXPECT_EQ(chooser->Language_Buttons[b]->color,
                b == l ? chooser->markedColour : chooser->plainColour)
          << languages[b];
  }
}

// Every screen, dialog and panel in every language but English, in the smallest window (texts
// and boxes scale together, so the tightest fit is the same at every size): nothing is cut off
// or runs out of its box.
TEST_P(ScreenLayout, EveryScreenInEveryLanguage) {
  if (GetParam().width != 800) GTEST_SKIP() << "checked in the smallest window only";
  for (const char* language : {"Chinese", "Dutch", "Japanese", "Portuguese", "French", "Arabic"}) {
    SCOPED_TRACE(language);
    Prefs::SetString(pref_keys::kSetLanguage, language);
    Prefs::SetInt(pref_keys::kShowDailyReward, 0);
    const std::string suffix = std::string("_") + language;
    StartUpScreens(suffix);
    MenuScreensAndDialogs(suffix);
    LevelScreensAndPanels(suffix);
    TaskPanels(suffix);
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenLayout,
                         ::testing::Values(WindowShape{800, 600}, WindowShape{1280, 720},
                                           WindowShape{2560, 1080}),
                         [](const auto& info) { return ShapeName(info.param); });

}  // namespace
}  // namespace rl
