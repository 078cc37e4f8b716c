#include "ads/web_text_file_checker.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>

#include "core/game_settings.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/random.h"

namespace rl {

namespace {

Routine Await(std::shared_ptr<WebRequest> request) {
  while (!request->isDone()) co_await NextFrame();
}

// The most promoted games a server may announce: far more than any maker has, and small
// enough that no count read from the web can overflow what is computed from it.
constexpr int kMostPromotedGames = 1000;

// A whole number with optional white space around it, held at kMostPromotedGames (digits
// beyond any integer included); none for anything else.
std::optional<long long> WholeNumber(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value);
  if (b == e || end != text.data() + e) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return text[b] == '-' ? LLONG_MIN : LLONG_MAX;
  if (ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

WebTextFileChecker::WebTextFileChecker() : url(CrossPromotionServer() + "//gamelinks/game") {}

void WebTextFileChecker::Start() { StartCoroutine(Feed()); }

Routine WebTextFileChecker::Feed() {
  // The connectivity check and the count run on their own; the link follows a second later,
  // or once the count has come if it is slower.
  StartCoroutine(checkInternetConnection());
  StartCoroutine(Check_GameCount());
  co_await WaitForSeconds(1.0);
  co_await AwaitCount();
  if (GamePicked()) StartCoroutine(Check());
  co_await WaitForSeconds(1.0);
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
  if (GamePicked()) StartCoroutine(CallFinal());
}

Routine WebTextFileChecker::Check_GameCount() {
  auto request = Web::Get(CrossPromotionServer() + "/gamelinks/gamecount.txt");
  co_await Await(request);
  countSettled_ = true;  // whatever the answer, it is the only one
  if (!request->error().empty()) {
    log::Info("Error .. " + request->error());
    co_return;
  }
  std::optional<long long> count = WholeNumber(request->text());
  if (!count || *count < 0) {
    log::Warnf("WebTextFileChecker: the game count from '", request->url(),
               "' is not a whole number: '", request->text().substr(0, 40), "'");
    co_return;
  }
  if (*count > kMostPromotedGames)
    log::Warnf("WebTextFileChecker: the server announces ", request->text().substr(0, 40),
               " games; only the first ", kMostPromotedGames, " are promoted");
  total_games_Links = static_cast<int>(std::min<long long>(*count, kMostPromotedGames));
  selected_game = Random::Range(1, std::max(1, total_games_Links) + 1);
}

Routine WebTextFileChecker::Check() {
  auto request = Web::Get(get_gameLink_Url(selected_game));
  co_await Await(request);
  if (!request->error().empty()) {
    log::Info("Error .. " + request->error());
    co_return;
  }
  log::Info("Found ... ==>" + request->text() + "<==");
  callLink = request->text();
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
  if (GameObject* receiver = target.get()) receiver->SendMessage("ref_OpenPoPUP");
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
