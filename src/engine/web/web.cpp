/*
 * Takes the game's web requests and carries them to whichever backend is set. Web::Get stamps and
 * logs a request, then completes it at once with an error or hands it to the backend, which later
 * calls Complete.
 */
#include "platform/web.h"

#include <cctype>
#include <deque>
#include <span>

#include "engine/core/world.h"
#include "engine/web/web_service.h"
#include "platform/render.h"

namespace rl {

namespace {
// -1 stands for "no world", so requests also work outside a running game.
std::int64_t FrameOrNone() {
  const World* world = World::CurrentOrNull();
  return world ? world->frameCount() : -1;
}

// Not owned here: whoever sets a backend must unset it before destroying it.
WebBackend*& Backend() {
  static WebBackend* backend = nullptr;
  return backend;
}

std::deque<std::shared_ptr<const WebRequest>>& Log() {
  static std::deque<std::shared_ptr<const WebRequest>> log;
  return log;
}
}  // namespace

std::optional<Image> WebRequest::texture() const {
  if (!done_ || !error_.empty() || body_.empty()) return std::nullopt;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(body_.data());
  return DecodeImage(std::span<const std::uint8_t>(bytes, body_.size()));
}

void WebRequest::Complete(std::string error, long code, std::string body) {
  // The first outcome stands; later calls change nothing.
  if (done_) return;
  done_ = true;
  doneFrame_ = FrameOrNone();
  error_ = std::move(error);
  code_ = code;
  // A failed request keeps no body, so the text of a 404 page is dropped.
  if (error_.empty()) body_ = std::move(body);
}

std::vector<std::shared_ptr<const WebRequest>> RecentWebRequests() {
  return {Log().begin(), Log().end()};
}

void ForgetWebRequests() { Log().clear(); }

std::shared_ptr<WebRequest> Web::Get(std::string url) {
  auto request = std::make_shared<WebRequest>(std::move(url));
  request->set_askedFrame(FrameOrNone());
  // The latest requests, for the scenario driver: a bounded log, so a long run
  // keeps no more than a few bodies alive.
  constexpr size_t kLogged = 64;
  // Makes room before adding: the 65th request pushes out the first, which lives on only if
  // someone else holds it.
  if (Log().size() >= kLogged) Log().pop_front();
  // Logged before the checks below, so refused requests show up as well.
  Log().push_back(request);
  if (std::string problem = WebAddressProblem(request->url()); !problem.empty())
    request->Complete("refused: " + problem, 0, {});
  else if (!Backend())
    request->Complete("no network in this run", 0, {});
  else
    Backend()->Start(request);
  return request;
}

void Web::SetBackend(WebBackend* backend) { Backend() = backend; }
WebBackend* Web::backend() { return Backend(); }

}  // namespace rl
