#include "engine/web/web_service.h"

namespace rl {

WebService::WebService(World& world, std::unique_ptr<WebBackend> backend)
    : world_(world), backend_(std::move(backend)) {
  Web::SetBackend(backend_.get());
  world_.AddService(this);
}

WebService::~WebService() {
  world_.RemoveService(this);
  if (Web::backend() == backend_.get()) Web::SetBackend(nullptr);
}

void WebService::OnInput() { backend_->Poll(); }

std::unique_ptr<WebService> InstallWeb(World& world, bool real) {
  return std::make_unique<WebService>(world, real ? MakeCurlWebBackend() : MakeNullWebBackend());
}

}  // namespace rl
