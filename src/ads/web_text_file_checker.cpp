#include "ads/web_text_file_checker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

#include "core/game_settings.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/random.h"

namespace rl {

namespace {

Routine Await(std::shared_ptr<WebRequest> request) {
  while (!request->isDone()) co_await NextFrame();
}

std::string_view Trimmed(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string_view(text).substr(b, e - b);
}

}  // namespace

std::optional<int> ParseGameCount(const std::string& body) {
  const std::string_view digits = Trimmed(body);
  if (digits.empty() || digits[0] == '-') return std::nullopt;
  long long value = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (end != digits.data() + digits.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return kMaxPromotedGames;  // digits, just too many
  if (ec != std::errc()) return std::nullopt;
  return static_cast<int>(std::min<long long>(value, kMaxPromotedGames));
}

std::optional<std::string> ParseGameLink(const std::string& body, std::string& problem) {
  const std::string_view link = Trimmed(body);
  problem = Web::WebAddressProblem(link);
  if (!problem.empty()) return std::nullopt;
  return std::string(link);
}

WebTextFileChecker::WebTextFileChecker() : url(CrossPromotionServer() + "//gamelinks/game") {}

void WebTextFileChecker::Start() { StartRoutine(Feed()); }

Routine WebTextFileChecker::Feed() {
  // The connectivity check and the count run on their own; the link follows a second later,
  // or once the count has come if it is slower.
  StartRoutine(checkInternetConnection());
  StartRoutine(Check_GameCount());
  co_await WaitGameSeconds(1.0);
  co_await AwaitCount();
  if (GamePicked()) StartRoutine(Check());
  co_await WaitGameSeconds(1.0);
}

Routine WebTextFileChecker::AwaitCount() {
  while (!countSettled_) co_await NextFrame();
}

// The link and the picture name the game picked from the count. Until the count has come
// there is none to name: asking for "game 0" would find nothing on a server that numbers its
// games from 1, so both wait for the count, and a count that never came asks for nothing.
bool WebTextFileChecker::GamePicked() const {
  if (selected_game < 1)
    log::Info("WebTextFileChecker: no game count from the server, so no game is promoted");
  return selected_game >= 1;
}

Routine WebTextFileChecker::checkInternetConnection() {
  auto request = Web::Get(ConnectivityCheckUrl());
  co_await Await(request);
  if (!request->error().empty()) {
    log::Info(request->error());
    co_return;
  }
  co_await AwaitCount();
  if (GamePicked()) StartRoutine(CallFinal());
}

Routine WebTextFileChecker::Check_GameCount() {
  auto request = Web::Get(CrossPromotionServer() + "/gamelinks/gamecount.txt");
  co_await Await(request);
  countSettled_ = true;  // whatever the answer, it is the only one
  if (!request->error().empty()) {
    log::Info("Error .. " + request->error());
    co_return;
  }
  std::optional<int> count = ParseGameCount(request->text());
  if (!count) {
    log::Warnf("WebTextFileChecker: the game count from '", request->url(),
               "' is not a whole number: '", request->text().substr(0, 40), "'");
    co_return;
  }
  if (*count == kMaxPromotedGames && Trimmed(request->text()) != std::to_string(*count))
    log::Warnf("WebTextFileChecker: the server announces ", request->text().substr(0, 40),
               " games; only the first ", kMaxPromotedGames, " are promoted");
  total_games_Links = *count;
  selected_game = Random::Range(1, std::max(1, total_games_Links) + 1);
}

Routine WebTextFileChecker::Check() {
  auto request = Web::Get(get_gameLink_Url(selected_game));
  co_await Await(request);
  if (!request->error().empty()) {
    log::Info("Error .. " + request->error());
    co_return;
  }
  // The link is opened later: only a clean web address is kept, and the log gets at most a
  // short excerpt of whatever came.
  std::string problem;
  std::optional<std::string> link = ParseGameLink(request->text(), problem);
  if (!link) {
    log::Warnf("WebTextFileChecker: the link from '", request->url(), "' is refused: ", problem);
    co_return;
  }
  log::Info("Found ... ==>" + *link + "<==");
  callLink = *link;
  GoToLink(callLink);
}

Routine WebTextFileChecker::CallFinal() {
  auto request = Web::Get(get_gameImage_Url(selected_game));
  co_await Await(request);
  std::optional<Image> picture = request->error().empty() ? request->texture() : std::nullopt;
  if (!picture) {
    log::Info("PLEASE ADD IMAGE TO SERVER");
    co_return;
  }
  ui::RegisterSprite(PictureName(), *picture);
  if (ui::Image* image = img.get()) image->sprite = PictureName();
  if (GameObject* receiver = target.get()) receiver->CallOnComponents("ref_OpenPoPUP");
}

std::string WebTextFileChecker::get_gameImage_Url(int n) const {
  return CrossPromotionServer() + "//gamelinks/game" + std::to_string(n) + "/gameimage.jpg";
}

std::string WebTextFileChecker::get_gameLink_Url(int n) const {
  return CrossPromotionServer() + "//gamelinks/game" + std::to_string(n) + "/gameurl.txt";
}

void WebTextFileChecker::GoToLink(std::string link) {
  callLink = std::move(link);
  log::Info("Ok hai");
}

void WebTextFileChecker::OpenRealLink() {
  // The link comes from the server: only a web address is opened.
  Application::OpenURL(callLink);
}

std::string WebTextFileChecker::PictureName() const {
  return "cross_promotion_" + std::to_string(gameObject()->instanceId());
}

void WebTextFileChecker::Describe(TypeBuilder<WebTextFileChecker>& t) {
  t.Field("total_games_Links", &WebTextFileChecker::total_games_Links)
      .Field("selected_game", &WebTextFileChecker::selected_game)
      .Field("img", &WebTextFileChecker::img)
      .Field("target", &WebTextFileChecker::target)
      .Field("url", &WebTextFileChecker::url)
      .Field("callLink", &WebTextFileChecker::callLink)
      .Op("get_gameImage_Url", &WebTextFileChecker::get_gameImage_Url)
      .Op("get_gameLink_Url", &WebTextFileChecker::get_gameLink_Url)
      .Op("GoToLink", &WebTextFileChecker::GoToLink)
      .Op("OpenRealLink", &WebTextFileChecker::OpenRealLink);
}

RL_REGISTER(WebTextFileChecker);

}  // namespace rl
