#pragma once
// The ad layer's class-wide settings: ad unit ids, placements and the player's consent. The ids
// are settings with compiled-in defaults (see mediation_settings.cpp), never literals at a call.
#include <cstdint>
#include <string>

namespace rl {

/// Where a banner sits on the screen.
enum class AdPosition : std::uint8_t { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

/// The banner sizes the game asks for.
enum class AdSize : std::uint8_t {
  SmartBanner,      ///< full width, height after the screen
  Banner,           ///< the standard 320 x 50 banner
  MediumRectangle,  ///< 300 x 250
  AnchoredAdaptive  ///< landscape anchored adaptive banner at full screen width
};

class MediationSettings {
 public:
  static std::string applicationId;
  static std::string smartBannerAdUnitId;
  static std::string simpleBannerAdUnitId;
  static std::string adaptiveBannerAdUnit;
  static std::string rectangleAdUnitId;
  static std::string rewardedAdUnitId;
  /// An extra test device added to every ad request; empty adds none.
  static std::string testDeviceIDForAdmob;
  static std::string videoInterstial;
  static std::string cpInterstial;
  static AdPosition adaptiveBannerAdPosition;
  static AdPosition bannerPosition;
  static AdSize bannerSize;
  /// The player's answer on the consent screen (true: personalised ads allowed).
  static bool userConsent;

  /// Puts every setting back to its compiled-in default (start-up and tests).
  static void ResetToDefaults();
};

}  // namespace rl
