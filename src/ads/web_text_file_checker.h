#pragma once
// The cross-promotion feed: asks the cross-promotion server how many games it promotes, picks
// one at random, downloads its store link and its picture, shows the picture and opens the link
// when the player taps it. The link and the picture are asked for once the game is picked, never
// for a game the count did not name. A failed step logs and stops; the rest of the game never
// waits on it.
#include <memory>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "platform/web.h"

namespace rl {

/// The most promoted games a count from the server is taken to mean; larger counts are read as
/// this many, so that picking one can never overflow.
inline constexpr int kMaxPromotedGames = 1000;

/// The game count the server sent: a whole number with optional white space around it, read as
/// at most kMaxPromotedGames; nothing for anything else (a negative number included).
std::optional<int> ParseGameCount(const std::string& body);

/// The store link the server sent: its text without surrounding white space, when that is a
/// web address Web::IsWebAddress accepts; nothing otherwise, with `problem` saying why.
std::optional<std::string> ParseGameLink(const std::string& body, std::string& problem);

class WebTextFileChecker : public Component {
  RL_COMPONENT(WebTextFileChecker)
 public:
  /// Number of promoted games on the server.
  int total_games_Links = 0;
  /// The game picked for this run, 1..count (0 until the count arrived).
  int selected_game = 0;
  /// Where the downloaded picture is shown.
  Ref<ui::Image> img;
  /// Receives "ref_OpenPoPUP" when the picture is ready.
  Ref<GameObject> target;
  /// The server's generic picture address (kept for reference; no operation reads it).
  std::string url;
  /// The picked game's store link; unset until its download succeeded.
  std::string callLink;

  WebTextFileChecker();
  void Start() override;

  Routine checkInternetConnection();
  Routine Check_GameCount();
  Routine Check();
  Routine CallFinal();
  std::string get_gameImage_Url(int n) const;
  std::string get_gameLink_Url(int n) const;
  void GoToLink(std::string link);
  void OpenRealLink();

  static void Describe(TypeBuilder<WebTextFileChecker>& t);

 private:
  Routine Feed();
  /// Waits until the count download has answered (with a count, junk or an error).
  Routine AwaitCount();
  /// True once a game has been picked; says why nothing is promoted otherwise.
  bool GamePicked() const;
  /// The sprite name the downloaded picture is registered under.
  std::string PictureName() const;

  bool countSettled_ = false;
};

}  // namespace rl
