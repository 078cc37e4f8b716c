#pragma once
// The scenario driver's spawn command: any enemy kind the level builders place, made in the
// loaded scene by outside tools.
//
//   spawn                          {"spawn":["Enemy_AI_Human", ...]}  the templates
//   spawn TEMPLATE [at X Y Z]      {"spawn":"TEMPLATE ...","value":PATH}
//   fixture NAME                   load a test scene ("open-ground", "task-level")
namespace rl {

class ScriptDriver;

void AddSpawnCommands(ScriptDriver& driver);

}  // namespace rl
