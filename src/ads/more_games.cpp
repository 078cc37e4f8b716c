/*
 * Handles clicks on promoted games, the exit screen, picture slides and links inside rich text.
 * The game and exit buttons hand their action to ButtonRoutine as a callback instead of acting in
 * the click itself. ImageLoader builds one object per picture and binds its click to SelectImage,
 * which reports the tap to the current slide show.
 */
#include "ads/more_games.h"

#include "flow/button_routine.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/ui_widgets.h"

namespace rl {

namespace {

// A template because HotGames and Exit_Screen each have their own entry type. With three entries,
// ids 0 to 2 open a link, while 3 or -1 logs a warning naming the owner and opens nothing.
template <class Entries>
void OpenEntry(const Entries& entries, int id, std::string_view owner) {
  if (id < 0 || id >= static_cast<int>(entries.size())) {
    // The size is cast to int before 1 is taken off, so an empty list reports -1 as its last entry
    // instead of a huge unsigned number.
    log::Warnf(owner, ": there is no game entry ", id, " (entries are 0 to ",
               static_cast<int>(entries.size()) - 1, ")");
    return;
  }
  Application::OpenURL(entries[id].game_Link);
}

// Both entry types go through here, which keeps their field names the same.
template <class M>
void DescribeMeta(TypeBuilder<M>& t) {
  t.Field("item_Name", &M::item_Name).Field("iD", &M::iD).Field("game_Link", &M::game_Link);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// HotGames and Exit_Screen

void HotGames::Ref_HotGames_Meta::Describe(TypeBuilder<Ref_HotGames_Meta>& t) { DescribeMeta(t); }
void Exit_Screen::Ref_HotGames_Meta::Describe(TypeBuilder<Ref_HotGames_Meta>& t) {
  DescribeMeta(t);
}

// The id is checked against the list when the callback runs. The name argument is empty and the
// callback ignores it.
void HotGames::ButtonClicked(int id) {
  StartRoutine(ButtonRoutine(
      "", [this, id](const std::string&) { OpenEntry(ref_Hot_Games, id, "HotGames"); }, 0.2));
}

void HotGames::Describe(TypeBuilder<HotGames>& t) {
  t.Field("ref_Hot_Games", &HotGames::ref_Hot_Games).Op("ButtonClicked", &HotGames::ButtonClicked);
}

void Exit_Screen::ButtonClicked(int id) {
  StartRoutine(ButtonRoutine(
      "", [this, id](const std::string&) { OpenEntry(ref_Hot_Games, id, "Exit_Screen"); }, 0.1));
}

void Exit_Screen::BaiscButton(std::string name) {
  StartRoutine(ButtonRoutine(
      std::move(name),
      [this](const std::string& n) {
        // The match is exact, and a name other than these two has no effect. NO hides the object
        // this component sits on.
        if (n == "YES")
          Application::Quit();
        else if (n == "NO")
          gameObject()->SetActive(false);
      },
      0.1));
}

void Exit_Screen::Describe(TypeBuilder<Exit_Screen>& t) {
  t.Field("ref_Hot_Games", &Exit_Screen::ref_Hot_Games)
      .Op("ButtonClicked", &Exit_Screen::ButtonClicked)
      .Op("BaiscButton", &Exit_Screen::BaiscButton);
}

// ---------------------------------------------------------------------------------------------
// ImageLoader and SelectImage

void ImageLoader::Start() { StartRoutine(Build()); }

// Runs as a routine and waits one frame, so no slide is made during Start itself.
Routine ImageLoader::Build() {
  co_await NextFrame();
  ui::Image* prefab = imagePrefab.get();
  GameObject* parent = slideSource.get();
  if (!prefab || !parent) {
    // With both references missing, only imagePrefab is named.
    log::Warnf("ImageLoader '", gameObject()->name(), "': ", prefab ? "slideSource" : "imagePrefab",
               " is not set; no slides");
    co_return;
  }
  // May be null when the prefab has no RectTransform; the slides then keep the default anchors,
  // pivot and size.
  const auto* placement = prefab->gameObject()->GetComponent<ui::RectTransform>();
  for (size_t i = 0; i < slideImageCollection.size(); ++i) {
    // The index is added to the prefab's name, so a prefab called "Slide" gives Slide0, Slide1 and
    // so on.
    GameObject* slide = GameObject::Create(prefab->gameObject()->name() + std::to_string(i));
    auto* rect = slide->AddComponent<ui::RectTransform>();
    if (placement) {
      rect->anchorMin = placement->anchorMin;
      rect->anchorMax = placement->anchorMax;
      rect->pivot = placement->pivot;
      rect->sizeDelta = placement->sizeDelta;
    }
    rect->anchoredPosition = {0.0f, 0.0f};
    auto* picture = slide->AddComponent<ui::Image>();
    picture->color = prefab->color;
    // The colour is shared from the prefab, while the sprite is the slide's own.
    picture->sprite = slideImageCollection[i];
    slide->AddComponent<SelectImage>();
    // The click is bound by text, so this string must match the component name and the operation
    // name registered for SelectImage below. Renaming either means changing it here too.
    slide->AddComponent<ui::Button>()->BindClick(slide, "SelectImage.OnSelectImage()");
    // Attached last, so a slide joins the parent with its components already in place.
    slide->transform()->SetParent(parent->transform(), false);
  }
  // Comes after the loop because the show should start with the full set of slides under the
  // parent.
  if (ui::SlideShow* show = ui::SlideShow::Current()) show->StartFirstSlide();
}

void ImageLoader::Describe(TypeBuilder<ImageLoader>& t) {
  t.Field("imagePrefab", &ImageLoader::imagePrefab)
      .Field("slideSource", &ImageLoader::slideSource)
      .Field("slideImageCollection", &ImageLoader::slideImageCollection);
}

// Passes its own object, which is how the show can tell which slide was tapped.
void SelectImage::OnSelectImage() {
  if (ui::SlideShow* show = ui::SlideShow::Current()) show->SlideTapped(gameObject());
}

void SelectImage::Describe(TypeBuilder<SelectImage>& t) {
  t.Op("OnSelectImage", &SelectImage::OnSelectImage);
}

// ---------------------------------------------------------------------------------------------
// HrefManager

void HrefManager::HyperLinkDetails::Describe(TypeBuilder<HyperLinkDetails>& t) {
  t.Field("hyperlinkName", &HyperLinkDetails::hyperlinkName)
      .Field("hyperlinkURL", &HyperLinkDetails::hyperlinkURL);
}

// The handler is added with this component as its key, the same key OnDisable uses to remove it.
void HrefManager::Start() {
  if (auto* text = gameObject()->GetComponent<ui::RichText>())
    text->onLinkClicked.Add(this, [this](const std::string& name) { OnHrefClick(name); });
}

void HrefManager::OnDisable() {
  if (auto* text = gameObject()->GetComponent<ui::RichText>()) text->onLinkClicked.Remove(this);
}

// The first entry with the name wins, so a later duplicate is never opened. An unknown name is
// ignored without a log line.
void HrefManager::OnHrefClick(const std::string& name) {
  for (const HyperLinkDetails& d : hyperLinkDetails)
    if (d.hyperlinkName == name) {
      Application::OpenURL(d.hyperlinkURL);
      return;
    }
}

void HrefManager::Describe(TypeBuilder<HrefManager>& t) {
  t.Field("hyperLinkDetails", &HrefManager::hyperLinkDetails)
      .Op("OnHrefClick", &HrefManager::OnHrefClick);
}

RL_REGISTER(HotGames);
RL_REGISTER(Exit_Screen);
RL_REGISTER(ImageLoader);
RL_REGISTER(SelectImage);
RL_REGISTER(HrefManager);

}  // namespace rl
