/*
 * Builds a small playable scene in code and gives tests the means to drive it and read back what
 * happened. The constructor only routes audio to a recorder and installs physics; a test calls
 * Build() to create the objects and wire their references, which fills the pointer members. From
 * then on a test moves the player, advances the world by fixed frames, and checks voices, prompts
 * and loader fill through the small query helpers. The builders share those members, so their
 * order matters.
 */
#pragma once
// A headless level for the scripted tasks: physics installed, the player (tagged "Player",
// a character controller) standing far from every task, the level controller with the
// bomb-planting figure and the controls it swaps out, the flow controller with its three
// panels, the sound controller (hostage voices recorded), the task canvas (prompts, loaders,
// bomb panel, label), a hostage and a bomb door with their trigger volumes, and a manual
// 60 Hz clock.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/game_controller.h"
#include "engine/audio_source/audio_backend.h"
#include "engine/audio_source/recording_audio_backend.h"
#include "engine/core/world.h"
#include "engine/physics/physics_service.h"
#include "flow/sound_controller.h"
#include "level/flow_controller.h"
#include "level/scene_controller.h"
#include "platform/animation.h"
#include "platform/audio_source.h"
#include "platform/figures.h"
#include "platform/physics_components.h"
#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tasks/door_hurdle.h"
#include "tasks/hostage_rescue.h"
#include "tasks/ui_helping_hand.h"
#include "tests/core/core_fixture.h"
#include "tests/flow/sound_fixture.h"  // Clip

namespace rl::test {

class TaskTest : public CoreTest {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;
  static constexpr float kLoading = 0.05f;  // 18 frames to the 0.9 mark, 20 to full
  // About 51 units from both the hostage and the door, far outside their trigger radius of 3.
  // Those two stand 20 apart, so their volumes don't overlap and the player can be placed in one
  // without touching the other.
  inline static const glm::vec3 kAway{0, 1, -40};
  inline static const glm::vec3 kHostageAt{10, 0, 10};
  inline static const glm::vec3 kDoorAt{-10, 0, 10};

  // The recorder is a member, so it is already constructed when this body runs. The destructor
  // body runs before members are destroyed, so the backend is unset while the recorder still
  // exists.
  TaskTest() { SetAudioBackend(&heard); }
  ~TaskTest() override { SetAudioBackend(nullptr); }

  // A null parent leaves the object at the root, as for the status panels and the bomber spot.
  static GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->SetActive(active);
    return go;
  }
  // The active flag is applied before the image is added, so an image created hidden joins an
  // object that is already inactive.
  static ui::Image* ImageOn(GameObject* parent, const std::string& name, bool active) {
    GameObject* go = Child(parent, name, active);
    return go->AddComponent<ui::Image>();
  }

  void BuildCanvas() {
    GameObject* canvas = GameObject::Create("TaskCanvas");
    hand = canvas->AddComponent<UI_helpingHand>();
    hand->loading_value = kLoading;
    hand->helpingHand = ImageOn(canvas, "Help", false);
    // The panel starts hidden while the loader image on it is active itself, so the panel's flag
    // is what has to change for the loader to appear. The hand gets only the image here, but for
    // the bomb loader it also gets the panel.
    loaderPanel = Child(canvas, "LoaderPanel", false);
    hand->helping_Loader = ImageOn(loaderPanel, "Loader", true);
    hand->helping_Loader->set_fillAmount(0.0f);
    // The reverse of the loader panels: this group is active and the prompt inside it starts
    // inactive.
    GameObject* bombPromptGroup = Child(canvas, "BombPromptGroup", true);
    hand->Bomber_helpingHand = ImageOn(bombPromptGroup, "BombPrompt", false);
    bombPanel = Child(canvas, "BombPanel", false);
    hand->ref_Bomber_helping_LoaderObj = bombPanel;
    hand->Bomber_helping_Loader = ImageOn(bombPanel, "BombLoader", true);
    hand->Bomber_helping_Loader->set_fillAmount(0.0f);
    label = Child(canvas, "Label")->AddComponent<ui::Text>();
    hand->ref_healing = label;
  }

  void BuildLevel() {
    GameObject::Create("Constants")->AddComponent<Constants>();
    GameObject* soundsObj = GameObject::Create("Sounds");
    soundsObj->AddComponent<AudioSource>()->playOnAwake = false;
    sounds = soundsObj->AddComponent<Sound_Controller>();
    // The names "Sounds" and "VIP" form the path that Voices() looks up; renaming either makes its
    // count drop to zero.
    GameObject* vip = Child(soundsObj, "VIP");
    sounds->ref_AudioSource_VIP = vip->AddComponent<AudioSource>();
    sounds->ref_vip_voices = {Clip("vip0"), Clip("vip1")};

    player = GameObject::Create("Player");
    player->set_tag("Player");
    player->transform()->set_position(kAway);
    player->AddComponent<CharacterController>();

    GameObject* game = GameObject::Create("Game");
    sc = game->AddComponent<Scene_Controller>();
    FigureBuild planterFigure = BuildFigure(FigureKind::BombPlanter);
    planter = planterFigure.root;
    // The figure starts hidden and the controls object stays active, which is the state before any
    // planting.
    planter->SetActive(false);
    sc->ref_bomb_Diffuser = planter;
    sc->ref_bomb_Diffuser_Anim = planterFigure.animator;
    controls = GameObject::Create("Controls");
    sc->ref_bomber_Dependents = {controls};

    flow = GameObject::Create("Flow")->AddComponent<UIController>();
    // The push order fixes the indices: Pause is 0, Complete 1 and Failed 2.
    for (const char* n : {"Pause", "Complete", "Failed"})
      flow->ref_gameStatusPanel.push_back(Child(nullptr, n, false));
  }

  void BuildHostage() {
    hostageRoot = GameObject::Create("Hostage");
    hostageRoot->transform()->set_position(kHostageAt);
    hostage = hostageRoot->AddComponent<Special_Task>();
    hostage->selected_Task = Special_Task::TaskType::Hostages;
    // At the fixture's frame rate, 3 seconds is 180 frames.
    hostage->destroyTime = 3.0f;
    auto* zone = hostageRoot->AddComponent<SphereCollider>();
    zone->isTrigger = true;
    zone->radius = 3.0f;
    hostageRoot->AddComponent<MeshRenderer>()->mesh = MeshKind::Cylinder;
    FigureBuild figure = BuildFigure(FigureKind::Hostage, hostageRoot->transform());
    hostage->ref_anim = figure.animator;
  }

  void BuildDoor() {
    doorFigure = BuildFigure(FigureKind::Door).root;
    // The figure is a separate root, not a child of the zone. It lands at (-10, 0, 12), and the
    // bomber spot at (-10, 0, 11.2), between the zone's centre and the door.
    doorFigure->transform()->set_position(kDoorAt + glm::vec3(0, 0, 2));
    doorZone = GameObject::Create("BombZone");
    doorZone->transform()->set_position(kDoorAt);
    door = doorZone->AddComponent<Door_hurdle>();
    door->selected_Task = Door_hurdle::TaskType::Time_Bomb;
    auto* zone = doorZone->AddComponent<SphereCollider>();
    zone->isTrigger = true;
    zone->radius = 3.0f;
    door->door_anim = doorFigure->GetComponent<Animator>();
    // The door shares the planter's animator with the scene controller, so BuildLevel() must have
    // run first or sc is still null.
    door->ref_anim = sc->ref_bomb_Diffuser_Anim;
    spot = Child(nullptr, "BomberSpot");
    spot->transform()->set_position(kDoorAt + glm::vec3(0, 0, 1.2f));
    spot->transform()->set_eulerAngles({0, 90, 0});
    door->ref_bomberTransform = spot;
  }

  /// Builds everything and runs one frame so that everything has started.
  void Build() {
    {
      // The inner scope closes the batch before the first frame runs, so all objects and
      // references are in place by then.
      World::Batch batch(world);
      BuildLevel();
      BuildCanvas();
      BuildHostage();
      BuildDoor();
    }
    world.Frame(kFrame);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  // Rounds to the nearest frame, so a quotient just under a whole number doesn't lose one. 0.5 s
  // gives 30 frames, and 0.005 s gives none.
  void Seconds(double s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
  /// Puts the player somewhere and runs a frame so the trigger volumes see it there.
  void MoveTo(const glm::vec3& at) {
    // Raises the target by 1, so kHostageAt becomes (10, 1, 10). Pass ground positions: kAway
    // already includes that height and would end at 2. The two frames that follow count towards
    // any timing a test measures.
    player->transform()->set_position(at + glm::vec3(0, 1, 0));
    Frames(2);
  }

  // Counts one-shot plays of the given clip since recording began, not since the last call. Other
  // kinds of playback are ignored.
  int Voices(const std::string& clip) const {
    int n = 0;
    for (const AudioRecord& r : heard.RecordsOf("Sounds/VIP"))
      n += r.kind == AudioPlayKind::OneShot && r.clip == clip;
    return n;
  }
  bool Shown(const Ref<ui::Image>& image) const { return image->gameObject()->shownInScene(); }
  float MainFill() const { return hand->helping_Loader->fillAmount(); }

  RecordingAudioBackend heard;
  // Initialised from the base class's world, which exists before any member here, and released
  // before that world is destroyed.
  std::unique_ptr<PhysicsService> physics = InstallPhysics(world);

  // These pointers don't own their objects and are null until Build(). Nothing here resets them,
  // so one must not be used after its object has been destroyed.
  Sound_Controller* sounds = nullptr;
  GameObject* player = nullptr;
  Scene_Controller* sc = nullptr;
  GameObject* planter = nullptr;
  GameObject* controls = nullptr;
  UIController* flow = nullptr;
  UI_helpingHand* hand = nullptr;
  GameObject* loaderPanel = nullptr;
  GameObject* bombPanel = nullptr;
  ui::Text* label = nullptr;
  GameObject* hostageRoot = nullptr;
  Special_Task* hostage = nullptr;
  GameObject* doorFigure = nullptr;
  GameObject* doorZone = nullptr;
  Door_hurdle* door = nullptr;
  GameObject* spot = nullptr;
};

}  // namespace rl::test
