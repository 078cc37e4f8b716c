#include "app/autoplay_bot.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <utility>

#include "controls/ui_controller.h"
#include "core/game_controller.h"
#include "core/game_controls.h"
#include "core/pref_keys.h"
#include "enemies/ai_look.h"
#include "enemies/damage.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_ai_human.h"
#include "enemies/enemy_ai_human1.h"
#include "enemies/enemy_ai_human2.h"
#include "enemies/movement_test_creature.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/queries.h"
#include "kit/ads/ads_plugin.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "kit/kit_hooks.h"
#include "kit/kit_layers.h"
#include "kit/npc/ai.h"
#include "kit/npc/npc_registry.h"
#include "level/current_level.h"
#include "level/current_level_flow.h"
#include "level/flow_controller.h"
#include "level/scene_controller.h"
#include "menus/current_screens.h"
#include "menus/mission_selection_ui.h"
#include "menus/ui_screens.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/prefs.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tasks/current_helping_hand.h"
#include "tasks/door_hurdle.h"
#include "tasks/hostage_rescue.h"
#include "tasks/ui_helping_hand.h"

namespace rl {

namespace {

constexpr float kFiringRange = 26.0f;  // inside the crosshair's 30-unit reach
constexpr float kMaxTurnPerFrame = 6.0f;
constexpr float kMedikitBelow = 40.0f;
constexpr float kTaskReach = 2.5f;  // the task volumes' radius
constexpr float kTooClose = 1.6f;   // nearer than this the view starts inside the enemy

float WrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}

/// Whether an enemy of any kind (tagged "Enemy") is still in the fight.
bool Alive(GameObject& go) {
  if (auto* e = go.GetComponent<Enemy_AI_Human>())
    return e->ref_enemyStatus != Enemy_AI_Human::enemyStatus::death;
  if (auto* e = go.GetComponent<Enemy_AI_Human1>())
    return e->ref_enemyStatus != Enemy_AI_Human1::enemyStatus::death;
  if (auto* e = go.GetComponent<Enemy_AI_Human2>())
    return e->ref_enemyStatus != Enemy_AI_Human2::enemyStatus::death;
  if (auto* e = go.GetComponent<Enemy_AI>())
    return e->ref_enemyStatus != Enemy_AI::enemyStatus::death;
  if (auto* e = go.GetComponent<Movement_Test>())
    return e->ref_enemyStatus != Movement_Test::enemyStatus::death;
  if (auto* e = go.GetComponent<DamageEnemy>()) return !e->isDie;
  return false;
}

/// Where to aim on an enemy: a creature swims low, a gun's head is its centre, a figure's
/// chest stands above its feet.
glm::vec3 AimPoint(GameObject& target) {
  float up = 1.2f;
  if (target.GetComponent<CharacterController>()) up = 0.5f;
  if (target.GetComponent<AILook>()) up = 0.0f;
  return target.transform()->position() + glm::vec3(0, up, 0);
}

/// Whether `hit` struck `target` (one of its colliders or the target itself).
bool Struck(const RaycastHit& hit, const GameObject& target) {
  for (Transform* t = hit.gameObject() ? hit.gameObject()->transform() : nullptr; t;
       t = t->parent())
    if (t->gameObject() == &target) return true;
  return false;
}

GameObject* Find(const char* path) {
  // Paths start at a scene root: the first name is the root object's.
  std::string p(path);
  const size_t slash = p.find('/');
  GameObject* root = GameObject::Find(p.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  Transform* t = root->transform()->Find(p.substr(slash + 1));
  return t ? t->gameObject() : nullptr;
}

bool Shown(const char* path) {
  GameObject* go = Find(path);
  return go && go->shownInScene();
}

/// Clicks the first shown, interactable button that calls `action`.
bool Tap(const std::string& action) {
  auto* button = dynamic_cast<ui::Button*>(ui::FindControlByAction(action, true));
  if (!button) return false;
  button->Click();
  return true;
}

/// The levels the bot has won in this run (mission, level), kept across scene loads: the
/// campaign goes on with the first mission whose last level is not among them.
std::set<std::pair<int, int>>& WonLevels() {
  static std::set<std::pair<int, int>> won;
  return won;
}

/// The mission the campaign is at: the first whose last level the bot has not won; 0 once the
/// last mission's last level is won.
int CampaignMission() {
  const Game_Controller* gc = Game_Controller::Instance();
  const int missions = std::max(1, gc->totalMissions);
  const int levels = std::max(1, gc->totalLevels);
  for (int m = 1; m <= missions; ++m)
    if (!WonLevels().count({m, levels})) return m;
  return 0;
}

int Gold() { return Prefs::GetInt(pref_keys::kGold, 0); }

bool ContainsNoCase(const std::string& text, std::string_view word) {
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  return lower(text).find(lower(std::string(word))) != std::string::npos;
}

}  // namespace

bool AutoplayBot::PressButton(const char* path) {
  GameObject* go = Find(path);
  auto* button = go && go->shownInScene() ? go->GetComponent<ui::Button>() : nullptr;
  if (!button || !button->IsInteractable()) return false;
  button->Click();
  return true;
}

void AutoplayBot::Update() {
  if (!input_)
    if (InputControl* in = Game_Controls::Instance()->ref_input_Controller.get()) {
      input_ = in;
      in->AddFeeder(this, this);
    }
  forward_ = sprint_ = firing_ = false;
  lookX_ = lookY_ = 0.0f;
  Flow();
  Play();
}

void AutoplayBot::Flow() {
  // An ad on screen comes first: a rewarded video is watched until its reward is earned, then
  // closed; an interstitial is closed at once.
  if (Shown("AdsPlugin/AdLayer/RewardedVideo")) {
    if (AdsPlugin* ads = AdsPlugin::Instance(); ads && ads->rewardEarned())
      PressButton("AdsPlugin/AdLayer/RewardedVideo/Close");
    return;
  }
  if (Shown("AdsPlugin/AdLayer/Interstitial")) {
    PressButton("AdsPlugin/AdLayer/Interstitial/Close");
    return;
  }
  if (Shown("Consent/TermsPanel")) PressButton("Consent/TermsPanel/No");
  // Panels shown at the end of a level are read for a moment before the bot moves on.
  const bool won = Shown("Panels/LevelCompletePanel/Box/Buttons");
  const bool lost = Shown("Panels/LevelFailedPanel");
  if (CurrentScreens()) {
    MenuFlow();
    return;
  }
  if (won) {
    const Game_Controller* gc = Game_Controller::Instance();
    if (WonLevels().insert({gc->selected_Mission, gc->selected_Level}).second)
      log::Infof("autoplay: won mission ", gc->selected_Mission, " level ", gc->selected_Level,
                 "; ", Gold(), " gold");
  }
  if (won || lost) {
    panelTimer_ += Time::realFrameTime();
    if (panelTimer_ < panelPause) return;
    panelTimer_ = 0.0f;
    if (won && pressNextAfterWin) PressButton("Panels/LevelCompletePanel/Box/Buttons/Next");
    if (lost) PressButton("Panels/LevelFailedPanel/Box/Restart");
    return;
  }
  panelTimer_ = 0.0f;
  if (Shown("Panels/PausePanel")) PressButton("Panels/PausePanel/Box/Resume");
  if (Shown("HUD/BulletVideoPanel")) PressButton("HUD/BulletVideoPanel/Box/Watch");
  if (Shown("HUD/Skip")) PressButton("HUD/Skip");
}

void AutoplayBot::MenuFlow() {
  panelTimer_ += Time::realFrameTime();
  if (panelTimer_ < menuPause) return;
  panelTimer_ = 0.0f;
  switch (menuStep_) {
    case 0:  // the main menu's play, unless the menu opened on level selection after a level
      if (Tap("MainMenuUI.ButtonClicked(Play)"))
        menuStep_ = 1;
      else if (Tap("UIScreens.setScreen(1)"))
        menuStep_ = 2;
      break;
    case 1:  // from level selection to the missions
      if (Tap("UIScreens.setScreen(1)")) menuStep_ = 2;
      break;
    case 2:  // the campaign's mission, bought when it is still locked
      CampaignMissionStep();
      break;
    case 3:
      LevelStep();
      break;
    case 4:
      if (Tap("Level_SelectionUI.BasicButtonClick(Next)")) menuStep_ = 5;
      break;
    default:  // the store's continue button, which starts the level
      for (const ui::ControlInfo& c : ui::ListButtons())
        if (c.interactable &&
            (ContainsNoCase(c.action, "continue") || ContainsNoCase(c.path, "continue")))
          if (auto* button = dynamic_cast<ui::Button*>(c.control)) {
            button->Click();
            break;
          }
      break;
  }
}

void AutoplayBot::CampaignMissionStep() {
  Game_Controller* gc = Game_Controller::Instance();
  if (Shown("Menu/Screens/LevelSelection")) {
    menuStep_ = 3;
    return;
  }
  const int m = CampaignMission();
  if (m == 0) {
    if (!campaignDone_) log::Info("autoplay: the whole campaign is won");
    campaignDone_ = true;
    return;
  }
  Mission_SelectionUI* missions = gc->ref_Mission_SelectionUI.get();
  if (Shown("Menu/Screens/MissionSelection/PopUp")) {
    // Bought (or not enough gold): the popup goes, and without the gold the bot earns it with
    // rewarded videos on the first mission's level screen.
    const bool bought = missions && m <= static_cast<int>(missions->ref_total_missions.size()) &&
                        missions->ref_total_missions[m - 1].is_Available;
    if (!bought && missions) {
      goldWanted_ = missions->ref_total_missions[m - 1].price;
      log::Infof("autoplay: mission ", m, " costs ", goldWanted_, " gold and the wallet holds ",
                 Gold(), "; earning the rest with rewarded videos");
    } else if (bought) {
      log::Infof("autoplay: bought mission ", m, "; ", Gold(), " gold left");
    }
    Tap("Mission_SelectionUI.Disable_POPUP()");
    return;
  }
  const int want = goldWanted_ > Gold() ? 1 : m;
  if (!Tap("Mission_SelectionUI.ButtonClicked(" + std::to_string(want) + ")"))
    Tap("change_Mission_Sprites.Next_button()");  // step the carousel on to it
}

void AutoplayBot::LevelStep() {
  if (goldWanted_ > 0) {
    if (Gold() < goldWanted_) {
      Tap("Level_SelectionUI.EarnCoins()");  // the video pays once it has been watched
      return;
    }
    goldWanted_ = 0;
    if (Tap("UIScreens.setScreen(1)")) menuStep_ = 2;
    return;
  }
  // The newest open level: in a campaign played from the start that is the next one in order
  // (the progression rules open level 6 only when level 5 is won a second time), and a game
  // saved earlier goes on where it stands.
  for (int n = 30; n >= 1; --n)
    if (Tap("Level_SelectionUI.ButtonClicked(" + std::to_string(n) + ")")) {
      menuStep_ = 4;
      return;
    }
}

GameObject* AutoplayBot::NearestEnemy(const glm::vec3& from, const glm::vec3& eye) const {
  NPCRegistry* registry = NPCRegistry::Current();
  if (!registry) return nullptr;
  // The nearest enemy the bot can shoot from here comes first (a gun on a tower that has the
  // bot in its sights is dealt with before a soldier round a corner), then the nearest of those
  // the level is won by, then a gun or guard out of sight.
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  int bestRank = -1;
  auto consider = [&](GameObject* go) {
    if (!go || !go->shownInScene() || !go->HasTag("Enemy")) return;
    const float d = glm::distance(go->transform()->position(), from);
    const glm::vec3 aim = AimPoint(*go);
    RaycastHit hit;
    const bool inSight =
        glm::distance(eye, aim) < kFiringRange &&
        Physics::Raycast(eye, aim - eye, hit, glm::distance(eye, aim) + 1.0f, kShotMask) &&
        Struck(hit, *go);
    const bool counts = !go->GetComponent<DamageEnemy>();  // guns and guards win nothing
    const int rank = (inSight ? 2 : 0) + (counts ? 1 : 0);
    if (rank > bestRank || (rank == bestRank && d < bestDistance)) {
      bestDistance = d;
      best = go;
      bestRank = rank;
    }
  };
  for (const Ref<AI>& ai : registry->List()) consider(ai ? ai->gameObject() : nullptr);
  // The kinds outside the kit's registry: the soldier variants, creatures, guns and guards.
  for (GameObject* go : GameObject::FindAllWithTag("Enemy"))
    if (!go->GetComponent<AI>() && Alive(*go)) consider(go);
  return best;
}

void AutoplayBot::SteerTowards(const glm::vec3& point, bool walk) {
  InputControl* in = input_.get();
  FPSPlayer* player = in ? in->fpsPlayer.get() : nullptr;
  if (!player) return;
  GameObject* camObj = player->cameraObject.get();
  // Walking heads from the body (a camera behind it would turn the way round), aiming from
  // the eye.
  const glm::vec3 eye =
      camObj && !walk ? camObj->transform()->position() : player->transform()->position();
  const glm::vec3 to = point - eye;
  const float wantYaw = glm::degrees(std::atan2(to.x, to.z));
  const float wantPitch = walk ? 0.0f : glm::degrees(std::atan2(to.y, std::hypot(to.x, to.z)));
  const glm::vec3 f = player->transform()->forward();
  const float yaw = glm::degrees(std::atan2(f.x, f.z));
  const float turn = std::clamp(WrapDegrees(wantYaw - yaw), -kMaxTurnPerFrame, kMaxTurnPerFrame);
  const float tilt = std::clamp(wantPitch - player->pitch(), -kMaxTurnPerFrame, kMaxTurnPerFrame);
  const float sensitivity = std::max(0.01f, KitHooks::Get().lookSensitivity.CallOr(0.15f));
  lookX_ = turn / sensitivity;
  lookY_ = tilt / sensitivity;
  // Walk only roughly facing the way: a sharp turn first, then on.
  forward_ = walk && std::fabs(WrapDegrees(wantYaw - yaw)) < 45.0f;
}

void AutoplayBot::Play() {
  Scene_Controller* level = CurrentLevel();
  UIController* flow = CurrentLevelFlow();
  InputControl* in = input_.get();
  if (!level || !flow || !in || !level->can_Start ||
      flow->ref_gameStatus != UIController::GameStatus::None)
    return;
  if (Time::timeScale() == 0.0f) return;
  FPSPlayer* player = in->fpsPlayer.get();
  UI_Controller* panel = Game_Controls::Instance()->ref_UI_Controller.get();
  if (!player) return;

  // Medikit when low; reload when the magazine is dry.
  if (panel && player->hitPoints < kMedikitBelow && Prefs::GetInt(pref_keys::kMadikit, 1) > 0)
    panel->consume_Health();
  if (PlayerWeapons* weapons = Game_Controls::Instance()->ref_playerWeapons.get())
    if (WeaponBehavior* w = weapons->CurrentWeapon(); w && w->bulletsLeft == 0) {
      if (w->ammo > 0) {
        if (panel) panel->Reload_Down();
      } else if (!weapons->switching()) {
        // Dry: on to the next gun the player owns that still has rounds.
        for (int slot = kFirstStoreSlot; slot < kFirstStoreSlot + kStoreWeaponCount; ++slot) {
          WeaponBehavior* other = weapons->Weapon(slot);
          if (other && other != w && other->haveWeapon && other->kind == WeaponKind::Gun &&
              (other->bulletsLeft > 0 || other->ammo > 0)) {
            weapons->SelectWeapon(slot);
            break;
          }
        }
      }
    }

  const glm::vec3 feet = player->transform()->position();
  GameObject* camObj = player->cameraObject.get();
  const glm::vec3 eye = camObj ? camObj->transform()->position() : feet;
  if (WorkTask()) return;  // loading a task's progress in its volume: stand still
  GameObject* target = NearestEnemy(feet, eye);

  // An enemy that has walked into the player cannot be shot from inside it: step away first.
  if (target) {
    glm::vec3 off = feet - target->transform()->position();
    off.y = 0.0f;
    if (glm::length(off) < kTooClose) {
      haveWaypoint_ = false;
      const glm::vec3 away =
          glm::length(off) > 0.01f ? glm::normalize(off) : -player->transform()->forward();
      SteerTowards(feet + away * 5.0f + glm::vec3(0, eye.y - feet.y, 0), true);
      return;
    }
  }

  // In sight and in range: stand, aim, fire while the view's centre is on it.
  if (target) {
    const glm::vec3 aim = AimPoint(*target);
    const float distance = glm::distance(eye, aim);
    RaycastHit hit;
    const bool inSight =
        Physics::Raycast(eye, aim - eye, hit, distance + 1.0f, kShotMask) && Struck(hit, *target);
    if (inSight && distance < kFiringRange) {
      haveWaypoint_ = false;
      SteerTowards(aim, false);
      Camera* cam = MainCamera();
      RaycastHit centre;
      firing_ = cam &&
                Physics::Raycast(cam->ViewportPointToRay({0.5f, 0.5f}), centre, kFiringRange + 4.0f,
                                 kShotMask) &&
                (Struck(centre, *target) ||
                 (centre.root() && centre.root()->gameObject()->HasTag("Enemy")));
      return;
    }
  }

  // Nobody to shoot from here: a task first, as a player clears the way, then the enemy.
  glm::vec3 task;
  if (PendingTask(task)) {
    // Inside the volume with no prompt (someone else left it and took the prompt down): step
    // out and come in again, as a player does.
    const glm::vec2 off{feet.x - task.x, feet.z - task.z};
    const float d = glm::length(off);
    const bool prompted =
        Shown("TaskCanvas/Help") || Shown("TaskCanvas/BombPromptGroup/BombPrompt");
    if (d < kTaskReach && !prompted) reentering_ = true;
    if (reentering_ && d > kTaskReach + 1.5f) reentering_ = false;
    const glm::vec2 away = d > 0.01f ? off / d : glm::vec2(0.0f, -1.0f);
    const glm::vec3 goal =
        reentering_ ? task + glm::vec3(away.x, 0.0f, away.y) * (kTaskReach + 2.5f) : task;
    if (WalkTowards(goal, feet, eye.y - feet.y)) return;
  }
  if (!target) {
    lookX_ = 1.0f;  // look around slowly while the next wave comes
    return;
  }
  if (!WalkTowards(target->transform()->position(), feet, eye.y - feet.y)) {
    lookX_ = 1.0f;  // it stands in the enemy's corner: wait for it to come out
    return;
  }
  sprint_ = glm::distance(feet, target->transform()->position()) > 40.0f;
}

bool AutoplayBot::WalkTowards(const glm::vec3& goal, const glm::vec3& feet, float eyeHeight) {
  // Held up by something the path does not know (a prop's corner, a door frame, a figure):
  // a second of walking off to one side, then the path again.
  const float dt = Time::frameTime();
  if (unstickLeft_ > 0.0f) {
    unstickLeft_ -= dt;
    SteerTowards(feet + unstickDir_ * 5.0f + glm::vec3(0, eyeHeight, 0), true);
    return true;
  }
  stuckClock_ += dt;
  if (stuckClock_ >= 1.5f) {
    const bool stuck =
        glm::distance(glm::vec2(feet.x, feet.z), glm::vec2(stuckFrom_.x, stuckFrom_.z)) < 0.3f;
    stuckClock_ = 0.0f;
    stuckFrom_ = feet;
    if (stuck) {
      glm::vec3 to = goal - feet;
      to.y = 0.0f;
      const glm::vec3 side =
          glm::length(to) > 0.01f ? glm::normalize(glm::vec3(-to.z, 0, to.x)) : glm::vec3(1, 0, 0);
      unstickDir_ = (++unstickCount_ % 2 == 0) ? side : -side;
      unstickLeft_ = 1.0f;
      haveWaypoint_ = false;
      return true;
    }
  }
  // Re-plan twice a second or at each waypoint.
  thinkTimer_ -= Time::frameTime();
  if (!haveWaypoint_ || thinkTimer_ <= 0.0f || glm::distance(goal, waypointGoal_) > 1.0f ||
      glm::distance(glm::vec2(feet.x, feet.z), glm::vec2(waypoint_.x, waypoint_.z)) < 1.0f) {
    // The level's mesh still baking in the background: the bot waits rather than hold the
    // frame until the bake is done.
    if (!NavMesh::IsReady()) return false;
    thinkTimer_ = 0.5f;
    waypointGoal_ = goal;
    NavMeshPath path;
    haveWaypoint_ =
        NavMesh::CalculatePath(feet, goal, NavMesh::AllAreas, path) && path.corners.size() >= 2;
    // The first corner a step away: one under its feet (the bot stands just off the mesh, by
    // a wall or a door) would hold it where it is.
    if (haveWaypoint_) {
      waypoint_ = path.corners.back();
      for (size_t i = 1; i < path.corners.size(); ++i)
        if (glm::distance(glm::vec2(feet.x, feet.z),
                          glm::vec2(path.corners[i].x, path.corners[i].z)) > 1.2f) {
          waypoint_ = path.corners[i];
          break;
        }
    }
  }
  const glm::vec3 next = haveWaypoint_ ? waypoint_ : goal;
  // The enemy's corner ends the level: never walk into it.
  if (GameObject* camp = GameObject::Find("EnemyCamp")) {
    const auto* zone = camp->GetComponent<SphereCollider>();
    const float keepOff = (zone ? zone->radius : 4.0f) + 3.0f;
    const glm::vec3 c = camp->transform()->position();
    if (glm::distance(glm::vec2(next.x, next.z), glm::vec2(c.x, c.z)) < keepOff) return false;
  }
  SteerTowards(glm::vec3(next.x, feet.y + eyeHeight, next.z), true);
  return true;
}

bool AutoplayBot::PendingTask(glm::vec3& where) const {
  Scene_Controller* level = CurrentLevel();
  if (GameObject* bomb = level ? level->bombTrigger.get() : nullptr)
    if (auto* door = bomb->GetComponent<Door_hurdle>();
        door && bomb->shownInScene() && !door->canRun) {
      where = bomb->transform()->position();
      return true;
    }
  if (GameObject* hostage = GameObject::Find("Hostage"))
    if (auto* task = hostage->GetComponent<Special_Task>(); task && !task->canRun) {
      where = hostage->transform()->position();
      return true;
    }
  return false;
}

bool AutoplayBot::WorkTask() {
  UI_helpingHand* hand = CurrentHelpingHand();
  InputControl* in = input_.get();
  FPSPlayer* player = in ? in->fpsPlayer.get() : nullptr;
  if (!hand || !player) return false;
  Scene_Controller* level = CurrentLevel();
  GameObject* bomb = level ? level->bombTrigger.get() : nullptr;
  auto* door = bomb && bomb->shownInScene() ? bomb->GetComponent<Door_hurdle>() : nullptr;
  const bool charging = door && !door->canRun;
  const glm::vec3 feet = player->transform()->position();
  float fromDoor = 1e9f;
  if (charging) {
    const glm::vec3 d = bomb->transform()->position() - feet;
    fromDoor = std::hypot(d.x, d.z);
  }
  const bool atDoor = fromDoor < kTaskReach + 1.0f;
  // Keep to the middle of the volume while working the door: the companion or an enemy may
  // push the player about.
  auto keepIn = [&] {
    if (fromDoor > 1.0f) {
      const glm::vec3 c = bomb->transform()->position();
      SteerTowards(glm::vec3(c.x, feet.y + 1.0f, c.z), true);
    }
  };
  // Holding the plant button: let go once the charge is set (or the bot was pushed away).
  if (heldPlant_) {
    if (charging && atDoor) {
      keepIn();
      return true;
    }
    ReleasePlant();
    return false;
  }
  if (Shown("TaskCanvas/BombPanel")) {
    if (!charging) return false;  // set: the door blows by itself
    if (!atDoor) {
      PressButton("TaskCanvas/BombPanel/Close");
      return false;
    }
    GameObject* go = Find("TaskCanvas/BombPanel/Plant");
    auto* plant = go ? go->GetComponent<ui::Button>() : nullptr;
    if (!plant) return false;
    if (ui::PointerRouter* router = ui::PointerRouter::Current())
      router->QueuePress(plant);
    else
      ui::InvokeBindings(plant->downBindings);
    heldPlant_ = plant;
    keepIn();
    return true;
  }
  if (PressButton("TaskCanvas/BombPromptGroup/BombPrompt")) return true;
  // The hostage: tap for help from near its middle, and stay there while the loader runs.
  GameObject* hostage = GameObject::Find("Hostage");
  auto* task = hostage ? hostage->GetComponent<Special_Task>() : nullptr;
  if (!task || task->canRun) return false;
  const glm::vec3 h = hostage->transform()->position();
  const bool central = std::hypot(h.x - feet.x, h.z - feet.z) < 1.2f;
  if (hand->loaderPanelShown() || Shown("TaskCanvas/Help")) {
    if (central) {
      PressButton("TaskCanvas/Help");
    } else {
      SteerTowards(glm::vec3(h.x, feet.y + 1.0f, h.z), true);
    }
    return true;
  }
  return false;
}

void AutoplayBot::ReleasePlant() {
  auto* plant = dynamic_cast<ui::Button*>(heldPlant_.get());
  heldPlant_ = nullptr;
  if (!plant) return;
  if (ui::PointerRouter* router = ui::PointerRouter::Current())
    router->QueueRelease(plant);
  else
    ui::InvokeBindings(plant->upBindings);
}

void AutoplayBot::Feed(InputControl& in) {
  in.forwardHold = in.forwardHold || forward_;
  in.sprintHold = in.sprintHold || sprint_;
  in.lookX += lookX_;
  in.lookY += lookY_;
  if (firing_) in.fireHold = in.firePress = true;
}

void AutoplayBot::Describe(TypeBuilder<AutoplayBot>& t) {
  t.Field("panelPause", &AutoplayBot::panelPause)
      .Field("pressNextAfterWin", &AutoplayBot::pressNextAfterWin)
      .Field("menuPause", &AutoplayBot::menuPause);
}

RL_REGISTER(AutoplayBot);

AutoplayDirector::AutoplayDirector(World& world, bool pressNextAfterWin)
    : world_(world), pressNext_(pressNextAfterWin) {
  world_.AddService(this);
}

AutoplayDirector::~AutoplayDirector() { world_.RemoveService(this); }

void AutoplayDirector::OnSceneLoaded(const SceneInfo&) {
  GameObject::Create("AutoplayBot")->AddComponent<AutoplayBot>()->pressNextAfterWin = pressNext_;
}

}  // namespace rl
