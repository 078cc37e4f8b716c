/*
 * Ties a web backend's life to the world: the service publishes it for Web::Get, polls it each
 * input phase and withdraws it on destruction. The rest decides which addresses count as this
 * machine, and builds the backend that is held to them.
 */
#include "engine/web/web_service.h"

#include <cctype>
#include <string>
#include <string_view>

namespace rl {

WebService::WebService(World& world, std::unique_ptr<WebBackend> backend)
    : world_(world), backend_(std::move(backend)) {
  Web::SetBackend(backend_.get());
  world_.AddService(this);
}

WebService::~WebService() {
  world_.RemoveService(this);
  // Leaves a backend set by someone else in place. Ours is destroyed right after this body, so the
  // shared pointer must not keep it.
  if (Web::backend() == backend_.get()) Web::SetBackend(nullptr);
}

void WebService::OnInput() { backend_->Poll(); }

namespace {
/// The host part of an http(s) address, lower-cased; empty when it has user
/// information or cannot be told.
std::string HostOf(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return {};
  std::string_view rest = url.substr(scheme + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  // In "localhost:x@other" the host is "other", yet cutting at the colon would yield "localhost".
  if (rest.find('@') != std::string_view::npos) return {};
  std::string host;
  // An IPv6 host contains colons itself, so it is taken up to its bracket, brackets included.
  if (!rest.empty() && rest.front() == '[') {
    const size_t close = rest.find(']');
    if (close == std::string_view::npos) return {};
    host = std::string(rest.substr(0, close + 1));
  } else {
    host = std::string(rest.substr(0, rest.find(':')));
  }
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host;
}

/// Lets through only requests to this machine; the rest fail at once.
class LoopbackOnlyBackend : public WebBackend {
 public:
  explicit LoopbackOnlyBackend(std::unique_ptr<WebBackend> inner) : inner_(std::move(inner)) {}
  void Start(std::shared_ptr<WebRequest> request) override {
    if (IsLoopbackAddress(request->url()))
      inner_->Start(std::move(request));
    else
      request->Complete("refused: this run reaches only servers on this machine (--net)", 0, {});
  }
  void Poll() override { inner_->Poll(); }

 private:
  std::unique_ptr<WebBackend> inner_;
};
}  // namespace

bool IsLoopbackAddress(std::string_view url) {
  const std::string host = HostOf(url);
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8 written as four plain decimal parts
  int parts = 0;
  size_t i = 0;
  while (i < host.size()) {
    size_t j = i;
    while (j < host.size() && host[j] >= '0' && host[j] <= '9') ++j;
    // The length test comes before stoi, so the number always fits an int.
    if (j == i || j - i > 3 || std::stoi(host.substr(i, j - i)) > 255) return false;
    if (parts == 0 && host.substr(i, j - i) != "127") return false;
    ++parts;
    if (j == host.size()) break;
    if (host[j] != '.') return false;
    i = j + 1;
    // A trailing dot, as in "127.0.0.1.", is refused.
    if (i == host.size()) return false;
  }
  return parts == 4;
}

std::unique_ptr<WebService> InstallWeb(World& world, bool real) {
  return std::make_unique<WebService>(world, real ? MakeCurlWebBackend() : MakeNullWebBackend());
}

// Two checks work together: the wrapper tests the address first asked for, and the curl backend
// puts each redirect's target to the same function.
std::unique_ptr<WebService> InstallLoopbackWeb(World& world) {
  return std::make_unique<WebService>(
      world, std::make_unique<LoopbackOnlyBackend>(MakeCurlWebBackend(&IsLoopbackAddress)));
}

}  // namespace rl
