#pragma once
// Web requests: fetch an address as text or as a picture. A request runs in the engine's
// background; game code polls it (a routine waits until isDone) and reads its result on the
// main thread. Only http and https addresses are fetched; anything else fails at once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/render.h"  // Image

namespace rl {

class WebRequest {
 public:
  explicit WebRequest(std::string url) : url_(std::move(url)) {}
  const std::string& url() const { return url_; }
  bool isDone() const { return done_; }
  /// Empty on success; otherwise one line saying what went wrong.
  const std::string& error() const { return error_; }
  /// The HTTP status, 0 when no answer came.
  long responseCode() const { return code_; }
  /// The body as text (empty until done or on error).
  const std::string& text() const { return body_; }
  /// The body decoded as a picture (JPEG, PNG, ...); none when it is not one.
  std::optional<Image> texture() const;

  /// The frame it was asked for in, and the frame it finished in (-1 while in flight); both
  /// -1 outside a running world.
  std::int64_t askedFrame() const { return askedFrame_; }
  std::int64_t doneFrame() const { return doneFrame_; }
  void set_askedFrame(std::int64_t frame) { askedFrame_ = frame; }

  /// Backends finish a request with an error (empty: success), the status and the body.
  void Complete(std::string error, long code, std::string body);

 private:
  std::string url_;
  bool done_ = false;
  std::string error_;
  long code_ = 0;
  std::string body_;
  std::int64_t askedFrame_ = -1;
  std::int64_t doneFrame_ = -1;
};

/// What carries requests: the engine's real one, a null one, or a test's own.
class WebBackend {
 public:
  virtual ~WebBackend() = default;
  /// Takes a request to fetch; it is completed later, on the main thread, in Poll.
  virtual void Start(std::shared_ptr<WebRequest> request) = 0;
  /// Advances the requests in flight; called once a frame.
  virtual void Poll() = 0;
};

class Web {
 public:
  /// Starts fetching `url`. With no backend, or for an address that is not http or https,
  /// the request is done at once with an error.
  static std::shared_ptr<WebRequest> Get(std::string url);
  /// The backend requests go to (null: none; requests then fail).
  static void SetBackend(WebBackend* backend);
  static WebBackend* backend();
  /// True for an address the game may fetch or open: http or https in any case, with a host,
  /// as curl's URL parser reads it; no control characters, spaces or invalid UTF-8, at most
  /// 4096 bytes.
  static bool IsWebAddress(std::string_view url);
  /// Empty for an address IsWebAddress accepts, else what is wrong with it (for messages).
  static std::string WebAddressProblem(std::string_view url);
};

}  // namespace rl
