#include "content/gameplay_scene.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/hud_builder.h"
#include "content/level_data.h"
#include "content/level_enemies.h"
#include "content/soldier_template.h"
#include "content/sound_rig.h"
#include "content/task_builder.h"
#include "content/wallet.h"
#include "content/world_builder.h"
#include "controls/kit_bridge.h"
#include "controls/options_applier.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "enemies/enemy_hit_hooks.h"
#include "flow/ads_facade.h"
#include "kit/companion/companion_rig.h"
#include "kit/desktop/desktop_controls.h"
#include "kit/fps/fps_player.h"
#include "kit/fps/input_control.h"
#include "kit/fps/player_rig.h"
#include "kit/fps/player_weapons.h"
#include "kit/npc/npc_attack.h"
#include "kit/npc/npc_registry.h"
#include "level/flow_controller.h"
#include "level/level_meta.h"
#include "level/scene_controller.h"
#include "platform/log.h"
#include "platform/rendering.h"
#include "platform/scene.h"
#include "platform/sounds.h"

namespace rl {

namespace {

GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent->transform(), false);
  go->SetActive(active);
  return go;
}

glm::vec3 OnGround(glm::vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }

/// The waves of a level that is not being played: the right sizes, nothing to show.
void DataOnlyWaves(GameObject* levelObject, const LevelData& data, LevelMeta* meta) {
  for (size_t w = 0; w < data.waves.size(); ++w) {
    Level_Details wave;
    wave.WaveName = data.waves[w].name;
    wave.waveParent = Child(levelObject, "Wave" + std::to_string(w + 1));
    for (size_t e = 0; e < data.waves[w].enemies.size(); ++e)
      wave.enemiesList.push_back(
          Child(wave.waveParent.get(), "Enemy" + std::to_string(e + 1), false));
    meta->ref_desire_Level.push_back(std::move(wave));
  }
}

/// The soldiers of the level being played, hidden until their wave releases them, facing the
/// player's start.
void PlayedWaves(GameObject* levelObject, const LevelData& data, LevelMeta* meta) {
  for (size_t w = 0; w < data.waves.size(); ++w) {
    Level_Details wave;
    wave.WaveName = data.waves[w].name;
    wave.waveParent = Child(levelObject, "Wave" + std::to_string(w + 1));
    for (size_t e = 0; e < data.waves[w].enemies.size(); ++e) {
      const glm::vec2 at = data.waves[w].enemies[e];
      SoldierParams p;
      p.name = "Enemy" + std::to_string(w + 1) + "_" + std::to_string(e + 1);
      p.position = OnGround(at);
      p.yawDegrees = glm::degrees(std::atan2(data.playerStart.x - at.x, data.playerStart.y - at.y));
      static_cast<EnemyTuning&>(p) = data.enemy;  // the level's numbers for every soldier
      // A leader and some heavies among the riflemen, in the variation's uniform.
      WearUniform(p, data.variation, WaveSoldierKind(e));
      const EnemyKind kind =
          e < data.waves[w].kinds.size() ? data.waves[w].kinds[e] : EnemyKind::Soldier;
      GameObject* soldier = BuildWaveEnemy(kind, p, wave.waveParent->transform());
      soldier->SetActive(false);
      wave.enemiesList.push_back(soldier);
    }
    meta->ref_desire_Level.push_back(std::move(wave));
  }
}

/// A level's record and start point, and the world of the level being played (its terrain,
/// props and cover); its soldiers come with PlayedWaves, the others' waves are data only.
LevelMeta* BuildLevel(GameObject* missionObject, const LevelData& data, bool played,
                      const std::string& id) {
  GameObject* go = Child(missionObject, "Level" + std::to_string(data.number));
  auto* meta = go->AddComponent<LevelMeta>();
  meta->activateSlowMotionOnLastHit = data.slowMotionOnLastHit;
  meta->effectDuration = data.effectDuration;
  meta->totalEnemies = data.totalEnemies;
  meta->ref_LevelTime = data.timeLimit;
  meta->ref_Selected_Environment = data.environment == "land"   ? LevelMeta::environment_Type::land
                                   : data.environment == "cave" ? LevelMeta::environment_Type::cave
                                   : data.environment == "base_land"
                                       ? LevelMeta::environment_Type::base_land
                                       : LevelMeta::environment_Type::industry;
  meta->ref_Selected_Variation =
      data.variation == "snowy"            ? LevelMeta::environment_Variation::snowy
      : data.variation == "rain_withGreen" ? LevelMeta::environment_Variation::rain_withGreen
      : data.variation == "storm_Desert"   ? LevelMeta::environment_Variation::storm_Desert
                                           : LevelMeta::environment_Variation::wind_WithRockyArea;
  GameObject* start = Child(go, "PlayerStart");
  start->transform()->set_position(OnGround(data.playerStart));
  meta->ref_PlayerPOS = start;
  if (played) {
    meta->ref_World = BuildLevelWorld(data, "World_" + id, LevelKeepClear(data));
  } else {
    meta->ref_World = Child(go, "World_" + id, false);
    DataOnlyWaves(go, data, meta);
  }
  return meta;
}

}  // namespace

std::optional<glm::vec2> FirstWaveCentre(const LevelData& level) {
  glm::vec2 sum{0.0f};
  int count = 0;
  for (const WaveData& w : level.waves) {
    for (glm::vec2 e : w.enemies) sum += e, ++count;
    if (count > 0) break;
  }
  if (count == 0) return std::nullopt;
  return sum / static_cast<float>(count);
}

float StartYaw(const LevelData& level) {
  const std::optional<glm::vec2> centre = FirstWaveCentre(level);
  if (!centre) return 0.0f;
  const glm::vec2 d = *centre - level.playerStart;
  if (glm::dot(d, d) < 1e-4f) return 0.0f;
  return glm::degrees(std::atan2(d.x, d.y));
}

std::vector<glm::vec2> LevelKeepClear(const LevelData& level) {
  std::vector<glm::vec2> keepClear{level.playerStart};
  // The opening view: a lane from the start towards the first wave stays free of solids, so the
  // player starts looking along the level at the action, not into a tank or a pillar.
  if (const std::optional<glm::vec2> centre = FirstWaveCentre(level)) {
    constexpr float kLaneLength = 24.0f, kLaneStep = 3.0f;
    const glm::vec2 d = *centre - level.playerStart;
    const float length = glm::length(d);
    for (float s = kLaneStep; length > 1e-2f && s < std::min(kLaneLength, length); s += kLaneStep)
      keepClear.push_back(level.playerStart + d * (s / length));
  }
  for (const WaveData& w : level.waves)
    keepClear.insert(keepClear.end(), w.enemies.begin(), w.enemies.end());
  for (glm::vec2 p : TaskPlacements(level)) keepClear.push_back(p);
  for (glm::vec2 p : ExtraPlacements(level)) keepClear.push_back(p);
  return keepClear;
}

namespace {

/// What one build of the scene makes, handed from stage to stage. The objects it points to
/// belong to the scene being built, which nothing else can reach or destroy until it takes
/// over; it is cleared by the first stage of every build.
struct GameplayBuild {
  bool ok = false;
  const LevelCatalogue* levels = nullptr;
  const LevelData* selected = nullptr;
  Scene_Controller* level = nullptr;
  UIController* flow = nullptr;
  GameObject* game = nullptr;
  GameObject* missions = nullptr;
  MissionMetas* mission = nullptr;  ///< the mission whose levels are being built
  std::size_t nextMission = 0, nextLevel = 0;
  LevelMeta* played = nullptr;
  PlayerRig rig;
  HudParts hud;
  float startYaw = 0.0f;
};

GameplayBuild& Build() {
  static GameplayBuild build;
  return build;
}

// The catalogue the build under way reads instead of the game's (a test level), or null.
const LevelCatalogue* g_catalogue = nullptr;

/// The missions' levels in order, from where the last call stopped, up to and including the
/// played one (`untilPlayed`) or to the end.
void BuildMissions(GameplayBuild& b, bool untilPlayed) {
  Game_Controller* gc = Game_Controller::Instance();
  for (; b.nextMission < b.levels->missions.size(); ++b.nextMission, b.nextLevel = 0) {
    const MissionData& m = b.levels->missions[b.nextMission];
    if (b.nextLevel == 0) {
      GameObject* mo = Child(b.missions, "Mission" + std::to_string(m.number));
      b.mission = mo->AddComponent<MissionMetas>();
    }
    while (b.nextLevel < m.levels.size()) {
      const LevelData& l = m.levels[b.nextLevel++];
      const bool played = m.number == gc->selected_Mission && l.number == gc->selected_Level;
      LevelMeta* meta = BuildLevel(b.mission->gameObject(), l, played,
                                   std::to_string(m.number) + "_" + std::to_string(l.number));
      b.mission->ref_levelMetas.push_back(meta);
      if (played) {
        b.played = meta;
        if (untilPlayed) return;
      }
    }
    b.level->ref_modes.push_back(b.mission);
  }
}

/// The scene's services, the controllers and the played level's world.
void BuildWorldStage() {
  GameplayBuild& b = Build();
  b = GameplayBuild{};
  b.levels = g_catalogue ? g_catalogue : GameLevels();
  Game_Controller* gc = Game_Controller::Instance();
  b.selected = b.levels ? b.levels->Find(gc->selected_Mission, gc->selected_Level) : nullptr;
  if (!b.selected) {
    log::Errorf("GameePlay: no level ", gc->selected_Mission, "-", gc->selected_Level,
                " in the level data; back to the menu");
    Scenes::LoadScene(kMenuScene2);
    return;
  }
  b.ok = true;
  // Until the mission and level screens run, the scene itself tells the controller the counts.
  if (gc->totalMissions == 0) gc->totalMissions = static_cast<int>(b.levels->missions.size());
  gc->totalLevels = static_cast<int>(b.levels->missions[gc->selected_Mission - 1].levels.size());

  MarlinAdsHelperClass::HideAllBannerAds();  // the menus' banner never covers play
  GameObject::Create("Constants")->AddComponent<Constants>();
  BuildSoundController("music_level");
  GameObject::Create("KitBridge")->AddComponent<KitBridge>();
  GameObject::Create("EnemyHitHooks")->AddComponent<EnemyHitHooks>();
  GameObject::Create("NPCRegistry")->AddComponent<NPCRegistry>();
  BuildWallet();  // until the menus hold it: the first two weapons are always owned
  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<Light>();
  ApplyWorldLook(*b.selected, sun);  // the sun's place and colour come with the variation

  b.game = GameObject::Create("GameManager");
  b.level = b.game->AddComponent<Scene_Controller>();
  b.flow = b.game->AddComponent<UIController>();

  b.missions = GameObject::Create("Missions");
  b.level->ref_modes.push_back(Ref<MissionMetas>());  // mission m is element m
  BuildMissions(b, /*untilPlayed=*/true);
}

/// The played level's soldiers, then the rest of the missions as data.
void BuildSoldiersStage() {
  GameplayBuild& b = Build();
  if (!b.ok) return;
  if (b.played) PlayedWaves(b.played->gameObject(), *b.selected, b.played);
  BuildMissions(b, /*untilPlayed=*/false);
}

/// The player with the kit and its weapons, and the companion.
void BuildPlayerStage() {
  GameplayBuild& b = Build();
  if (!b.ok) return;
  b.rig = BuildPlayerRig(OnGround(b.selected->playerStart, 0.0f));
  PlayerRig& rig = b.rig;
  Scene_Controller* level = b.level;
  // The level opens looking along the ground towards the action, the horizon in view.
  b.startYaw = StartYaw(*b.selected);
  rig.player->SetView(b.startYaw, 0.0f);
  rig.root->AddComponent<DesktopControls>()->input = rig.input;
  rig.root->AddComponent<OptionsApplier>();
  const std::vector<WeaponSpec>& specs = DefaultWeaponSpecs();
  for (std::size_t i = 0; i < rig.weapons->weaponOrder.size(); ++i) {
    const auto& slot = rig.weapons->weaponOrder[i];
    auto* w = slot ? slot->GetComponent<WeaponBehavior>() : nullptr;
    if (!w) continue;
    // Each weapon's own shot (the rig leaves clips to the scene).
    if (i < specs.size() && !specs[i].fireClip.empty()) w->fireSnd = SoundClip(specs[i].fireClip);
    w->reloadSnd = SoundClip("reload");
    w->noAmmoSnd = SoundClip("empty_click");
  }
  level->ref_player = rig.root;
  level->ref_Player = rig.root;
  level->ref_FPSPlayer = rig.player;
  level->ref_playerWeapon = rig.weapons;
  Child(rig.root, "FPS_Player_Pivot");  // where the waypoint guards see the player
  level->ref_player_LookAt = Child(rig.root, "LookAt");
  level->ref_player_LookAt->transform()->localPosition = {0, 0.7f, 0};
  const float heights[] = {0.75f, 0.35f, -0.3f};  // head, chest, legs, above the body's centre
  for (int i = 0; i < 3; ++i) {
    GameObject* point = Child(rig.root, "HitPoint" + std::to_string(i + 1));
    point->transform()->localPosition = {0, heights[i], 0};
    level->ref_Player_Hit_Pts.push_back(point);
  }
  // The companion stands beside the player, hidden until it joins two seconds into the level
  // (when the stored "SupportingSoldier" allows it).
  CompanionRigOptions companionOptions;
  companionOptions.leader = rig.root;
  // It stands behind the player's right shoulder, out of the opening view.
  const float yawRad = glm::radians(b.startYaw);
  const glm::vec2 ahead(std::sin(yawRad), std::cos(yawRad)), right(ahead.y, -ahead.x);
  CompanionRig companion = BuildCompanionRig(
      OnGround(b.selected->playerStart + right * 2.0f - ahead * 1.5f), companionOptions);
  if (companion.attack) companion.attack->fireSnd = SoundClip("rifle_shot");
  DressSoldier(companion.root, CompanionLook());
  MarkCompanion(companion.root);
  companion.root->SetActive(false);
  level->ref_companion_Soldier = companion.root;

  b.flow->ref_fpsPlayer_root = rig.root;
  b.flow->ref_mainCam = rig.camera;
}

TaskSceneParts Parts(GameplayBuild& b) {
  TaskSceneParts tasks;
  tasks.game = b.game;
  tasks.level = b.level;
  tasks.flow = b.flow;
  tasks.rig = &b.rig;
  tasks.hud = b.hud;
  tasks.world = b.played ? b.played->ref_World.get() : nullptr;
  return tasks;
}

/// The level's interface: the HUD and its panels.
void BuildHudStage() {
  GameplayBuild& b = Build();
  if (!b.ok) return;
  b.hud = BuildLevelHud(b.game, b.level, b.flow, b.rig);
}

/// The level's task and extras: the last stage, built as the scene takes over.
void BuildTasksStage() {
  GameplayBuild& b = Build();
  if (!b.ok) return;
  TaskSceneParts tasks = Parts(b);
  BuildLevelTasks(*b.selected, tasks);
  BuildLevelExtras(*b.selected, tasks.world ? tasks.world->transform() : nullptr);
  b = GameplayBuild{};
}

}  // namespace

std::vector<SceneStage> GameplaySceneStages() {
  return {{"world", BuildWorldStage},
          {"soldiers", BuildSoldiersStage},
          {"player", BuildPlayerStage},
          {"interface", BuildHudStage},
          {"tasks", BuildTasksStage}};
}

void BuildGameplayScene() {
  for (const SceneStage& stage : GameplaySceneStages()) stage.build();
}

void BuildGameplaySceneFrom(const LevelCatalogue& levels) {
  g_catalogue = &levels;
  BuildGameplayScene();
  g_catalogue = nullptr;
}

}  // namespace rl
