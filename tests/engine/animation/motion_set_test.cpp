#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "platform/animation.h"
#include "platform/log.h"

namespace rl::test {
namespace {

constexpr double kStep = 1.0 / 100;

/// A one-joint rig: root "Rig" with child "Arm" turned 30 degrees about Y at rest.
class MotionRig : public ::testing::Test {
 protected:
  void SetUp() override {
    root = GameObject::Create("Rig");
    arm = GameObject::Create("Arm");
    arm->transform()->SetParent(root->transform(), false);
    arm->transform()->localPosition = {0, 1, 0};
    arm->transform()->localRotation = restTurn;
  }
  /// The arm's pitch away from its rest turn, in degrees.
  float ArmPitch() const {
    glm::quat delta = glm::inverse(restTurn) * arm->transform()->localRotation;
    return glm::degrees(2.0f * std::atan2(delta.x, delta.w));
  }
  Animation* Player(const std::vector<MotionClipDesc>& clips) {
    auto* a = root->AddComponent<Animation>();
    a->playAutomatically = false;
    a->set_motions(MakeMotionSet(clips));
    return a;
  }
  World world;
  GameObject* root = nullptr;
  GameObject* arm = nullptr;
  const glm::quat restTurn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
};

struct SampleCase {
  bool loop;
  float at;  // seconds into a 1-second clip
  float pitch;
};

class Sampling : public MotionRig, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(Sampling, KeysEaseBetweenAndWrapOnlyWhenLooping) {
  // Keys at 0.2 (10 degrees) and 0.6 (50 degrees): a loop wraps from 0.6 back to 0.2
  // through 1.0; a clip that plays once holds 10 before its first key and 50 after its last.
  MotionClipDesc clip{
      "swing", 1.0f, GetParam().loop, {{"Arm", {{0.2f, {10, 0, 0}}, {0.6f, {50, 0, 0}}}, {}}}};
  Animation* a = Player({clip});
  a->Play("swing");
  int frames = static_cast<int>(std::lround(GetParam().at / kStep));
  for (int i = 0; i < frames; ++i) world.Frame(kStep);
  EXPECT_NEAR(ArmPitch(), GetParam().pitch, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Keys, Sampling,
                         ::testing::Values(SampleCase{false, 0.1f, 10.0f},  // before the first
                                           SampleCase{false, 0.4f, 30.0f},  // half-way, eased
                                           SampleCase{false, 0.9f, 50.0f},  // after the last
                                           SampleCase{true, 0.4f, 30.0f},
                                           SampleCase{true, 0.9f, 30.0f},     // the wrap's middle
                                           SampleCase{true, 0.1f, 12.96f}));  // 5/6 of the wrap

TEST_F(MotionRig, RestPoseIsKeptUnderTheKeysAndOffsetsShiftFromRest) {
  MotionClipDesc clip{"lift", 1.0f, false, {{"Arm", {{0.0f, {90, 0, 0}}}, {{0.0f, {0, 0.5f, 0}}}}}};
  Player({clip})->Play("lift");
  world.RunFor(0.1, kStep);
  glm::quat expected = restTurn * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
  EXPECT_GT(std::abs(glm::dot(arm->transform()->localRotation, expected)), 0.9999f);
  EXPECT_NEAR(arm->transform()->localPosition.y, 1.5f, 1e-5f);
}

TEST_F(MotionRig, BadClipsAreSkippedWithAWarning) {
  log::Capture capture;
  auto set = MakeMotionSet({
      {"ok", 1.0f, true, {{"Arm", {{0.0f, {1, 0, 0}}}, {}}}},
      {"", 1.0f, true, {}},
      {"zero", 0.0f, true, {}},
      {"unsorted", 1.0f, true, {{"Arm", {{0.5f, {1, 0, 0}}, {0.2f, {2, 0, 0}}}, {}}}},
      {"late", 1.0f, true, {{"Arm", {{1.5f, {1, 0, 0}}}, {}}}},
      {"twice", 1.0f, true, {{"Arm", {}, {}}, {"Arm", {}, {}}}},
      {"ok", 2.0f, true, {}},
  });
  EXPECT_EQ(MotionClipNames(*set), std::vector<std::string>{"ok"});
  EXPECT_EQ(capture.Count(log::Level::Warning), 6);
}

TEST_F(MotionRig, ControllerDropsWhatItCannotResolve) {
  auto set = MakeMotionSet({{"a", 1.0f, true, {}}, {"b", 1.0f, false, {}}});
  AnimatorControllerDesc desc;
  desc.name = "test";
  desc.parameters = {{"go", AnimatorParamKind::Trigger}, {"level", AnimatorParamKind::Float}};
  desc.states = {{"A", "a"}, {"B", "b", 1.0f, "Nowhere"}, {"C", "missing"}};
  desc.transitions = {{"", "B", "go"},       // kept
                      {"A", "Z", "go"},      // unknown target
                      {"", "A", "unknown"},  // unknown parameter
                      {"", "A", "level"}};   // floats cannot lead anywhere
  desc.entry = "Q";
  log::Capture capture;
  auto ctl = MakeAnimatorController(desc, set);
  EXPECT_EQ(AnimatorStateNames(*ctl), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(capture.Count(log::Level::Warning), 6);  // C, B's follower, three transitions, entry

  auto* animator = root->AddComponent<Animator>();
  animator->set_controller(ctl);
  EXPECT_EQ(animator->currentStateName(), "A");  // the unknown entry falls back to the first
  animator->SetFloat("level", 0.75f);
  EXPECT_FLOAT_EQ(animator->GetFloat("level"), 0.75f);
  animator->SetTrigger("go");
  world.RunFor(2.0, kStep);
  EXPECT_EQ(animator->currentStateName(), "B");  // B holds its end: its follower was dropped
}

TEST_F(MotionRig, AnimatorWithoutControllerWarnsAndDoesNothing) {
  auto* animator = root->AddComponent<Animator>();
  log::Capture capture;
  animator->Play("Idle1");
  animator->Play("Idle1");
  world.RunFor(0.1, kStep);
  EXPECT_EQ(capture.Count(log::Level::Warning), 1);
  EXPECT_EQ(animator->currentStateName(), "");
  EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Hips), nullptr);
}

}  // namespace
}  // namespace rl::test
