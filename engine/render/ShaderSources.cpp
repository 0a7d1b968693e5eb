// GLSL sources. Written in the common subset of GLSL 3.30 core and GLSL ES 3.00.
#include "engine/render/ShaderSources.h"

namespace eng::shaders {

namespace {
constexpr std::string_view kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

constexpr std::string_view kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uSmoothness;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  vec4 base = texture(uMainTex, vUv) * vColor * uColor;
  vec3 n = normalize(vNormal);
  vec3 toLight = -uLightDir;
  float diffuse = max(dot(n, toLight), 0.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPos - vWorld);
  vec3 halfway = normalize(toLight + toEye);
  float shine = pow(max(dot(n, halfway), 0.0), mix(6.0, 96.0, uSmoothness)) * uSmoothness * step(0.0, diffuse);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 4.0) * 0.12;
  vec3 color = base.rgb * (ambient + uLightColor * diffuse) + uLightColor * shine * 0.6 + ambient * rim;
  float d = distance(vWorld, uCameraPos);
  float fog = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog), base.a);
}
)";

constexpr std::string_view kUnlitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uAdditive;
out vec4 fragColor;
void main() {
  vec4 base = texture(uMainTex, vUv) * vColor * uColor;
  float d = distance(vWorld, uCameraPos);
  float fog = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  // Added light fades out in fog instead of turning fog-coloured.
  vec3 target = mix(uFogColor, vec3(0.0), uAdditive);
  fragColor = vec4(mix(base.rgb, target, fog), base.a);
}
)";

constexpr std::string_view kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vNdc = p * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 0.0, 1.0);
}
)";

constexpr std::string_view kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSun;
out vec4 fragColor;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float y = dir.y;
  vec3 color = y > 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.55))
                       : mix(uHorizon, uGround, pow(clamp(-y * 4.0, 0.0, 1.0), 0.7));
  float s = max(dot(dir, -uSunDir), 0.0);
  color += uSunColor * uSun * (pow(s, 900.0) * 1.5 + pow(s, 10.0) * 0.16);
  fragColor = vec4(color, 1.0);
}
)";

constexpr std::string_view kBlobVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out float vAlpha;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vAlpha = aColor.a;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

constexpr std::string_view kBlobFragment = R"(
in vec2 vUv;
in float vAlpha;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  float r = length(vUv * 2.0 - 1.0);
  float a = vAlpha * (1.0 - smoothstep(0.25, 1.0, r));
  float d = distance(vWorld, uCameraPos);
  a *= 1.0 - uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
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
}  // namespace

const Source lit{"Lit", kMeshVertex, kLitFragment};
const Source unlit{"Unlit", kMeshVertex, kUnlitFragment};
const Source sky{"Sky", kSkyVertex, kSkyFragment};
const Source blob{"Blob", kBlobVertex, kBlobFragment};
const Source screen{"Screen", kScreenVertex, kScreenFragment};

}  // namespace eng::shaders
