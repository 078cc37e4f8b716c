// The settings-file parser fed arbitrary text: whatever it applies, every address setting must
// still be one the web check accepts and no ad unit id may hold a control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/setting_overrides.h"
#include "core/game_settings.h"
#include "kit/ads/mediation_settings.h"
#include "platform/log.h"
#include "platform/web.h"

namespace {

bool Clean(const std::string& value) {
  for (unsigned char c : value)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > rl::kMaxSettingsFileBytes) return 0;  // the file reader refuses bigger files
  const std::string text(reinterpret_cast<const char*>(data), size);
  {
    rl::log::Capture quiet;
    rl::ApplySettingsText(text, "fuzz.conf");
  }
  using namespace rl;
  for (const std::string* url :
       {&FeaturedGameUrl(), &PromotedGameUrl(), &RateUsUrl(), &MoreAppsUrl(), &MoreAppsEnglishUrl(),
        &HotGameUrl(), &CrossPromotionServer(), &ConnectivityCheckUrl()})
    if (!Web::IsWebAddress(*url)) std::abort();
  for (const std::string* id :
       {&MediationSettings::applicationId, &MediationSettings::rewardedAdUnitId,
        &MediationSettings::videoInterstial, &MediationSettings::testDeviceIDForAdmob})
    if (!Clean(*id)) std::abort();
  return 0;
}
