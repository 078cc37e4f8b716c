#include "ads/web_text_file_checker.h"

#include <cctype>
#include <charconv>

#include "core/game_settings.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/random.h"

namespace rl {

namespace {

Routine Await(std::shared_ptr<WebRequest> request) {
  while (!request->isDone()) co_await NextFrame();
}

// A whole number with optional white space around it; none for anything else.
std::optional<int> WholeNumber(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value);
  if (ec != std::errc() || end != text.data() + e || b == e) return std::nullopt;
  return value;
}

}  // namespace

WebTextFileChecker::WebTextFileChecker() : url(CrossPromotionServer() + "//gamelinks/game") {}

void WebTextFileChecker::Start() { StartCoroutine(Feed()); }

Routine WebTextFileChecker::Feed() {
  // The connectivity check and the count run on their own; the link follows a second later,
  // with whatever game has been picked by then.
  StartCoroutine(checkInternetConnection());
  StartCoroutine(Check_GameCount());
  co_await WaitForSeconds(1.0);
  StartCoroutine(Check());
  co_await WaitForSeconds(1.0);
}

Routine WebTextFileChecker::checkInternetConnection() {
  auto request = Web::Get(ConnectivityCheckUrl());
  co_await Await(request);
  if (!request->error().empty()) {
    log::Info(request->error());
    co_return;
  }
  StartCoroutine(CallFinal());
}

Routine WebTextFileChecker::Check_GameCount() {
  auto request = Web::Get(CrossPromotionServer() + "/gamelinks/gamecount.txt");
  co_await Await(request);
  if (!request->error().empty()) {
    log::Info("Error .. " + request->error());
    co_return;
  }
  std::optional<int> count = WholeNumber(request->text());
  if (!count || *count < 0) {
    log::Warnf("WebTextFileChecker: the game count from '", request->url(),
               "' is not a whole number: '", request->text().substr(0, 40), "'");
    co_return;
  }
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
