/*
 * Places each particle's quad in the world, then shapes it per pixel by distance and angle from
 * its centre. The vertex stage picks the orientation and computes fog, and passes both the corner
 * coordinates and the shape number on. Attribute locations and uniform names must match those
 * EffectsPass sets up.
 */
#pragma once
// GLSL 3.30 core sources of the effects pass: instanced quads drawn as blobs, streaks,
// flashes and surface marks, shaped in the fragment shader so no texture is needed.
namespace rl::shaders {

// A non-zero streak takes precedence over a normal, and ignores spin. It spans p - streak to p +
// streak; seen end on, its cross product vanishes and the camera's right axis gives the width
// instead. For surface quads the helper axis changes from Y to X near a vertical normal, where the
// cross product would shrink to zero. The normal should have unit length, since b, and so the
// quad's height, scales with it. Adding 0.5 rounds the shape, so 1.9999 still becomes 2.
inline constexpr const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;         // -1..1
layout(location = 1) in vec4 a_position_size;  // xyz, half width
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_stretch_shape;  // streak half-vector, shape
layout(location = 4) in vec4 a_normal_spin;    // surface normal (0: faces the camera), spin
uniform mat4 u_view_projection;
uniform vec3 u_camera;
uniform vec3 u_forward;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
uniform vec2 u_fog;
out vec2 v_uv;
out vec4 v_color;
out float v_fog;
flat out int v_shape;
void main() {
  vec3 p = a_position_size.xyz;
  float s = a_position_size.w;
  vec3 streak = a_stretch_shape.xyz;
  vec3 n = a_normal_spin.xyz;
  float c = cos(a_normal_spin.w), si = sin(a_normal_spin.w);
  vec3 right, up;
  if (dot(streak, streak) > 0.0) {
    vec3 side = cross(streak, u_camera - p);
    right = dot(side, side) > 1e-10 ? normalize(side) * s : u_cam_right * s;
    up = streak;
  } else if (dot(n, n) > 0.0) {
    vec3 t = abs(n.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 a = normalize(cross(t, n));
    vec3 b = cross(n, a);
    right = (a * c + b * si) * s;
    up = (b * c - a * si) * s;
  } else {
    right = (u_cam_right * c + u_cam_up * si) * s;
    up = (u_cam_up * c - u_cam_right * si) * s;
  }
  vec3 world = p + right * a_corner.x + up * a_corner.y;
  v_uv = a_corner;
  v_color = a_color;
  v_shape = int(a_stretch_shape.w + 0.5);
  v_fog = clamp(dot(world - u_camera, u_forward) * u_fog.x + u_fog.y, 0.0, 1.0);
  gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// Every shape fades out by r = 1, so the quad's corners, at r = 1.41, are discarded. A shape
// number other than 1, 2 or 3 draws the soft blob, whose alpha at r = 0.5 is 0.5 squared, or 0.25.
// In full fog additive light goes to black and adds nothing, while blended particles take on the
// fog colour.
inline constexpr const char* kEffectFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
in float v_fog;
flat in int v_shape;
uniform int u_additive;
uniform vec3 u_fog_color;
out vec4 o_color;
void main() {
  float r = length(v_uv);
  vec3 rgb = v_color.rgb;
  float a;
  if (v_shape == 1) {  // star: white core, petals
    float angle = atan(v_uv.y, v_uv.x);
    float petals = pow(max(cos(angle * 3.0), 0.0), 3.0) * (1.0 - r);
    float core = 1.0 - smoothstep(0.0, 0.45, r);
    a = clamp(core + petals * 1.4, 0.0, 1.0);
    rgb = mix(rgb, vec3(1.0, 1.0, 0.92), core);
  } else if (v_shape == 2) {  // hole: a dark disc in a lighter ring
    a = 1.0 - smoothstep(0.75, 1.0, r);
    rgb = mix(vec3(0.03), rgb, smoothstep(0.35, 0.6, r));
  } else if (v_shape == 3) {  // splat: an uneven blot
    float angle = atan(v_uv.y, v_uv.x);
    float edge = 0.75 + 0.12 * sin(angle * 5.0) + 0.08 * sin(angle * 11.0 + 1.3);
    a = 1.0 - smoothstep(edge - 0.25, edge, r);
  } else {  // soft blob
    a = 1.0 - smoothstep(0.0, 1.0, r);
    a *= a;
  }
  a *= v_color.a;
  if (a < 0.004) discard;
  if (u_additive != 0) {
    o_color = vec4(rgb * (1.0 - v_fog), a);
  } else {
    o_color = vec4(mix(rgb, u_fog_color, v_fog), a);
  }
}
)";

}  // namespace rl::shaders
