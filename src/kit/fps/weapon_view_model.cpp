#include "kit/fps/weapon_view_model.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "kit/fps/fps_player.h"
#include "kit/fps/player_weapons.h"
#include "kit/fps/weapon_behavior.h"
#include "platform/effects.h"
#include "platform/game_object.h"
#include "platform/main_camera.h"
#include "platform/rendering.h"
#include "platform/time.h"

namespace rl {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kThrowTime = 0.55f;  // seconds of the grenade throw's arm motion
constexpr float kSwingTime = 0.4f;   // seconds of a knife swing
// Models are built at life size and drawn a little smaller, so a long rifle still leaves the
// centre of the screen free.
constexpr float kModelScale = 0.8f;

Material Mat(glm::vec3 c, float specular = 0.0f, float shininess = 24.0f) {
  Material m;
  m.color = glm::vec4(c, 1.0f);
  m.specular = specular;
  m.shininess = shininess;
  return m;
}

// The palette: gunmetal with worn edges, wood and polymer furniture, gloves and sleeves. The
// large parts are matte (lit per vertex): the weapon covers a good part of the screen, and a
// per-pixel highlight there costs the software rasteriser dearly. Small steel parts shine.
const Material kMetal = Mat({0.23f, 0.25f, 0.27f});
const Material kWear = Mat({0.42f, 0.44f, 0.46f});
const Material kWood = Mat({0.42f, 0.26f, 0.13f});
const Material kPolymer = Mat({0.15f, 0.155f, 0.16f});
const Material kTan = Mat({0.5f, 0.43f, 0.3f});
const Material kOlive = Mat({0.29f, 0.33f, 0.2f});
const Material kGlove = Mat({0.09f, 0.09f, 0.085f});
const Material kPad = Mat({0.2f, 0.2f, 0.18f});
const Material kSleeve = Mat({0.3f, 0.33f, 0.22f});
const Material kSteel = Mat({0.7f, 0.72f, 0.75f}, 0.8f, 60.0f);
const Material kLens = [] {
  Material m = Mat({0.2f, 0.35f, 0.45f}, 0.8f, 60.0f);
  m.emissive = 0.3f;
  return m;
}();

glm::mat4 Turn(const glm::vec3& eulerDegrees) {
  const glm::vec3 r = glm::radians(eulerDegrees);
  return glm::mat4_cast(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                        glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                        glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
}

struct Builder {
  ViewModelDesign d;
  bool mag = false;    // parts added now belong to the magazine
  bool hands = false;  // parts added now are gloves and sleeves

  void Add(MeshKind mesh, const Material& m, const glm::mat4& local) {
    d.parts.push_back({mesh, m, local, mag, hands});
  }
  /// A box of `size` centred at `c`, turned by `euler` (degrees).
  void Box(const Material& m, glm::vec3 c, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f)) {
    Add(MeshKind::Box, m,
        glm::translate(glm::mat4(1.0f), c) * Turn(euler) * glm::scale(glm::mat4(1.0f), size));
  }
  /// A cylinder along Z (or turned by euler) of diameter `dia` and length `len`, centred at `c`.
  void Rod(const Material& m, glm::vec3 c, float dia, float len,
           glm::vec3 euler = glm::vec3(0.0f)) {
    Add(MeshKind::Cylinder, m,
        glm::translate(glm::mat4(1.0f), c) * Turn(euler) * Turn({90, 0, 0}) *
            glm::scale(glm::mat4(1.0f), {dia, len * 0.5f, dia}));
  }
  void Ball(const Material& m, glm::vec3 c, glm::vec3 size) {
    Add(MeshKind::Sphere, m,
        glm::translate(glm::mat4(1.0f), c) * glm::scale(glm::mat4(1.0f), size));
  }
  /// A capsule from `a` to `b` of diameter `dia` (forearms, fingers).
  void Limb(const Material& m, glm::vec3 a, glm::vec3 b, float dia) {
    const glm::vec3 axis = b - a;
    const float len = std::max(glm::length(axis), 1e-3f);
    const glm::vec3 u = axis / len;
    // The turn taking +Y onto u (capsules stand along Y).
    const glm::vec3 c = glm::cross(glm::vec3(0, 1, 0), u);
    const float d = u.y;
    const glm::quat q = d < -0.9999f ? glm::angleAxis(kPi, glm::vec3(1, 0, 0))
                                     : glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
    Add(MeshKind::Capsule, m,
        glm::translate(glm::mat4(1.0f), (a + b) * 0.5f) * glm::mat4_cast(q) *
            glm::scale(glm::mat4(1.0f), {dia, len * 0.5f, dia}));
  }
  /// The right glove closed on a pistol grip at the origin, the forearm going back and down.
  void RightHand(glm::vec3 at = glm::vec3(0.0f), float tilt = -15.0f) {
    hands = true;
    Box(kGlove, at + glm::vec3(0.004f, -0.045f, -0.005f), {0.05f, 0.085f, 0.075f}, {tilt, 0, 0});
    Box(kPad, at + glm::vec3(0.027f, -0.04f, 0.0f), {0.008f, 0.07f, 0.05f}, {tilt, 0, 0});
    Limb(kGlove, at + glm::vec3(-0.022f, -0.01f, 0.0f), at + glm::vec3(-0.02f, 0.01f, 0.04f),
         0.022f);
    Limb(kGlove, at + glm::vec3(0.01f, -0.08f, -0.03f), at + glm::vec3(0.03f, -0.12f, -0.1f),
         0.06f);
    Limb(kSleeve, at + glm::vec3(0.03f, -0.12f, -0.1f), at + glm::vec3(0.08f, -0.22f, -0.42f),
         0.085f);
    hands = false;
  }
  /// The left glove under the fore-end at `at`, the forearm going back, down and left.
  void LeftHand(glm::vec3 at) {
    hands = true;
    Box(kGlove, at + glm::vec3(-0.005f, -0.028f, 0.0f), {0.065f, 0.035f, 0.085f});
    Box(kGlove, at + glm::vec3(-0.035f, -0.005f, 0.0f), {0.018f, 0.05f, 0.08f});
    Box(kPad, at + glm::vec3(0.03f, -0.0f, 0.01f), {0.014f, 0.04f, 0.06f});
    Limb(kGlove, at + glm::vec3(-0.01f, -0.04f, -0.02f), at + glm::vec3(-0.05f, -0.09f, -0.1f),
         0.058f);
    Limb(kSleeve, at + glm::vec3(-0.05f, -0.09f, -0.1f), at + glm::vec3(-0.2f, -0.2f, -0.38f),
         0.085f);
    hands = false;
  }
  /// A glove closed to a fist at `at`, with its forearm running back towards `elbow`.
  void Fist(glm::vec3 at, glm::vec3 elbow) {
    hands = true;
    Box(kGlove, at, {0.06f, 0.07f, 0.08f});
    Box(kPad, at + glm::vec3(0, 0.02f, 0.035f), {0.062f, 0.03f, 0.02f});
    Limb(kGlove, at + glm::vec3(0, -0.01f, -0.03f), glm::mix(at, elbow, 0.25f), 0.058f);
    Limb(kSleeve, glm::mix(at, elbow, 0.25f), elbow, 0.085f);
    hands = false;
  }
  void Sights(float y, float rearZ, float frontZ) {
    Box(kMetal, {0, y + 0.01f, rearZ}, {0.025f, 0.02f, 0.015f});
    Box(kMetal, {0, y + 0.015f, frontZ}, {0.006f, 0.03f, 0.008f});
  }
};

ViewModelDesign Hands() {
  Builder b;
  b.Fist({0.0f, 0.0f, 0.0f}, {0.07f, -0.16f, -0.33f});
  b.Fist({-0.3f, 0.0f, 0.02f}, {-0.37f, -0.16f, -0.31f});
  b.d.hip = {0.15f, -0.14f, 0.34f};
  b.d.aim = b.d.hip;
  b.d.muzzle = {0, 0, 0};
  b.d.restTurn = {15.0f, 0.0f, 0.0f};  // fists up, ready
  return b.d;
}

ViewModelDesign Pistol() {
  Builder b;
  b.Box(kMetal, {0, 0.055f, 0.06f}, {0.032f, 0.036f, 0.19f});                // slide
  b.Box(kWear, {0, 0.074f, 0.06f}, {0.02f, 0.004f, 0.18f});                  // its worn top edge
  b.Box(kPolymer, {0, 0.025f, 0.045f}, {0.03f, 0.026f, 0.15f});              // frame
  b.Box(kPolymer, {0, -0.03f, -0.01f}, {0.03f, 0.1f, 0.045f}, {-14, 0, 0});  // grip
  b.Box(kPolymer, {0, 0.0f, 0.05f}, {0.008f, 0.025f, 0.05f});                // trigger guard
  b.Rod(kWear, {0, 0.05f, 0.158f}, 0.014f, 0.01f);                           // muzzle
  b.Sights(0.073f, -0.02f, 0.14f);
  b.mag = true;
  b.Box(kMetal, {0, -0.085f, -0.018f}, {0.026f, 0.012f, 0.04f}, {-14, 0, 0});  // magazine base
  b.mag = false;
  b.RightHand();
  b.LeftHand({-0.01f, -0.02f, 0.0f});
  b.d.hip = {0.13f, -0.13f, 0.3f};
  b.d.aim = {0.0f, -0.085f, 0.27f};
  b.d.muzzle = {0, 0.055f, 0.17f};
  b.d.flashScale = 0.7f;
  return b.d;
}

ViewModelDesign AssaultRifle() {
  Builder b;
  b.Box(kMetal, {0, 0.045f, 0.06f}, {0.05f, 0.065f, 0.3f});      // receiver
  b.Box(kWear, {0.026f, 0.05f, 0.06f}, {0.003f, 0.05f, 0.28f});  // worn side edge
  b.Box(kMetal, {0, 0.095f, 0.06f}, {0.022f, 0.014f, 0.26f});    // carry rail
  for (int i = 0; i < 5; ++i)
    b.Box(kWear, {0, 0.104f, -0.03f + 0.045f * i}, {0.026f, 0.006f, 0.02f});
  b.Box(kPolymer, {0, 0.045f, 0.31f}, {0.058f, 0.058f, 0.2f});                   // hand guard
  b.Rod(kMetal, {0, 0.05f, 0.5f}, 0.02f, 0.2f);                                  // barrel
  b.Rod(kWear, {0, 0.05f, 0.615f}, 0.028f, 0.04f);                               // flash hider
  b.Box(kMetal, {0, 0.085f, 0.45f}, {0.008f, 0.05f, 0.012f});                    // front sight post
  b.Box(kPolymer, {0, 0.02f, -0.2f}, {0.045f, 0.075f, 0.24f});                   // stock
  b.Box(kPolymer, {0, -0.025f, -0.005f}, {0.032f, 0.09f, 0.042f}, {-20, 0, 0});  // pistol grip
  b.mag = true;
  b.Box(kMetal, {0, -0.035f, 0.13f}, {0.03f, 0.1f, 0.06f}, {12, 0, 0});     // curved magazine,
  b.Box(kMetal, {0, -0.115f, 0.155f}, {0.03f, 0.08f, 0.058f}, {28, 0, 0});  // in two bends
  b.mag = false;
  b.RightHand();
  b.LeftHand({0, 0.01f, 0.3f});
  b.d.hip = {0.14f, -0.15f, 0.3f};
  b.d.aim = {0.0f, -0.105f, 0.24f};
  b.d.muzzle = {0, 0.05f, 0.64f};
  return b.d;
}

ViewModelDesign Smg() {
  Builder b;
  b.Box(kPolymer, {0, 0.045f, 0.06f}, {0.045f, 0.06f, 0.24f});                  // receiver
  b.Box(kMetal, {0, 0.08f, 0.06f}, {0.03f, 0.012f, 0.2f});                      // top cover
  b.Rod(kMetal, {0, 0.05f, 0.23f}, 0.022f, 0.1f);                               // short barrel
  b.Box(kPolymer, {0, -0.025f, -0.005f}, {0.03f, 0.085f, 0.04f}, {-16, 0, 0});  // grip
  b.Box(kMetal, {0.0f, 0.06f, -0.17f}, {0.012f, 0.012f, 0.2f});  // folding stock: rods
  b.Box(kMetal, {0.0f, 0.01f, -0.17f}, {0.012f, 0.012f, 0.2f});
  b.Box(kPolymer, {0, 0.035f, -0.27f}, {0.035f, 0.08f, 0.015f});  // and its butt plate
  b.Sights(0.086f, -0.02f, 0.16f);
  b.mag = true;
  b.Box(kMetal, {0, -0.06f, 0.12f}, {0.028f, 0.17f, 0.04f}, {4, 0, 0});  // straight magazine
  b.mag = false;
  b.RightHand();
  b.LeftHand({0, -0.02f, 0.125f});
  b.d.hip = {0.14f, -0.14f, 0.3f};
  b.d.aim = {0.0f, -0.1f, 0.25f};
  b.d.muzzle = {0, 0.05f, 0.285f};
  b.d.flashScale = 0.8f;
  return b.d;
}

ViewModelDesign Shotgun() {
  Builder b;
  b.Box(kMetal, {0, 0.045f, 0.04f}, {0.05f, 0.07f, 0.2f});  // receiver
  b.Rod(kMetal, {0, 0.065f, 0.4f}, 0.032f, 0.56f);          // long barrel
  b.Rod(kWear, {0, 0.065f, 0.68f}, 0.036f, 0.015f);
  b.Rod(kMetal, {0, 0.028f, 0.36f}, 0.028f, 0.48f);           // magazine tube
  b.Box(kWood, {0, 0.024f, 0.36f}, {0.052f, 0.048f, 0.15f});  // pump grip
  for (int i = 0; i < 4; ++i)
    b.Box(kPolymer, {0, 0.0f, 0.31f + 0.033f * i}, {0.054f, 0.006f, 0.012f});
  b.Box(kWood, {0, 0.0f, -0.15f}, {0.045f, 0.085f, 0.18f}, {8, 0, 0});     // wooden stock
  b.Box(kWood, {0, -0.02f, -0.02f}, {0.035f, 0.08f, 0.05f}, {-18, 0, 0});  // grip
  b.Ball(kSteel, {0, 0.085f, 0.66f}, glm::vec3(0.01f));                    // bead sight
  b.RightHand();
  b.LeftHand({0, 0.005f, 0.36f});
  b.d.hip = {0.14f, -0.15f, 0.33f};
  b.d.aim = {0.0f, -0.09f, 0.24f};
  b.d.muzzle = {0, 0.065f, 0.69f};
  b.d.flashScale = 1.4f;
  return b.d;
}

void Scope(Builder& b, float y, float z, float dia, float len) {
  b.Rod(kPolymer, {0, y, z}, dia, len);                               // tube
  b.Rod(kPolymer, {0, y, z + len * 0.5f}, dia * 1.35f, len * 0.25f);  // objective bell
  b.Rod(kPolymer, {0, y, z - len * 0.5f}, dia * 1.2f, len * 0.18f);   // eyepiece
  b.Rod(kLens, {0, y, z + len * 0.63f}, dia * 1.2f, 0.004f);
  b.Box(kMetal, {0, y - dia * 0.6f, z - len * 0.25f}, {dia * 0.8f, dia * 0.7f, 0.02f});  // rings
  b.Box(kMetal, {0, y - dia * 0.6f, z + len * 0.25f}, {dia * 0.8f, dia * 0.7f, 0.02f});
  b.Rod(kMetal, {0, y + dia * 0.6f, z}, 0.018f, 0.02f, {-90, 0, 0});  // turret
}

ViewModelDesign SniperRifle() {
  Builder b;
  b.Box(kWood, {0, 0.02f, 0.05f}, {0.052f, 0.06f, 0.7f});                    // long wooden stock
  b.Box(kWood, {0, -0.005f, -0.28f}, {0.045f, 0.1f, 0.2f});                  // butt
  b.Box(kMetal, {0, 0.06f, 0.04f}, {0.044f, 0.04f, 0.26f});                  // receiver
  b.Rod(kMetal, {0, 0.06f, 0.55f}, 0.02f, 0.5f);                             // long barrel
  b.Limb(kMetal, {0.025f, 0.065f, -0.05f}, {0.07f, 0.05f, -0.06f}, 0.012f);  // bolt handle,
  b.Ball(kWear, {0.075f, 0.048f, -0.062f}, glm::vec3(0.022f));               // its knob
  Scope(b, 0.115f, 0.05f, 0.04f, 0.3f);
  b.mag = true;
  b.Box(kMetal, {0, -0.02f, 0.08f}, {0.035f, 0.05f, 0.07f});
  b.mag = false;
  b.RightHand();
  b.LeftHand({0, 0.0f, 0.3f});
  b.d.hip = {0.13f, -0.15f, 0.28f};
  b.d.aim = {0.0f, -0.12f, 0.2f};
  b.d.muzzle = {0, 0.06f, 0.8f};
  b.d.scoped = true;
  b.d.flashScale = 1.2f;
  return b.d;
}

ViewModelDesign HeavySniper() {
  Builder b;
  b.Box(kTan, {0, 0.045f, 0.06f}, {0.07f, 0.085f, 0.36f});      // big receiver
  b.Box(kMetal, {0, 0.094f, 0.06f}, {0.03f, 0.012f, 0.34f});    // rail
  b.Rod(kMetal, {0, 0.06f, 0.58f}, 0.034f, 0.68f);              // heavy barrel
  b.Box(kMetal, {0, 0.06f, 0.94f}, {0.07f, 0.045f, 0.09f});     // muzzle brake
  b.Box(kPolymer, {0, 0.06f, 0.94f}, {0.072f, 0.012f, 0.05f});  // its ports
  b.Box(kTan, {0, 0.01f, -0.22f}, {0.05f, 0.1f, 0.16f});        // skeleton stock
  b.Box(kPolymer, {0, 0.01f, -0.31f}, {0.052f, 0.11f, 0.02f});
  b.Box(kPolymer, {0, -0.025f, -0.005f}, {0.034f, 0.09f, 0.045f}, {-16, 0, 0});
  b.Limb(kMetal, {0.015f, 0.03f, 0.55f}, {0.06f, -0.14f, 0.62f}, 0.014f);  // bipod legs
  b.Limb(kMetal, {-0.015f, 0.03f, 0.55f}, {-0.06f, -0.14f, 0.62f}, 0.014f);
  Scope(b, 0.14f, 0.07f, 0.05f, 0.34f);
  b.mag = true;
  b.Box(kMetal, {0, -0.045f, 0.14f}, {0.05f, 0.1f, 0.085f});
  b.mag = false;
  b.RightHand();
  b.LeftHand({0, 0.0f, 0.3f});
  b.d.hip = {0.14f, -0.16f, 0.28f};
  b.d.aim = {0.0f, -0.14f, 0.2f};
  b.d.muzzle = {0, 0.06f, 0.99f};
  b.d.scoped = true;
  b.d.flashScale = 1.6f;
  return b.d;
}

ViewModelDesign MachineGun() {
  Builder b;
  b.Box(kMetal, {0, 0.045f, 0.08f}, {0.075f, 0.095f, 0.36f});  // receiver
  b.Box(kWear, {0, 0.094f, 0.08f}, {0.06f, 0.006f, 0.34f});
  b.Rod(kPolymer, {0, 0.055f, 0.42f}, 0.055f, 0.3f);  // barrel jacket
  for (int i = 0; i < 5; ++i) b.Rod(kMetal, {0, 0.055f, 0.3f + 0.055f * i}, 0.058f, 0.012f);
  b.Rod(kMetal, {0, 0.055f, 0.66f}, 0.034f, 0.2f);             // heavy barrel
  b.Box(kMetal, {0, 0.12f, 0.1f}, {0.02f, 0.05f, 0.12f});      // carry handle
  b.Box(kPolymer, {0, 0.02f, -0.22f}, {0.05f, 0.09f, 0.24f});  // stock
  b.Box(kPolymer, {0, -0.025f, -0.005f}, {0.034f, 0.09f, 0.045f}, {-16, 0, 0});
  b.Limb(kMetal, {0.015f, 0.03f, 0.6f}, {0.04f, 0.0f, 0.8f}, 0.014f);  // bipod, folded
  b.Limb(kMetal, {-0.015f, 0.03f, 0.6f}, {-0.04f, 0.0f, 0.8f}, 0.014f);
  b.mag = true;
  b.Box(kOlive, {-0.03f, -0.06f, 0.15f}, {0.12f, 0.12f, 0.13f});  // box magazine
  b.Box(kPolymer, {-0.03f, 0.0f, 0.15f}, {0.124f, 0.01f, 0.134f});
  b.mag = false;
  b.RightHand();
  b.LeftHand({0, 0.015f, 0.36f});
  b.d.hip = {0.15f, -0.17f, 0.3f};
  b.d.aim = {0.0f, -0.14f, 0.24f};
  b.d.muzzle = {0, 0.055f, 0.77f};
  b.d.flashScale = 1.3f;
  return b.d;
}

ViewModelDesign Grenade() {
  Builder b;
  b.Ball(kOlive, {0, 0.03f, 0.03f}, {0.062f, 0.072f, 0.062f});  // ribbed body
  for (int i = 0; i < 3; ++i)
    b.Rod(kPolymer, {0, 0.012f + 0.018f * i, 0.03f}, 0.064f - 0.004f * std::abs(i - 1), 0.004f,
          {-90, 0, 0});
  b.Rod(kMetal, {0, 0.072f, 0.03f}, 0.024f, 0.02f, {-90, 0, 0});           // fuse head
  b.Box(kMetal, {0.0f, 0.05f, 0.0f}, {0.014f, 0.07f, 0.006f}, {0, 0, 0});  // lever
  b.Rod(kSteel, {0.025f, 0.078f, 0.03f}, 0.028f, 0.004f, {0, 0, 90});      // pin ring
  b.RightHand({0.0f, 0.0f, 0.0f}, 0.0f);
  b.d.hip = {0.15f, -0.14f, 0.3f};
  b.d.aim = b.d.hip;
  b.d.muzzle = {0, 0, 0};
  return b.d;
}

ViewModelDesign Knife() {
  Builder b;
  b.Box(kPolymer, {0, 0.0f, 0.0f}, {0.03f, 0.034f, 0.11f});  // handle
  for (int i = 0; i < 3; ++i)
    b.Box(kGlove, {0, 0.018f, -0.03f + 0.03f * i}, {0.032f, 0.004f, 0.008f});
  b.Box(kMetal, {0, 0.0f, 0.06f}, {0.06f, 0.014f, 0.014f});                   // guard
  b.Box(kSteel, {0, 0.004f, 0.145f}, {0.006f, 0.03f, 0.16f});                 // blade
  b.Box(kSteel, {0, -0.004f, 0.235f}, {0.005f, 0.022f, 0.03f}, {-30, 0, 0});  // point
  b.Box(kWear, {0, 0.02f, 0.14f}, {0.007f, 0.004f, 0.14f});                   // spine
  b.RightHand({0.0f, 0.04f, 0.0f}, 0.0f);
  b.d.hip = {0.13f, -0.12f, 0.3f};
  b.d.restTurn = {25.0f, -18.0f, -15.0f};  // the blade up and towards the centre
  b.d.aim = b.d.hip;
  b.d.muzzle = {0, 0, 0};
  return b.d;
}

/// A place and a turn: pitch (muzzle up +), yaw (right +), roll, degrees.
glm::mat4 At(const glm::vec3& p, const glm::vec3& turn) {
  return glm::translate(glm::mat4(1.0f), p) * Turn({-turn.x, turn.y, turn.z});
}

float Smooth(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

}  // namespace

const std::array<ViewModelDesign, 10>& ViewModelDesigns() {
  static const std::array<ViewModelDesign, 10> designs = {
      Hands(),       Pistol(),      AssaultRifle(), Smg(),     Shotgun(),
      SniperRifle(), HeavySniper(), MachineGun(),   Grenade(), Knife()};
  return designs;
}

void WeaponViewModel::Awake() {
  if (!weapons) weapons = gameObject()->GetComponent<PlayerWeapons>();
}

void WeaponViewModel::OnDisable() {
  PlayerViewModel& layer = PlayerViewModel::Get();
  layer.layer.enabled = false;
  layer.layer.instances.clear();
  layer.scope = false;
  shownSlot_ = -1;
}

glm::mat4 WeaponViewModel::WeaponPose(const ViewModelDesign& design, const WeaponBehavior& weapon,
                                      int slot, float dt) {
  PlayerWeapons* pw = weapons.get();
  FPSPlayer* player = pw ? pw->fpsPlayer.get() : nullptr;
  const double now = Time::time();
  const float t = static_cast<float>(now);

  // Aiming down the sights follows the scope.
  const float aimTarget = weapon.zoomed() ? 1.0f : 0.0f;
  aim_ += (aimTarget - aim_) * std::min(1.0f, dt * 12.0f);
  glm::vec3 pos = glm::mix(design.hip, design.aim, aim_);
  glm::vec3 rot = design.restTurn * (1.0f - aim_);  // as At() reads it
  const float steady = 1.0f - 0.8f * aim_;

  // Idle sway.
  pos += glm::vec3(std::sin(t * 1.3f) * 0.003f, std::sin(t * 2.6f) * 0.002f, 0.0f) * steady;
  rot.y += std::sin(t * 0.9f) * 0.5f * steady;

  // Walk and sprint bob.
  const float speed = player ? player->moveSpeed() : 0.0f;
  const bool grounded = player ? player->grounded() : true;
  const float bobTarget = grounded ? std::clamp(speed / 4.0f, 0.0f, 1.6f) : 0.0f;
  bobWeight_ += (bobTarget - bobWeight_) * std::min(1.0f, dt * 8.0f);
  bobPhase_ += dt * (speed > 0.3f ? 2.0f * kPi * 1.8f * std::max(speed / 4.0f, 0.6f) : 0.0f);
  pos.x += std::sin(bobPhase_) * 0.012f * bobWeight_ * steady;
  pos.y -= std::abs(std::cos(bobPhase_)) * 0.012f * bobWeight_ * steady;
  sprint_ += ((player && player->sprinting() ? 1.0f : 0.0f) - sprint_) * std::min(1.0f, dt * 8.0f);
  pos += glm::vec3(-0.04f, -0.04f, -0.02f) * sprint_;
  rot += glm::vec3(-12.0f, 28.0f, 8.0f) * sprint_;

  // Look lag: the weapon trails the view's turns a little.
  if (player) {
    const glm::vec2 view(player->yaw(), player->pitch());
    glm::vec2 turn = haveLastView_ ? view - lastView_ : glm::vec2(0.0f);
    if (turn.x > 180.0f) turn.x -= 360.0f;
    if (turn.x < -180.0f) turn.x += 360.0f;
    lastView_ = view;
    haveLastView_ = true;
    const glm::vec2 want = glm::clamp(-turn * 0.0025f, glm::vec2(-0.03f), glm::vec2(0.03f));
    lag_ += (want - lag_) * std::min(1.0f, dt * 10.0f);
    pos += glm::vec3(lag_.x, lag_.y, 0.0f) * steady;
  }

  // Recoil kick and its recovery.
  const float sinceShot = static_cast<float>(now - weapon.lastShotAt());
  if (weapon.kind == WeaponKind::Gun && sinceShot >= 0.0f && sinceShot < 0.5f) {
    const float k = std::exp(-sinceShot * 14.0f);
    const float r = std::clamp(weapon.recoil / 2.0f, 0.35f, 1.6f) * (1.0f - 0.5f * aim_) *
                    std::clamp(kickScale, 0.0f, 1.0f);
    pos += glm::vec3(0.0f, 0.008f, -0.05f) * (k * r);
    rot.x += 6.0f * k * r;
  }

  // Knife swing: a slash from the right across to the left.
  if (weapon.kind == WeaponKind::Melee && sinceShot >= 0.0f && sinceShot < kSwingTime) {
    const float s = sinceShot / kSwingTime;
    const float arc = std::sin(kPi * s);
    pos += glm::vec3(0.06f - 0.2f * Smooth(s), 0.05f * arc, 0.12f * arc);
    rot += glm::vec3(-25.0f * arc, 50.0f - 100.0f * Smooth(s), -60.0f * arc);  // down, across
  }

  // Reload: the weapon dips and turns; the magazine goes out and comes back in.
  if (weapon.reloading() && weapon.reloadTime > 0.0f) {
    const float p = std::clamp(
        1.0f - static_cast<float>(weapon.reloadDoneAt() - now) / weapon.reloadTime, 0.0f, 1.0f);
    const float dip = std::sin(kPi * p);
    pos += glm::vec3(-0.02f, -0.06f, 0.0f) * dip;
    rot += glm::vec3(-10.0f, -10.0f, 30.0f) * dip;
  }

  // Drawing on a switch: the weapon comes up from below.
  if (pw && pw->switching() && pw->switchTime > 0.0f) {
    const float left =
        std::clamp(static_cast<float>(pw->switchDoneAt() - now) / pw->switchTime, 0.0f, 1.0f);
    pos.y -= 0.25f * left * left;
    rot.x -= 50.0f * left;
  }

  // A quick grenade throw takes the hands: the weapon drops out of the way.
  if (slot != kGrenadeSlot && pw)
    if (const WeaponBehavior* g = pw->Weapon(kGrenadeSlot)) {
      const float since = static_cast<float>(now - g->lastShotAt());
      if (since >= 0.0f && since < kThrowTime) {
        const float d = std::sin(kPi * since / kThrowTime);
        pos.y -= 0.3f * d;
        rot.x -= 30.0f * d;
      }
    }
  return At(pos, rot) * glm::scale(glm::mat4(1.0f), glm::vec3(kModelScale));
}

void WeaponViewModel::EmitGrenadeThrow(double since) {
  // The right arm swings a grenade up behind the shoulder and forward; it leaves the hand at
  // the arm's furthest reach.
  const float u = static_cast<float>(since) / kThrowTime;
  const glm::vec3 back(0.24f, 0.02f, 0.16f), fwd(0.04f, 0.1f, 0.62f), low(0.18f, -0.3f, 0.3f);
  glm::vec3 hand;
  glm::vec3 rot(0.0f);
  if (u < 0.35f) {
    hand = glm::mix(low, back, Smooth(u / 0.35f));
    rot.x = 30.0f * (u / 0.35f);
  } else if (u < 0.65f) {
    hand = glm::mix(back, fwd, Smooth((u - 0.35f) / 0.3f));
    rot.x = 30.0f - 70.0f * ((u - 0.35f) / 0.3f);
  } else {
    hand = glm::mix(fwd, low, Smooth((u - 0.65f) / 0.35f));
    rot.x = -40.0f;
  }
  const glm::mat4 pose = At(hand, rot);
  const ViewModelDesign& grenade = ViewModelDesigns()[kGrenadeSlot];
  std::vector<MeshInstance>& out = PlayerViewModel::Get().layer.instances;
  const bool released = u >= 0.6f;
  for (std::size_t i = 0; i < grenade.parts.size(); ++i) {
    const ViewModelPart& part = grenade.parts[i];
    const bool isGrenade = part.material.color != kGlove.color &&
                           part.material.color != kPad.color &&
                           part.material.color != kSleeve.color;
    if (released && isGrenade) continue;
    out.push_back({part.mesh, part.material, pose * part.local, nullptr, false});
  }
}

void WeaponViewModel::LateUpdate() {
  PlayerViewModel& layer = PlayerViewModel::Get();
  layer.layer.instances.clear();
  layer.layer.fov_y_degrees = fieldOfView;
  layer.frame = Time::frameCount();
  layer.scope = false;
  scopeShowing_ = false;
  PlayerWeapons* pw = weapons.get();
  FPSPlayer* player = pw ? pw->fpsPlayer.get() : nullptr;
  const int slot = pw ? pw->currentWeapon : -1;
  WeaponBehavior* weapon = pw ? pw->CurrentWeapon() : nullptr;
  const auto& designs = ViewModelDesigns();
  // Only the player's own view holds the weapon (not a cut-scene's or the bullet's camera).
  const bool ownView = !player || (player->camera() && player->camera() == MainCamera());
  if (!weapon || slot < 0 || slot >= static_cast<int>(designs.size()) || (player && player->dead) ||
      !ownView) {
    layer.layer.enabled = false;
    shownSlot_ = -1;
    return;
  }
  const float dt = std::min(Time::frameTime(), 0.1f);
  const ViewModelDesign& design = designs[slot];
  const glm::mat4 pose = WeaponPose(design, *weapon, slot, dt);
  layer.layer.enabled = true;
  shownSlot_ = slot;
  if (design.scoped && weapon->zoomed() && aim_ > 0.85f) {
    // Looking through the scope: no weapon in view, the scope overlay instead.
    layer.scope = true;
    scopeShowing_ = true;
    return;
  }

  const double now = Time::time();
  // The magazine's way out and back during a reload (weapon space).
  glm::mat4 magazine(1.0f);
  if (weapon->reloading() && weapon->reloadTime > 0.0f) {
    const float p = std::clamp(
        1.0f - static_cast<float>(weapon->reloadDoneAt() - now) / weapon->reloadTime, 0.0f, 1.0f);
    const float out = p < 0.15f  ? 0.0f
                      : p < 0.4f ? Smooth((p - 0.15f) / 0.25f)
                      : p < 0.6f ? 1.0f
                                 : 1.0f - Smooth((p - 0.6f) / 0.25f);
    magazine = glm::translate(glm::mat4(1.0f), glm::vec3(-0.02f, -0.28f, -0.02f) * out);
  }
  const WeaponBehavior* grenades = pw->Weapon(kGrenadeSlot);
  const double sinceThrow = grenades ? now - grenades->lastShotAt() : 1e9;
  const bool throwing = sinceThrow >= 0.0 && sinceThrow < kThrowTime;
  // The grenade slot's hand is busy while it throws, and empty fists show with none left.
  const bool grenadeSlot = slot == kGrenadeSlot;
  const ViewModelDesign& shown =
      grenadeSlot && weapon->ammo <= 0 && !throwing ? designs[kUnarmedSlot] : design;
  if (!(grenadeSlot && throwing)) {
    for (const ViewModelPart& part : shown.parts)
      layer.layer.instances.push_back({part.mesh, part.material,
                                       pose * (part.magazine ? magazine * part.local : part.local),
                                       nullptr, false});
  }
  if (throwing) EmitGrenadeThrow(sinceThrow);

  // The flash at the muzzle, for the frames right after a shot.
  const double sinceShot = now - weapon->lastShotAt();
  if (weapon->kind == WeaponKind::Gun && sinceShot >= 0.0 && sinceShot < 0.045) {
    Material flash;
    flash.unlit = true;
    flash.emissive = 1.0f;
    flash.specular = 0.0f;
    const float s = design.flashScale * std::clamp(flashSize, 0.0f, 1.0f);
    // A dimmer flash lets more of the view through it.
    const float glow = std::clamp(flashBrightness, 0.0f, 1.0f);
    const glm::mat4 at =
        pose * glm::translate(glm::mat4(1.0f), design.muzzle + glm::vec3(0, 0, 0.03f * s)) *
        Turn({0, 0, 37.0f * static_cast<float>(weapon->shotsFired())});
    // A white-yellow core in an orange bloom, with petals and a tongue of flame ahead.
    auto add = [&](MeshKind mesh, const glm::vec4& color, const glm::mat4& m) {
      flash.color = glm::vec4(glm::vec3(color), color.a * glow);
      layer.layer.instances.push_back({mesh, flash, m, nullptr, false});
    };
    const auto scale = [](glm::vec3 v) { return glm::scale(glm::mat4(1.0f), v); };
    add(MeshKind::Sphere, {1.0f, 1.0f, 0.9f, 1.0f}, at * scale(glm::vec3(0.06f, 0.06f, 0.08f) * s));
    add(MeshKind::Sphere, {1.0f, 0.9f, 0.55f, 0.85f},
        at * scale(glm::vec3(0.11f, 0.11f, 0.1f) * s));
    for (int i = 0; i < 5; ++i)
      add(MeshKind::Sphere, {1.0f, 0.62f, 0.22f, 0.9f},
          at * Turn({0, 0, 72.0f * i}) * glm::translate(glm::mat4(1.0f), {0, 0.06f * s, 0.0f}) *
              scale(glm::vec3(0.035f, 0.13f, 0.02f) * s));
    add(MeshKind::Sphere, {1.0f, 0.85f, 0.45f, 0.9f},
        at * glm::translate(glm::mat4(1.0f), {0, 0, 0.07f * s}) *
            scale(glm::vec3(0.04f, 0.04f, 0.16f) * s));
  }
}

void WeaponViewModel::Describe(TypeBuilder<WeaponViewModel>& t) {
  t.Field("fieldOfView", &WeaponViewModel::fieldOfView)
      .Field("kickScale", &WeaponViewModel::kickScale)
      .Field("flashSize", &WeaponViewModel::flashSize)
      .Field("flashBrightness", &WeaponViewModel::flashBrightness)
      .Property("shownSlot", [](const WeaponViewModel& v) { return v.shownSlot(); })
      .Property("scopeShowing", [](const WeaponViewModel& v) { return v.scopeShowing(); });
}

RL_REGISTER(WeaponViewModel);

}  // namespace rl
