#pragma once
// The autoplay bot: it plays the game through the same inputs a player uses. In a level it
// starts the mission, walks the navigation mesh towards the nearest live enemy, turns to it,
// fires while the crosshair is on it, reloads, takes a medikit when low; between fights it frees
// the level's hostage and blows its bomb door the way a player does (walks into the task's
// volume, taps the prompt, holds the plant button) and keeps out of the enemy's corner; on the
// flow panels it presses "Next" after a win and "Restart" after a loss. In the menu it plays
// the campaign in order: the first mission whose last level it has not won in this run (bought
// with gold when it is still locked, the gold earned with rewarded videos when the wallet
// cannot pay), its newest open level, and on through the store to the level. It answers the consent
// dialog with "No", watches rewarded videos to their reward and closes ads.
#include <memory>

#include "engine/core/world.h"
#include "kit/fps/input_control.h"
#include "platform/component.h"

namespace rl {

class AutoplayBot : public Component, public InputFeeder {
  RL_COMPONENT(AutoplayBot)
 public:
  /// Seconds a finished panel is left up before the bot presses on (so a watcher sees it).
  float panelPause = 2.0f;
  /// Whether the bot moves on from the level-complete panel (tests stop there instead).
  bool pressNextAfterWin = true;
  /// Seconds between two taps in the menu.
  float menuPause = 0.5f;

  void Update() override;
  void Feed(InputControl& input) override;
  static void Describe(TypeBuilder<AutoplayBot>& t);

 private:
  void Flow();
  void MenuFlow();
  /// On the mission screen: the campaign's mission (the first not finished), bought if locked.
  void CampaignMissionStep();
  /// On the level screen: the newest open level (after earning gold for a locked mission).
  void LevelStep();
  void Play();
  bool PressButton(const char* path);
  /// The enemy to fight next: the nearest in sight, else the nearest.
  GameObject* NearestEnemy(const glm::vec3& from, const glm::vec3& eye) const;
  void SteerTowards(const glm::vec3& point, bool walk);
  /// Walks the navigation mesh towards `goal`; false when the way leads into the enemy corner.
  bool WalkTowards(const glm::vec3& goal, const glm::vec3& feet, float eyeHeight);
  /// The next task to go and do: where it is, or false when none is left.
  bool PendingTask(glm::vec3& where) const;
  /// Works the task canvas when the bot stands in a task's volume; true while it is busy there.
  bool WorkTask();
  void ReleasePlant();

  Ref<InputControl> input_;
  float panelTimer_ = 0.0f;
  int menuStep_ = 0;
  int goldWanted_ = 0;  // a locked mission's price the wallet cannot pay yet
  bool campaignDone_ = false;
  float thinkTimer_ = 0.0f;
  // What Feed writes into the kit's input this frame.
  bool forward_ = false;
  bool sprint_ = false;
  float lookX_ = 0.0f, lookY_ = 0.0f;
  glm::vec3 waypoint_{0.0f};
  glm::vec3 waypointGoal_{0.0f};
  bool haveWaypoint_ = false;
  bool firing_ = false;
  Ref<Component> heldPlant_;  // the plant button while the bot holds it
  bool reentering_ = false;   // stepping out of a task's volume to come in again
  // Getting unstuck: where the bot stood when the clock last started, and the side step.
  glm::vec3 stuckFrom_{0.0f};
  float stuckClock_ = 0.0f;
  float unstickLeft_ = 0.0f;
  glm::vec3 unstickDir_{1.0f, 0.0f, 0.0f};
  int unstickCount_ = 0;
};

/// Puts a bot into every scene that loads.
class AutoplayDirector : public FrameService {
 public:
  explicit AutoplayDirector(World& world, bool pressNextAfterWin = true);
  ~AutoplayDirector() override;
  void OnSceneLoaded(const SceneInfo& scene) override;

 private:
  World& world_;
  bool pressNext_;
};

}  // namespace rl
