#include "app/spawn_commands.h"

#include <functional>
#include <map>
#include <string>

#include "app/script_driver.h"
#include "content/enemy_templates.h"
#include "content/soldier_template.h"
#include "engine/core/world.h"
#include "kit/fps/player_rig.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"

namespace rl {
namespace {

using Args = std::vector<ScriptToken>;
using Builder = std::function<GameObject*(const std::string& name, glm::vec3 at)>;

/// Every template by name: the enemy kinds, each at its level builder's defaults.
const std::map<std::string, Builder>& Templates() {
  static const std::map<std::string, Builder> templates = {
      {"Enemy_AI_Human",
       [](const std::string& name, glm::vec3 at) {
         SoldierParams p;
         p.name = name;
         p.position = at;
         return BuildSoldier(p);
       }},
      {"Enemy_AI_Human1",
       [](const std::string& name, glm::vec3 at) {
         SoldierParams p;
         p.name = name;
         p.position = at;
         return BuildSoldierVariant(SoldierVariant::Human1, p);
       }},
      {"Enemy_AI_Human2",
       [](const std::string& name, glm::vec3 at) {
         SoldierParams p;
         p.name = name;
         p.position = at;
         return BuildSoldierVariant(SoldierVariant::Human2, p);
       }},
      {"Enemy_AI",
       [](const std::string& name, glm::vec3 at) {
         CreatureParams p;
         p.name = name;
         p.position = at;
         p.patrol = {at, at + glm::vec3(4, 0, 0), at + glm::vec3(4, 0, 4)};
         p.decoys = {at, at + glm::vec3(0, 0, 4)};
         return BuildCreature(CreatureVariant::EnemyAI, p);
       }},
      {"Movement_Test",
       [](const std::string& name, glm::vec3 at) {
         CreatureParams p;
         p.name = name;
         p.position = at;
         p.patrol = {at, at + glm::vec3(4, 0, 0), at + glm::vec3(4, 0, 4)};
         p.decoys = {at, at + glm::vec3(0, 0, 4)};
         return BuildCreature(CreatureVariant::MovementTest, p);
       }},
      {"AILook",
       [](const std::string& name, glm::vec3 at) {
         SentryParams p;
         p.name = name;
         p.position = at;
         return BuildSentry(p);
       }},
      {"Enemy_Behaviour",
       [](const std::string& name, glm::vec3 at) {
         BehaviourEnemyParams p;
         p.name = name;
         p.position = at;
         p.waypoints = {at, at + glm::vec3(4, 0, 0)};
         return BuildBehaviourEnemy(p);
       }},
  };
  return templates;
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
      d.Print("{\"spawn\":" + Value(std::move(names)).ToJson() + "}");
      return true;
    }
    glm::vec3 at{0.0f};
    if (a.size() != 1 && !(a.size() == 5 && a[1].text == "at" && !a[1].quoted))
      return e = "spawn needs TEMPLATE [at X Y Z]", false;
    for (size_t i = 2; i < a.size(); ++i) {
      double v = 0;
      if (!ScriptDriver::ParseBoundedNumber(a[i], 1e6, v))
        return e = "spawn's X Y Z are numbers within 1000000", false;
      at[static_cast<int>(i - 2)] = static_cast<float>(v);
    }
    auto it = Templates().find(a[0].text);
    if (it == Templates().end()) {
      d.Error("no template " + a[0].text + " (spawn alone lists them)");
      return true;
    }
    // A fresh name each time, so the paths of several spawns never collide.
    GameObject* go = it->second(it->first + "_" + std::to_string(++*count), at);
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
    if (a.size() != 1) return e = "fixture needs NAME (open-ground)", false;
    auto it = Fixtures().find(a[0].text);
    if (it == Fixtures().end()) {
      d.Error("no fixture " + a[0].text + " (there is open-ground)");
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
