#pragma once
// The scenario driver's inspection and placement commands: what the scene tree
// holds, what each object carries and how it stands, and teleports.
//
//   roots                      {"roots":[{"name":N,"path":P}, ...]}
//   children OBJ               {"children":"OBJ","value":[{"name":N,"path":P}, ...]}
//   tree OBJ [DEPTH]           {"tree":"OBJ [DEPTH]","value":{"name","path","active",
//                              "components","childCount","children":[...]}}
//   components OBJ             {"components":"OBJ","value":["Type", ...]}
//   fields OBJ COMPONENT       {"fields":"OBJ COMPONENT","value":{"field":V, ...}}
//   ops OBJ COMPONENT          {"ops":"OBJ COMPONENT","value":[{"name":N,"args":["int", ...]},
//   ...]} self OBJ                   {"self":"OBJ","value":B}    the object's own switch exists OBJ
//   {"exists":"OBJ","value":B}  hidden objects exist too enabled OBJ COMPONENT      {"enabled":"OBJ
//   COMPONENT","value":B} set-enabled OBJ COMPONENT true|false transform OBJ
//   {"transform":"OBJ","value":{"position","localPosition",
//                              "rotation","localRotation","scale","localScale"}}
//   move OBJ X Y Z             {"move":"OBJ","value":[x,y,z]}  where it stands after
//   turn OBJ YAW PITCH ROLL    {"turn":"OBJ","value":[pitch,yaw,roll]}
//   find NAME / find-tag TAG / find-type TYPE   {"find":"NAME","value":[P, ...]}
//   sounds [since FRAME]       {"sounds":[{"source","clip","kind","loop","muted","volume","frame"},
//   ...]} links                      {"links":["https://...", ...]}  addresses the game opened ads
//   {"ads":[{"unit","kind","npa","result"}, ...]}  ad loads asked for web
//   {"web":[{"url","done","status","error","bytes"}, ...]}
//
// Paths printed are unambiguous (World::UniquePath) and every command takes them.
namespace rl {

class ScriptDriver;

/// Adds the commands above to the driver.
void AddInspectCommands(ScriptDriver& driver);

}  // namespace rl
