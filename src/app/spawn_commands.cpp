#include "app/spawn_commands.h"

#include <functional>
#include <map>
#include <string>

#include "app/script_driver.h"
#include "content/enemy_templates.h"
#include "content/soldier_template.h"
#include "engine/core/world.h"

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
}

}  // namespace rl
