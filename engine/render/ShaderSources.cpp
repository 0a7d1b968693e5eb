// GLSL sources. Written in the common subset of GLSL 3.30 core and GLSL ES 3.00.
#include "engine/render/ShaderSources.h"

namespace eng::shaders {

namespace {
// Fog goes by depth along the view direction: depth is linear across a triangle, so one interpolated
// value gives exact fog per pixel even on ground pieces that reach from near to far.
constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
#ifndef UNTEXTURED
out vec2 vUv;
#endif
out vec4 vColor;
out float vDepth;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
#ifndef UNTEXTURED
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
  vColor = aColor * uColor;
  vDepth = dot(world.xyz - uCameraPos, uCameraForward);
  gl_Position = uViewProj * world;
}
)";

constexpr std::string_view kUnlitFragment = R"(
#ifndef UNTEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
in vec4 vColor;
in float vDepth;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uAdditive;
out vec4 fragColor;
void main() {
#ifdef UNTEXTURED
  vec4 base = vColor;
#else
  vec4 base = texture(uMainTex, vUv) * vColor;
#endif
  float fog = uFog.z * clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  // Added light fades out in fog instead of turning fog-coloured.
  vec3 target = mix(uFogColor, vec3(0.0), uAdditive);
  fragColor = vec4(mix(base.rgb, target, fog), base.a);
}
)";

// Lighting is worked out per vertex, as phones do: a directional light is exact per vertex on flat faces,
// and a software rasteriser shades a million pixels a frame but only thousands of vertices. Without a
// texture (UNTEXTURED) the highlight is added to the colour in the vertex: the sum interpolates exactly
// as its parts do, and a software rasteriser pays for every value it carries to the pixels.
constexpr std::string_view kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uSmoothness;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
#ifndef UNTEXTURED
out vec2 vUv;
out vec3 vShine;
#endif
out vec4 vColor;
out float vDepth;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
#ifndef UNTEXTURED
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
  vec3 n = normalize(uNormalMatrix * aNormal);
  vec3 toLight = -uLightDir;
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPos - world.xyz);
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  edge *= edge;
  vec3 light = ambient * (1.0 + edge * edge * 0.12) + uLightColor * diffuse;
  vec4 tint = aColor * uColor;
  vColor = vec4(tint.rgb * light, tint.a);
  // (1 - (1 - x) e / 4)^4 follows pow(x, e) closely near the highlight, for a fraction of its cost.
  float e = mix(6.0, 96.0, uSmoothness);
  float t = max(1.0 - (1.0 - max(dot(n, normalize(toLight + toEye)), 0.0)) * e * 0.25, 0.0);
  t *= t;
  vec3 shine = uLightColor * (t * t * uSmoothness * 0.6 * step(0.0001, diffuse));
#ifdef UNTEXTURED
  vColor.rgb += shine;
#else
  vShine = shine;
#endif
  vDepth = dot(world.xyz - uCameraPos, uCameraForward);
  gl_Position = uViewProj * world;
}
)";

constexpr std::string_view kLitFragment = R"(
#ifndef UNTEXTURED
in vec2 vUv;
in vec3 vShine;
uniform sampler2D uMainTex;
#endif
in vec4 vColor;
in float vDepth;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
#ifdef UNTEXTURED
  vec4 color = vColor;
#else
  vec4 texel = texture(uMainTex, vUv);
  vec4 color = vec4(texel.rgb * vColor.rgb + vShine, texel.a * vColor.a);
#endif
  float fog = uFog.z * clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(color.rgb, uFogColor, fog), color.a);
}
)";

constexpr std::string_view kSkyVertex = R"(
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  // The view ray is linear across the screen before normalising, so the corners' rays interpolate.
  vDir = uForward + uRight * p.x + uUp * p.y;
  // At the far plane, so that it only fills what the world left empty.
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The sun's disc and glow cost a third of the sky's pixel work; NO_SUN leaves them out, for views they
// cannot reach.
constexpr std::string_view kSkyFragment = R"(
const float kSunDisc = 1.5;
const float kSunGlow = 0.16;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDir);
  float y = dir.y;
  vec3 color = y > 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uGround, sqrt(min(-y * 4.0, 1.0)));
#ifndef NO_SUN
  float s = max(dot(dir, -uSunDir), 0.0);
  float s2 = s * s;
  float s4 = s2 * s2;
  float glow = s4 * s4 * s2;
  color += uSunColor * (smoothstep(0.9985, 0.9993, s) * kSunDisc + glow * kSunGlow);
#endif
  fragColor = vec4(color, 1.0);
}
)";

constexpr std::string_view kBlobVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
out vec2 vUv;
out float vAlpha;
out float vDepth;
void main() {
  vUv = aUv;
  vAlpha = aColor.a;
  vDepth = dot(aPosition - uCameraPos, uCameraForward);
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kBlobFragment = R"(
in vec2 vUv;
in float vAlpha;
in float vDepth;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = vAlpha * (1.0 - smoothstep(0.25, 1.0, r));
  a *= 1.0 - uFog.z * clamp((vDepth - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

constexpr std::string_view kScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vMode = aMode;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kScreenFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uImage;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (vMode > 0.5) {
    c.a *= texture(uGlyphs, vUv).r;
  } else {
    c *= texture(uImage, vUv);
  }
  fragColor = c;
}
)";

// Spreads the smaller scene picture over the whole screen: one triangle covering it, one sample a pixel.
constexpr std::string_view kPresentVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr std::string_view kPresentFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uScene, vUv).rgb, 1.0); }
)";
}  // namespace

const Source lit{"Lit", kLitVertex, kLitFragment};
const Source unlit{"Unlit", kMeshVertex, kUnlitFragment};
const std::string_view untextured = "#define UNTEXTURED\n";
const std::string_view noSun = "#define NO_SUN\n";
const Source sky{"Sky", kSkyVertex, kSkyFragment};
const Source blob{"Blob", kBlobVertex, kBlobFragment};
const Source screen{"Screen", kScreenVertex, kScreenFragment};
const Source present{"Present", kPresentVertex, kPresentFragment};

}  // namespace eng::shaders
