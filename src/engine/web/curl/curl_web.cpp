/*
 * Runs web requests over libcurl's multi interface without blocking the caller. Start sets up one
 * easy handle per request and files its Transfer in transfers_; Poll then advances all of them,
 * and Write gathers the bytes as they come in. A finished handle is either sent on to a redirect's
 * target by FollowByHand or turned into an error or a body by Finish. Each request started here is
 * completed, at the latest by the destructor, which cancels what is still under way.
 */
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/curl_library.h"
#include "engine/web/web_service.h"
#include "platform/log.h"

namespace rl {

namespace {

constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTimeoutSeconds = 30;
constexpr long kMaxRedirects = 5;
constexpr size_t kMaxBodyBytes = 16u << 20;  // no promoted picture or text comes near this

// The state libcurl writes into while a request runs. It is held by unique_ptr, so its address
// stays the same until the transfer ends.
struct Transfer {
  std::shared_ptr<WebRequest> request;
  std::string body;
  bool tooLarge = false;
  int redirects = 0;  // followed by hand, when redirects are checked
  char error[CURL_ERROR_SIZE] = {};
};

size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Exactly 16,777,216 bytes still pass; the chunk that would exceed that is dropped whole.
  if (t->body.size() + n > kMaxBodyBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

class CurlWebBackend : public WebBackend {
 public:
  explicit CurlWebBackend(std::function<bool(std::string_view)> redirectAllowed)
      : redirectAllowed_(std::move(redirectAllowed)), curl_(Curl(&unavailable_)) {
    if (!curl_) return;
    curl_->global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_->multi_init();
  }
  ~CurlWebBackend() override {
    if (!curl_) return;
    // Easy handles must leave the multi handle before either is cleaned up.
    for (auto& [easy, t] : transfers_) {
      curl_->multi_remove_handle(multi_, easy);
      curl_->easy_cleanup(easy);
      t->request->Complete("cancelled: the game is closing", 0, {});
    }
    curl_->multi_cleanup(multi_);
    curl_->global_cleanup();
  }

  void Start(std::shared_ptr<WebRequest> request) override {
    if (!curl_ || !multi_) {
      request->Complete(curl_ ? "could not start the request" : unavailable_, 0, {});
      return;
    }
    CURL* easy = curl_->easy_init();
    if (!easy) {
      request->Complete("could not start the request", 0, {});
      return;
    }
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    curl_->easy_setopt(easy, CURLOPT_URL, t->request->url().c_str());
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Matters only when libcurl follows redirects itself. One followed by hand is a fresh URL,
    // held to the protocol list above.
    curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With a check on where redirects lead, each one is looked at and followed by hand.
    curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, redirectAllowed_ ? 0L : 1L);
    // Counts only libcurl's own redirects; Transfer::redirects applies the same limit to those
    // followed by hand.
    curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_->easy_setopt(easy, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Write);
    // libcurl keeps this pointer and the error buffer's, so the Transfer must outlive the handle's
    // use in multi_.
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl_->easy_setopt(easy, CURLOPT_USERAGENT, "ridgeline");
    if (curl_->multi_add_handle(multi_, easy) != CURLM_OK) {
      curl_->easy_cleanup(easy);
      // The request was moved into the Transfer above, so it is reached through `t`.
      t->request->Complete("could not start the request", 0, {});
      return;
    }
    transfers_[easy] = std::move(t);
  }

  void Poll() override {
    // Also covers a missing curl_ or multi_: Start files nothing then, so the calls below never
    // see null.
    if (transfers_.empty()) return;
    int running = 0;
    curl_->multi_perform(multi_, &running);  // never blocks
    int left = 0;
    while (CURLMsg* msg = curl_->multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      // Copied out first, because removing the handle from multi_ invalidates `msg`.
      CURL* easy = msg->easy_handle;
      const CURLcode result = msg->data.result;
      auto it = transfers_.find(easy);
      curl_->multi_remove_handle(multi_, easy);
      // On true, FollowByHand has either put the handle back to work or erased the transfer and
      // freed the handle, so neither `it` nor `easy` may be touched afterwards.
      if (it != transfers_.end() && result == CURLE_OK && FollowByHand(*it->second, easy)) continue;
      if (it != transfers_.end()) {
        Finish(*it->second, easy, result);
        transfers_.erase(it);
      }
      curl_->easy_cleanup(easy);
    }
  }

 private:
  /// A redirect answer when redirects are checked: sends the same transfer on to an allowed
  /// target (true), or ends the request with an error naming a refused one (true as well).
  /// False for any other answer.
  bool FollowByHand(Transfer& t, CURL* easy) {
    if (!redirectAllowed_) return false;
    long code = 0;
    curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    char* location = nullptr;
    // libcurl gives the absolute address it would have gone to. The string belongs to the handle,
    // hence the copy into `target` before the handle is used again.
    curl_->easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
    if (code < 300 || code >= 400 || !location || !*location) return false;
    const std::string target = location;
    std::string error;
    // Five redirects are followed; a sixth ends the request.
    if (t.redirects >= kMaxRedirects)
      error = "too many redirects (more than " + std::to_string(kMaxRedirects) + ")";
    else if (!Web::WebAddressProblem(target).empty())
      error = "refused: redirected to " + target + ", which is not a web address";
    else if (!redirectAllowed_(target))
      error = "refused: redirected to " + target + ", which is not on this machine (--net)";
    if (error.empty()) {
      ++t.redirects;
      // Drops the redirect answer's own body, which would otherwise stand in front of the
      // target's.
      t.body.clear();
      t.error[0] = '\0';
      curl_->easy_setopt(easy, CURLOPT_URL, target.c_str());
      // Works only because Poll has already taken the handle out of multi_; a handle cannot be
      // added twice.
      if (curl_->multi_add_handle(multi_, easy) == CURLM_OK) return true;
      error = "could not follow the redirect to " + target;
    }
    // Complete comes before the erase, which destroys `t` along with its hold on the request.
    t.request->Complete(std::move(error), code, {});
    transfers_.erase(easy);
    curl_->easy_cleanup(easy);
    return true;
  }

  void Finish(Transfer& t, CURL* easy, CURLcode result) const {
    long code = 0;
    curl_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    std::string error;
    // Checked first: stopping in Write makes libcurl report a mere write error, which would hide
    // the real reason. After that a transport error outranks the status, and a status such as 404
    // becomes "HTTP 404".
    if (t.tooLarge)
      error = "the answer is larger than " + std::to_string(kMaxBodyBytes) + " bytes";
    else if (result != CURLE_OK)
      error = t.error[0] ? t.error : curl_->easy_strerror(result);
    else if (code < 200 || code >= 300)
      error = "HTTP " + std::to_string(code);
    t.request->Complete(std::move(error), code, std::move(t.body));
  }

  std::function<bool(std::string_view)> redirectAllowed_;
  // Must stay declared before curl_: members are initialised in this order, and Curl() is handed
  // this string's address.
  std::string unavailable_;   // why libcurl could not be loaded
  const CurlLibrary* curl_;  // null without libcurl: every request ends with unavailable_
  CURLM* multi_ = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<WebBackend> MakeCurlWebBackend(
    std::function<bool(std::string_view)> redirectAllowed) {
  return std::make_unique<CurlWebBackend>(std::move(redirectAllowed));
}

}  // namespace rl
