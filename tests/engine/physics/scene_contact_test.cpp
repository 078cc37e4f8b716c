// Trigger and collision hooks delivered to the components of the objects involved.
#include <gtest/gtest.h>

#include <string>

#include "scene_fixture.h"

namespace rl::test {
namespace {

// Contact tests turn hook logs into strings with one character per frame. Trace steps the world
// and lets Letter condense what was logged in each frame, while Expected builds the string for one
// clean pass: silence, an enter, a run of stays, an exit and silence again. Comparing the two
// checks the order of the hooks and the exact frame of each.
class SceneContactTest : public PhysicsScene {
 protected:
  /// One letter per frame of what `log` heard about `other`: E enter, S stay, X exit, '.'
  /// nothing, '!' more than one hook in a frame.
  std::string Trace(ContactLog* log, const std::string& other, int frames) {
    std::string trace;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      // Take empties the log, so each letter covers one frame. Entries left over from before the
      // call would be counted in the first letter.
      trace += Letter(log->Take(), other);
    }
    return trace;
  }
  static char Letter(const std::vector<std::string>& seen, const std::string& other) {
    char letter = '.';
    for (const std::string& s : seen) {
      // Entries look like "enter:ball"; the part after the colon is the other object's name, and
      // entries about other objects are passed over.
      if (s.substr(s.find(':') + 1) != other) continue;
      // Anything that is not a trigger hook becomes 'C', such as the "hit:" entries written for
      // collisions, so an unwanted collision spoils the trace.
      char now = s.starts_with("enter")  ? 'E'
                 : s.starts_with("stay") ? 'S'
                 : s.starts_with("exit") ? 'X'
                                         : 'C';
      // A second match in the same frame turns the letter into '!', and further matches keep it
      // there, so doubled hooks cannot pass for a single one.
      letter = letter == '.' ? now : '!';
    }
    return letter;
  }
  static std::string Expected(int before, int stays, int after) {
    return std::string(static_cast<std::size_t>(before), '.') + "E" +
           std::string(static_cast<std::size_t>(stays), 'S') + "X" +
           std::string(static_cast<std::size_t>(after), '.');
  }
};

TEST_F(SceneContactTest, BodyPassingThroughATriggerIsReportedToBothObjects) {
  BoxCollider* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0, /*trigger=*/true);
  auto* volumeLog = volume->gameObject()->AddComponent<ContactLog>();
  volumeLog->set_enabled(false);  // disabled components hear contacts too
  // After n steps the ball is at -3.05 + 0.1n. The odd 0.05 keeps it off the limit of 1.5 (half
  // the box plus the radius), where rounding would decide the outcome.
  Rigidbody* ball = Ball("ball", {-3.05f, 0, 0}, 0.5f, /*gravity=*/false);
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
  ball->set_velocity({5, 0, 0});  // 0.1 m per step; touches while |x| < 1.5

  std::string fromVolume;
  std::string fromBall;
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    fromVolume += Letter(volumeLog->Take(), "ball");
    fromBall += Letter(ballLog->Take(), "volume");
  }
  // Step 16 reaches -1.45 and enters, steps 17 to 45 stay, and step 46 at 1.55 exits. That is 15
  // silent frames, E, 29 S, X and 4 silent frames, 50 in all.
  EXPECT_EQ(fromVolume, Expected(15, 29, 4));
  EXPECT_EQ(fromBall, fromVolume);
  EXPECT_NEAR(ball->transform()->position().x, 1.95f, 1e-3f);  // the trigger did not block it
}

// The collider sits on a child and the body on its parent. The volume hears the collider's object,
// "nose", while both the nose and the body's object hear the volume.
TEST_F(SceneContactTest, BothSidesAndTheBodysObjectHearAChildCollider) {
  BoxCollider* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0, true);
  auto* volumeLog = volume->gameObject()->AddComponent<ContactLog>();
  GameObject* probe = Object("probe", {-3.55f, 0, 0});
  auto* body = probe->AddComponent<Rigidbody>();
  body->useGravity = false;
  // The nose starts where the ball of the previous test did and moves at the same speed, so the
  // same 15, 29 and 4 apply.
  GameObject* nose = Object("nose", {-3.05f, 0, 0});  // half a metre ahead of the body
  nose->transform()->SetParent(probe->transform());
  nose->AddComponent<SphereCollider>()->radius = 0.5f;
  auto* noseLog = nose->AddComponent<ContactLog>();
  auto* probeLog = probe->AddComponent<ContactLog>();
  body->set_velocity({5, 0, 0});

  std::string fromVolume;
  std::string fromProbe;
  for (int i = 0; i < 50; ++i) {
    Frames(1);
    fromVolume += Letter(volumeLog->Take(), "nose");
    fromProbe += Letter(probeLog->Take(), "volume");
  }
  EXPECT_EQ(fromVolume, Expected(15, 29, 4));
  EXPECT_EQ(fromProbe, fromVolume);
  // This log is never emptied during the run, so it still holds the whole pass.
  EXPECT_EQ(noseLog->seen.size(), 31u);  // E, 29 S, X
  EXPECT_EQ(nose->transform()->position().x, probe->transform()->position().x + 0.5f);
  EXPECT_NEAR(probe->transform()->position().x, 1.45f, 1e-3f);  // the transform followed
}

// Taking either side out of the simulation ends the overlap without an exit hook, and bringing it
// back counts as a fresh enter. Code that counts enters against exits cannot rely on an exit here.
TEST_F(SceneContactTest, HidingOrDisablingEndsAnOverlapSilentlyAndShowingEntersAgain) {
  enum class Way { HideBody, DisableCollider, HideTrigger };
  for (Way way : {Way::HideBody, Way::DisableCollider, Way::HideTrigger}) {
    BoxCollider* volume = Box("volume", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* volumeLog = volume->gameObject()->AddComponent<ContactLog>();
    // Without gravity the ball rests at the middle of the volume, so any change in the hooks comes
    // from the switching.
    Rigidbody* ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    auto set = [&](bool on) {
      if (way == Way::HideBody) ball->gameObject()->SetActive(on);
      if (way == Way::DisableCollider)
        ball->gameObject()->GetComponent<SphereCollider>()->set_enabled(on);
      if (way == Way::HideTrigger) volume->gameObject()->SetActive(on);
    };
    std::string label = "way " + std::to_string(static_cast<int>(way));
    std::string fromBall;
    for (int i = 0; i < 2; ++i) {
      Frames(1);
      // The ball's log is only peeked at here, because the next line still needs its entries for
      // the trace.
      EXPECT_EQ(Letter(volumeLog->Take(), "ball"), Letter(ballLog->seen, "volume")) << label;
      fromBall += Letter(ballLog->Take(), "volume");
    }
    EXPECT_EQ(fromBall, "ES") << label;
    set(false);
    // Three frames give a late or repeated hook time to show up; neither side may hear anything.
    Frames(3);
    EXPECT_TRUE(volumeLog->Take().empty()) << label;
    EXPECT_TRUE(ballLog->Take().empty()) << label;
    set(true);
    EXPECT_EQ(Trace(volumeLog, "ball", 2), "ES") << label;
    GameObject::Destroy(ball->gameObject());
    Frames(1);  // its last step inside, then it goes at the end of the frame
    EXPECT_EQ(Letter(volumeLog->Take(), "ball"), 'S') << label;
    Frames(2);
    EXPECT_TRUE(volumeLog->Take().empty()) << label << ": destroying ends it silently too";
    // Both objects must be gone before the next way builds its own pair at the same place.
    GameObject::Destroy(volume->gameObject());
    Frames(1);
  }
}

// Each side gets its own view of the one contact: the other object, a normal pointing towards the
// receiver, and the relative velocity with its sign turned round.
TEST_F(SceneContactTest, CollisionEnterReachesBothObjectsOnceWithContactData) {
  BoxCollider* ground = Ground(0.0f);
  auto* groundLog = ground->gameObject()->AddComponent<ContactLog>();
  Rigidbody* ball = Ball("ball", {0, 1.5f, 0}, 0.5f);
  auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
  Frames(50);  // falls 1 m (about 0.45 s) and comes to rest

  // Exactly one entry also rules out a bounce or the rest phase reporting the contact again. As an
  // ASSERT it guards the index access below.
  ASSERT_EQ(ballLog->collisions.size(), 1u);
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  // This refers into the log's vector, so no frame may run while it is in use: another hit could
  // reallocate it.
  const Collision& onBall = ballLog->collisions[0];
  EXPECT_EQ(onBall.gameObject(), ground->gameObject());
  EXPECT_EQ(onBall.thisCollider.get(), ball->gameObject()->GetComponent<SphereCollider>());
  // The ground is a bare collider, so there is no body to report on this side.
  EXPECT_FALSE(onBall.rigidbody);
  EXPECT_NEAR(onBall.normal.y, 1.0f, 1e-3f);
  EXPECT_NEAR(onBall.point.y, 0.0f, 0.05f);
  // It met the ground at about sqrt(2 g h) = 4.4 m/s.
  EXPECT_NEAR(onBall.relativeVelocity.y, 4.4f, 0.3f);
  EXPECT_GT(onBall.impulse.y, 0.0f);

  const Collision& onGround = groundLog->collisions[0];
  EXPECT_EQ(onGround.gameObject(), ball->gameObject());
  EXPECT_EQ(onGround.rigidbody.get(), ball);
  EXPECT_EQ(onGround.transform(), ball->transform());
  EXPECT_NEAR(onGround.normal.y, -1.0f, 1e-3f);
  EXPECT_NEAR(onGround.relativeVelocity.y, -onBall.relativeVelocity.y, 1e-4f);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

// Writes the order of its hooks into a shared journal.
class HookOrder : public Component {
  RL_COMPONENT(HookOrder)
 public:
  // Not owned, and used without a null check, so it has to be set before the first frame runs.
  std::vector<std::string>* journal = nullptr;
  void FixedUpdate() override { journal->push_back("fixed"); }
  void Update() override { journal->push_back("update"); }
  void OnTriggerEnter(Collider&) override { journal->push_back("enter"); }
  void OnTriggerStay(Collider&) override { journal->push_back("stay"); }
};

TEST_F(SceneContactTest, HooksRunInThePhysicsStepAfterFixedUpdateAndBeforeUpdate) {
  Box("volume", {0, 0, 0}, {2, 2, 2}, 0, true);
  Rigidbody* ball = Ball("ball", {5, 0, 0}, 0.5f, false);
  std::vector<std::string> journal;
  ball->gameObject()->AddComponent<HookOrder>()->journal = &journal;
  Frames(1);  // it starts
  // The first frame has already written entries of its own; clearing them leaves just the two
  // frames under test.
  journal.clear();
  // The move is made between frames, and the very next step must pick it up and report the enter.
  ball->transform()->set_position({0, 0, 0});  // into the volume
  Frames(2);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"fixed", "enter", "update", "fixed", "stay", "update"}));

  journal.clear();
  // Too little time has built up for a step, so Update runs alone although the ball is still
  // inside the volume.
  world.Frame(0.01);  // half a step: no physics step, no contact hook
  EXPECT_EQ(journal, (std::vector<std::string>{"update"}));
}

TEST_F(SceneContactTest, TimeScaleZeroStopsBodiesAndContacts) {
  Box("volume", {0, -1, 0}, {2, 2, 2}, 0, true);  // top at 0
  Rigidbody* ball = Ball("ball", {0, 1, 0}, 0.5f);
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  // A tenth of a second drops the ball by about 0.06, so its underside is still well above the
  // volume's top at 0 and no hook has fired when time stops.
  Frames(5);
  float y = ball->transform()->position().y;
  EXPECT_LT(y, 1.0f);
  world.set_timeScale(0.0f);
  // At normal speed these frames would carry the ball right through the volume, so an unchanged
  // height and an empty log show that no step moved it.
  Frames(100);  // two seconds of real time
  EXPECT_EQ(ball->transform()->position().y, y);
  EXPECT_TRUE(log->Take().empty());
  world.set_timeScale(1.0f);
  // The fall resumes with the speed it had; another 0.4 s takes the ball about 1.2 m below its
  // start, well into the volume.
  Frames(20);
  EXPECT_LT(ball->transform()->position().y, y);
  EXPECT_FALSE(log->Take().empty());  // it fell into the volume
}

}  // namespace
}  // namespace rl::test
