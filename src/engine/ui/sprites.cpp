// The toolkit's own pictures, drawn from signed distances so that every edge
// is smooth at any size they are registered at.
#include "engine/ui/sprites.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <system_error>

#include <glm/geometric.hpp>

#include "platform/ui_core.h"

namespace rl::ui {
namespace {

// Resolves sprite names against one renderer and draws the built-in pictures that it does not hold
// yet. Each Recipe pairs a name and a pixel size with a function giving the signed distance from a
// point to the shape's edge, put together from the small distance functions below.
// DrawBuiltinSprite samples that function once per pixel and turns the distance into alpha.
// FindSpriteId asks the renderer first, then the recipes, and registers what it draws, so later
// lookups find it in the renderer. The distance functions keep the unit of their arguments;
// recipes pass fractions of the picture's height.
Renderer* g_source = nullptr;

using glm::vec2;

// ---------------------------------------------------------------- distances
// All in pixels, negative inside.

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// The band is centred on the circle: radius 0.44 with width 0.06 covers radii 0.41 to 0.47.
float Ring(vec2 p, vec2 c, float r, float width) {
  return std::abs(Circle(p, c, r)) - width * 0.5f;
}

/// A box with its centre, half size, corner radius and a turn in radians.
float Box(vec2 p, vec2 c, vec2 half, float radius = 0.0f, float angle = 0.0f) {
  vec2 d = p - c;
  // Turns the point by the opposite angle instead of turning the box, so the rest can treat the
  // box as upright. As y grows downwards, a positive angle turns the box clockwise on screen.
  if (angle != 0.0f) {
    const float s = std::sin(-angle), co = std::cos(-angle);
    d = {d.x * co - d.y * s, d.x * s + d.y * co};
  }
  // half is the outer size with the rounding included, so radius should not exceed the smaller
  // half. For half 0.42 and radius 0.1, a point 0.5 to the right of the centre gives q.x 0.18 and
  // a distance of 0.18 - 0.1 = 0.08.
  const vec2 q = glm::abs(d) - half + vec2(radius);
  // The first term counts outside the inner box and the second inside it; one of them is always
  // zero.
  return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(vec2 p, vec2 a, vec2 b, float width) {
  const vec2 pa = p - a, ba = b - a;
  // Clamping the projection to the ends gives round caps that reach half the width past a and b.
  // The two points must differ, or this divides by zero.
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - width * 0.5f;
}

/// Any simple polygon (winding either way).
float Polygon(vec2 p, std::initializer_list<vec2> points) {
  const vec2* v = points.begin();
  const size_t n = points.size();
  // Squared distances are compared in the loop, so a single square root at the end is enough. The
  // list needs at least one point, and neighbouring points must differ because each edge is
  // divided by its squared length.
  float d = glm::dot(p - v[0], p - v[0]);
  float sign = 1.0f;
  // j trails i by one and starts at the last point, so the closing edge is covered without
  // repeating the first point in the list.
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // Flips the sign for each edge that a horizontal ray from p crosses; an odd count means
    // inside. One end of an edge is tested with >= and the other with <, so a corner at exactly
    // the ray's height is not counted twice.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

// The nearest shape wins, so a point is inside when it is inside one of them. The list must not be
// empty.
float Union(std::initializer_list<float> ds) { return std::min(ds); }
// Keeps what is inside a and outside b. Away from the edge the result may not be the exact
// distance, which does no harm because only about half a pixel on either side of the edge affects
// alpha.
float Cut(float a, float b) { return std::max(a, -b); }

/// A shape in unit coordinates of its canvas: (0,0) top-left, (w/h, 1) bottom-right
/// for a wide picture; distances come back in those units.
using Shape = std::function<float(vec2)>;

// name is the key that lookups compare, so it has to be unique: FindRecipe stops at the first
// match. width and height are in pixels, and their ratio sets how far x runs in the shape.
struct Recipe {
  const char* name;
  int width, height;
  Shape shape;
};

// Icon shapes are drawn in a 0..1 square.
const std::vector<Recipe>& Recipes() {
  // Built on the first call and never changed afterwards, so the pointers FindRecipe gives out
  // stay valid. The order here is also the order of BuiltinSpriteNames.
  static const std::vector<Recipe> recipes = {
      // Panels and controls
      {"circle", 128, 128,
       [](vec2 p) {
         return Circle(p, {0.5f, 0.5f}, 0.48f);
       }},
      {"ring", 128, 128,
       [](vec2 p) {
         return Ring(p, {0.5f, 0.5f}, 0.44f, 0.06f);
       }},
      {"rounded_rect", 128, 128,
       [](vec2 p) {
         return Box(p, {0.5f, 0.5f}, {0.48f, 0.48f}, 0.16f);
       }},
      {"stick_base", 128, 128,
       [](vec2 p) {
         return Union({Ring(p, {0.5f, 0.5f}, 0.45f, 0.05f), Ring(p, {0.5f, 0.5f}, 0.2f, 0.02f)});
       }},
      {"stick_knob", 128, 128,
       [](vec2 p) {
         return Circle(p, {0.5f, 0.5f}, 0.46f);
       }},
      {"slider_handle", 64, 64,
       [](vec2 p) {
         return Circle(p, {0.5f, 0.5f}, 0.45f);
       }},
      {"checkbox", 128, 128,
       [](vec2 p) {
         // The absolute value turns the filled box into an outline, 0.035 to each side of its
         // edge.
         return std::abs(Box(p, {0.5f, 0.5f}, {0.42f, 0.42f}, 0.1f)) - 0.035f;
       }},
      // Icons
      {"tick", 128, 128,
       [](vec2 p) {
         // Both strokes share the point (0.42, 0.76), where their round caps merge into a smooth
         // corner.
         return Union({Segment(p, {0.18f, 0.52f}, {0.42f, 0.76f}, 0.13f),
                       Segment(p, {0.42f, 0.76f}, {0.84f, 0.26f}, 0.13f)});
       }},
      {"cross", 128, 128,
       [](vec2 p) {
         return Union({Segment(p, {0.2f, 0.2f}, {0.8f, 0.8f}, 0.14f),
                       Segment(p, {0.8f, 0.2f}, {0.2f, 0.8f}, 0.14f)});
       }},
      {"arrow_left", 128, 128,
       [](vec2 p) {
         return Polygon(p, {{0.68f, 0.14f}, {0.26f, 0.5f}, {0.68f, 0.86f}});
       }},
      {"arrow_right", 128, 128,
       [](vec2 p) {
         return Polygon(p, {{0.32f, 0.14f}, {0.74f, 0.5f}, {0.32f, 0.86f}});
       }},
      {"arrow_up", 128, 128,
       [](vec2 p) {
         return Polygon(p, {{0.14f, 0.68f}, {0.5f, 0.26f}, {0.86f, 0.68f}});
       }},
      {"play", 128, 128,
       [](vec2 p) {
         return Polygon(p, {{0.3f, 0.16f}, {0.84f, 0.5f}, {0.3f, 0.84f}});
       }},
      {"pause", 128, 128,
       [](vec2 p) {
         return Union({Box(p, {0.34f, 0.5f}, {0.1f, 0.34f}, 0.03f),
                       Box(p, {0.66f, 0.5f}, {0.1f, 0.34f}, 0.03f)});
       }},
      {"crosshair", 128, 128,
       [](vec2 p) {
         const vec2 c{0.5f, 0.5f};
         return Union({Ring(p, c, 0.3f, 0.04f), Circle(p, c, 0.035f),
                       Segment(p, {0.5f, 0.02f}, {0.5f, 0.3f}, 0.04f),
                       Segment(p, {0.5f, 0.7f}, {0.5f, 0.98f}, 0.04f),
                       Segment(p, {0.02f, 0.5f}, {0.3f, 0.5f}, 0.04f),
                       Segment(p, {0.7f, 0.5f}, {0.98f, 0.5f}, 0.04f)});
       }},
      {"crosshair_cross", 128, 128,
       [](vec2 p) {
         return Union({Segment(p, {0.5f, 0.08f}, {0.5f, 0.38f}, 0.05f),
                       Segment(p, {0.5f, 0.62f}, {0.5f, 0.92f}, 0.05f),
                       Segment(p, {0.08f, 0.5f}, {0.38f, 0.5f}, 0.05f),
                       Segment(p, {0.62f, 0.5f}, {0.92f, 0.5f}, 0.05f)});
       }},
      {"crosshair_dot", 128, 128,
       [](vec2 p) {
         return Circle(p, {0.5f, 0.5f}, 0.14f);
       }},
      {"crosshair_circle", 128, 128,
       [](vec2 p) {
         return Ring(p, {0.5f, 0.5f}, 0.34f, 0.05f);
       }},
      {"coin", 128, 128,
       [](vec2 p) {
         const vec2 c{0.5f, 0.5f};
         // The ring is cut out as a transparent groove between radii 0.32 and 0.36.
         return Cut(Circle(p, c, 0.46f), Ring(p, c, 0.34f, 0.04f));
       }},
      {"medikit", 128, 128,
       [](vec2 p) {
         const float body = Box(p, {0.5f, 0.56f}, {0.42f, 0.32f}, 0.06f);
         const float handle = std::abs(Box(p, {0.5f, 0.22f}, {0.14f, 0.08f}, 0.04f)) - 0.025f;
         const float plus =
             Union({Box(p, {0.5f, 0.56f}, {0.05f, 0.18f}), Box(p, {0.5f, 0.56f}, {0.18f, 0.05f})});
         // The plus is cut from the body before the handle joins, so the cut cannot touch the
         // handle.
         return Union({Cut(body, plus), handle});
       }},
      {"lock", 128, 128,
       [](vec2 p) {
         const float body = Box(p, {0.5f, 0.64f}, {0.3f, 0.24f}, 0.05f);
         // The cut box starts at y 0.4, which is also the top of the body (0.64 - 0.24), so the
         // ring keeps only the arch standing on it.
         const float shackle =
             Cut(Ring(p, {0.5f, 0.38f}, 0.18f, 0.07f), Box(p, {0.5f, 0.6f}, {0.3f, 0.2f}));
         const float hole =
             Union({Circle(p, {0.5f, 0.6f}, 0.05f), Box(p, {0.5f, 0.7f}, {0.02f, 0.07f})});
         return Union({Cut(body, hole), shackle});
       }},
      {"star", 128, 128,
       [](vec2 p) {
         // Five points, outer radius 0.46, inner 0.19.
         constexpr float kPi = std::numbers::pi_v<float>;
         vec2 v[10];
         for (int i = 0; i < 10; ++i) {
           // Starts at -90 degrees, which is straight up with y growing downwards, and turns 36
           // degrees per corner. Even corners lie on the outer radius and odd ones on the inner.
           const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
           const float r = i % 2 ? 0.19f : 0.46f;
           // The centre sits a little low, at 0.53, because the star reaches further up than down:
           // it spans y 0.07 to about 0.90.
           v[i] = {0.5f + r * std::cos(a), 0.53f + r * std::sin(a)};
         }
         // Polygon takes an initializer list, which an array cannot be passed as, so the corners
         // are written out.
         return Polygon(p, {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]});
       }},
      {"clock", 128, 128,
       [](vec2 p) {
         const vec2 c{0.5f, 0.5f};
         return Union({Ring(p, c, 0.39f, 0.09f), Segment(p, c, {0.5f, 0.25f}, 0.08f),
                       Segment(p, c, {0.68f, 0.58f}, 0.08f)});
       }},
      {"target", 128, 128,
       [](vec2 p) {
         const vec2 c{0.5f, 0.5f};
         return Union({Ring(p, c, 0.36f, 0.08f), Circle(p, c, 0.08f),
                       Segment(p, {0.5f, 0.02f}, {0.5f, 0.24f}, 0.08f),
                       Segment(p, {0.5f, 0.76f}, {0.5f, 0.98f}, 0.08f),
                       Segment(p, {0.02f, 0.5f}, {0.24f, 0.5f}, 0.08f),
                       Segment(p, {0.76f, 0.5f}, {0.98f, 0.5f}, 0.08f)});
       }},
      {"gear", 128, 128,
       [](vec2 p) {
         const vec2 c{0.5f, 0.5f};
         float d = Circle(p, c, 0.32f);
         for (int i = 0; i < 8; ++i) {
           const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
           // Each tooth is turned by its own angle to point outwards. It spans radii 0.28 to 0.44,
           // so it overlaps the disc of 0.32 and leaves no gap at its root.
           d = std::min(
               d, Box(p, c + 0.36f * vec2(std::cos(a), std::sin(a)), {0.08f, 0.07f}, 0.02f, a));
         }
         // The hole is cut last so that it goes through the finished shape.
         return Cut(d, Circle(p, c, 0.13f));
       }},
      {"home", 128, 128,
       [](vec2 p) {
         const float roof = Polygon(p, {{0.08f, 0.5f}, {0.5f, 0.12f}, {0.92f, 0.5f}});
         const float house = Box(p, {0.5f, 0.66f}, {0.28f, 0.22f});
         // The door ends at y 0.89, just below the house at 0.88, so no thin strip of wall is left
         // under it.
         return Cut(Union({roof, house}), Box(p, {0.5f, 0.76f}, {0.08f, 0.13f}));
       }},
      {"restart", 128, 128,
       [](vec2 p) {
         const vec2 c{0.5f, 0.52f};
         // The wedge has its tip at the ring's centre, so the opening has ends that run along
         // radii; the arrow head sits at that opening.
         const float arc =
             Cut(Ring(p, c, 0.3f, 0.09f),
                 Polygon(p, {{0.5f, 0.52f}, {0.62f, 0.0f}, {0.98f, 0.0f}, {0.98f, 0.3f}}));
         const float head = Polygon(p, {{0.54f, 0.06f}, {0.76f, 0.22f}, {0.52f, 0.36f}});
         return Union({arc, head});
       }},
      {"hand", 128, 128,
       [](vec2 p) {
         return Union({Box(p, {0.52f, 0.66f}, {0.24f, 0.22f}, 0.1f),
                       Box(p, {0.34f, 0.38f}, {0.055f, 0.2f}, 0.05f),
                       Box(p, {0.47f, 0.32f}, {0.055f, 0.25f}, 0.05f),
                       Box(p, {0.6f, 0.34f}, {0.055f, 0.23f}, 0.05f),
                       Box(p, {0.72f, 0.42f}, {0.05f, 0.18f}, 0.05f),
                       Box(p, {0.22f, 0.6f}, {0.05f, 0.16f}, 0.05f, -0.6f)});
       }},
      {"bullet", 64, 128,
       [](vec2 p) {
         // The picture is half as wide as it is high, so x runs from 0 to 0.5 and 0.25 is the
         // middle.
         const float casing = Box(p, {0.25f, 0.7f}, {0.13f, 0.26f}, 0.02f);
         const float tip =
             Union({Box(p, {0.25f, 0.36f}, {0.11f, 0.1f}), Circle(p, {0.25f, 0.28f}, 0.11f)});
         return Union({casing, tip});
       }},
      {"grenade", 128, 128,
       [](vec2 p) {
         const float body = Circle(p, {0.5f, 0.6f}, 0.32f);
         const float cap = Box(p, {0.5f, 0.24f}, {0.12f, 0.08f}, 0.02f);
         const float lever = Segment(p, {0.6f, 0.2f}, {0.84f, 0.44f}, 0.06f);
         const float pin = Ring(p, {0.32f, 0.2f}, 0.07f, 0.03f);
         return Union({body, cap, lever, pin});
       }},
      // Weapon silhouettes, muzzle to the right, in a 2.5:1 canvas (x 0..2.5).
      {"weapon_pistol", 250, 100,
       [](vec2 p) {
         // The grip's positive turn swings its lower end to the left, away from the muzzle. The
         // two strokes meet at (1.25, 0.55) to close the trigger guard.
         return Union({Box(p, {1.25f, 0.3f}, {0.75f, 0.12f}, 0.03f),
                       Box(p, {0.75f, 0.62f}, {0.17f, 0.3f}, 0.05f, 0.25f),
                       Segment(p, {1.0f, 0.55f}, {1.25f, 0.55f}, 0.04f),
                       Segment(p, {1.25f, 0.42f}, {1.25f, 0.55f}, 0.04f)});
       }},
      {"weapon_rifle", 250, 100,
       [](vec2 p) {
         // Opposite signs lean the lower parts apart: the magazine's negative angle swings its
         // lower end towards the muzzle, the grip's positive one away from it.
         return Union({Box(p, {1.2f, 0.38f}, {0.55f, 0.1f}, 0.02f),  // receiver
                       Box(p, {2.05f, 0.36f}, {0.35f, 0.035f}),      // barrel
                       Polygon(p, {{0.1f, 0.36f}, {0.66f, 0.3f}, {0.66f, 0.48f}, {0.14f, 0.66f}}),
                       Box(p, {1.3f, 0.64f}, {0.08f, 0.2f}, 0.02f, -0.35f),  // magazine
                       Box(p, {0.86f, 0.6f}, {0.06f, 0.14f}, 0.02f, 0.3f),   // grip
                       Box(p, {1.55f, 0.26f}, {0.2f, 0.03f})});              // rail
       }},
      {"weapon_sniper", 250, 100,
       [](vec2 p) {
         return Union(
             {Box(p, {1.05f, 0.45f}, {0.45f, 0.08f}, 0.02f), Box(p, {1.95f, 0.43f}, {0.5f, 0.03f}),
              Box(p, {1.1f, 0.24f}, {0.3f, 0.07f}, 0.06f),  // scope
              Segment(p, {0.95f, 0.3f}, {0.95f, 0.38f}, 0.05f),
              Segment(p, {1.25f, 0.3f}, {1.25f, 0.38f}, 0.05f),
              Polygon(
                  p, {{0.05f, 0.42f}, {0.62f, 0.38f}, {0.66f, 0.52f}, {0.3f, 0.56f}, {0.1f, 0.7f}}),
              Box(p, {0.78f, 0.64f}, {0.05f, 0.13f}, 0.02f, 0.3f),
              Segment(p, {1.7f, 0.48f}, {1.55f, 0.85f}, 0.03f),  // bipod
              Segment(p, {1.7f, 0.48f}, {1.85f, 0.85f}, 0.03f)});
       }},
      {"weapon_shotgun", 250, 100,
       [](vec2 p) {
         // The barrel ends at y 0.415 and the tube starts at 0.44, which leaves a gap of 2.5
         // pixels at this height.
         return Union({Box(p, {1.0f, 0.4f}, {0.35f, 0.09f}, 0.02f),
                       Box(p, {1.85f, 0.37f}, {0.55f, 0.045f}),
                       Box(p, {1.75f, 0.48f}, {0.4f, 0.04f}),         // magazine tube
                       Box(p, {1.55f, 0.5f}, {0.18f, 0.06f}, 0.03f),  // pump
                       Polygon(p, {{0.08f, 0.42f}, {0.66f, 0.34f}, {0.66f, 0.5f}, {0.12f, 0.7f}}),
                       Box(p, {0.78f, 0.6f}, {0.05f, 0.13f}, 0.02f, 0.3f)});
       }},
      {"weapon_smg", 250, 100,
       [](vec2 p) {
         // The stock's strokes begin and end at x 0.65, the rear edge of the receiver, which
         // closes the loop.
         return Union({Box(p, {1.15f, 0.38f}, {0.5f, 0.12f}, 0.03f),
                       Box(p, {1.85f, 0.36f}, {0.25f, 0.05f}),
                       Box(p, {1.3f, 0.7f}, {0.07f, 0.24f}, 0.02f),
                       Box(p, {0.85f, 0.62f}, {0.07f, 0.16f}, 0.02f, 0.25f),
                       Segment(p, {0.65f, 0.32f}, {0.2f, 0.32f}, 0.04f),  // folding stock
                       Segment(p, {0.2f, 0.32f}, {0.2f, 0.55f}, 0.04f),
                       Segment(p, {0.2f, 0.55f}, {0.65f, 0.46f}, 0.04f)});
       }},
      {"weapon_rocket", 250, 100,
       [](vec2 p) {
         // The tube runs to x 2.35 and the flare starts at 2.2, so the two overlap without a seam.
         return Union({Box(p, {1.25f, 0.42f}, {1.1f, 0.11f}, 0.03f),
                       Polygon(p, {{2.2f, 0.3f}, {2.48f, 0.22f}, {2.48f, 0.62f}, {2.2f, 0.54f}}),
                       Box(p, {1.1f, 0.66f}, {0.06f, 0.14f}, 0.02f, 0.25f),
                       Box(p, {1.5f, 0.66f}, {0.06f, 0.12f}, 0.02f),
                       Box(p, {0.95f, 0.24f}, {0.15f, 0.06f}, 0.03f)});
       }},
  };
  return recipes;
}

const Recipe* FindRecipe(std::string_view name) {
  // The match is exact, including case.
  for (const Recipe& r : Recipes())
    if (name == r.name) return &r;
  return nullptr;
}

}  // namespace

// The renderer is only pointed to, not owned: whoever sets it must set null or another one before
// it is destroyed.
void SetSpriteSource(Renderer* renderer) { g_source = renderer; }
Renderer* SpriteSource() { return g_source; }

SpriteId FindSpriteId(std::string_view name) {
  if (!g_source || name.empty()) return kNoSprite;
  // The renderer's own table comes first, so a picture already registered under a built-in name is
  // used in place of the recipe.
  const SpriteId id = g_source->FindSprite(name);
  if (id != kNoSprite) return id;
  // Built-in pictures are drawn the first time something asks for them, so a
  // start-up (and every test world) pays only for the ones it shows.
  if (!FindRecipe(name)) return kNoSprite;
  // The check above also keeps an unknown name from registering the empty image that
  // DrawBuiltinSprite returns for it.
  return g_source->RegisterSprite(name, DrawBuiltinSprite(name));
}

// Asking for a size can draw and register a built-in picture, since it goes through FindSpriteId.
// An id other than kNoSprite implies that g_source is set.
glm::ivec2 SpriteSizeOf(std::string_view name) {
  const SpriteId id = FindSpriteId(name);
  return id == kNoSprite ? glm::ivec2(0) : g_source->SpriteSize(id);
}

bool RegisterSprite(std::string_view name, const rl::Image& picture) {
  return g_source && g_source->RegisterSprite(name, picture) != kNoSprite;
}

const std::vector<std::string>& BuiltinSpriteNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Recipe& r : Recipes()) n.emplace_back(r.name);
    return n;
  }();
  return names;
}

rl::Image DrawBuiltinSprite(std::string_view name) {
  rl::Image image;
  const Recipe* recipe = FindRecipe(name);
  if (!recipe) return image;
  image.width = recipe->width;
  image.height = recipe->height;
  // Starts as opaque white; the loop rewrites the alpha byte only. Clear pixels thus stay white,
  // and filtering at an edge mixes in no dark colour.
  image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
  // The shape's unit is the picture's height; one pixel is 1/height of it.
  const float unit = static_cast<float>(image.height);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Samples at the pixel's centre. Both axes are divided by the height, so a 250 by 100
      // picture has x running to 2.495 while y stays below 1.
      const vec2 p{(static_cast<float>(x) + 0.5f) / unit, (static_cast<float>(y) + 0.5f) / unit};
      // Multiplying by unit turns the distance into pixels, which gives an edge one pixel wide: on
      // the edge coverage is 0.5 (alpha 128), a quarter pixel outside 0.25 (alpha 64), and from
      // half a pixel inside 1.
      const float coverage = std::clamp(0.5f - recipe->shape(p) * unit, 0.0f, 1.0f);
      // Four bytes per pixel with alpha last. The cast comes first so that the index is computed
      // as size_t rather than int.
      image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  return image;
}

// Draws each picture without asking whether the renderer already has one of that name, unlike
// FindSpriteId.
void RegisterBuiltinSprites(Renderer& renderer) {
  for (const Recipe& r : Recipes()) renderer.RegisterSprite(r.name, DrawBuiltinSprite(r.name));
}

int LoadSpriteFolder(Renderer& renderer, const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // With an error code a missing or unreadable folder gives false here instead of throwing.
  if (!fs::is_directory(folder, ec)) return 0;
  std::vector<fs::path> files;
  // Looks at this folder only, not at those inside it, and the extension must be lower case.
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // a stable order whatever the file system returns
  int loaded = 0;
  // A file that fails to load is left out of the count and the rest are still tried. The stem
  // drops the last extension only: "a.b.png" is named "a.b".
  for (const fs::path& f : files)
    if (renderer.LoadSprite(f.stem().string(), f.string()) != kNoSprite) ++loaded;
  return loaded;
}

}  // namespace rl::ui
