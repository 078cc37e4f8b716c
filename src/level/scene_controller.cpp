/*
 * Drives a level from set-up to its result. start_Game has setLevel copy the chosen level's clock,
 * wave size and enemy total into this object, then releases the first wave through a timed
 * routine. From there two inputs move the level on: Update runs the clock down and reports
 * failure, and enemie_Died counts kills, starts the next wave and schedules completion. Both
 * results go to the current flow controller. The wave index and the running counts are shared by
 * these paths, so they must be advanced before a new release routine starts. The remaining methods
 * answer queries from enemies and effects, or switch scenery and touch controls.
 */
#include "level/scene_controller.h"

#include <cmath>
#include <string>

#include "core/game_controller.h"
#include "core/game_controls.h"
#include "core/late_fields.h"
#include "core/pref_keys.h"
#include "flow/current_sounds.h"
#include "flow/sound_controller.h"
#include "level/current_level_flow.h"
#include "level/flow_controller.h"
#include "level/level_meta.h"
#include "platform/animation.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/rendering.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace rl {

namespace {

// An empty reference is skipped, so callers can pass optional authored objects without testing
// them.
void Show(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

// The registered control panel shows the counter.
void AnnounceEnemyCount(int total, int killed) {
  Game_Controls::Instance()->panelSignals.enemyCount.Invoke(total, killed);
}

}  // namespace

void Environment_details::Describe(TypeBuilder<Environment_details>& t) {
  t.Field("ref_env", &Environment_details::ref_env);
}

const LevelMeta* Scene_Controller::level() const { return ref_currentLevelMeta.get(); }

// The size is the number of direct children under the wave's parent, not the length of
// enemiesList. A missing level, an index out of range or an absent parent gives 0.
int Scene_Controller::WaveSize(int wave) const {
  const LevelMeta* meta = level();
  if (!meta || wave < 0 || wave >= static_cast<int>(meta->ref_desire_Level.size())) return 0;
  GameObject* parent = meta->ref_desire_Level[wave].waveParent.get();
  return parent ? parent->transform()->childCount() : 0;
}

void Scene_Controller::Start() { Game_Controller::Instance()->ref_Scene_Controller = this; }

void Scene_Controller::Update() {
  player_POS = ref_player;
  if (!can_Start) return;
  // The remaining time may end slightly below zero, which is why the test below is not for
  // equality.
  ref_total_Time -= Time::frameTime();
  if (ref_total_Time <= 0.0f) {
    // Reported every frame from here on; the flow controller acts on the first report only.
    if (UIController* flow = CurrentLevelFlow()) flow->GameFailed();
    return;
  }
  // The cast drops the fraction: 59.9 shows as 59, and the last second shows as 0 while the clock
  // is still running.
  if (ui::Text* t = ref_time.get()) t->text = std::to_string(static_cast<int>(ref_total_Time));
}

void Scene_Controller::start_Game() {
  // Has to come first: the release routine below is given the default_Length that setLevel works
  // out.
  setLevel();
  can_Start = true;
  if (Prefs::GetInt(pref_keys::kSupportingSoldier, 0) != 0) {
    if (ui::Image* portrait = ref_fake_soldierImage.get()) portrait->set_enabled(false);
    // With the reference cleared, get_fakeSoldier_LookAT falls back to the player.
    ref_companion_Soldier = nullptr;
  } else {
    Invoke("enable_supporting_soldier", 2.0);
  }
  // The first wave's size is passed by value, so later growth of default_Length does not lengthen
  // this routine.
  StartRoutine(generate_Enemies(default_Length));
  const int first = Random::Range(5, 9);   // whole seconds, 5..8
  const int every = Random::Range(8, 12);  // whole seconds, 8..11
  InvokeRepeating("play_randomVoice_Overs", first, every);
}

void Scene_Controller::setLevel() {
  player_POS = ref_player;
  if (isMock) {
    // Test mode counts levels from 0, whereas the normal selection below counts them from 1.
    MissionMetas* mission = ref_modes.size() > 1 ? ref_modes[1].get() : nullptr;
    if (!mission || currentLevel < 0 ||
        currentLevel >= static_cast<int>(mission->ref_levelMetas.size())) {
      log::Warnf("Scene_Controller: test mode names level ", currentLevel,
                 " of mission 1, which does not exist");
      return;
    }
    ref_currentLevelMeta = mission->ref_levelMetas[currentLevel];
    if (LevelMeta* meta = ref_currentLevelMeta.get()) meta->gameObject()->SetActive(true);
    return;
  }
  Game_Controller* gc = Game_Controller::Instance();
  const int m = gc->selected_Mission, l = gc->selected_Level;
  // The mission number is used as the index directly, but the level number is reduced by one:
  // mission 2, level 3 reads ref_modes[2] and its ref_levelMetas[2].
  MissionMetas* mission =
      m >= 0 && m < static_cast<int>(ref_modes.size()) ? ref_modes[m].get() : nullptr;
  if (!mission || l < 1 || l > static_cast<int>(mission->ref_levelMetas.size()) ||
      !mission->ref_levelMetas[l - 1]) {
    // Bad authored data or a stale selection: stay idle rather than run a level with no data.
    log::Errorf("Scene_Controller: no level data for mission ", m, " level ", l);
    return;
  }
  ref_currentLevelMeta = mission->ref_levelMetas[l - 1];
  LevelMeta* meta = ref_currentLevelMeta.get();
  Show(meta->ref_World, true);
  // totalLevelTime keeps the full limit, while ref_total_Time is the copy that Update runs down.
  ref_total_Time = totalLevelTime = meta->ref_LevelTime;
  // A level without waves leaves current_waves empty, and default_Length below then becomes 0.
  current_waves = meta->ref_desire_Level.empty() ? Ref<GameObject>()
                                                 : meta->ref_desire_Level[waves_Counter].waveParent;
  selected_enemyIndex = meta->ref_selected_enemyIndex;
  selected_env_Index = meta->ref_selected_environment_Index;
  selected_env_Variation = meta->ref_Variation_environment_Index;
  // Only the position is taken from the marker; the player's rotation is left as it was.
  if (GameObject* player = ref_player.get(); player && meta->ref_PlayerPOS)
    player->transform()->set_position(meta->ref_PlayerPOS->transform()->position());
  default_Length = current_waves ? current_waves->transform()->childCount() : 0;
  log::Infof("DefaultLength= ", default_Length);
  // The two start equal, then part: total_enemies falls with each death, while total_Count stays
  // as the total shown by the counter.
  total_enemies = total_Count = meta->totalEnemies;
  Invoke("_setEnemyCounter", 0.4);
}

void Scene_Controller::_setEnemyCounter() { AnnounceEnemyCount(total_Count, 0); }

void Scene_Controller::enable_supporting_soldier() { Show(ref_companion_Soldier, true); }

// Releases one enemy per slot, each after its own wait, so a wave of three appears after about 1,
// 2 and 3 seconds of game time. A size of 0 ends at once. The level and the wave index are fetched
// after each wait, since both can change while the routine is suspended.
Routine Scene_Controller::generate_Enemies(int waveSize) {
  for (int i = 0; i < waveSize; ++i) {
    co_await WaitGameSeconds(1.0);
    // The wave index is read when each enemy is due: a wave that starts while another is
    // still being released takes over its remaining slots.
    const LevelMeta* meta = level();
    // Skips just this slot; the loop goes on, so a later slot can still release an enemy if the
    // data is there by then.
    if (!meta || waves_Counter >= static_cast<int>(meta->ref_desire_Level.size())) continue;
    const auto& enemies = meta->ref_desire_Level[waves_Counter].enemiesList;
    // The slot count comes from the parent's children and the enemies from enemiesList, two
    // separately authored sources, so the index is checked against the list.
    if (i >= static_cast<int>(enemies.size())) {
      log::Warnf("Scene_Controller: wave ", waves_Counter, " lists ", enemies.size(),
                 " enemies but its parent holds more");
      continue;
    }
    Show(enemies[i], true);
  }
}

void Scene_Controller::play_randomVoice_Overs() {
  // The repeating call keeps ticking; each tick is dropped while the time scale is zero or once
  // Game_Complete has run.
  if (is_GameEventComplete || Time::timeScale() == 0.0f) return;
  if (Sound_Controller* sc = CurrentSounds()) sc->playVoiceOvers();
}

// Counts one death and decides what follows. With waves of 3 and 2 and totalEnemies 5,
// default_Length starts at 3. The third death matches it, so the wave index becomes 1,
// default_Length becomes 5 and two more enemies are released. The fourth leaves one enemy, which
// arms slow motion if the level asks for it. The fifth matches again, but no wave is left, so
// completion is scheduled.
void Scene_Controller::enemie_Died() {
  ++enemeis_Counter;
  AnnounceEnemyCount(total_Count, enemeis_Counter);
  const LevelMeta* meta = level();
  // Without a level this is 0, so the wave test below fails before meta is dereferenced.
  const int waves = meta ? static_cast<int>(meta->ref_desire_Level.size()) : 0;
  if (enemeis_Counter == default_Length && waves_Counter < waves - 1) {
    if (Game_Controller::Instance()->selected_Level == 1) Show(bombTrigger, true);
    // Advanced before the routine starts, because generate_Enemies reads this index rather than
    // being told its wave.
    ++waves_Counter;
    current_waves = meta->ref_desire_Level[waves_Counter].waveParent;
    const int size = WaveSize(waves_Counter);
    // default_Length is a running sum over waves, to match the kill counter, which is not reset
    // between waves.
    default_Length += size;
    StartRoutine(generate_Enemies(size));
  }
  --total_enemies;
  if (total_enemies == 1 && meta && meta->activateSlowMotionOnLastHit) {
    // Only raises the flag; Camera_CrossAlerter reads it when it fires at an enemy.
    isSlowMotion = true;
  } else if (total_enemies <= 0) {
    // Set at once, whereas is_GameEventComplete follows from Game_Complete two seconds later.
    is_GameComplete = true;
    Invoke("Game_Complete", 2.0);
  }
}

// shotDistance holds the latest distance, and longShotDistance the record. Equalling the record
// counts as well: distances of 20, 15, 20 and 35 leave a counter of 3 and a record of 35.
void Scene_Controller::CheckLongestShotDistance(Transform* enemy) {
  const auto* body = dynamic_cast<const Component*>(ref_FPSPlayer.object());
  if (!enemy || !body) return;
  const float d = glm::distance(body->transform()->position(), enemy->position());
  shotDistance = d;
  if (d >= longShotDistance) {
    longShotDistance = d;
    ++longShotCounter;
  }
}

void Scene_Controller::Game_Complete() {
  // Stops the countdown, so Update can no longer report a failure after the win.
  can_Start = false;
  is_GameEventComplete = true;
  if (UIController* flow = CurrentLevelFlow()) flow->GameCompleted();
}

// Hands out the points in turn: with three points, successive calls use 0, 1, 2 and then 0 again.
// Without points the look-at transform serves instead.
Transform* Scene_Controller::get_Player_hit_PT() {
  if (ref_Player_Hit_Pts.empty()) return get_Player_LookAT();
  // hit_Index is a described field and can hold a value that does not fit the list, so it is
  // brought back to 0 before use.
  if (hit_Index < 0 || hit_Index >= static_cast<int>(ref_Player_Hit_Pts.size())) hit_Index = 0;
  GameObject* point = ref_Player_Hit_Pts[hit_Index].get();
  // Moved on before the point is tested, so an empty entry costs one fallback and the next call
  // tries the following point.
  hit_Index = hit_Index + 1 >= static_cast<int>(ref_Player_Hit_Pts.size()) ? 0 : hit_Index + 1;
  return point ? point->transform() : get_Player_LookAT();
}

// Prefers the dedicated look-at object, then the player itself. Callers must handle null, which is
// returned when neither exists.
Transform* Scene_Controller::get_Player_LookAT() {
  GameObject* look = ref_player_LookAt.get();
  if (look) return look->transform();
  GameObject* player = ref_player.get();
  return player ? player->transform() : nullptr;
}

Transform* Scene_Controller::get_fakeSoldier_LookAT() {
  if (GameObject* companion = ref_companion_Soldier.get()) return companion->transform();
  return get_Player_LookAT();
}

GameObject* Scene_Controller::get_bloodSplash() {
  if (ref_bloodSplashes.empty()) return nullptr;
  // The upper bound of Range is exclusive, so the size itself is passed. The chosen entry may be
  // empty, which also gives null.
  return ref_bloodSplashes[Random::Range(0, static_cast<int>(ref_bloodSplashes.size()))].get();
}

// The bomb diffuser is shown exactly when the dependent objects are hidden, and the other way
// round.
void Scene_Controller::ref_bomber_UI_dependents(bool status) {
  ref_is_TouchActive = status;
  for (const auto& go : ref_bomber_Dependents) Show(go, status);
  Show(ref_bomb_Diffuser, !status);
}

// Puts the variation's material on the chosen environment's mesh, then shows boundaries and
// weather for that variation. The two parts are independent: an environment out of range skips the
// material but still gets boundaries and weather.
void Scene_Controller::set_environment(int environment, int variation) {
  // Yields 0 to 9, so the odd and even tests below each hold for half of the values.
  rand_weather = Random::Range(0, 10);
  // An index outside the list gives an empty reference, which Show ignores, so scenes may author
  // fewer boundaries or weathers.
  auto element = [](const std::vector<Ref<GameObject>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : Ref<GameObject>();
  };
  if (environment >= 0 && environment < static_cast<int>(ref_total_Environments.size())) {
    const Environment_details& env = ref_total_Environments[environment];
    GameObject* target = env.ref_env.get();
    MeshRenderer* mesh = target ? target->GetComponent<MeshRenderer>() : nullptr;
    if (mesh && variation >= 0 && variation < static_cast<int>(env.ref_TotalMaterials.size()))
      mesh->material = env.ref_TotalMaterials[variation];
  }
  if (variation == 1 || variation == 2 || variation == 3) {
    Show(element(ref_boundries, 2), true);
    Show(element(ref_boundries, 3), true);
    if (rand_weather % 2 == 0) Show(element(ref_weathers, 1), true);
  } else if (variation == 0) {
    // An odd roll shows weather 2 and an even one weather 0, so variation 0 shows one of the two,
    // where the branch above may show none.
    Show(element(ref_weathers, rand_weather % 2 == 1 ? 2 : 0), true);
    Show(element(ref_boundries, 0), true);
    Show(element(ref_boundries, 1), true);
  }
}

// The Op names include those passed as strings to Invoke and InvokeRepeating above, so a renamed
// method needs both strings changed together.
void Scene_Controller::Describe(TypeBuilder<Scene_Controller>& t) {
  t.Field("headShotTxt", &Scene_Controller::headShotTxt)
      .Field("bombTrigger", &Scene_Controller::bombTrigger)
      .Field("ref_bomb_Diffuser", &Scene_Controller::ref_bomb_Diffuser)
      .Field("ref_bomb_Diffuser_Anim", &Scene_Controller::ref_bomb_Diffuser_Anim)
      .Field("ref_bomber_Dependents", &Scene_Controller::ref_bomber_Dependents)
      .Field("ref_is_TouchActive", &Scene_Controller::ref_is_TouchActive)
      .Field("ref_deathSoldierSprite", &Scene_Controller::ref_deathSoldierSprite)
      .Field("ref_fake_soldierImage", &Scene_Controller::ref_fake_soldierImage)
      .Field("ref_companion_Soldier", &Scene_Controller::ref_companion_Soldier)
      .Field("ref_time", &Scene_Controller::ref_time)
      .Field("ref_crossHair", &Scene_Controller::ref_crossHair)
      .Field("ref_joystic", &Scene_Controller::ref_joystic)
      .Field("ref_player", &Scene_Controller::ref_player)
      .Field("ref_boundries", &Scene_Controller::ref_boundries)
      .Field("ref_player_LookAt", &Scene_Controller::ref_player_LookAt)
      .Field("ref_enemies_List", &Scene_Controller::ref_enemies_List)
      .Field("ref_bloodSplashes", &Scene_Controller::ref_bloodSplashes)
      .Field("ref_Player", &Scene_Controller::ref_Player)
      .Field("ref_Player_Hit_Pts", &Scene_Controller::ref_Player_Hit_Pts)
      .Field("hit_Index", &Scene_Controller::hit_Index)
      .Field("ref_total_Environments", &Scene_Controller::ref_total_Environments)
      .Field("ref_weathers", &Scene_Controller::ref_weathers)
      .Field("ref_modes", &Scene_Controller::ref_modes)
      .Field("isMock", &Scene_Controller::isMock)
      .Field("currentLevel", &Scene_Controller::currentLevel)
      .Field("ref_currentLevelMeta", &Scene_Controller::ref_currentLevelMeta)
      .Field("selectedMode", &Scene_Controller::selectedMode)
      .Field("SelectedType", &Scene_Controller::SelectedType)
      .Field("selected_env_Index", &Scene_Controller::selected_env_Index)
      .Field("selected_env_Variation", &Scene_Controller::selected_env_Variation)
      .Field("default_Length", &Scene_Controller::default_Length)
      .Field("selected_enemyIndex", &Scene_Controller::selected_enemyIndex)
      .Field("enemeis_Counter", &Scene_Controller::enemeis_Counter)
      .Field("waves_Counter", &Scene_Controller::waves_Counter)
      .Field("current_waves", &Scene_Controller::current_waves)
      .Field("total_enemies", &Scene_Controller::total_enemies)
      .Field("ref_totalEnemies", &Scene_Controller::ref_totalEnemies)
      .Field("is_GameComplete", &Scene_Controller::is_GameComplete)
      .Field("mock_level", &Scene_Controller::mock_level)
      .Field("ref_total_Time", &Scene_Controller::ref_total_Time)
      .Field("is_GameEventComplete", &Scene_Controller::is_GameEventComplete)
      .Field("headShotCounter", &Scene_Controller::headShotCounter)
      .Field("totalKilled", &Scene_Controller::totalKilled)
      .Field("healthSaved", &Scene_Controller::healthSaved)
      .Field("timeSave", &Scene_Controller::timeSave)
      .Field("totalLevelTime", &Scene_Controller::totalLevelTime)
      .Field("longShotCounter", &Scene_Controller::longShotCounter)
      .Field("longShotDistance", &Scene_Controller::longShotDistance)
      .Field("shotDistance", &Scene_Controller::shotDistance)
      .Field("isSlowMotion", &Scene_Controller::isSlowMotion)
      .Field("player_POS", &Scene_Controller::player_POS)
      .Field("can_Start", &Scene_Controller::can_Start)
      .Field("total_Count", &Scene_Controller::total_Count)
      .Field("rand_weather", &Scene_Controller::rand_weather)
      .Field("enemy_Seq_Index", &Scene_Controller::enemy_Seq_Index)
      .Field("enmey_Pos_Index", &Scene_Controller::enmey_Pos_Index)
      .Op("start_Game", &Scene_Controller::start_Game)
      .Op("setLevel", &Scene_Controller::setLevel)
      .Op("_setEnemyCounter", &Scene_Controller::_setEnemyCounter)
      .Op("enable_supporting_soldier", &Scene_Controller::enable_supporting_soldier)
      .Op("play_randomVoice_Overs", &Scene_Controller::play_randomVoice_Overs)
      .Op("enemie_Died", &Scene_Controller::enemie_Died)
      .Op("Game_Complete", &Scene_Controller::Game_Complete)
      .Op("ref_bomber_UI_dependents", &Scene_Controller::ref_bomber_UI_dependents)
      .Op("set_environment", &Scene_Controller::set_environment);
}

RL_REGISTER(Scene_Controller);
// The constant exists for its initialiser, which adds the description of the game controller's
// field during static initialisation.
static const bool kControllerFieldDescribed =
    DescribeLateField("ref_Scene_Controller", &Game_Controller::ref_Scene_Controller);

}  // namespace rl
