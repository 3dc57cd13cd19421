#include "engine/render/Shaders.h"

namespace Engine::Shaders {

// GLSL wants the version directive before anything else, so this text must come first. The ES
// variant also sets precisions, since ES gives sampler2DShadow and fragment floats no default.
const char* ShaderPrefix(bool gles) {
  return gles ? "#version 300 es\n"
                "precision highp float;\n"
                "precision highp int;\n"
                "precision highp sampler2D;\n"
                "precision highp sampler2DShadow;\n"
              : "#version 330 core\n";
}

// Only the shadow lookup uses the shifted position; gl_Position keeps the true one. A zero normal
// is tested for because normalizing it would divide by zero.
const char* const kForwardVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_Color;

uniform mat4 u_Model;
uniform mat3 u_NormalMatrix;
uniform mat4 u_ViewProjection;
uniform mat4 u_LightViewProjection;
uniform vec4 u_MainTexST;        // xy scale, zw offset
uniform float u_ShadowNormalOffset;  // world units

out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
out vec4 v_ShadowCoord;

void main() {
  vec4 world = u_Model * vec4(a_Position, 1.0);
  v_Normal = u_NormalMatrix * a_Normal;
  v_Uv = a_Uv * u_MainTexST.xy + u_MainTexST.zw;
  v_Color = a_Color;
  // Looked up a little off the surface along its normal: no self-shadowing stripes on slopes.
  vec3 n = length(v_Normal) > 0.0 ? normalize(v_Normal) : vec3(0.0);
  v_ShadowCoord = u_LightViewProjection * vec4(world.xyz + n * u_ShadowNormalOffset, 1.0);
  gl_Position = u_ViewProjection * world;
}
)";

const char* const kForwardFragment = R"(
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
in vec4 v_ShadowCoord;

uniform sampler2D u_MainTex;
uniform sampler2DShadow u_ShadowMap;
uniform vec4 u_Color;
uniform int u_AlphaTexture;      // 1: the texture is one channel of coverage (a font atlas)
uniform int u_Lit;
uniform float u_AlphaCutoff;     // below 0: no cut-out
uniform vec3 u_LightDirection;   // where the light travels, world space
uniform vec3 u_LightColor;       // colour x intensity; black without a light
uniform vec3 u_Ambient;
uniform vec4 u_Shadow;           // x on, y strength, z texel size, w soft

out vec4 o_Color;

float ShadowFactor() {
  if (u_Shadow.x < 0.5) return 1.0;
  vec3 p = v_ShadowCoord.xyz / v_ShadowCoord.w * 0.5 + 0.5;
  // Outside the map (beyond the shadow distance): lit. Clamping to the edge would smear the border.
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float lit;
  if (u_Shadow.w > 0.5) {
    // Four bilinear comparisons on a rotated grid: along an edge at any angle they fall at four
    // different distances from it, so the edge glides instead of stepping from texel to texel.
    float d = u_Shadow.z;
    lit = 0.25 * (texture(u_ShadowMap, vec3(p.xy + vec2(-0.25, -0.75) * d, p.z)) +
                  texture(u_ShadowMap, vec3(p.xy + vec2( 0.75, -0.25) * d, p.z)) +
                  texture(u_ShadowMap, vec3(p.xy + vec2( 0.25,  0.75) * d, p.z)) +
                  texture(u_ShadowMap, vec3(p.xy + vec2(-0.75,  0.25) * d, p.z)));
  } else {
    lit = texture(u_ShadowMap, p);
  }
  return mix(1.0, lit, u_Shadow.y);
}

void main() {
  vec4 tex = texture(u_MainTex, v_Uv);
  if (u_AlphaTexture == 1) {
    // Coverage from a glyph atlas. Magnified glyphs would blur: when one texel spans several pixels,
    // the edge is drawn at half coverage over about one pixel instead.
    float a = tex.r;
    float w = fwidth(a);
    if (w > 0.0 && w < 0.5) a = clamp((a - 0.5) / (2.0 * w) + 0.5, 0.0, 1.0);
    tex = vec4(1.0, 1.0, 1.0, a);
  }
  vec4 c = tex * u_Color * v_Color;
  if (c.a < u_AlphaCutoff) discard;
  if (u_Lit == 1) {
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -u_LightDirection), 0.0);
    c.rgb *= u_Ambient + u_LightColor * diffuse * ShadowFactor();
  }
  o_Color = c;
}
)";

// Position sits at location 0 as in the forward pass, so the same vertex layout serves both.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 u_Model;
uniform mat4 u_LightViewProjection;
void main() { gl_Position = u_LightViewProjection * u_Model * vec4(a_Position, 1.0); }
)";

// Empty on purpose: depth is written without any fragment output.
const char* const kDepthFragment = R"(
void main() {}
)";

}  // namespace Engine::Shaders
