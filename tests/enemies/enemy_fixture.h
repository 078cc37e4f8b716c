/*
 * Gives the enemy tests a complete small level that they advance frame by frame and then inspect.
 * The constructor redirects audio into a recorder, clears the kit's hit slots and fixes the random
 * seed; `Build` then creates the level objects and fills the shared pointers, so it has to run
 * before a test uses them. Enemies are added afterwards, either as full soldiers or as bare AI
 * objects with zones attached by hand. Time moves only when frames are run, and results are read
 * from the level's counters, the remaining hit points and the recorded clip names.
 */
#pragma once
// A headless level for the soldier enemies: physics and navigation installed, a 60 x 60 ground
// with a navigation surface, the level controller with the player (its kit body, look-at point
// and hit points), the companion soldier, the NPC registry, the sound controller (its sounds
// recorded), the binder of the kit's hit slots and a manual 60 Hz clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "content/soldier_template.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "enemies/enemy_ai_human.h"
#include "enemies/enemy_body.h"
#include "enemies/enemy_hit_hooks.h"
#include "engine/audio_source/audio_backend.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_service.h"
#include "flow/sound_controller.h"
#include "kit/fps/fps_player.h"
#include "kit/kit_hooks.h"
#include "kit/npc/ai.h"
#include "kit/npc/character_damage.h"
#include "kit/npc/npc_registry.h"
#include "level/scene_controller.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/rendering.h"
#include "tests/core/core_fixture.h"

namespace rl::test {

using Status = Enemy_AI_Human::enemyStatus;
using Mode = Enemy_AI_Human::enemyMode;
using Zone = Enemy_Body::Body_Type;

/// One second of silence with a name.
inline ClipPtr NamedClip(const std::string& name) {
  // 100 zero samples at 100 samples per second give the one second. The name is the part that
  // matters, because the recorder's entries are compared by clip name.
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sample_rate = 100;
  c->pcm.assign(100, 0);
  return c;
}

class EnemyTest : public CoreTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // The kit's slots and the random state are global, so both are put into a known state before
  // each test. `heard` is a member and already constructed when its address is handed over.
  EnemyTest() {
    SetAudioBackend(&heard);
    KitHooks::Reset();
    Random::InitState(20240607);
  }
  // Runs before the members are destroyed, so the audio system has let go of `heard` while the
  // recorder still exists.
  ~EnemyTest() override {
    KitHooks::Reset();
    SetAudioBackend(nullptr);
  }

  /// Builds the level and runs one frame so that everything has started.
  void Build(bool withCompanion = true) {
    {
      // The level is created and wired inside this scope. It closes before the frame at the end of
      // `Build`, so by then the references between the objects are all set.
      World::Batch batch(world);
      ground = GameObject::Create("LevelWorld");
      ground->AddComponent<NavMeshSurface>();
      GameObject* slab = GameObject::Create("Ground");
      slab->transform()->SetParent(ground->transform(), false);
      // The box is 1 high and centred at -0.5, which puts its top at y = 0. Its sides reach from
      // -30 to 30 in x and z, and positions with y = 0 stand on it.
      slab->transform()->localPosition = {0, -0.5f, 0};
      slab->transform()->localScale = {60, 1, 60};
      slab->AddComponent<MeshRenderer>()->mesh = MeshKind::Box;

      GameObject::Create("Constants")->AddComponent<Constants>();
      GameObject* soundsObj = GameObject::Create("Sounds");
      soundsObj->AddComponent<AudioSource>()->playOnAwake = false;
      sounds = soundsObj->AddComponent<Sound_Controller>();
      // The object names are part of the interface: `Heard` and `CountHeard` look sources up by
      // them, so renaming "Enemies", "Hostage" or "Sounds" leaves the tests counting nothing.
      sounds->ref_AudioSource_Enemies = GameObject::Create("Enemies")->AddComponent<AudioSource>();
      sounds->ref_AudioSource_VIP = GameObject::Create("Hostage")->AddComponent<AudioSource>();
      sounds->head_shoot = NamedClip("head_shot");
      sounds->cage_hit = NamedClip("attack");
      // Each voice list holds a single clip, so whichever entry gets picked has a known name.
      sounds->Voices_Alert = {NamedClip("alert")};
      sounds->DeathVoiceOvers = {NamedClip("death")};

      registry = GameObject::Create("NPCRegistry")->AddComponent<NPCRegistry>();
      GameObject::Create("EnemyHitHooks")->AddComponent<EnemyHitHooks>();

      GameObject* playerObj = GameObject::Create("Player");
      playerObj->set_tag("Player");
      playerObj->transform()->set_position({0, 0, 0});
      player = playerObj->AddComponent<FPSPlayer>();
      player->invulnerabilityTime = 0.0f;
      // `PlayerLost` subtracts from the same 100000, and `CompanionLost` does so for the
      // companion; change the numbers together.
      player->hitPoints = player->maximumHitPoints = 100000.0f;
      lookAt = GameObject::Create("LookAt");
      lookAt->transform()->SetParent(playerObj->transform(), false);
      lookAt->transform()->localPosition = {0, 1.6f, 0};
      for (int i = 0; i < 3; ++i) {
        GameObject* pt = GameObject::Create("HitPoint" + std::to_string(i));
        pt->transform()->SetParent(playerObj->transform(), false);
        // Gives x = -0.2, 0 and 0.2, three points side by side at a height of 1.2 that move with
        // the player.
        pt->transform()->localPosition = {0.2f * (i - 1), 1.2f, 0};
        hitPoints.push_back(pt);
      }

      sc = GameObject::Create("Game")->AddComponent<Scene_Controller>();
      sc->ref_player = playerObj;
      sc->ref_player_LookAt = lookAt;
      sc->ref_FPSPlayer = player;
      for (GameObject* pt : hitPoints) sc->ref_Player_Hit_Pts.push_back(pt);
      headShotText = GameObject::Create("HeadShotText");
      headShotText->SetActive(false);
      sc->headShotTxt = headShotText;
      // Far above the number of kills in a single test, the largest of which kills sixteen
      // soldiers.
      sc->total_enemies = sc->total_Count = 100;
      if (withCompanion) {
        GameObject* c = GameObject::Create("Companion");
        c->transform()->set_position({5, 0, 0});
        companion = c->AddComponent<CharacterDamage>();
        companion->hitPoints = 100000.0f;
        sc->ref_companion_Soldier = c;
      }
    }
    world.Frame(kFrame);
  }

  /// A soldier from the template, standing at `at`.
  Enemy_AI_Human* Soldier(glm::vec3 at, SoldierParams params = {}) {
    // `at` replaces any position the caller has put into `params`.
    params.position = at;
    Enemy_AI_Human* e = nullptr;
    {
      World::Batch batch(world);
      e = BuildSoldier(params)->GetComponent<Enemy_AI_Human>();
    }
    // No frame has been run yet, unlike in `Bare`; the caller has to advance the world before
    // relying on anything that happens in the soldier's first frames.
    return e;
  }

  /// An enemy with nothing but its AI (no agent, animator or sound): it stands where it is put.
  /// Its per-frame logic is held (isStop) until the test clears isStop.
  Enemy_AI_Human* Bare(glm::vec3 at, const std::string& name = "Bare") {
    Enemy_AI_Human* e = nullptr;
    {
      World::Batch batch(world);
      GameObject* go = GameObject::Create(name);
      go->set_tag("Enemy");
      go->transform()->set_position(at);
      e = go->AddComponent<Enemy_AI_Human>();
      // Set inside the batch, ahead of the frame below, so the enemy's own logic does not get a
      // first turn.
      e->isStop = true;
    }
    world.Frame(kFrame);
    return e;
  }

  /// A body-zone child of an enemy.
  GameObject* ZoneOf(Enemy_AI_Human* e, Zone zone, const std::string& name = "Zone") {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(e->transform(), false);
    go->set_layer(13);
    // The zone hangs under the enemy's transform, and its type is set right after creation, before
    // a hit can reach it.
    go->AddComponent<Enemy_Body>()->Selected_Body_Part = zone;
    return go;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  // Rounds to the nearest frame. 2.95 s divided by 1/60 may come out a hair below 177, and plain
  // truncation would then lose a whole frame.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

  /// Clip names one source played once, in order.
  std::vector<std::string> Heard(const std::string& source) const {
    std::vector<std::string> out;
    // Only one-shot plays are listed; a clip started in another way is recorded but does not show
    // up here.
    for (const AudioRecord& r : heard.RecordsOf(source))
      if (r.kind == AudioPlayKind::OneShot) out.push_back(r.clip);
    return out;
  }
  int CountHeard(const std::string& source, const std::string& clip) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const std::string& c : Heard(source)) n += c == clip;
    return n;
  }

  float PlayerLost() const { return 100000.0f - player->hitPoints; }
  // Gives 0 when the level was built without a companion, so a test that relies on this value
  // needs one present.
  float CompanionLost() const { return companion ? 100000.0f - companion->hitPoints : 0.0f; }

  RecordingAudioBackend heard;
  // The services are installed while the members are constructed, so `world` must already exist in
  // a base class. Members are destroyed before the base, so the services also go first.
  std::unique_ptr<PhysicsService> physics = InstallPhysics(world);
  std::unique_ptr<NavigationService> nav = InstallNavigation(world);

  // Plain pointers to objects created in the world, null until `Build` fills them; the fixture
  // does not delete them.
  GameObject* ground = nullptr;
  Sound_Controller* sounds = nullptr;
  NPCRegistry* registry = nullptr;
  FPSPlayer* player = nullptr;
  GameObject* lookAt = nullptr;
  std::vector<GameObject*> hitPoints;
  Scene_Controller* sc = nullptr;
  GameObject* headShotText = nullptr;
  CharacterDamage* companion = nullptr;
};

}  // namespace rl::test
