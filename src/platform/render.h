#pragma once
// What the game hands the renderer each frame, and the few drawing services it
// may call without a window: rays from the camera, text measuring, images.
//
// World convention (the same as Transform): Y up, an object's forward is +Z and
// its right +X, so the world is left-handed. The camera looks along its +Z.
// Overlay coordinates are window pixels, origin at the top-left, Y down.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rl {

// ---------------------------------------------------------------------------
// 3D content

/// Procedural meshes, centred on the origin: box 1x1x1; plane 1x1 in XZ facing
/// +Y; sphere of diameter 1; cylinder and capsule of diameter 1 and height 2
/// along Y (the common engine primitives, so authored scales carry over).
enum class MeshKind : std::uint8_t { Box, Plane, Sphere, Cylinder, Capsule, Custom };
/// The built-in kinds (Custom, a mesh the game builds, comes after them).
inline constexpr int kMeshKindCount = 5;

/// A mesh the game builds itself (terrain, rocks, roofs, tree crowns), drawn by instances of
/// MeshKind::Custom. Made once and shared: the renderer uploads it the first time it is drawn
/// and lets it go some frames after the last instance that drew it.
struct CustomMesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;        ///< one per position, unit
  std::vector<std::uint32_t> indices;    ///< three per triangle, wound as the built-in meshes
  glm::vec3 bounds_min{0.0f}, bounds_max{0.0f};  ///< of the positions
  std::uint64_t id = 0;                  ///< unique in the process
};

/// Makes a custom mesh (bounds and id filled in); normals left empty are computed from the
/// triangles (smooth, area-weighted).
std::shared_ptr<const CustomMesh> MakeCustomMesh(std::vector<glm::vec3> positions,
                                                 std::vector<std::uint32_t> indices,
                                                 std::vector<glm::vec3> normals = {});

/// Procedural surface textures (generated once per process, tiled by world position and tinted
/// by the material colour, which keeps its mean).
enum class Surface : std::uint8_t {
  None, Grass, Snow, Sand, Rock, Concrete, Brick, Metal, Wood, Camo, Mud, Bark, Foliage, Asphalt
};
inline constexpr int kSurfaceCount = 14;

/// Surface look. Instances that share mesh and every field but `color` are
/// drawn in one instanced call, so vary colour freely and the rest sparingly.
struct Material {
  glm::vec4 color{1.0f};    ///< base colour; alpha < 1 draws blended, sorted far to near
  float shininess = 32.0f;  ///< specular exponent
  float specular = 0.2f;    ///< specular strength, 0 for matte
  float emissive = 0.0f;    ///< 0..1: how much of the colour glows regardless of light
  bool unlit = false;       ///< plain colour (still fogged): markers, glows, sky props
  Surface surface = Surface::None;  ///< texture, tiled by world position (lit materials only)
  float texture_scale = 0.5f;       ///< texture tiles per metre
  bool casts_shadow = true;         ///< in the sun's shadow map (lit, opaque materials only)
  float sway = 0.0f;                ///< metres foliage bends in the wind at 1 m above its base
};

/// One mesh drawn once.
struct MeshInstance {
  MeshKind mesh = MeshKind::Box;
  Material material;
  glm::mat4 world{1.0f};  ///< local-to-world matrix (translation * rotation * scale)
  std::shared_ptr<const CustomMesh> custom;  ///< the mesh drawn when mesh is Custom
  bool still = false;  ///< never moves (level geometry): its shadow is drawn once and kept
};

/// A perspective camera placed in the world.
struct RenderCamera {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< looks along rotation * +Z, up rotation * +Y
  float fov_y_degrees = 60.0f;                 ///< vertical field of view
  float near_plane = 0.1f;
  float far_plane = 1000.0f;
  glm::ivec2 viewport{1280, 720};  ///< pixels; the aspect ratio comes from it
};

/// One sun-like light.
struct DirectionalLight {
  glm::vec3 direction{0.3f, -1.0f, 0.5f};  ///< the way the light travels (need not be unit)
  glm::vec3 color{1.0f, 0.96f, 0.9f};
  float intensity = 1.0f;
};

/// Linear distance fog, from nothing at `start` to full `color` at `end`,
/// distances measured along the view axis (depth), as real-time engines commonly do.
struct Fog {
  bool enabled = false;
  glm::vec3 color{0.7f, 0.75f, 0.8f};
  float start = 50.0f;
  float end = 300.0f;
};

/// Background gradient by view elevation: bottom (straight down), horizon, top.
struct Sky {
  bool enabled = true;
  glm::vec3 top{0.25f, 0.45f, 0.8f};
  glm::vec3 horizon{0.75f, 0.82f, 0.9f};
  glm::vec3 bottom{0.35f, 0.33f, 0.3f};
  float sun_disc = 0.0f;            ///< 0..1: brightness of the sun's disc (from the frame's light)
  float sun_size = 0.03f;           ///< its angular radius, radians
  float clouds = 0.0f;              ///< 0..1 cover of the cloud layer
  glm::vec3 cloud_color{1.0f};
  glm::vec2 cloud_drift{0.01f, 0.004f};  ///< cloud texture units per second
};

/// The sun's shadow map: one square map fitted to a sphere round the play area.
struct Shadows {
  bool enabled = false;
  glm::vec3 center{0.0f};      ///< of the play area
  float radius = 60.0f;        ///< casters and receivers inside this sphere
  float strength = 0.85f;      ///< 0..1: how much of the sunlight a shadow takes away
  int update_interval = 2;     ///< frames between redraws of moving casters' shadows (still
                               ///< ones are drawn again only when they change)
};

enum class WeatherKind : std::uint8_t { None, Snow, Rain, Dust, Leaves };

/// A box the weather does not reach (the space under a roof), less the openings cut into it.
struct WeatherShelter {
  glm::vec3 min{0.0f}, max{0.0f};
};

/// A column open to the sky through every shelter: x from min.x to max.x, z from min.y to
/// max.y, at every height.
struct WeatherOpening {
  glm::vec2 min{0.0f}, max{0.0f};
};

/// Daylight falling straight down through an opening in a roof: a soft column of lit, dusty
/// air from `top` (the centre of the opening) down `length` metres, brightest at the top.
struct LightShaft {
  glm::vec3 top{0.0f};
  float radius = 1.0f;
  float length = 1.0f;
  glm::vec3 color{1.0f};
  float strength = 1.0f;  ///< brightness added at the axis where the column is thickest
};

inline constexpr int kMaxWeatherShelters = 4;
inline constexpr int kMaxWeatherOpenings = 16;
inline constexpr int kMaxLightShafts = 8;

/// Falling particles around the camera; the renderer animates them on its own clock. They
/// fall everywhere but inside the shelters (openings excepted). The light shafts are drawn
/// with the weather (whatever its kind), as air lit in the same daylight.
struct Weather {
  WeatherKind kind = WeatherKind::None;
  float intensity = 1.0f;  ///< 0..1, scales the particle count
  glm::vec3 wind{0.0f};    ///< metres per second added to the fall
  std::array<WeatherShelter, kMaxWeatherShelters> shelters{};
  int shelter_count = 0;  ///< used entries of `shelters`
  std::array<WeatherOpening, kMaxWeatherOpenings> openings{};
  int opening_count = 0;
  std::array<LightShaft, kMaxLightShafts> shafts{};
  int shaft_count = 0;
};

// ---------------------------------------------------------------------------
// First-person layer and effects

/// What the player holds: meshes placed in camera space (x right, y up, z ahead, metres),
/// drawn after the world in a depth range of their own and with their own field of view, so
/// they never sink into a wall the player stands against and keep their shape when zooming.
struct ViewModelLayer {
  bool enabled = false;
  float fov_y_degrees = 55.0f;
  std::vector<MeshInstance> instances;  ///< `world` is camera space here
};

enum class ParticleBlend : std::uint8_t { Additive, Alpha };

/// The picture a particle quad draws.
enum class ParticleShape : std::uint8_t {
  Soft,   ///< a round blob fading to its edge: fire, smoke, dust, blood, flashes
  Star,   ///< a bright core with petals: muzzle flashes
  Hole,   ///< a dark disc with a lighter rim: bullet holes
  Splat,  ///< an uneven blot: scorch marks, blood on the ground
};

/// One quad of an effect. It faces the camera, or lies along `stretch` (a streak from
/// position - stretch to position + stretch), or lies flat on a surface facing `normal`.
struct Particle {
  glm::vec3 position{0.0f};
  float size = 0.1f;  ///< half width, metres
  glm::vec4 color{1.0f};
  glm::vec3 stretch{0.0f};
  glm::vec3 normal{0.0f};
  float spin = 0.0f;  ///< turn about the view (or the normal), radians
  ParticleBlend blend = ParticleBlend::Additive;
  ParticleShape shape = ParticleShape::Soft;
};

// ---------------------------------------------------------------------------
// 2D overlay

/// Names a registered sprite; kNoSprite draws a solid quad.
using SpriteId = std::uint32_t;
inline constexpr SpriteId kNoSprite = 0;

/// A rectangle in window pixels, (x, y) its top-left corner.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

/// How a quad is partly shown (a bar, a loader, a cooldown).
enum class FillMethod : std::uint8_t { None, Horizontal, Vertical, Radial360 };

/// Where the fill starts. Horizontal uses Left/Right, Vertical Bottom/Top, and
/// Radial360 any of the four as the edge its sweep starts from.
enum class FillOrigin : std::uint8_t { Left, Right, Bottom, Top };

/// A solid or textured quad.
struct OverlayQuad {
  Rect rect;
  SpriteId sprite = kNoSprite;
  glm::vec4 color{1.0f};  ///< tint, multiplied with the sprite
  FillMethod fill = FillMethod::None;
  float fill_amount = 1.0f;  ///< 0..1
  FillOrigin fill_origin = FillOrigin::Left;
  bool clockwise = true;  ///< radial sweep direction as seen on screen
  Rect clip;              ///< drawn only inside it; w or h <= 0 means no clip
};

enum class TextAlignH : std::uint8_t { Left, Center, Right };
enum class TextAlignV : std::uint8_t { Top, Middle, Bottom };

/// A block of text laid out inside a rectangle (it may overflow it).
struct OverlayText {
  std::string text;  ///< UTF-8; '\n' breaks lines
  float pixel_size = 16.0f;
  glm::vec4 color{1.0f};
  Rect rect;
  TextAlignH align_h = TextAlignH::Left;
  TextAlignV align_v = TextAlignV::Top;
  bool wrap = false;  ///< break lines at spaces to fit rect.w
  Rect clip;          ///< as for quads
};

/// Overlay items are drawn in list order, later ones on top.
using OverlayItem = std::variant<OverlayQuad, OverlayText>;

// ---------------------------------------------------------------------------
// The frame

/// Everything drawn in one frame: the 3D view first, then the overlay.
struct RenderFrame {
  RenderCamera camera;
  DirectionalLight light;
  glm::vec3 ambient{0.35f, 0.37f, 0.42f};
  /// Light from below (bounced off the ground): ambient blends from this on downward faces to
  /// `ambient` on upward ones; unset, the same as ambient.
  std::optional<glm::vec3> ground_ambient;
  Shadows shadows;
  Fog fog;
  Sky sky;
  glm::vec3 clear_color{0.0f};  ///< background when the sky is off
  Weather weather;
  std::vector<MeshInstance> instances;
  std::vector<OverlayItem> overlay;
  ViewModelLayer view_model;        ///< drawn over the world, under the overlay
  std::vector<Particle> particles;  ///< drawn after the world's blended meshes

  /// Empties the lists but keeps their memory, for reuse next frame.
  void ClearLists() {
    instances.clear();
    overlay.clear();
    view_model.instances.clear();
    particles.clear();
  }
};

/// Counters of the last rendered frame.
struct RenderStats {
  int draw_calls = 0;           ///< every glDraw* call, all passes
  std::int64_t triangles = 0;   ///< triangles those calls drew (instances counted)
  int instances_submitted = 0;  ///< instances in the frame
  int instances_drawn = 0;      ///< after frustum culling
  int mesh_batches = 0;         ///< groups of instances sharing mesh and material; a
                                ///< software rasteriser draws a long group in slices
  int overlay_items = 0;
  int overlay_batches = 0;
  int particles = 0;
  int effect_particles = 0;      ///< effect quads drawn (muzzle flashes, smoke, decals, ...)
  int view_model_instances = 0;  ///< meshes of the first-person layer drawn
  std::int64_t frames = 0;       ///< frames rendered so far
};

/// An RGBA8 picture, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes
};

/// Draws frames. The real one is OpenGL; the headless one draws nothing but
/// keeps the sprite table so layout code that asks for sprite sizes still works.
class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Draws the frame into the back buffer (the window shows it on Present).
  virtual void Render(const RenderFrame& frame) = 0;
  /// Adds or replaces (same name, same id) a sprite from pixels.
  virtual SpriteId RegisterSprite(std::string_view name, const Image& image) = 0;
  /// Loads a PNG (or any format stb_image reads) as a sprite; kNoSprite and a warning on failure.
  virtual SpriteId LoadSprite(std::string_view name, const std::string& path) = 0;
  /// Draws the frame's 3D view (meshes only: no sky, weather, effects or overlay) into a
  /// picture of `size` pixels on a transparent background, and adds or replaces the sprite of
  /// that name with it (pictures of models made once at start-up). The headless renderer
  /// registers a plain placeholder of the same size. kNoSprite for an empty size.
  virtual SpriteId RenderSprite(std::string_view name, glm::ivec2 size,
                                const RenderFrame& frame) = 0;
  /// The id registered under the name, or kNoSprite.
  virtual SpriteId FindSprite(std::string_view name) const = 0;
  /// Size in pixels of a registered sprite; (0, 0) for kNoSprite or an unknown id.
  virtual glm::ivec2 SpriteSize(SpriteId id) const = 0;
  /// Writes the last rendered frame to a PNG, before or after the window's Present.
  virtual bool Screenshot(const std::string& png_path) = 0;
  /// Counters of the last frame.
  virtual const RenderStats& stats() const = 0;
};

// ---------------------------------------------------------------------------
// Services usable without a window

/// A ray in world space.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  ///< unit length
};

/// The ray through a viewport point ((0,0) bottom-left, (1,1) top-right),
/// starting on the near plane.
Ray ViewportPointToRay(const RenderCamera& camera, glm::vec2 viewport_point);

/// Where a world point lands: x, y as viewport point (as above), z its distance
/// in front of the camera along the view axis (negative behind it).
glm::vec3 WorldToViewportPoint(const RenderCamera& camera, const glm::vec3& world);

/// Size in pixels the text takes with the game font (DejaVu Sans) at a pixel
/// size, wrapped at `wrap_width` when it is > 0. Matches what the renderer draws.
glm::vec2 MeasureText(std::string_view utf8, float pixel_size, float wrap_width = 0.0f);

/// The widest and tallest picture decoded (4096 pixels, which every GL 3.3 driver we meet holds
/// in one texture): 64 MB of pixels at most, whatever size a file or a download declares.
inline constexpr int kMostPictureSide = 4096;
/// Decodes a PNG/JPEG/... held in memory (a downloaded picture); nullopt if unreadable or if it
/// declares more than kMostPictureSide pixels either way (checked before decoding, with a
/// warning).
std::optional<Image> DecodeImage(std::span<const std::uint8_t> encoded);
/// Reads a picture file; nullopt and a warning naming the file if unreadable or larger than
/// kMostPictureSide either way.
std::optional<Image> LoadImageFile(const std::string& path);
/// Writes a PNG; false and a warning on failure.
bool WritePng(const std::string& path, const Image& image);

}  // namespace rl
