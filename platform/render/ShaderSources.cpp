#include "platform/render/ShaderSources.h"

namespace lp::shaders {

// Colours are premultiplied by alpha from here on: textures are premultiplied when uploaded and blending
// is (one, one minus source alpha) everywhere.

// Meshes are drawn instanced: each instance brings its model matrix, normal matrix, colour and material
// flags as vertex attributes, so a street of houses is a handful of draws. The sun and the sky are worked
// out per vertex (the shapes are low-poly, so per-pixel light would look the same); the shadow and the
// texture are per pixel, and so are the few point and spot lights: a torch's cone must stay round on a
// floor of two triangles.
//
// The fragment shader comes in variants by LOCAL_LIGHTS, how many point and spot lights it works out (0
// to 4), picked per frame by the lights there are. A software renderer runs every branch of a shader for
// every pixel, whatever a uniform says, so lights that are not there would cost as much as real ones.
// Without the define it works out all four.
const Source kMesh{"mesh",
                   R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;  // premultiplied
layout(location = 11) in vec4 aParams; // tiling x, tiling y, unlit, receives shadows
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec2 vUv;
out vec4 vColor;
out vec3 vSky;
out vec3 vSun;
out vec4 vLightPos;
out float vFacing;
out vec3 vWorldPos;
flat out float vReceive; // the instance's own: not interpolated
flat out float vLit;
out vec3 vNormal;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  vUv = aUv * aParams.xy;
  vColor = aColor;
  float facing = dot(n, -uSunDirection);
  vFacing = facing;
  if (aParams.z > 0.5) {
    vSky = vec3(1.0);
    vSun = vec3(0.0);
  } else {
    // Sky light from above, a little bounce from the ground below.
    vSky = uAmbient * (0.85 + 0.15 * n.y);
    vSun = uSunColor * max(facing, 0.0);
  }
  vReceive = aParams.w;
  vLit = 1.0 - aParams.z;
  // Sampling the shadow map a little off the surface keeps lit faces free of acne.
  vLightPos = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
  vWorldPos = world.xyz;
  vNormal = n;
  gl_Position = uViewProj * world;
}
)",
                   R"(
#ifndef LOCAL_LIGHTS
#define LOCAL_LIGHTS 4
#endif
in vec2 vUv;
in vec4 vColor;
in vec3 vSky;
in vec3 vSun;
in vec4 vLightPos;
in float vFacing;
in vec3 vWorldPos;
flat in float vReceive;
flat in float vLit;
in vec3 vNormal;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform float uShadowStrength;
uniform vec3 uFogColor;
uniform vec3 uFog; // start, end, on
uniform vec3 uCameraPosition;
uniform int uLocalCount;
uniform vec4 uLocalPosRange[4];   // position, range
uniform vec4 uLocalDirOuter[4];   // direction, cosine of the cone's edge (below -1: a point light)
uniform vec4 uLocalColorInner[4]; // colour, cosine where the cone is full
layout(location = 0) out vec4 fragColor;

#if LOCAL_LIGHTS > 0
// The same falloff as the engine's Light::reach: smooth to nothing at the range, soft at the cone's edge.
vec3 localLight() {
  vec3 n = normalize(vNormal);
  vec3 sum = vec3(0.0);
  for (int i = 0; i < LOCAL_LIGHTS; ++i) {
    if (i >= uLocalCount) break;
    vec3 toLight = uLocalPosRange[i].xyz - vWorldPos;
    float d = length(toLight);
    vec3 l = toLight / max(d, 0.0001);
    float r = d / uLocalPosRange[i].w;
    float k = clamp(1.0 - r * r, 0.0, 1.0);
    float amount = k * k;
    if (uLocalDirOuter[i].w > -1.5)
      amount *= smoothstep(uLocalDirOuter[i].w, uLocalColorInner[i].w, dot(-l, uLocalDirOuter[i].xyz));
    sum += uLocalColorInner[i].rgb * (max(dot(n, l), 0.0) * amount);
  }
  return sum;
}
#endif

float sunVisibility() {
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = uShadowTexel * (1.0 + 2.0 * (1.0 - abs(vFacing)));
  // One comparison, filtered between the four nearest texels by the sampler.
  float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
  return mix(1.0, lit, uShadowStrength);
}

void main() {
  vec4 base = vColor * texture(uTexture, vUv);
  float sun = (vReceive > 0.5 && vFacing > 0.0) ? sunVisibility() : 1.0;
  vec3 light = vSky + vSun * sun;
#if LOCAL_LIGHTS > 0
  if (vLit > 0.5) light += localLight();
#endif
  vec3 rgb = base.rgb * light;
  if (vLit > 0.5) {
    // Bright sunlit faces roll off instead of clipping, so saturated colours keep their shading.
    vec3 over = max(rgb - 0.8 * base.a, vec3(0.0));
    rgb = min(rgb, vec3(0.8 * base.a)) + 0.2 * base.a * (vec3(1.0) - exp(-over / max(0.2 * base.a, 0.001)));
  }
  // Fog goes by each pixel's own distance: a long road's far corners must not fog its near end.
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorldPos, uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor * base.a, f);
  }
  fragColor = vec4(rgb, base.a);
}
)"};

const Source kShadow{"shadow",
                     R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)",
                     R"(
void main() {
}
)"};

const Source kParticle{"particle",
                       R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
  vUv = aUv;
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
  vWorldPos = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)",
                       R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFog;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = vColor * texture(uTexture, vUv);
  // Far particles fade into the fog rather than taking its colour: they are mostly smoke and sparks.
  if (uFog.z > 0.5) {
    float d = distance(vWorldPos, uCameraPosition);
    c *= 1.0 - clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  }
  fragColor = c;
}
)"};

const Source kUi{"ui",
                 R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)",
                 R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vColor * texture(uTexture, vUv);
}
)"};

std::string meshFragment(int localLights) {
  return "#define LOCAL_LIGHTS " + std::to_string(localLights) + "\n" + kMesh.fragment;
}

const Source* const kAll[4] = {&kMesh, &kShadow, &kParticle, &kUi};

} // namespace lp::shaders
