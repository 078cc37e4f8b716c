#pragma once
// Runner-only switches for the process-level services.

namespace rl {
/// The windowed runner lets OpenURL start the browser; headless runs only record links.
void EnableBrowserLaunch(bool on);
}  // namespace rl
