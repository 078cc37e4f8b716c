#pragma once
// GLSL 3.30 core sources of the renderer's passes.

namespace rl::shaders {

// Meshes: per-vertex position/normal, per-instance world matrix and colour.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 a_world;  // locations 2..5
layout(location = 6) in vec4 a_color;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
  vec4 world = a_world * vec4(a_position, 1.0);
  v_world = world.xyz;
  // Inverse transpose keeps normals right under non-uniform scale (walls, floors).
  v_normal = transpose(inverse(mat3(a_world))) * a_normal;
  v_color = a_color;
  gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
uniform vec3 u_camera;
uniform vec3 u_to_light;     // unit, towards the light
uniform vec3 u_light_color;  // colour * intensity
uniform vec3 u_ambient;
uniform vec3 u_fog_color;
uniform vec3 u_fog;          // start, end, enabled
uniform float u_shininess;
uniform float u_specular;
uniform float u_emissive;
uniform int u_unlit;
out vec4 o_color;
void main() {
  vec3 base = v_color.rgb;
  vec3 color = base;
  if (u_unlit == 0) {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, u_to_light), 0.0);
    vec3 to_eye = normalize(u_camera - v_world);
    vec3 half_way = normalize(u_to_light + to_eye);
    float spec = diffuse > 0.0 ? pow(max(dot(n, half_way), 0.0), u_shininess) * u_specular : 0.0;
    color = base * (u_ambient + u_light_color * diffuse) + u_light_color * spec;
    color = mix(color, base, u_emissive);
  }
  if (u_fog.z > 0.5) {
    float f = clamp((distance(u_camera, v_world) - u_fog.x) / max(u_fog.y - u_fog.x, 1e-3), 0.0, 1.0);
    color = mix(color, u_fog_color, f);
  }
  o_color = vec4(color, v_color.a);
}
)";

// Sky: one triangle covering the screen at the far plane, drawn after opaque
// geometry so only uncovered pixels pay for it.
inline constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 v_ndc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 v_ndc;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_camera;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
out vec4 o_color;
void main() {
  vec4 far_point = u_inverse_view_projection * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far_point.xyz / far_point.w - u_camera);
  float h = dir.y;
  vec3 color = h >= 0.0 ? mix(u_horizon, u_top, pow(h, 0.5))
                        : mix(u_horizon, u_bottom, pow(-h, 0.5));
  o_color = vec4(color, 1.0);
}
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
