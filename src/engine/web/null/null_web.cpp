#include <vector>

#include "engine/web/web_service.h"

namespace rl {

namespace {

// Answers every request, one frame later as a network would, with the same error.
class NullWebBackend : public WebBackend {
 public:
  void Start(std::shared_ptr<WebRequest> request) override {
    pending_.push_back(std::move(request));
  }
  void Poll() override {
    auto now = std::move(pending_);
    pending_.clear();
    for (auto& r : now) r->Complete("no network in this run", 0, {});
  }

 private:
  std::vector<std::shared_ptr<WebRequest>> pending_;
};

}  // namespace

std::unique_ptr<WebBackend> MakeNullWebBackend() { return std::make_unique<NullWebBackend>(); }

}  // namespace rl
