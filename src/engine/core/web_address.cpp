// The one check every web address goes through before the game fetches or opens it: settings,
// the command line and links that come from a server. curl's URL parser reads the address; the
// rules around it keep out what a browser or a log line could misread.
#include <cctype>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/curl_library.h"
#include "platform/log.h"
#include "platform/web.h"

namespace rl {
namespace {

// Well above any store or web link the game uses, far below what could hurt.
constexpr std::size_t kMaxWebAddressBytes = 4096;

// Where the UTF-8 sequence at `i` ends; `npos` when it is not well-formed (stray continuation
// bytes, overlong forms, surrogates, code points past U+10FFFF, a cut-off sequence).
std::size_t Utf8End(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  std::size_t length;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (c < 0x80) return i + 1;
  if (c >= 0xC2 && c <= 0xDF)
    length = 2;
  else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return std::string_view::npos;
  }
  if (i + length > s.size()) return std::string_view::npos;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return std::string_view::npos;
  for (std::size_t k = i + 2; k < i + length; ++k)
    if (byte(k) < 0x80 || byte(k) > 0xBF) return std::string_view::npos;
  return i + length;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

struct UrlDeleter {
  const CurlLibrary* curl;
  void operator()(CURLU* u) const { curl->url_cleanup(u); }
};

}  // namespace

std::string Web::WebAddressProblem(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxWebAddressBytes)
    return log::Cat("the address is ", url.size(), " bytes long, at most ", kMaxWebAddressBytes,
                    " are allowed");
  for (std::size_t i = 0; i < url.size();) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c < 0x20 || c == 0x7f) return log::Cat("the address holds a control character at byte ", i);
    if (c == ' ') return log::Cat("the address holds a space at byte ", i);
    const std::size_t next = Utf8End(url, i);
    if (next == std::string_view::npos)
      return log::Cat("the address is not valid UTF-8 at byte ", i);
    i = next;
  }
  // curl forgives missing or extra slashes after the scheme; an address we keep has them.
  const bool http = StartsWithNoCase(url, "http://");
  if (!http && !StartsWithNoCase(url, "https://")) return "expected an http:// or https:// address";
  const std::size_t afterSlashes = http ? 7 : 8;
  if (url.size() <= afterSlashes || url[afterSlashes] == '/') return "the address names no host";
  std::string unavailable;
  const CurlLibrary* curl = Curl(&unavailable);
  if (!curl) return "the address cannot be checked: " + unavailable;
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl->url(), UrlDeleter{curl});
  if (!parsed) return "out of memory";
  const std::string text(url);
  if (CURLUcode rc = curl->url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK)
    return log::Cat("not a web address (", curl->url_strerror(rc), ")");
  char* raw = nullptr;
  if (curl->url_get(parsed.get(), CURLUPART_HOST, &raw, 0) != CURLUE_OK || !raw || !*raw) {
    curl->free(raw);
    return "the address names no host";
  }
  curl->free(raw);
  return {};
}

bool Web::IsWebAddress(std::string_view url) { return WebAddressProblem(url).empty(); }

}  // namespace rl
