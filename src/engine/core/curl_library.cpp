/*
 * Opens libcurl at run time and hands out a table of its functions. The first call of Curl runs
 * Load, which tries the library names in order and fills the table through Find. The outcome, good
 * or bad, stays in one static object that later calls read, so a failed load is not tried again in
 * the same process.
 */
#include "engine/core/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace rl {
namespace {

// The soname of libcurl's ABI since 7.16 (every build: OpenSSL, GnuTLS, NSS).
constexpr const char* kLibraryNames[] = {"libcurl.so.4", "libcurl-gnutls.so.4"};

struct Loaded {
  CurlLibrary functions{};
  bool ok = false;
  std::string error;
};

// Stores the symbol's address in `out`, cast to the type of the field it points to, so each name
// must be paired with its own field. `error` keeps only the first name found missing.
template <typename F>
bool Find(void* library, const char* name, F* out, std::string& error) {
  *out = reinterpret_cast<F>(dlsym(library, name));
  if (!*out && error.empty()) error = std::string("libcurl has no ") + name;
  return *out != nullptr;
}

Loaded Load() {
  Loaded l;
  void* library = nullptr;
  for (const char* name : kLibraryNames)
    if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
  if (!library) {
    // dlerror describes the latest failure, so the text is about the last name tried.
    const char* why = dlerror();
    l.error = std::string("libcurl cannot be loaded (") + (why ? why : "not found") + ")";
    return l;
  }
  // Kept loaded to the end: curl's own threads and handles may outlive any one user.
  CurlLibrary& f = l.functions;
  std::string& e = l.error;
  // Joined with & rather than &&, so a missing function does not stop the lookup of the rest.
  l.ok = Find(library, "curl_global_init", &f.global_init, e) &
         Find(library, "curl_global_cleanup", &f.global_cleanup, e) &
         Find(library, "curl_easy_init", &f.easy_init, e) &
         Find(library, "curl_easy_cleanup", &f.easy_cleanup, e) &
         Find(library, "curl_easy_setopt", &f.easy_setopt, e) &
         Find(library, "curl_easy_getinfo", &f.easy_getinfo, e) &
         Find(library, "curl_easy_strerror", &f.easy_strerror, e) &
         Find(library, "curl_multi_init", &f.multi_init, e) &
         Find(library, "curl_multi_cleanup", &f.multi_cleanup, e) &
         Find(library, "curl_multi_add_handle", &f.multi_add_handle, e) &
         Find(library, "curl_multi_remove_handle", &f.multi_remove_handle, e) &
         Find(library, "curl_multi_perform", &f.multi_perform, e) &
         Find(library, "curl_multi_info_read", &f.multi_info_read, e) &
         Find(library, "curl_url", &f.url, e) & Find(library, "curl_url_cleanup", &f.url_cleanup, e) &
         Find(library, "curl_url_set", &f.url_set, e) & Find(library, "curl_url_get", &f.url_get, e) &
         Find(library, "curl_url_strerror", &f.url_strerror, e) &
         Find(library, "curl_free", &f.free, e);
  return l;
}

}  // namespace

const CurlLibrary* Curl(std::string* error) {
  static const Loaded loaded = Load();  // once, thread-safe
  if (!loaded.ok && error) *error = loaded.error;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace rl
