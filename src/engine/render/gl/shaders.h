#pragma once
// GLSL 3.30 core sources of the renderer's passes.

namespace rl::shaders {

// Meshes: per-vertex position/normal, per-instance world matrix, normal matrix
// and colour. Both sources start after the #version line: the pass builds them
// with any of `#define SPECULAR`, `#define TEXTURED` and `#define SHADOWED`.
//
// Ambient and diffuse light are computed per vertex: on the software rasteriser
// the game must run on without a GPU, every per-pixel operation is paid a
// million times a frame, and for flat faces under one directional light the
// vertex result is exact. A specular highlight is not (it would vanish from the
// middle of a wall), so materials with one get the SPECULAR build, which adds
// the highlight per pixel. Fog is linear in the view depth, which is itself
// linear across a triangle, so the unclamped fog amount interpolates exactly.
// The same holds for the shadow map's coordinates (an orthographic projection)
// and for texture coordinates taken from the world position on flat faces, so
// the per-pixel work is one texture read and one filtered shadow test.
//
// Ambient light is a hemisphere: from the ground colour on faces turned down to
// the sky colour on faces turned up. Textured surfaces also get a large-scale
// brightness variation from their world position (per vertex), so that wide
// ground and walls do not repeat their tile.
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
uniform vec3 u_ambient;        // from above
uniform vec3 u_ground_ambient; // from below
uniform vec2 u_fog;          // fog amount = view depth * x + y; (0, 0) when there is no fog
uniform float u_emissive;
uniform int u_unlit;
uniform float u_sway;        // metres of bend at 1 m above the object's origin
uniform vec2 u_wind;         // horizontal direction and strength of the wind
uniform float u_time;
out vec3 v_ambient_lit;  // colour lit by ambient (and glow): the part shadows leave alone
out vec3 v_sun_lit;      // colour lit by the sun
out float v_alpha;
out float v_fog;  // unclamped
#ifdef SPECULAR
out vec3 v_normal;
out vec3 v_to_eye;
#endif
#ifdef TEXTURED
uniform float u_texture_scale;  // tiles per metre
out vec2 v_uv;
#endif
#ifdef SHADOWED
uniform mat4 u_shadow_matrix;   // world to shadow map coordinates (0..1) and depth
out vec3 v_shadow;
#endif
void main() {
  vec4 world = a_world * vec4(a_position, 1.0);
  if (u_sway > 0.0) {
    float height = max(world.y - a_world[3].y, 0.0);
    float phase = dot(a_world[3].xz, vec2(0.37, 0.21));
    float gust = 0.65 + 0.35 * sin(u_time * 1.9 + phase) * sin(u_time * 0.7 + phase * 0.5);
    world.xz += u_wind * (u_sway * height * gust);
  }
  vec3 base = a_color.rgb;
  vec3 n = normalize(a_normal_matrix * a_normal);
#ifdef TEXTURED
  vec3 an = abs(n);
  vec2 plane = an.y >= max(an.x, an.z) ? world.xz : (an.x >= an.z ? world.zy : world.xy);
  v_uv = plane * u_texture_scale;
  float macro = sin(world.x * 0.071 + 2.0 * sin(world.z * 0.043)) *
                sin(world.z * 0.083 + 2.0 * sin(world.x * 0.037));
  base *= 1.0 + 0.14 * macro;
#endif
  if (u_unlit == 0) {
    vec3 ambient = mix(u_ground_ambient, u_ambient, n.y * 0.5 + 0.5);
    float diffuse = max(dot(n, u_to_light), 0.0);
    v_ambient_lit = mix(base * ambient, base, u_emissive);
    v_sun_lit = base * u_light_color * (diffuse * (1.0 - u_emissive));
  } else {
    v_ambient_lit = base;
    v_sun_lit = vec3(0.0);
  }
#ifdef SPECULAR
  v_normal = n;
  v_to_eye = u_camera - world.xyz;
#endif
#ifdef SHADOWED
  v_shadow = (u_shadow_matrix * world).xyz;
#endif
  v_alpha = a_color.a;
  v_fog = dot(world.xyz - u_camera, u_forward) * u_fog.x + u_fog.y;
  gl_Position = u_view_projection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 v_ambient_lit;
in vec3 v_sun_lit;
in float v_alpha;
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
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2DArray u_surfaces;
uniform float u_layer;
#endif
#ifdef SHADOWED
in vec3 v_shadow;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_strength;
#endif
out vec4 o_color;
void main() {
  float sun = 1.0;
#ifdef SHADOWED
  // Faces turned from the sun have nothing a shadow could take away, and in thick fog (as for
  // the texture below) a shadow would not show: no read for either.
  if (v_sun_lit.r + v_sun_lit.g + v_sun_lit.b > 0.004 && v_fog < 0.92)
    sun = 1.0 - u_shadow_strength * (1.0 - texture(u_shadow_map, v_shadow));
#endif
  vec3 color = v_ambient_lit + v_sun_lit * sun;
#ifdef TEXTURED
  if (v_fog < 0.92) color *= texture(u_surfaces, vec3(v_uv, u_layer)).rgb * 2.0;
#endif
#ifdef SPECULAR
  vec3 n = normalize(v_normal);
  if (dot(n, u_to_light) > 0.0) {
    vec3 half_way = normalize(u_to_light + normalize(v_to_eye));
    color += u_light_color * (pow(max(dot(n, half_way), 0.0), u_shininess) * u_specular * sun);
  }
#endif
  o_color = vec4(mix(color, u_fog_color, clamp(v_fog, 0.0, 1.0)), v_alpha);
}
)";

// Shadow map: depth only, from the sun.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in mat4 a_world;
uniform mat4 u_light_view_projection;
void main() { gl_Position = u_light_view_projection * (a_world * vec4(a_position, 1.0)); }
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// Sky: one rectangle over the whole view on the far plane, drawn after opaque geometry, so only
// uncovered pixels pay for it. Each corner carries its world-space view ray; the rays
// interpolate linearly across the screen, and every pixel works out its own direction. (A dome
// of 1,500 triangles cost a CPU rasteriser more in setting up and binning its triangles than
// the few sums per pixel this takes.)
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;  // -1..1
uniform mat4 u_inverse_view_rotation_projection;
out vec3 v_ray;
void main() {
  vec4 far_point = u_inverse_view_rotation_projection * vec4(a_corner, 1.0, 1.0);
  v_ray = far_point.xyz / far_point.w;
  gl_Position = vec4(a_corner, 1.0, 1.0);
}
)";

// The gradient by elevation (its root, so the horizon band is narrow), the sun's disc and
// halo, and a cloud layer (a tileable noise projected on a flat ceiling, drifting with time).
inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 v_ray;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
uniform vec2 u_cloud_offset;
uniform vec3 u_to_sun;
uniform vec3 u_sun_color;
uniform float u_sun_disc;    // 0: no disc
uniform float u_sun_cos;     // cosine of the disc's angular radius
uniform float u_clouds;      // 0..1 cover
uniform vec3 u_cloud_color;
uniform sampler2D u_cloud_noise;
out vec4 o_color;
void main() {
  vec3 direction = normalize(v_ray);
  float h = direction.y;
  vec3 c = h >= 0.0 ? mix(u_horizon, u_top, sqrt(h)) : mix(u_horizon, u_bottom, sqrt(-h));
  float cover = 0.0;
  if (u_clouds > 0.0) {
    vec2 cloud_uv = direction.xz / (max(h, 0.0) + 0.12) * 0.3 + u_cloud_offset;
    float n = texture(u_cloud_noise, cloud_uv).r;
    cover = smoothstep(1.0 - u_clouds, 1.25 - u_clouds * 0.9, n) * smoothstep(0.0, 0.15, h);
    c = mix(c, u_cloud_color * (0.85 + 0.3 * n), cover);
  }
  if (u_sun_disc > 0.0) {
    float s = max(dot(direction, u_to_sun), 0.0);
    float disc = smoothstep(u_sun_cos - 0.002, u_sun_cos, s);
    // s to the 48th by squaring: a fraction of what pow() costs a CPU rasteriser.
    float s3 = s * s * s;
    float s6 = s3 * s3;
    float s12 = s6 * s6;
    float s24 = s12 * s12;
    float s48 = s24 * s24;
    c += u_sun_color * (u_sun_disc * (disc + s48 * 0.35) * (1.0 - cover * 0.8));
  }
  o_color = vec4(c, 1.0);
}
)";

// The 3D view stretched onto the window. Only a texture read of an interpolated coordinate,
// written as it is: Mesa's CPU rasteriser then runs its fast copy for the whole rectangle.
inline constexpr const char* kStretchVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
out vec2 v_uv;
void main() {
  v_uv = a_corner * 0.5 + 0.5;
  gl_Position = vec4(a_corner, 0.0, 1.0);
}
)";

inline constexpr const char* kStretchFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_view;
out vec4 o_color;
void main() { o_color = texture(u_view, v_uv); }
)";

// Weather: particles wrap inside a box that follows the camera, so the world
// seems full of them while only a few thousand exist. The source starts after the
// #version line: the pass puts the cover test (`Sheltered`) in front of it, and a
// particle under cover collapses to a point off screen.
inline constexpr const char* kWeatherVertex = R"(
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
  v_corner = a_corner;
  v_distance = distance(u_camera, p);
  if (Sheltered(p)) {
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    return;
  }
  vec3 along = u_cam_up;
  vec3 side = u_cam_right;
  if (dot(u_axis, u_axis) > 0.0) {
    along = u_axis;
    vec3 s = cross(u_axis, normalize(u_camera - p));
    side = dot(s, s) > 1e-8 ? normalize(s) : u_cam_right;
  }
  vec3 world = p + side * a_corner.x * u_size.x + along * a_corner.y * u_size.y;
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

// Rain splashes: rings that open and fade on the ground round the player, each
// born again somewhere else when it has faded (the weather's quads, reused); none
// under cover. Starts after the #version line, as the weather's source does.
inline constexpr const char* kSplashVertex = R"(
layout(location = 0) in vec2 a_corner;  // -1..1
layout(location = 1) in vec4 a_seed;
uniform mat4 u_view_projection;
uniform vec3 u_camera;
uniform float u_time;
uniform float u_ground;  // height of the ground under the camera
uniform float u_box;     // edge of the square they fall in
out vec2 v_corner;
out float v_life;
void main() {
  float t = u_time * 2.2 + a_seed.w;
  float cycle = fract(t);
  float born = floor(t);
  vec2 place = fract(a_seed.xz + born * vec2(0.6180339, 0.3819660));
  vec2 base = u_camera.xz - vec2(u_box * 0.5);
  vec2 p = base + mod(place * u_box - base, vec2(u_box));
  float r = 0.06 + 0.22 * cycle;
  v_corner = a_corner;
  v_life = 1.0 - cycle;
  vec3 centre = vec3(p.x, u_ground + 0.04, p.y);
  gl_Position = Sheltered(centre) ? vec4(2.0, 2.0, 2.0, 1.0)
                                  : u_view_projection * vec4(centre + vec3(a_corner.x * r, 0.0, a_corner.y * r), 1.0);
}
)";

inline constexpr const char* kSplashFragment = R"(#version 330 core
in vec2 v_corner;
in float v_life;
uniform vec4 u_color;
out vec4 o_color;
void main() {
  float d = length(v_corner);
  float ring = smoothstep(0.55, 0.8, d) * (1.0 - smoothstep(0.8, 1.0, d));
  float alpha = u_color.a * ring * v_life;
  if (alpha < 0.01) discard;
  o_color = vec4(u_color.rgb, alpha);
}
)";

// Overlay: pixel-space triangles, one atlas texture per batch. Texture coordinates come in
// texels of the page (u_page its size), so they hold while a page grows.
inline constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
uniform vec2 u_page;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv / u_page;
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
