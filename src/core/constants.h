#pragma once
// The settings accessor: look sensitivity, the sound and music switches, and two flags the
// store screens and the top bar share. One lives for the whole run.
#include "platform/component.h"

namespace rl {

/// Reads and writes the stored settings and starts or stops the music when the music switch
/// changes. The first one created serves every scene: a later one removes its own object.
class Constants : public Component {
  RL_COMPONENT(Constants)
 public:
  /// The store's purchase dialog is open (the store sets it, the top bar reads it).
  static bool isDialougeScreen;
  /// Outcome of the last store purchase (the wallet sets it, the store reads it).
  static bool isValidPurchase;
  /// The surviving accessor.
  static Ref<Constants> _instance;

  /// Registers as the accessor and survives scene loads, or removes its object if one exists.
  void Awake() override;

  /// Stored look sensitivity, default 0.15.
  float _Get_Sensitivity_Bar();
  /// Stores the look sensitivity.
  void _Set_Sensitivity_Bar(float value);
  /// True exactly when the stored sound switch is 0 (on); absent means on.
  bool _Get_Sound_Status();
  /// Stores the sound switch (above 1 stored as 1), then clicks if sound is now on.
  void _Set_Sound_Status(int soundValue);
  /// True exactly when the stored music switch is 0 (on); absent means on.
  bool _Get_Music_Status();
  /// Stores the music switch (above 1 stored as 1); stops the music at once when off, starts
  /// it when on.
  void _Set_Music_Status(int musicValue);

  static void Describe(TypeBuilder<Constants>& t);
};

/// The settings accessor registered in the game controller (ref_Constants), or null.
Constants* CurrentConstants();

}  // namespace rl
