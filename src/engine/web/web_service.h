#pragma once
// The web service: puts a backend behind Web::Get and polls it once a frame, in the input
// phase, so finished requests are completed on the main thread before the game's updates.
#include <memory>

#include "engine/core/world.h"
#include "platform/web.h"

namespace rl {

/// The libcurl backend: non-blocking transfers driven by Poll; http and https only (also
/// across redirects), bounded time and body size.
std::unique_ptr<WebBackend> MakeCurlWebBackend();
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

/// Installs the real backend (`real`) or the null one.
std::unique_ptr<WebService> InstallWeb(World& world, bool real);

}  // namespace rl
