#include "content/task_builder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/level_data.h"
#include "content/ui_parts.h"
#include "controls/ui_controller.h"
#include "flow/subtitles.h"
#include "level/flow_controller.h"
#include "level/scene_controller.h"
#include "level/slow_motion.h"
#include "platform/animation.h"
#include "platform/figures.h"
#include "platform/log.h"
#include "platform/navigation_components.h"
#include "platform/physics_components.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "tasks/door_hurdle.h"
#include "tasks/heli_intro.h"
#include "tasks/hostage_rescue.h"
#include "tasks/planting_poses.h"
#include "tasks/tutorial_act.h"
#include "tasks/tutorial_video.h"
#include "tasks/ui_helping_hand.h"

namespace rl {

namespace {

using namespace ui_parts;

const glm::vec4 kPanel{0.08f, 0.1f, 0.12f, 0.92f};
const glm::vec4 kAccent{0.85f, 0.55f, 0.15f, 0.95f};
const glm::vec2 kCentre{0.5f, 0.5f}, kBottom{0.5f, 1.0f}, kTop{0.5f, 0.0f};

/// Fill per rendered frame: a loader takes 100 frames, under two seconds at 60 frames.
constexpr float kLoadingValue = 0.01f;
/// Radius of a task's trigger volume around its spot.
constexpr float kTaskReach = 2.5f;
/// HUD elements that planting swaps out for the bomb-planting figure.
const char* const kTouchControls[] = {"Fire",     "Zoom",         "Reload",       "Jump",
                                      "Grenade",  "SwitchWeapon", "SwitchCamera", "Medikit",
                                      "AutoFire", "MovingPlayer"};

glm::vec3 OnGround(glm::vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }

GameObject* Node(Transform* parent, const std::string& name, glm::vec3 localPosition = {}) {
  GameObject* go = GameObject::Create(name);
  if (parent) go->transform()->SetParent(parent, false);
  go->transform()->localPosition = localPosition;
  return go;
}

/// A drawn box (or other mesh); solid when `collides`.
GameObject* Prop(Transform* parent, const std::string& name, MeshKind mesh, glm::vec3 centre,
                 glm::vec3 size, glm::vec4 colour, bool collides) {
  GameObject* go = Node(parent, name, centre);
  go->transform()->localScale = size;
  auto* r = go->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->material.color = colour;
  if (collides) go->AddComponent<BoxCollider>();
  return go;
}

/// A trigger volume that shots pass through.
SphereCollider* TriggerZone(GameObject* go, float radius) {
  go->set_layer(kIgnoreRaycastLayer);
  auto* zone = go->AddComponent<SphereCollider>();
  zone->isTrigger = true;
  zone->radius = radius;
  return zone;
}

/// A glowing disc on the ground that marks where a task is done.
void Marker(GameObject* zone, glm::vec4 colour) {
  GameObject* disc = Prop(zone->transform(), "Marker", MeshKind::Cylinder, {0, 0.02f, 0},
                          {kTaskReach * 1.2f, 0.04f, kTaskReach * 1.2f}, colour, false);
  auto* r = disc->GetComponent<MeshRenderer>();
  r->material.unlit = true;
  r->material.emissive = 0.6f;
}

// --- the task canvas ---------------------------------------------------------------------------

UI_helpingHand* BuildTaskCanvas() {
  GameObject* canvas = Canvas("TaskCanvas", 5);
  auto* hand = canvas->AddComponent<UI_helpingHand>();
  hand->loading_value = kLoadingValue;

  // The hostage prompt: a tap starts the loader.
  ui::Button* help = MakeButton(canvas, "Help", kCentre, {0, 120}, {240, 80}, "HELP", "hand",
                                glm::vec4(0.2f, 0.55f, 0.25f, 0.95f));
  help->BindClick(canvas, "UI_helpingHand.show_helpingLoader()");
  hand->helpingHand = help->gameObject()->GetComponent<ui::Image>();
  help->gameObject()->SetActive(false);

  // The loader panel: the main loader and the percentage label.
  GameObject* panel = Element(canvas, "LoaderPanel", kCentre, {0, -120}, {420, 90});
  panel->AddComponent<ui::Image>()->color = kPanel;
  ui::Image* loader = Picture(panel, "Loader", {0, 0.5f}, {10, 0}, {400, 26}, "",
                              glm::vec4(0.3f, 0.85f, 0.35f, 1.0f));
  loader->fillMethod = FillMethod::Horizontal;
  loader->fillOrigin = FillOrigin::Left;
  loader->set_fillAmount(0.0f);
  loader->raycastTarget = false;
  hand->helping_Loader = loader;
  hand->ref_healing = Label(panel, "Percent", kTop, {0, 4}, {400, 30}, "", 22);
  panel->SetActive(false);

  // The bomb prompt, in a group the authored reset hides.
  GameObject* group = Element(canvas, "BombPromptGroup", kCentre, {0, 120}, {260, 80});
  ui::Button* bomb = MakeButton(group, "BombPrompt", kCentre, {0, 0}, {260, 80}, "PLANT BOMB",
                                "grenade", glm::vec4(0.75f, 0.2f, 0.15f, 0.95f));
  bomb->BindClick(canvas, "UI_helpingHand.show_Bomber_helpingLoader()");
  hand->Bomber_helpingHand = bomb->gameObject()->GetComponent<ui::Image>();
  bomb->gameObject()->SetActive(false);

  // The bomb-planting panel: its loader and the button held while planting. The close button
  // gives the controls back when the player lets go half way and wants to walk on.
  GameObject* bombPanel = Element(canvas, "BombPanel", {1, 1}, {-40, -40}, {360, 300});
  bombPanel->AddComponent<ui::Image>()->color = kPanel;
  Label(bombPanel, "Title", kTop, {0, 12}, {340, 40}, "HOLD TO PLANT", 26);
  ui::Image* bombLoader = Picture(bombPanel, "BombLoader", kTop, {0, 60}, {320, 20}, "",
                                  glm::vec4(0.9f, 0.3f, 0.2f, 1.0f));
  bombLoader->fillMethod = FillMethod::Horizontal;
  bombLoader->fillOrigin = FillOrigin::Left;
  bombLoader->set_fillAmount(0.0f);
  hand->Bomber_helping_Loader = bombLoader;
  ui::Button* plant =
      MakeButton(bombPanel, "Plant", kCentre, {0, 20}, {150, 150}, "PLANT", "circle", kAccent);
  // A caption the size of the others, so that it keeps inside the disc in every language.
  plant->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<ui::Text>()->fontSize =
      26;
  plant->BindDown(canvas, "UI_helpingHand.planting_bomb_status(true)");
  plant->BindUp(canvas, "UI_helpingHand.planting_bomb_status(false)");
  MakeButton(bombPanel, "Close", kBottom, {0, -10}, {140, 44}, "CLOSE")
      ->BindClick(bombPanel, "GameObject.SetActive(false)")
      .BindClick(canvas, "UI_helpingHand.reset_helpingLoader()");
  hand->ref_Bomber_helping_LoaderObj = bombPanel;
  bombPanel->SetActive(false);
  return hand;
}

void BuildPlanter(const TaskSceneParts& p) {
  FigureBuild planter = BuildFigure(FigureKind::BombPlanter, nullptr, {.name = "BombPlanter"});
  planter.root->AddComponent<Test_planting>();
  planter.root->SetActive(false);
  p.level->ref_bomb_Diffuser = planter.root;
  p.level->ref_bomb_Diffuser_Anim = planter.animator;
  p.level->ref_bomber_Dependents.clear();
  for (const char* name : kTouchControls)
    if (Transform* t = p.hud.hud ? p.hud.hud->transform()->Find(name) : nullptr)
      p.level->ref_bomber_Dependents.push_back(t->gameObject());
}

// --- the bomb door -------------------------------------------------------------------------------

void BuildBombDoor(const BombDoorData& data, const std::string& environment,
                   const TaskSceneParts& p) {
  // The door in a short wall, part of the world.
  GameObject* root = Node(p.world ? p.world->transform() : nullptr, "BarredDoor");
  root->transform()->localPosition = OnGround(data.at);
  root->transform()->set_eulerAngles({0, data.yaw, 0});
  FigureBuild door = BuildFigure(FigureKind::Door, root->transform());
  door.root->transform()->localPosition = {-0.6f, 0, 0};  // the figure hangs from its hinge
  const glm::vec4 stone{0.42f, 0.4f, 0.37f, 1.0f};
  // Laid stone blocks, or the rock itself in a cave.
  const Surface masonry = environment == "cave" ? Surface::Rock : Surface::Brick;
  for (GameObject* piece : {Prop(root->transform(), "WallLeft", MeshKind::Box, {-2.35f, 1.4f, 0},
                                 {3.5f, 2.8f, 0.5f}, stone, true),
                            Prop(root->transform(), "WallRight", MeshKind::Box, {2.35f, 1.4f, 0},
                                 {3.5f, 2.8f, 0.5f}, stone, true),
                            Prop(root->transform(), "Lintel", MeshKind::Box, {0, 2.55f, 0},
                                 {1.2f, 0.5f, 0.5f}, stone, true)}) {
    Material& m = piece->GetComponent<MeshRenderer>()->material;
    m.surface = masonry;
    m.texture_scale = 0.45f;
    m.specular = 0.05f;
  }
  GameObject* spot = Node(root->transform(), "BomberSpot", {0, 0, 0.7f});
  spot->transform()->localRotation = glm::quat(glm::vec3(0, glm::radians(180.0f), 0));

  // The task: shown by the level controller once the first wave is down.
  GameObject* trigger = GameObject::Create("BombTrigger");
  trigger->transform()->set_position(root->transform()->TransformPoint({0, 0, 1.8f}));
  auto* task = trigger->AddComponent<Door_hurdle>();
  task->selected_Task = Door_hurdle::TaskType::Time_Bomb;
  task->ref_bomberTransform = spot;
  task->door_anim = door.animator;
  task->ref_anim = p.level->ref_bomb_Diffuser_Anim;
  TriggerZone(trigger, kTaskReach);
  Marker(trigger, glm::vec4(0.95f, 0.25f, 0.15f, 0.8f));
  trigger->SetActive(false);
  p.level->bombTrigger = trigger;
}

// --- the hostage ---------------------------------------------------------------------------------

GameObject* BuildHostage(const HostageData& data) {
  // A scene root of its own: freeing it removes this object and everything on it.
  GameObject* root = GameObject::Create("Hostage");
  constexpr float kMatHeight = 0.02f;  // the mat lies just above the ground, not in it
  root->transform()->set_position(OnGround(data.at, kMatHeight));
  auto* task = root->AddComponent<Special_Task>();
  task->selected_Task = Special_Task::TaskType::Hostages;
  task->destroyTime = data.destroyTime;
  TriggerZone(root, kTaskReach);
  // The rope mat it kneels on: the hostage's own mesh, dropped when it is freed.
  auto* mat = root->AddComponent<MeshRenderer>();
  mat->mesh = MeshKind::Plane;
  mat->material.color = glm::vec4(0.55f, 0.45f, 0.3f, 1.0f);
  auto* agent = root->AddComponent<NavMeshAgent>();
  agent->speed = 4.5f;
  agent->updateRotation = false;  // it keeps facing the camera
  agent->baseOffset = kMatHeight;
  task->ref_agent = agent;
  FigureBuild figure = BuildFigure(FigureKind::Hostage, root->transform());
  task->ref_anim = figure.animator;
  GameObject* safe = GameObject::Create("HostageSafePoint");
  safe->transform()->set_position(OnGround(data.runTo));
  task->ref_fakeDest = safe;
  root->SetActive(false);  // revealed with the level
  return root;
}

// --- the enemy corner and the failure cut-scene
// ---------------------------------------------------

/// The enemy camp's edge: a player who walks in is surrounded. The soldiers walk in on the
/// player and the failure cut-scene runs its course.
class AmbushZone : public Component {
  RL_COMPONENT(AmbushZone)
 public:
  Ref<Tutorial_Act> ref_act;
  std::vector<Ref<GameObject>> ref_attackers;
  bool sprung = false;

  void OnTriggerEnter(Collider& other) override {
    Transform* root = other.transform()->root();
    if (sprung || !root->gameObject()->HasTag("Player")) return;
    sprung = true;
    const glm::vec3 target = root->position();
    for (const auto& attacker : ref_attackers) {
      GameObject* a = attacker.get();
      if (!a) continue;
      const glm::vec3 from = a->transform()->position();
      glm::vec3 to = target + glm::normalize(from - target + glm::vec3(0.01f, 0, 0)) * 1.6f;
      to.y = from.y;
      a->transform()->LookAt({target.x, from.y, target.z});
      auto* tween = a->GetComponent<ui::PositionTween>();
      tween->points = {from, to};
      tween->set_enabled(true);
      if (auto* anim = a->GetComponent<Animation>()) anim->Play("walk");
    }
    if (Tutorial_Act* act = ref_act.get()) act->start_FailVideo();
  }
  static void Describe(TypeBuilder<AmbushZone>& t) {
    t.Field("ref_act", &AmbushZone::ref_act)
        .Field("ref_attackers", &AmbushZone::ref_attackers)
        .Field("sprung", &AmbushZone::sprung);
  }
};
RL_REGISTER(AmbushZone);

void BuildAmbush(const AmbushData& data, const TaskSceneParts& p) {
  GameObject* camp = Node(p.world ? p.world->transform() : nullptr, "EnemyCamp");
  camp->transform()->localPosition = OnGround(data.at);
  auto* zone = camp->AddComponent<AmbushZone>();
  TriggerZone(camp, data.radius);
  auto* act = camp->AddComponent<Tutorial_Act>();
  zone->ref_act = act;

  GameObject* bloodCanvas = Canvas("BloodCanvas", 7);
  GameObject* blood = FullPanel(bloodCanvas, "Blood", glm::vec4(0.55f, 0.0f, 0.0f, 0.55f));
  blood->GetComponent<ui::Image>()->raycastTarget = false;
  blood->SetActive(false);
  act->ref_blood = blood;

  constexpr int kAttackers = 3;
  for (int i = 0; i < kAttackers; ++i) {
    const float angle = glm::radians(120.0f * i + 30.0f);
    const glm::vec3 at{std::cos(angle) * data.radius * 0.8f, 0,
                       std::sin(angle) * data.radius * 0.8f};
    FigureBuild soldier =
        BuildFigure(FigureKind::Soldier, camp->transform(),
                    {.name = "CampGuard" + std::to_string(i + 1), .driver = FigureDriver::Legacy});
    soldier.root->transform()->localPosition = at;
    soldier.root->transform()->LookAt(camp->transform()->position());
    auto* tween = soldier.root->AddComponent<ui::PositionTween>();
    tween->duration = 4.5f;  // in on the player before the attack, five seconds after the alarm
    tween->set_enabled(false);
    act->ref_anims.push_back(soldier.animation);
    zone->ref_attackers.push_back(soldier.root);
  }
}

// --- the helicopter intro ------------------------------------------------------------------------

struct IntroParts {
  GameObject* camera = nullptr;
  GameObject* helicopter = nullptr;
  GameObject* rider = nullptr;
  GameObject* canvas = nullptr;
};

IntroParts BuildIntro(const IntroData& data, const LevelData& level, const TaskSceneParts& p,
                      ui::Button* skip) {
  IntroParts parts;
  const glm::vec3 start = OnGround(level.playerStart);
  const glm::vec3 hover = start + glm::vec3(3.0f, 4.0f, 7.0f);

  parts.camera = GameObject::Create("IntroCamera");
  parts.camera->transform()->set_position(start + glm::vec3(-5.0f, 2.2f, -3.0f));
  parts.camera->transform()->LookAt(hover + glm::vec3(0, -1.0f, 0));
  parts.camera->AddComponent<Camera>()->depth = 5;

  // The helicopter flies in and hovers; its arrival lets the rider jump off.
  GameObject* heli = GameObject::Create("Helicopter");
  parts.helicopter = heli;
  const glm::vec4 olive{0.28f, 0.32f, 0.22f, 1.0f}, dark{0.12f, 0.13f, 0.12f, 1.0f};
  // Nose towards -z, the way it flies in.
  Prop(heli->transform(), "Body", MeshKind::Sphere, {0, 1.0f, 0}, {2.2f, 1.8f, 4.2f}, olive, false);
  Prop(heli->transform(), "Tail", MeshKind::Box, {0, 1.3f, 3.6f}, {0.35f, 0.45f, 3.4f}, olive,
       false);
  Prop(heli->transform(), "TailRotor", MeshKind::Box, {0.25f, 1.5f, 5.2f}, {0.05f, 1.2f, 0.15f},
       dark, false);
  Prop(heli->transform(), "Rotor", MeshKind::Box, {0, 2.2f, 0}, {8.5f, 0.06f, 0.3f}, dark, false);
  Prop(heli->transform(), "Skids", MeshKind::Box, {0, 0.05f, 0}, {1.9f, 0.08f, 3.0f}, dark, false);
  auto* flight = heli->AddComponent<ui::PositionTween>();
  flight->points = {hover + glm::vec3(-45.0f, 22.0f, 60.0f), hover + glm::vec3(-6.0f, 3.0f, 8.0f),
                    hover};
  // Long enough for the briefing to be read before the rider jumps off and the texts go.
  const float typing = static_cast<float>(data.briefing.size() * Heli_Intro::kTypeInterval);
  flight->duration = std::max(7.0f, typing + 2.0f);
  flight->completeBindings.push_back({heli, "Heli_Intro.play_player_Anim()"});

  const glm::vec3 seat{1.15f, 0.3f, 0.4f};
  FigureBuild rider = BuildFigure(FigureKind::Rider, heli->transform());
  parts.rider = rider.root;
  rider.root->transform()->localPosition = seat;
  rider.root->transform()->localRotation = glm::quat(glm::vec3(0, glm::radians(90.0f), 0));
  auto* run = rider.root->AddComponent<ui::PositionTween>();
  const glm::vec3 jumpOff = hover + seat;
  run->points = {jumpOff, glm::vec3(jumpOff.x + 1.0f, 0.0f, jumpOff.z),
                 glm::vec3(start.x, 0.0f, start.z + 1.0f)};
  run->duration = 3.0f;
  run->set_enabled(false);
  // At the end of the run the mission starts on its own, unless the player skipped already.
  run->completeBindings.push_back({skip->gameObject(), "Button.Click()"});

  // The briefing, typed out over the flight.
  parts.canvas = Canvas("IntroCanvas", 3);
  GameObject* box = Element(parts.canvas, "BriefingBox", kBottom, {0, -160}, {900, 120});
  box->AddComponent<ui::Image>()->color = glm::vec4(0, 0, 0, 0.6f);
  if (p.hud.subtitles) p.hud.subtitles->briefingBox = box;  // the subtitle line stands above it
  ui::Text* source = Label(box, "BriefingSource", kCentre, {0, 0}, {860, 110}, data.briefing, 24,
                           ui::TextAnchor::UpperLeft);
  source->set_enabled(false);  // holds the text; the typer shows it
  ui::Text* typer = Label(box, "Briefing", kCentre, {0, 0}, {860, 110}, "", 24,
                          ui::TextAnchor::UpperLeft, glm::vec4(0.9f, 0.95f, 0.85f, 1.0f));
  // The box goes with its texts when the rider jumps off.
  flight->completeBindings.push_back({box, "GameObject.SetActive(false)"});
  auto* intro = heli->AddComponent<Heli_Intro>();
  intro->ref_player_Root = rider.root;
  intro->ref_player_Anim = rider.animation;
  intro->ref_copyFrom_txt = source;
  intro->ref_Typer_txt = typer;

  // The player waits off stage until the cut-scene gives way; the ground is there to fly over.
  p.rig->root->SetActive(false);
  if (p.world) p.world->SetActive(true);
  return parts;
}

// --- the level-start cover -----------------------------------------------------------------------

void BuildLevelStart(const TaskSceneParts& p, UI_helpingHand* hand, GameObject* hostage,
                     const IntroParts* intro) {
  ui::Button* skip = nullptr;
  if (Transform* t = p.hud.hud->transform()->Find("Skip"))
    skip = t->gameObject()->GetComponent<ui::Button>();
  if (!skip) {
    log::Error("GameePlay: the HUD has no Skip button; the level-start cover is left out");
    return;
  }
  GameObject* coverCanvas = Canvas("CoverCanvas", 8);
  GameObject* cover = FullPanel(coverCanvas, "BlackLoading", glm::vec4(0, 0, 0, 1));
  Label(cover, "Caption", kCentre, {0, 0}, {600, 60}, "GET READY", 36);
  cover->SetActive(false);

  GameObject* go = GameObject::Create("TutorialVideo");
  auto* video = go->AddComponent<Tutorial_Video>();
  video->ref_UI_Special_Tasker = hand;
  video->ref_UI_hud = p.hud.hud->GetComponent<UI_Controller>();
  video->ref_UIhud2 = p.flow;
  auto* alerter = p.game->GetComponent<Camera_CrossAlerter>();
  video->ref_cross_autoShooter = alerter;
  video->ref_Black_loading = cover;
  video->ref_FSP = p.rig->root;
  if (hostage) video->ref_scripting_objs.push_back(hostage);
  // The level's interface comes on with the reveal; the start button stays for the player, and
  // the subtitle line for the briefing.
  const GameObject* subtitles = p.hud.subtitles ? p.hud.subtitles->gameObject() : nullptr;
  for (Transform* child : p.hud.hud->transform()->children()) {
    GameObject* element = child->gameObject();
    if (element == skip->gameObject() || element == p.hud.joystick || element == subtitles ||
        !element->activeSelf())
      continue;
    element->SetActive(false);
    video->ref_UIObjs.push_back(element);
  }
  // Off until the reveal: the task canvas's loaders and the crosshair's automatic fire.
  hand->set_enabled(false);
  if (alerter) alerter->set_enabled(false);
  go->SetActive(false);

  skip->BindClick(go, "GameObject.SetActive(true)");
  if (intro) {
    video->ref_fakeCam = intro->camera;
    for (GameObject* part : {intro->helicopter, intro->rider, intro->canvas})
      skip->BindClick(part, "GameObject.SetActive(false)");
  }
}

}  // namespace

std::vector<glm::vec2> TaskPlacements(const LevelData& level) {
  std::vector<glm::vec2> out;
  if (level.hostage) {
    out.push_back(level.hostage->at);
    out.push_back(level.hostage->runTo);
  }
  if (level.bombDoor) {
    const float yaw = glm::radians(level.bombDoor->yaw);
    const glm::vec2 across{std::cos(yaw), -std::sin(yaw)};
    for (float x : {-3.0f, 0.0f, 3.0f}) out.push_back(level.bombDoor->at + across * x);
  }
  if (level.ambush) out.push_back(level.ambush->at);
  return out;
}

void BuildLevelTasks(const LevelData& level, const TaskSceneParts& parts) {
  UI_helpingHand* hand = BuildTaskCanvas();
  BuildPlanter(parts);
  if (level.bombDoor) BuildBombDoor(*level.bombDoor, level.environment, parts);
  if (level.ambush) BuildAmbush(*level.ambush, parts);
  GameObject* hostage = level.hostage ? BuildHostage(*level.hostage) : nullptr;
  if (!level.intro && !hostage && !level.bombDoor) return;  // the plain start of a level

  ui::Button* skip = nullptr;
  if (Transform* t = parts.hud.hud->transform()->Find("Skip"))
    skip = t->gameObject()->GetComponent<ui::Button>();
  IntroParts intro;
  if (level.intro && skip) intro = BuildIntro(*level.intro, level, parts, skip);
  BuildLevelStart(parts, hand, hostage, level.intro && skip ? &intro : nullptr);
}

}  // namespace rl
