/*
 * Steps a World frame by frame and checks when objects, components and scenes appear and vanish.
 * Destroying and scene changes are requests carried out at the end of a frame, so the tests look
 * once right after the request and again after the next Frame. Ref handles show whether their
 * target still exists, while Probe components write their hook calls to a shared journal as
 * "label.Hook" lines. The fixtures clear that journal before each test. The last test covers the
 * random source instead.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "probe.h"

namespace rl::test {
namespace {

constexpr double kStep = 1.0 / 60;

// Holds one Ref to an object and one to a component, to show that both kinds, kept as fields of a
// surviving component, turn false when the target goes.
class Holder : public Component {
  RL_COMPONENT(Holder)
 public:
  Ref<GameObject> target;
  Ref<Probe> probe;
};

struct Destroying : ::testing::Test {
  void SetUp() override { Journal().clear(); }
  // GameObject::Create is given no world, so one must exist before a test body runs. gtest builds
  // a new fixture, and with it a new World, for each test.
  World world;
};

TEST_F(Destroying, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto* go = GameObject::Create("victim");
  auto* p = go->AddComponent<Probe>();
  auto* holder = GameObject::Create("holder")->AddComponent<Holder>();
  holder->target = go;
  holder->probe = p;
  world.Frame(kStep);

  GameObject::Destroy(go);
  EXPECT_TRUE(holder->target);  // still there for the rest of this frame
  EXPECT_TRUE(go->alive());
  world.Frame(kStep);
  EXPECT_FALSE(holder->target);
  EXPECT_FALSE(holder->probe);
  // This Probe was given no label, so its lines carry the default, "p".
  EXPECT_EQ(Journal().back(), "p.OnDestroy");
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(Destroying, DelayedDestroyWaitsItsGameTime) {
  auto* go = GameObject::Create("bomb");
  Ref<GameObject> ref(go);
  GameObject::Destroy(go, 1.0);
  // Stops 0.05 s, or three frames, short of the delay.
  world.RunFor(0.95, kStep);
  EXPECT_TRUE(ref);
  // At scale 0 the frames still run but game time stays near 0.95 s. The final 0.1 s brings it to
  // about 1.05, past the delay of 1.
  world.set_timeScale(0);
  world.RunFor(2.0, kStep);
  EXPECT_TRUE(ref);  // paused game time does not count
  world.set_timeScale(1);
  world.RunFor(0.1, kStep);
  EXPECT_FALSE(ref);
}

TEST_F(Destroying, DestroyingAParentTakesItsChildrenAndTheirHooksRun) {
  GameObject* parent;
  GameObject* child;
  {
    World::Batch batch(world);
    parent = GameObject::Create("parent");
    child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    // The label is set only after AddComponent has returned, yet the journal is expected to start
    // with "child.Awake", so inside the batch Awake must not run straight away.
    child->AddComponent<Probe>()->label = "child";
  }
  world.Frame(kStep);
  Ref<GameObject> childRef(child);
  GameObject::Destroy(parent);
  world.Frame(kStep);
  EXPECT_FALSE(childRef);
  // The whole journal is compared, so a hook that ran twice, or OnDestroy ahead of OnDisable,
  // would fail as well.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"child.Awake", "child.OnEnable", "child.Start",
                                                 "child.OnDisable", "child.OnDestroy"}));
}

TEST_F(Destroying, DestroyingOneComponentKeepsTheObject) {
  auto* go = GameObject::Create("x");
  auto* p = go->AddComponent<Probe>();
  // Given a component instead of its object, Destroy removes just that component, again at the end
  // of the frame.
  GameObject::Destroy(p);
  world.Frame(kStep);
  EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(go->alive());
}

struct SceneLoads : ::testing::Test {
  void SetUp() override {
    Journal().clear();
    // The order of registration gives the build index: "First" is 0, which LoadSceneNow(0) below
    // relies on, and "Second" is 1.
    Scenes::Register("First", [] {
      auto* keeper = GameObject::Create("Keeper");
      keeper->AddComponent<Probe>()->label = "keeper";
      GameObject::KeepAcrossSceneLoads(keeper);
      GameObject::Create("Local")->AddComponent<Probe>()->label = "local";
    });
    Scenes::Register("Second", [] { GameObject::Create("Fresh")->AddComponent<Probe>(); });
    world.LoadSceneNow(0);
  }
  World world;
};

TEST_F(SceneLoads, OnlySurvivorsOutliveASceneLoad) {
  EXPECT_EQ(Scenes::Current().name, "First");
  Ref<GameObject> local(GameObject::Find("Local"));
  EXPECT_TRUE(Scenes::LoadScene("Second"));
  EXPECT_TRUE(local);  // the change happens at the end of the frame
  world.Frame(kStep);
  EXPECT_FALSE(local);
  EXPECT_NE(GameObject::Find("Keeper"), nullptr);
  EXPECT_NE(GameObject::Find("Fresh"), nullptr);
  EXPECT_EQ(Scenes::Current().name, "Second");
  EXPECT_EQ(Scenes::Current().buildIndex, 1);
  EXPECT_TRUE(log::Capture().lines().empty());
  // Keeps only the lines that start with "keeper." (rfind at position 0 is a prefix test). What is
  // left shows that the survivor was neither disabled nor woken a second time by the load.
  std::erase_if(Journal(), [](const std::string& s) { return s.rfind("keeper.", 0) != 0; });
  EXPECT_EQ(Journal(),
            (std::vector<std::string>{"keeper.Awake", "keeper.OnEnable", "keeper.Start"}));
}

TEST_F(SceneLoads, BackgroundLoadReportsRisingProgressThenReplaces) {
  EXPECT_FALSE(world.loadingScene());
  auto op = Scenes::LoadSceneInBackground("Second");
  ASSERT_TRUE(op);
  std::vector<float> seen;
  // The cap of 20 frames makes a load that never finishes fail at the assertion below instead of
  // hanging the test. Progress is read before each Frame, so `seen` holds only values from before
  // the swap.
  for (int i = 0; i < 20 && !op->isDone(); ++i) {
    EXPECT_TRUE(world.loadingScene()) << "frame " << i;
    seen.push_back(op->progress());
    world.Frame(kStep);
  }
  ASSERT_TRUE(op->isDone());
  EXPECT_FALSE(world.loadingScene()) << "the load is over at the swap";
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_GE(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_LT(seen.back(), 1.0f);
  EXPECT_EQ(Scenes::Current().name, "Second");
}

// A scene of stages loaded in the background: one stage a frame while the current scene goes
// on, its objects out of sight and asleep until the swap (which comes in the same frame as a
// load of one stage), each stage seeing its own objects, and the progress the share built.
struct StagedScenes : SceneLoads {
  void SetUp() override {
    SceneLoads::SetUp();
    std::vector<SceneStage> stages;
    for (const char* name : {"ground", "props", "people"})
      stages.push_back({name, [this, name] {
                          // What the stage before made is found by the stage; the old scene is not.
                          seenEarlier.push_back(GameObject::Find("ground") != nullptr);
                          seenOld.push_back(GameObject::Find("Local") != nullptr);
                          GameObject* go = GameObject::Create(name);
                          go->AddComponent<Probe>()->label = name;
                          // Switching an object off and on while its scene is still hidden must
                          // not wake it early, nor add a second OnEnable at the swap.
                          if (std::string(name) == "props") {
                            go->SetActive(false);
                            go->SetActive(true);
                          }
                        }});
    // This stage records nothing in seenEarlier or seenOld, so a build of all four stages adds
    // three entries to each.
    stages.push_back(
        {"last", [] { GameObject::Create("last")->AddComponent<Probe>()->label = "last"; }});
    Scenes::Register("Staged", std::move(stages));
    // Lets the first scene's objects get through their start-up hooks, so that clearing the
    // journal afterwards removes those lines too.
    world.Frame(kStep);
    Journal().clear();
  }
  /// The journal's lines of the staged scene's objects.
  static std::vector<std::string> NewSceneHooks() {
    std::vector<std::string> out;
    for (const std::string& j : Journal())
      for (const char* name : {"ground.", "props.", "people.", "last."})
        if (j.rfind(name, 0) == 0) out.push_back(j);
    return out;
  }
  std::vector<bool> seenEarlier, seenOld;
};

TEST_F(StagedScenes, StagesBuildOneAFrameOutOfSightAndWakeAtTheSwap) {
  // A load of a scene with a single stage sets the number of frames that the staged load has to
  // match.
  auto plain = Scenes::LoadSceneInBackground("Second");
  int plainFrames = 0;
  while (!plain->isDone() && plainFrames < 20) world.Frame(kStep), ++plainFrames;
  // Brings back the first scene, and with it "Local", which the load just measured has replaced.
  world.LoadSceneNow(0);
  Journal().clear();

  auto op = Scenes::LoadSceneInBackground("Staged");
  ASSERT_TRUE(op);
  std::vector<float> progress;
  std::vector<std::string> stages;
  int frames = 0;
  Probe* local = GameObject::Find("Local")->GetComponent<Probe>();
  const int localUpdates = local->updates;
  while (!op->isDone() && frames < 20) {
    world.Frame(kStep), ++frames;
    // The swap destroys "Local", so the raw `local` pointer must not be read after it, and the
    // checks below hold only before it.
    if (op->isDone()) break;
    progress.push_back(op->progress());
    stages.push_back(op->stage());
    EXPECT_EQ(GameObject::Find("ground"), nullptr) << "frame " << frames;
    EXPECT_NE(GameObject::Find("Local"), nullptr) << "the current scene goes on";
    EXPECT_EQ(local->updates, localUpdates + frames) << "the current scene goes on";
    EXPECT_TRUE(NewSceneHooks().empty()) << "nothing of the new scene wakes before the swap";
  }
  EXPECT_EQ(frames, plainFrames) << "the swap comes in the same frame as before";
  // Four frames pass before the swap and the fifth makes it. The "last" stage is never reported
  // while waiting: the fourth frame still says "people".
  EXPECT_EQ(stages, (std::vector<std::string>{"ground", "props", "people", "people"}));
  ASSERT_EQ(progress.size(), 4u);
  // Each of the first three stages adds 0.3; the rest, up to 1.0, comes with the swap.
  EXPECT_FLOAT_EQ(progress[0], 0.3f);
  EXPECT_FLOAT_EQ(progress[1], 0.6f);
  EXPECT_FLOAT_EQ(progress[2], 0.9f);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(seenEarlier, (std::vector<bool>{false, true, true}));
  // False even though "Local" is still alive during the build: a stage's Find sees only the
  // objects of its own scene.
  EXPECT_EQ(seenOld, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Scenes::Current().name, "Staged");
  for (const char* name : {"ground", "props", "people", "last", "Keeper"})
    EXPECT_NE(GameObject::Find(name), nullptr) << name;
  EXPECT_EQ(GameObject::Find("Local"), nullptr);
  // The hooks run in the order the objects were built, Awake and OnEnable together for each one.
  // No Start is expected yet in the frame of the swap.
  EXPECT_EQ(
      NewSceneHooks(),
      (std::vector<std::string>{"ground.Awake", "ground.OnEnable", "props.Awake", "props.OnEnable",
                                "people.Awake", "people.OnEnable", "last.Awake", "last.OnEnable"}));
}

TEST_F(StagedScenes, AnotherLoadDuringTheBuildGivesItUp) {
  auto op = Scenes::LoadSceneInBackground("Staged");
  // One frame builds the "ground" stage, so there is a hidden object to be thrown away.
  world.Frame(kStep);
  Scenes::LoadScene("Second");
  world.Frame(kStep);
  EXPECT_EQ(Scenes::Current().name, "Second");
  EXPECT_EQ(GameObject::Find("ground"), nullptr);
  EXPECT_EQ(world.LiveObjects().size(), 2u) << "Keeper and Fresh only";
  EXPECT_FALSE(op->isDone());
  // Twice the five frames a full staged load takes, so a build still going on unseen would have
  // swapped by now.
  for (int i = 0; i < 10; ++i) world.Frame(kStep);
  EXPECT_EQ(Scenes::Current().name, "Second") << "the given-up load stays given up";
  EXPECT_TRUE(NewSceneHooks().empty()) << "what the given-up build made never woke";
  // Loaded at once, the stages run in one go.
  world.LoadSceneNow(world.SceneIndex("Staged"));
  // The last entry comes from the "people" stage, which must find "ground" in this direct load
  // too.
  EXPECT_EQ(seenEarlier.back(), true);
  EXPECT_NE(GameObject::Find("last"), nullptr);
}

TEST_F(SceneLoads, UnknownSceneIsRefusedWithAMessage) {
  log::Capture capture;
  EXPECT_FALSE(Scenes::LoadScene("Nowhere"));
  EXPECT_EQ(Scenes::LoadSceneInBackground("Nowhere"), nullptr);
  EXPECT_TRUE(capture.Contains("Nowhere"));
  // Runs a frame to show that the refused requests left no scene change waiting.
  world.Frame(kStep);
  EXPECT_EQ(Scenes::Current().name, "First");
}

TEST(RandomSource, RangesAndSeeding) {
  World world;
  Random::InitState(7);
  int lowSeen = 0, highSeen = 0;
  // The extremes start the wrong way round so that the first draw replaces both.
  float fmin = 1e9f, fmax = -1e9f;
  std::vector<int> firstRun;
  for (int i = 0; i < 10; ++i) firstRun.push_back(Random::Range(0, 1000));
  Random::InitState(7);
  for (int v : firstRun) EXPECT_EQ(Random::Range(0, 1000), v);
  // With four possible values, 5 to 8, each should come up about 1250 times in 5000 draws, so
  // missing either end by chance is practically impossible.
  for (int i = 0; i < 5000; ++i) {
    int v = Random::Range(5, 9);
    ASSERT_GE(v, 5);
    ASSERT_LE(v, 8);  // the upper bound is excluded
    lowSeen += v == 5;
    highSeen += v == 8;
    float f = Random::Range(2.0f, 3.0f);
    fmin = std::min(fmin, f);
    fmax = std::max(fmax, f);
    glm::vec3 p = Random::insideUnitSphere();
    ASSERT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
  }
  EXPECT_GT(lowSeen, 0);
  EXPECT_GT(highSeen, 0);
  EXPECT_GE(fmin, 2.0f);
  EXPECT_LE(fmax, 3.0f);
  // An empty range gives its lower bound, although the upper bound is otherwise excluded.
  EXPECT_EQ(Random::Range(4, 4), 4);
}

}  // namespace
}  // namespace rl::test
