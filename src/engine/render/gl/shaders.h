#pragma once
// GLSL 3.30 core sources of the renderer's passes.

namespace rl::shaders {

// Meshes: per-vertex position/normal, per-instance world matrix, normal matrix
// and colour. Both sources start after the #version line: the pass builds them
// twice, with and without `#define SPECULAR`.
//
// Ambient and diffuse light are computed per vertex: on the software rasteriser
// the game must run on without a GPU, every per-pixel operation is paid a
// million times a frame, and for flat faces under one directional light the
// vertex result is exact. A specular highlight is not (it would vanish from the
// middle of a wall), so materials with one get the SPECULAR build, which adds
// the highlight per pixel. Fog is linear in the view depth, which is itself
// linear across a triangle, so the unclamped fog amount interpolates exactly.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 a_world;          // locations 2..5
layout(location = 6) in vec4 a_color;
layout(location = 7) in mat3 a_normal_matrix;  // locations 7..9: inverse transpose of a_world
uniform mat4 u_view_projection;
uniform vec3 u_camera;
uniform vec3 u_forward;      // unit view axis
uniform vec3 u_to_light;     // unit, towards the light
uniform vec3 u_light_color;  // colour * intensity
uniform vec3 u_ambient;
uniform vec2 u_fog;          // fog amount = view depth * x + y; (0, 0) when there is no fog
uniform float u_emissive;
uniform int u_unlit;
out vec4 v_lit;   // rgb: colour before specular and fog; a: alpha
out float v_fog;  // unclamped
#ifdef SPECULAR
out vec3 v_normal;
out vec3 v_to_eye;
#endif
void main() {
  vec4 world = a_world * vec4(a_position, 1.0);
  vec3 base = a_color.rgb;
  vec3 color = base;
  vec3 n = normalize(a_normal_matrix * a_normal);
  if (u_unlit == 0) {
    float diffuse = max(dot(n, u_to_light), 0.0);
    color = mix(base * (u_ambient + u_light_color * diffuse), base, u_emissive);
  }
#ifdef SPECULAR
  v_normal = n;
  v_to_eye = u_camera - world.xyz;
#endif
  v_lit = vec4(color, a_color.a);
  v_fog = dot(world.xyz - u_camera, u_forward) * u_fog.x + u_fog.y;
  gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec4 v_lit;
in float v_fog;
uniform vec3 u_fog_color;
#ifdef SPECULAR
in vec3 v_normal;
in vec3 v_to_eye;
uniform vec3 u_to_light;
uniform vec3 u_light_color;
uniform float u_shininess;
uniform float u_specular;  // strength, already scaled down by the emissive share
#endif
out vec4 o_color;
void main() {
  vec3 color = v_lit.rgb;
#ifdef SPECULAR
  vec3 n = normalize(v_normal);
  if (dot(n, u_to_light) > 0.0) {
    vec3 half_way = normalize(u_to_light + normalize(v_to_eye));
    color += u_light_color * (pow(max(dot(n, half_way), 0.0), u_shininess) * u_specular);
  }
#endif
  o_color = vec4(mix(color, u_fog_color, clamp(v_fog, 0.0, 1.0)), v_lit.a);
}
)";

// Sky: a dome of directions (w = 0, so it sits at infinity around the camera)
// pushed onto the far plane and drawn after opaque geometry, so only
// uncovered pixels pay for it. The gradient is computed per vertex; the rings
// crowd the horizon, where it changes fastest.
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec3 a_direction;  // unit
uniform mat4 u_view_projection;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
out vec3 v_color;
void main() {
  float h = a_direction.y;
  v_color = h >= 0.0 ? mix(u_horizon, u_top, sqrt(h)) : mix(u_horizon, u_bottom, sqrt(-h));
  vec4 clip = u_view_projection * vec4(a_direction, 0.0);
  gl_Position = clip.xyww;
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color, 1.0); }
)";

// Weather: particles wrap inside a box that follows the camera, so the world
// seems full of them while only a few thousand exist.
inline constexpr const char* kWeatherVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;  // -1..1
layout(location = 1) in vec4 a_seed;    // xyz position 0..1, w phase 0..1
uniform mat4 u_view_projection;
uniform vec3 u_camera;
uniform vec3 u_offset;     // velocity * time, already wrapped by the box size
uniform float u_box;
uniform float u_time;
uniform float u_sway;
uniform vec2 u_size;       // half width, half length
uniform vec3 u_axis;       // unit fall direction for streaks, or zero for billboards
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
out vec2 v_corner;
out float v_distance;
void main() {
  vec3 base = u_camera - vec3(u_box * 0.5);
  vec3 p = base + mod(a_seed.xyz * u_box + u_offset - base, vec3(u_box));
  float phase = a_seed.w * 6.2831853;
  p.xz += u_sway * vec2(sin(u_time * 1.3 + phase), cos(u_time * 0.9 + phase * 1.7));
  vec3 along = u_cam_up;
  vec3 side = u_cam_right;
  if (dot(u_axis, u_axis) > 0.0) {
    along = u_axis;
    vec3 s = cross(u_axis, normalize(u_camera - p));
    side = dot(s, s) > 1e-8 ? normalize(s) : u_cam_right;
  }
  vec3 world = p + side * a_corner.x * u_size.x + along * a_corner.y * u_size.y;
  v_corner = a_corner;
  v_distance = distance(u_camera, p);
  gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

inline constexpr const char* kWeatherFragment = R"(#version 330 core
in vec2 v_corner;
in float v_distance;
uniform vec4 u_color;
uniform int u_streak;
uniform float u_box;
out vec4 o_color;
void main() {
  float shape = u_streak != 0 ? (1.0 - abs(v_corner.x)) * (1.0 - v_corner.y * v_corner.y)
                              : 1.0 - smoothstep(0.4, 1.0, length(v_corner));
  // Fade out towards the box edge so wrapping particles never pop in.
  float fade = 1.0 - smoothstep(u_box * 0.3, u_box * 0.5, v_distance);
  float alpha = u_color.a * shape * fade;
  if (alpha < 0.01) discard;
  o_color = vec4(u_color.rgb, alpha);
}
)";

// Overlay: pixel-space triangles, one atlas texture per batch.
inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0,
                     0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() { o_color = texture(u_atlas, v_uv) * v_color; }
)";

}  // namespace rl::shaders
