#include "platform/web.h"

#include <cctype>
#include <span>

#include "platform/render.h"

namespace rl {

namespace {
WebBackend*& Backend() {
  static WebBackend* backend = nullptr;
  return backend;
}

}  // namespace

std::optional<Image> WebRequest::texture() const {
  if (!done_ || !error_.empty() || body_.empty()) return std::nullopt;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(body_.data());
  return DecodeImage(std::span<const std::uint8_t>(bytes, body_.size()));
}

void WebRequest::Complete(std::string error, long code, std::string body) {
  if (done_) return;
  done_ = true;
  error_ = std::move(error);
  code_ = code;
  if (error_.empty()) body_ = std::move(body);
}

std::shared_ptr<WebRequest> Web::Get(std::string url) {
  auto request = std::make_shared<WebRequest>(std::move(url));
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
