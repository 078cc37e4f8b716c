#include "platform/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/app_services.h"
#include "platform/log.h"
#include "platform/web.h"

extern char** environ;

namespace rl {
namespace {
bool g_quit = false;
bool g_editor = false;
bool g_launchBrowser = false;
std::vector<std::string> g_urls;

// The first 80 bytes, quoted, with control characters and bytes past ASCII as \xNN.
std::string LogExcerpt(std::string_view text) {
  constexpr std::size_t kShown = 80;
  std::string out = "'";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  out += "'";
  if (text.size() > kShown) out += log::Cat(" (", text.size(), " bytes)");
  return out;
}
}  // namespace

void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }
bool Application::devMode() { return g_editor; }
void Application::set_devMode(bool on) { g_editor = on; }
const std::vector<std::string>& Application::openedUrls() { return g_urls; }

void Application::ResetForTests() {
  g_quit = false;
  g_urls.clear();
}

void Application::OpenURL(std::string_view url) {
  if (std::string problem = Web::WebAddressProblem(url); !problem.empty()) {
    // The address may be huge or hold control characters: the log gets a safe excerpt.
    log::Warnf("OpenURL: refusing ", LogExcerpt(url), ": ", problem);
    return;
  }
  g_urls.emplace_back(url);
  if (!g_launchBrowser) return;
  // Started directly, never through a shell, so the link cannot run commands.
  std::string arg(url);
  char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
  static std::vector<pid_t> launched;
  std::erase_if(launched, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
    log::Warnf("OpenURL: could not start xdg-open for '", url, "'");
  else
    launched.push_back(pid);
}

/// The windowed runner turns real browser launching on.
void EnableBrowserLaunch(bool on) { g_launchBrowser = on; }

}  // namespace rl
