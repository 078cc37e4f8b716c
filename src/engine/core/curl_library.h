#pragma once
// libcurl, opened the first time the game needs it (a web request or a web address to check)
// rather than when the program starts: its thirty-odd libraries (TLS, Kerberos, LDAP, ...) then
// cost nothing before the first frame, and every library loaded later (the GL driver) resolves
// its symbols over a shorter list.
#include <curl/curl.h>

#include <string>

namespace rl {

/// The libcurl functions the game calls, with libcurl's own signatures.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_global_cleanup) global_cleanup;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_url_strerror) url_strerror;
  decltype(&::curl_free) free;
};

/// libcurl, loaded on the first call (from any thread; later calls return at once). Null when
/// it cannot be loaded, with the reason in `error` (every call gives the same answer).
const CurlLibrary* Curl(std::string* error = nullptr);

}  // namespace rl
