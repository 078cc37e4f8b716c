#include "app/spawn_commands.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/script_driver.h"
#include "content/enemy_templates.h"
#include "content/gameplay_scene.h"
#include "content/level_data.h"
#include "content/level_enemies.h"
#include "content/soldier_template.h"
#include "core/game_controller.h"
#include "engine/core/world.h"
#include "kit/fps/player_rig.h"
#include "level/current_level.h"
#include "level/level_meta.h"
#include "level/scene_controller.h"
#include "platform/effects.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"

namespace rl {
namespace {

using Args = std::vector<ScriptToken>;
/// `soldier` carries the look a soldier is made in (its kind's kit in the level's uniform); the
/// builders that make no soldier ignore it.
using Builder =
    std::function<GameObject*(const std::string& name, glm::vec3 at, const SoldierParams& soldier)>;

/// A soldier variant at `at`, with its builder's defaults.
Builder SoldierVariantAt(SoldierVariant variant) {
  return [variant](const std::string& name, glm::vec3 at, const SoldierParams& soldier) {
    SoldierParams p = soldier;
    p.name = name;
    p.position = at;
    return BuildSoldierVariant(variant, p);
  };
}

/// A creature at `at`, patrolling a small triangle and hiding at two decoy points beside it.
Builder CreatureAt(CreatureVariant variant) {
  return [variant](const std::string& name, glm::vec3 at, const SoldierParams&) {
    CreatureParams p;
    p.name = name;
    p.position = at;
    p.patrol = {at, at + glm::vec3(4, 0, 0), at + glm::vec3(4, 0, 4)};
    p.decoys = {at, at + glm::vec3(0, 0, 4)};
    return BuildCreature(variant, p);
  };
}

/// Every template by name: the enemy kinds, each at its level builder's defaults.
const std::map<std::string, Builder>& Templates() {
  static const std::map<std::string, Builder> templates = {
      {"Enemy_AI_Human",
       [](const std::string& name, glm::vec3 at, const SoldierParams& soldier) {
         SoldierParams p = soldier;
         p.name = name;
         p.position = at;
         return BuildSoldier(p);
       }},
      {"Enemy_AI_Human1", SoldierVariantAt(SoldierVariant::Human1)},
      {"Enemy_AI_Human2", SoldierVariantAt(SoldierVariant::Human2)},
      {"Enemy_AI", CreatureAt(CreatureVariant::EnemyAI)},
      {"Movement_Test", CreatureAt(CreatureVariant::MovementTest)},
      {"AILook",
       [](const std::string& name, glm::vec3 at, const SoldierParams&) {
         SentryParams p;
         p.name = name;
         p.position = at;
         return BuildSentry(p);
       }},
      {"Enemy_Behaviour",
       [](const std::string& name, glm::vec3 at, const SoldierParams&) {
         BehaviourEnemyParams p;
         p.name = name;
         p.position = at;
         p.waypoints = {at, at + glm::vec3(4, 0, 0)};
         return BuildBehaviourEnemy(p);
       }},
      {"guard",
       [](const std::string& name, glm::vec3 at, const SoldierParams& soldier) {
         GuardData data;
         data.waypoints = {{at.x, at.z}, {at.x + 4.0f, at.z}};
         return BuildGuard(name, data, soldier.look, 0.0f, nullptr);
       }},
  };
  return templates;
}

/// The wave enemies by the level data's kind names ("wave:ragdoll", "wave:creature", ...), built
/// as a level's wave builds them and shown at once.
GameObject* SpawnWaveEnemy(const std::string& kindName, const std::string& name, glm::vec3 at,
                           const SoldierParams& soldier) {
  for (EnemyKind kind : {EnemyKind::Soldier, EnemyKind::Soldier1, EnemyKind::Soldier2,
                         EnemyKind::Ragdoll, EnemyKind::Creature, EnemyKind::Swimmer}) {
    if (kindName != EnemyKindName(kind)) continue;
    SoldierParams p = soldier;
    p.name = name;
    p.position = at;
    GameObject* go = BuildWaveEnemy(kind, p, nullptr);
    if (go) go->SetActive(true);
    return go;
  }
  return nullptr;
}

/// The world variation of the level being played ("" outside a level: the soldier's woodland).
std::string_view CurrentVariation() {
  const Scene_Controller* sc = CurrentLevel();
  const LevelMeta* meta = sc ? sc->ref_currentLevelMeta.get() : nullptr;
  if (!meta) return "";
  using V = LevelMeta::environment_Variation;
  switch (meta->ref_Selected_Variation) {
    case V::snowy:
      return "snowy";
    case V::rain_withGreen:
      return "rain_withGreen";
    case V::storm_Desert:
      return "storm_Desert";
    case V::wind_WithRockyArea:
      return "wind_WithRockyArea";
    default:
      return "";
  }
}

/// The fight's effects by name; they live in pools, not in objects.
const std::map<std::string, std::function<void(glm::vec3 at)>>& Effects() {
  static const std::map<std::string, std::function<void(glm::vec3)>> list = {
      {"effect:explosion", [](glm::vec3 at) { effects::Explosion(at, 4.0f); }},
      {"effect:muzzle-flash",
       [](glm::vec3 at) {
         effects::MuzzleFlash(at, {0, 0, 1});
       }},
      {"effect:tracer", [](glm::vec3 at) { effects::Tracer(at, at + glm::vec3(0, 0, 20)); }},
      {"effect:impact",
       [](glm::vec3 at) {
         effects::Impact(at, {0, 1, 0}, SurfaceKind::Dirt);
       }},
      {"effect:blood",
       [](glm::vec3 at) {
         effects::Blood(at, {0, 0, 1});
       }},
      {"effect:shell",
       [](glm::vec3 at) {
         effects::Shell(at, {1, 0, 0});
       }},
  };
  return list;
}

const char* const kWaveKinds[] = {"soldier", "soldier1", "soldier2",
                                  "ragdoll", "creature", "swimmer"};

/// The level of the task-level fixture: a short open stretch of land with the player at the
/// centre, the hostage 10 m ahead (+z), the barred door 12 m to the right (+x), and two waves
/// of one soldier each, far off and slow to notice anyone: clearing the first shows the door's
/// task, clearing the second completes the level.
const LevelCatalogue& TaskLevelCatalogue() {
  static const LevelCatalogue catalogue = [] {
    LevelData l;
    l.number = 1;
    l.environment = "land";
    l.variation = "wind_WithRockyArea";
    l.layoutSeed = 15;
    l.timeLimit = 90.0f;
    l.playerStart = {0.0f, 0.0f};
    l.enemy.enemy_alert_Dist = 4.0f;
    l.enemy.player_damage_Dist = 4.0f;
    l.enemy.firing_dist = 3.0f;
    l.enemy.petroling_area = 1.0f;
    l.waves = {{"Wave 1", {{-35.0f, -35.0f}}, {EnemyKind::Soldier}},
               {"Wave 2", {{-35.0f, 35.0f}}, {EnemyKind::Soldier}}};
    l.totalEnemies = 2;
    l.hostage = HostageData{{0.0f, 10.0f}, {0.0f, 30.0f}, 3.0f};
    l.bombDoor = BombDoorData{{12.0f, 0.0f}, 0.0f};
    LevelCatalogue c;
    c.missions.push_back({1, {l}});
    return c;
  }();
  return catalogue;
}

/// The test scenes `fixture NAME` loads, registered on first use.
const std::map<std::string, std::function<void()>>& Fixtures() {
  static const std::map<std::string, std::function<void()>> fixtures = {
      // Open ground 100 m across with a baked navigation mesh, the kit's player at the centre.
      {"open-ground",
       [] {
         GameObject* world = GameObject::Create("Ground");
         auto* surface = world->AddComponent<NavMeshSurface>();
         surface->agentRadius = 0.4f;
         surface->agentHeight = 1.8f;
         GameObject* floor = GameObject::Create("Floor");
         floor->transform()->SetParent(world->transform(), false);
         floor->transform()->localPosition = {0, -0.5f, 0};
         floor->transform()->localScale = {100, 1, 100};
         floor->AddComponent<MeshRenderer>()->mesh = MeshKind::Box;
         floor->AddComponent<BoxCollider>();
         BuildPlayerRig({0, 0, 0});
       }},
      // A played level, built as the game builds its levels (level controller, flow panels,
      // HUD, task canvas), with a hostage and a barred door; it is mission 1, level 1.
      {"task-level",
       [] {
         Game_Controller* gc = Game_Controller::Instance();
         gc->selected_Mission = 1;
         gc->selected_Level = 1;
         BuildGameplaySceneFrom(TaskLevelCatalogue());
       }},
  };
  return fixtures;
}

}  // namespace

void AddSpawnCommands(ScriptDriver& driver) {
  auto count = std::make_shared<int>(0);
  driver.AddCommand("spawn", [count](ScriptDriver& d, const Args& a, std::string& e) {
    if (a.empty()) {
      Value::Array names;
      for (const auto& [name, builder] : Templates()) names.emplace_back(name);
      for (const char* kind : kWaveKinds) names.emplace_back(std::string("wave:") + kind);
      for (const auto& [name, effect] : Effects()) names.emplace_back(name);
      d.Print("{\"spawn\":" + Value(std::move(names)).ToJson() + "}");
      return true;
    }
    glm::vec3 at{0.0f};
    // A soldier wears its kind's kit ("as leader") in the uniform of the level being played.
    SoldierKind kit = SoldierKind::Rifleman;
    size_t next = 1;
    if (a.size() >= 3 && a[1].text == "as" && !a[1].quoted) {
      if (!SoldierKindByName(a[2].text, kit))
        return e = "spawn's KIT is rifleman, leader or heavy", false;
      next = 3;
    }
    if (a.size() != next && !(a.size() == next + 4 && a[next].text == "at" && !a[next].quoted))
      return e = "spawn needs TEMPLATE [as KIT] [at X Y Z]", false;
    for (size_t i = next + 1; i < a.size(); ++i) {
      double v = 0;
      if (!ScriptDriver::ParseBoundedNumber(a[i], 1e6, v))
        return e = "spawn's X Y Z are numbers within 1000000", false;
      at[static_cast<int>(i - next - 1)] = static_cast<float>(v);
    }
    SoldierParams soldier;
    WearUniform(soldier, CurrentVariation(), kit);
    const std::string& what = a[0].text;
    if (auto effect = Effects().find(what); effect != Effects().end()) {
      effect->second(at);  // pooled: there is no object to name
      d.Answer("spawn", ScriptDriver::Words(a), "\"value\":null");
      return true;
    }
    GameObject* go = nullptr;
    // A fresh name each time, so the paths of several spawns never collide.
    if (what.rfind("wave:", 0) == 0) {
      const std::string kind = what.substr(5);
      go = SpawnWaveEnemy(kind, kind + "_" + std::to_string(++*count), at, soldier);
      if (!go) {
        d.Error("no wave enemy kind " + kind + " (spawn alone lists them)");
        return true;
      }
    } else {
      auto it = Templates().find(what);
      if (it == Templates().end()) {
        d.Error("no template " + what + " (spawn alone lists them)");
        return true;
      }
      go = it->second(it->first + "_" + std::to_string(++*count), at, soldier);
    }
    if (!go) {
      d.Error("spawn " + a[0].text + " made nothing");
      return true;
    }
    std::string path;
    AppendJsonString(path, d.world().UniquePath(go));
    d.Answer("spawn", ScriptDriver::Words(a), "\"value\":" + path);
    return true;
  });
  driver.AddCommand("fixture", [](ScriptDriver& d, const Args& a, std::string& e) {
    if (a.size() != 1) return e = "fixture needs NAME (open-ground, task-level)", false;
    auto it = Fixtures().find(a[0].text);
    if (it == Fixtures().end()) {
      d.Error("no fixture " + a[0].text + " (there are open-ground and task-level)");
      return true;
    }
    const std::string scene = "Fixture:" + it->first;
    if (d.world().SceneIndex(scene) < 0) d.world().RegisterScene(scene, it->second);
    d.world().RequestLoad(d.world().SceneIndex(scene));
    d.StepFrames(1);  // the change takes effect at the end of a frame
    return true;
  });
}

}  // namespace rl
