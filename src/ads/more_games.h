#pragma once
// The maker's other games: the hot-games list and the exit dialog's list open a store link per
// entry; the exit dialog also asks whether to quit. A hyperlink text opens its named links, and
// a slide show is built from authored pictures.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace rl {

class HotGames : public Component {
  RL_COMPONENT(HotGames)
 public:
  struct Ref_HotGames_Meta {
    static constexpr std::string_view kTypeName = "Ref_HotGames_Meta";
    std::string item_Name;
    int iD = 0;  ///< not used by the code
    std::string game_Link;
    static void Describe(TypeBuilder<Ref_HotGames_Meta>& t);
  };
  std::vector<Ref_HotGames_Meta> ref_Hot_Games;

  /// Entry number `id` (from 0, in authored order): click, 0.2 s, open its link.
  void ButtonClicked(int id);
  static void Describe(TypeBuilder<HotGames>& t);
};

class Exit_Screen : public Component {
  RL_COMPONENT(Exit_Screen)
 public:
  struct Ref_HotGames_Meta {
    static constexpr std::string_view kTypeName = "Ref_HotGames_Meta";
    std::string item_Name;
    int iD = 0;  ///< not used by the code
    std::string game_Link;
    static void Describe(TypeBuilder<Ref_HotGames_Meta>& t);
  };
  std::vector<Ref_HotGames_Meta> ref_Hot_Games;

  /// Entry number `id`: click, 0.1 s, open its link.
  void ButtonClicked(int id);
  /// Click, 0.1 s; "YES" quits, "NO" hides the exit dialog, any other name does nothing.
  void BaiscButton(std::string name);
  static void Describe(TypeBuilder<Exit_Screen>& t);
};

/// Builds a slide per authored picture under `slideSource` and starts the slide show.
class ImageLoader : public Component {
  RL_COMPONENT(ImageLoader)
 public:
  /// The template of one slide: an image (kept hidden; each slide copies it).
  Ref<ui::Image> imagePrefab;
  Ref<GameObject> slideSource;
  /// Sprite names, in order.
  std::vector<std::string> slideImageCollection;

  void Start() override;
  static void Describe(TypeBuilder<ImageLoader>& t);

 private:
  Routine Build();
};

/// On a slide: tells the slide show that this slide was tapped.
class SelectImage : public Component {
  RL_COMPONENT(SelectImage)
 public:
  void OnSelectImage();
  static void Describe(TypeBuilder<SelectImage>& t);
};

/// Opens the web page of a tapped link of the rich text on its own object.
class HrefManager : public Component {
  RL_COMPONENT(HrefManager)
 public:
  struct HyperLinkDetails {
    static constexpr std::string_view kTypeName = "HyperLinkDetails";
    std::string hyperlinkName;
    std::string hyperlinkURL;
    static void Describe(TypeBuilder<HyperLinkDetails>& t);
  };
  std::vector<HyperLinkDetails> hyperLinkDetails;

  void Start() override;
  void OnDisable() override;
  /// Opens the URL of the first entry named `name`; nothing when none is.
  void OnHrefClick(const std::string& name);
  static void Describe(TypeBuilder<HrefManager>& t);
};

}  // namespace rl
