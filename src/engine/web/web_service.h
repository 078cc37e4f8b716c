#pragma once
// The web service: puts a backend behind Web::Get and polls it once a frame, in the input
// phase, so finished requests are completed on the main thread before the game's updates.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "platform/web.h"

namespace rl {

/// The libcurl backend: non-blocking transfers driven by Poll; http and https only (also
/// across redirects), bounded time and body size. With `redirectAllowed`, every redirect's
/// target is put to it first: a refused one ends the request with an error naming it.
std::unique_ptr<WebBackend> MakeCurlWebBackend(
    std::function<bool(std::string_view)> redirectAllowed = {});
/// The backend of runs without a network: every request fails with a clear error.
std::unique_ptr<WebBackend> MakeNullWebBackend();

class WebService : public FrameService {
 public:
  WebService(World& world, std::unique_ptr<WebBackend> backend);
  ~WebService() override;
  void OnInput() override;
  WebBackend& backend() { return *backend_; }

 private:
  World& world_;
  std::unique_ptr<WebBackend> backend_;
};

/// The latest requests made through Web::Get (up to 64), oldest first, done or not.
std::vector<std::shared_ptr<const WebRequest>> RecentWebRequests();
void ForgetWebRequests();

/// Installs the real backend (`real`) or the null one.
std::unique_ptr<WebService> InstallWeb(World& world, bool real);
/// The real backend limited to servers on this machine (headless runs with --net): feed
/// tests reach a local server, and nothing else is fetched, not even through a redirect.
std::unique_ptr<WebService> InstallLoopbackWeb(World& world);
/// True for http(s) addresses whose host is localhost, [::1] or 127.x.y.z.
bool IsLoopbackAddress(std::string_view url);

}  // namespace rl
