#pragma once
// GLSL 3.30 core sources the weather pass adds to its particles: the cover test, and daylight
// falling through openings in a roof.
namespace rl::shaders {

// Whether a point lies under cover: inside a shelter box and in no opening column. Put in
// front of the weather's and the splashes' vertex shaders (after the #version line), so a
// particle under a roof collapses to a point off screen and costs no pixels. The array sizes
// are the limits of `Weather` (the pass checks them).
inline constexpr const char* kWeatherShelter = R"(
uniform int u_shelter_count;
uniform vec3 u_shelter_min[4];
uniform vec3 u_shelter_max[4];
uniform int u_opening_count;
uniform vec4 u_openings[16];  // x, z of the low corner, then of the high corner
bool Sheltered(vec3 p) {
  bool covered = false;
  for (int i = 0; i < u_shelter_count; ++i)
    covered = covered ||
              (all(greaterThanEqual(p, u_shelter_min[i])) && all(lessThan(p, u_shelter_max[i])));
  if (!covered) return false;
  for (int i = 0; i < u_opening_count; ++i)
    if (all(greaterThanEqual(p.xz, u_openings[i].xy)) && all(lessThan(p.xz, u_openings[i].zw)))
      return false;
  return true;
}
)";

// A light shaft: the inner face of an open cylinder (its far wall from wherever the camera
// is, inside or out), added to the picture. Each pixel adds the light of the air its ray
// crosses inside the column, worked out exactly from the ray: the length of the crossing
// (zero at the silhouette, so the rim has no outline), softened again by how near the ray
// passes to the axis, brightest near the opening, dimmer lower down and gone at the floor.
inline constexpr const char* kShaftVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;  // unit circle in x, z; y from 0 (top) to -1 (bottom)
uniform mat4 u_view_projection;
uniform vec3 u_top;
uniform float u_radius;
uniform float u_length;
out vec3 v_world;
void main() {
  v_world = u_top + a_position * vec3(u_radius, u_length, u_radius);
  gl_Position = u_view_projection * vec4(v_world, 1.0);
}
)";

inline constexpr const char* kShaftFragment = R"(#version 330 core
in vec3 v_world;
uniform vec3 u_camera;
uniform vec3 u_top;
uniform float u_radius;
uniform float u_length;
uniform vec3 u_color;  // already times the strength
out vec4 o_color;
void main() {
  vec3 d = v_world - u_camera;
  // The ray camera + t d in radii across the axis: where it enters and leaves the column.
  vec2 o = (u_camera.xz - u_top.xz) / u_radius;
  vec2 dir = d.xz / u_radius;
  float a = max(dot(dir, dir), 1e-6);
  float b = dot(o, dir);
  float c = dot(o, o) - 1.0;
  float root = sqrt(max(b * b - a * c, 0.0));
  float t0 = clamp((-b - root) / a, 0.0, 1.0);
  float t1 = clamp((-b + root) / a, t0, 1.0);
  float crossing = min((t1 - t0) * length(d) / (2.0 * u_radius), 1.6);  // in diameters
  float near_axis = clamp(b * b / a - c, 0.0, 1.0);  // 1 - (closest approach / radius)^2
  float y = u_camera.y + d.y * 0.5 * (t0 + t1);
  float h = clamp((u_top.y - y) / u_length, 0.0, 1.0);  // 0 at the opening, 1 at the floor
  float below = 1.0 - h;
  float height = smoothstep(0.0, 0.06, h) * (0.5 + 0.5 * below) * (1.0 + 0.8 * below * below * below * below);
  // Where the far wall meets the floor the light has faded out, so the floor cuts no line.
  float floor_fade = smoothstep(0.0, 2.5, v_world.y - (u_top.y - u_length));
  o_color = vec4(u_color * (crossing * near_axis * height * floor_fade), 1.0);
}
)";

// Motes of dust drifting slowly down through the shafts: the weather's quads again, tiny,
// shared out over the shafts (particle i in shaft i mod count), faded at the column's rim,
// near the floor, right in front of the eye and with distance, and collapsed where they would not show.
inline constexpr const char* kMoteVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_seed;
uniform mat4 u_view_projection;
uniform vec3 u_camera;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
uniform float u_time;
uniform int u_shaft_count;
uniform vec4 u_shafts[8];  // top xyz, radius
uniform float u_lengths[8];
out vec2 v_corner;
out float v_alpha;
void main() {
  int i = (gl_VertexID / 4) % max(u_shaft_count, 1);
  vec4 s = u_shafts[i];
  float angle = a_seed.x * 6.2831853 + u_time * 0.06 * (a_seed.w - 0.5);
  float out_of_axis = 0.92 * sqrt(a_seed.y);
  float fall = fract(a_seed.z + u_time * (0.004 + 0.008 * a_seed.w));
  vec3 p = s.xyz + vec3(cos(angle) * out_of_axis * s.w, -fall * u_lengths[i],
                        sin(angle) * out_of_axis * s.w);
  p.xz += 0.3 * vec2(sin(u_time * 0.31 + a_seed.w * 40.0), cos(u_time * 0.27 + a_seed.x * 30.0));
  v_alpha = smoothstep(0.0, 0.1, fall) * (1.0 - smoothstep(0.45, 0.9, fall)) *
            (1.0 - smoothstep(0.6, 1.0, out_of_axis)) *
            smoothstep(0.6, 2.0, distance(u_camera, p)) *
            (1.0 - smoothstep(10.0, 22.0, distance(u_camera, p)));
  v_corner = a_corner;
  if (v_alpha < 0.02) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    return;
  }
  vec3 world = p + (u_cam_right * a_corner.x + u_cam_up * a_corner.y) * 0.03;
  gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

inline constexpr const char* kMoteFragment = R"(#version 330 core
in vec2 v_corner;
in float v_alpha;
uniform vec3 u_color;
out vec4 o_color;
void main() {
  float glow = v_alpha * (1.0 - smoothstep(0.0, 1.0, length(v_corner)));
  if (glow < 0.01) discard;
  o_color = vec4(u_color * glow, 1.0);
}
)";

}  // namespace rl::shaders
