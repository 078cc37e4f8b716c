// The ragdoll: the switch on a recorded hit (bodies take over, the animator stops), the writes
// that are ignored, the get-up choice, the root brought to the body and the blend back.
#include "content/enemy_templates.h"
#include "enemies/enemy_common.h"
#include "enemies/ragdoll_helper.h"
#include "enemies/ragdoll_part_script.h"
#include "enemies/stair_dismount.h"
#include "enemy_fixture.h"
#include "platform/animation.h"
#include "platform/physics_components.h"
#include "platform/time.h"

namespace rl::test {
namespace {

using RState = RagdollHelper::RagdollState;

// Works on one ragdoll-ready figure at a time. Figure() builds it and points helper, dismount and
// animator at it, so call it before using any of them or Hips(); a second call moves the pointers
// to the newer figure and leaves the older one standing.
class RagdollTest : public EnemyTest {
 protected:
  void SetUp() override { Build(); }

  /// A ragdoll-ready soldier figure standing at `at`, started.
  GameObject* Figure(glm::vec3 at) {
    GameObject* root = nullptr;
    {
      // This scope closes the batch before the frame below runs, so the figure has its position
      // and its ragdoll parts before its first frame.
      World::Batch batch(world);
      FigureOptions options;
      options.name = "Dummy";
      FigureBuild figure = BuildFigure(FigureKind::Soldier, nullptr, options);
      root = figure.root;
      root->transform()->set_position(at);
      AddRagdoll(figure);
    }
    Frames(1);
    helper = root->GetComponent<RagdollHelper>();
    dismount = root->GetComponent<StairDismount>();
    animator = root->GetComponent<Animator>();
    return root;
  }

  // Passing true counts bodies on inactive objects too.
  std::vector<Rigidbody*> Bodies(GameObject* root) const {
    return root->GetComponentsInChildren<Rigidbody>(true);
  }
  Transform* Hips() const { return animator->GetBoneTransform(HumanBodyBones::Hips); }

  RagdollHelper* helper = nullptr;
  StairDismount* dismount = nullptr;
  Animator* animator = nullptr;
};

TEST_F(RagdollTest, RecordedHitOnALimbThrowsTheFigureIntoItsRagdoll) {
  GameObject* root = Figure({0, 0, 10});
  const std::vector<Rigidbody*> bodies = Bodies(root);
  ASSERT_GE(bodies.size(), 10u);
  for (Rigidbody* b : bodies) {
    EXPECT_TRUE(b->isKinematic) << "animated: the animation moves the limbs";
    auto* part = b->gameObject()->GetComponent<RagdollPartScript>();
    ASSERT_TRUE(part) << b->gameObject()->name();
    EXPECT_EQ(part->mainScript.get(), dismount);
  }
  // Code that walks bodyParts has to reckon with the root being in the list as well as the limbs.
  EXPECT_EQ(helper->bodyParts.front().transform.get(), root) << "its own transform first";

  RaycastHit hit;
  // Brings the colliders to where the transforms stand now; without it the ray could test old
  // positions.
  Physics::SyncTransforms();
  // The ray leaves the origin at chest height along +Z and meets the figure 10 units on, well
  // within its reach of 20.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(0, 1.3f, 0), glm::vec3(0, 0, 1), hit, 20.0f));
  ASSERT_TRUE(hit.rigidbody);
  dismount->impact = {0, 0, 0.5f};
  // The order matters: the hit is recorded first, and the switch below then acts on what was
  // recorded. A record without a body leaves the figure animated.
  dismount->set_Ragdol_Params(hit, glm::vec3(0, 0, 1));
  dismount->enable_Ragdol_Effect();

  EXPECT_EQ(helper->state, RState::ragdolled);
  EXPECT_TRUE(helper->ragdolled());
  EXPECT_FALSE(animator->enabled()) << "the animator is off";
  for (Rigidbody* b : bodies) EXPECT_FALSE(b->isKinematic) << b->gameObject()->name();
  EXPECT_EQ(dismount->impactTarget.get(), hit.rigidbody.get());
  // The push lasts a quarter of a second from the switch, so the 0.2 s waited below still falls
  // inside it.
  EXPECT_NEAR(dismount->impactEndTime, Time::time() + 0.25, 1e-4);

  Rigidbody* limb = hit.rigidbody.get();
  // Read after the switch but before any frame has run, so it is still the standing position.
  const glm::vec3 before = limb->transform()->position();
  Seconds(0.2);
  EXPECT_GT(limb->transform()->position().z, before.z + 0.01f) << "the hit limb is pushed";
  // One second in all since the switch: the push has ended and gravity has had time to bring the
  // limb down by at least 0.3.
  Seconds(0.8);
  EXPECT_LT(limb->transform()->position().y, before.y - 0.3f) << "the bodies fall";
}

TEST_F(RagdollTest, LimbsHangTogetherAsTheRagdollFalls) {
  // Starting 2 units up gives the body a real drop, which strains the joints more than sinking
  // from a stand.
  GameObject* root = Figure({0, 2.0f, 10});
  const std::vector<CharacterJoint*> joints = root->GetComponentsInChildren<CharacterJoint>(true);
  ASSERT_GE(joints.size(), 10u) << "every limb but the hips hangs on the one above";
  // Measures from each jointed limb to the body it hangs on, in the order of joints, so entry i
  // before the fall and entry i after it belong to the same limb.
  auto gaps = [&] {
    std::vector<float> out;
    for (CharacterJoint* j : joints)
      out.push_back(
          glm::distance(j->transform()->position(), j->connectedBody->transform()->position()));
    return out;
  };
  const std::vector<float> standing = gaps();
  helper->set_ragdolled(true);
  Seconds(1.5);
  const std::vector<float> fallen = gaps();
  for (size_t i = 0; i < joints.size(); ++i) {
    EXPECT_TRUE(joints[i]->isActive()) << joints[i]->gameObject()->name();
    // A limb may drift a tenth of a unit from its standing distance; more would mean that the
    // joint let it go.
    EXPECT_NEAR(fallen[i], standing[i], 0.1f) << joints[i]->gameObject()->name();
  }
  EXPECT_LT(Hips()->position().y, 1.0f) << "it fell";
}

TEST_F(RagdollTest, HitOnNothingWithABodyAndWritesThatDoNotMatchTheStateChangeNothing) {
  GameObject* root = Figure({0, 0, 10});
  // An empty hit carries no rigidbody, so there is nothing to push and the switch below must not
  // happen at all.
  dismount->set_Ragdol_Params(RaycastHit{}, glm::vec3(0, 0, 1));
  dismount->enable_Ragdol_Effect();
  EXPECT_EQ(helper->state, RState::animated);
  EXPECT_TRUE(animator->enabled());
  EXPECT_FALSE(dismount->impactTarget);

  helper->set_ragdolled(false);  // out of ragdoll while animated
  EXPECT_EQ(helper->state, RState::animated);
  // Leaving the ragdoll stamps this time, so a refused write has to leave it at -100.
  EXPECT_EQ(helper->ragdollingEndTime, -100.0f);
  helper->set_ragdolled(true);
  helper->set_ragdolled(true);  // twice
  EXPECT_EQ(helper->state, RState::ragdolled);
  // From here the state is blendToAnim, neither animated nor ragdolled, and a write of true is
  // refused until the blend is over.
  helper->set_ragdolled(false);
  EXPECT_EQ(helper->state, RState::blendToAnim);
  helper->set_ragdolled(true);  // into ragdoll while blending
  EXPECT_EQ(helper->state, RState::blendToAnim);
  // The refused write must not have handed the limbs back to physics either.
  for (Rigidbody* b : Bodies(root)) EXPECT_TRUE(b->isKinematic);
}

// The height of the hips' forward axis decides: above zero the figure lies on its back, otherwise
// on its belly. With (0, 0.2, 1) the axis is nearly level but still points up, so back; (1, 0, 0)
// has no height at all and falls to belly.
TEST_F(RagdollTest, GetUpAnimationFollowsWhichWayTheHipsFace) {
  const struct {
    glm::vec3 hipsForward;
    const char* expected;
  } cases[] = {{{0, 1, 0}, "GetUpFromBack"},
               {{0, 0.2f, 1}, "GetUpFromBack"},
               {{0, -1, 0}, "GetUpFromBelly"},
               {{1, 0, 0}, "GetUpFromBelly"}};  // exactly sideways
  // Each case builds a new figure 8 units further on, at x -20, -12, -4 and 4, so they do not lie
  // on one another.
  float x = -20.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    Figure({x, 0, 10});
    x += 8.0f;
    helper->set_ragdolled(true);
    Transform* hips = Hips();
    ASSERT_TRUE(hips);
    // Turned while ragdolled and with no frame before the next write, so neither the animator nor
    // a fall can change the facing that the choice reads.
    hips->set_rotation(LookRotation(c.hipsForward));
    helper->set_ragdolled(false);
    const std::string other =
        std::string(c.expected) == "GetUpFromBack" ? "GetUpFromBelly" : "GetUpFromBack";
    EXPECT_TRUE(animator->GetBool(c.expected));
    EXPECT_FALSE(animator->GetBool(other));
    EXPECT_TRUE(animator->enabled());
    // Time enough for the animator to take the bool and for the bool to be cleared; the state
    // checked below shows that it was taken before it went.
    Frames(2);
    EXPECT_FALSE(animator->GetBool(c.expected)) << "the get-up bool lasts one frame";
    const std::string state(animator->currentStateName());
    EXPECT_EQ(state,
              std::string(c.expected) == "GetUpFromBack" ? "StandUpFromBack" : "StandUpFromBelly");
  }
}

TEST_F(RagdollTest, RootIsBroughtToTheBodyOnTheGroundAndThePoseFadesIntoTheAnimation) {
  // A platform whose top is at 1.5; the body lies on it 3 units from where the root stood.
  {
    World::Batch batch(world);
    GameObject* box = GameObject::Create("Platform");
    // A box one unit high centred at y 1 reaches from 0.5 to 1.5, and its z range of 10 to 16
    // holds both the start and the place where the body lies.
    box->transform()->set_position({20, 1.0f, 13});
    box->AddComponent<BoxCollider>()->size = {6, 1, 6};
  }
  Figure({20, 2.0f, 10});
  helper->set_ragdolled(true);
  Transform* hips = Hips();
  // No frame runs between entering and leaving the ragdoll, so the hips are exactly where they are
  // put and the stored position can be compared without a tolerance.
  const glm::vec3 lying = hips->position() + glm::vec3(0, 0, 3);
  hips->set_position(lying);
  helper->set_ragdolled(false);
  EXPECT_EQ(helper->ragdolledHipPosition, lying);
  Frames(1);  // the frame after: the root moves under the stored hips
  const glm::vec3 root = helper->transform()->position();
  EXPECT_NEAR(root.y, 1.5f, 0.02f) << "on the platform below, not on the figure itself";
  EXPECT_NEAR(root.z, 13.0f, 0.1f);

  const glm::vec3 hipsAtStart = hips->position();
  // The root has just moved 3 units, yet the hips must not jump with it: the blend starts from the
  // stored pose.
  EXPECT_LT(glm::distance(hipsAtStart, lying), 0.05f) << "the stored pose shows at first";
  int frames = 0;
  // The cap of 120 frames, two seconds, turns a blend that never ends into a failure instead of a
  // hang.
  while (helper->state == RState::blendToAnim && frames < 120) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(helper->state, RState::animated);
  // The frame that moved the root is not in the count; the tolerance of three frames covers it.
  EXPECT_NEAR(frames * kFrame, 0.55, 3 * kFrame) << "0.05 s, then a 0.5 s fade";
}

// The figure is four units below zero, and the root still has to end at exactly zero, not near it
// and not at the height of the body.
TEST_F(RagdollTest, OverGroundBelowZeroTheRootIsPlacedAtHeightZero) {
  Figure({-20, -4.0f, -20});
  helper->set_ragdolled(true);
  helper->set_ragdolled(false);
  Frames(1);
  EXPECT_EQ(helper->transform()->position().y, 0.0f);
}

}  // namespace
}  // namespace rl::test
