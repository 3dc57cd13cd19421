#pragma once
// The OpenGL half of the renderer (private to engine/render): shader programs, uploads of meshes,
// textures and render targets into their assets' GPU slots, the shadow map, and the draw loops. Every
// call needs the window's context current. GPU copies made under one context are never used or deleted
// under another: each knows the context generation it was made in.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderQueue.h"

namespace Engine {

class RenderTexture;

/// The light as the forward pass uses it.
struct LightingState {
  Vector3 direction{0, -1, 0};
  Vector3 color{0, 0, 0};  // colour x intensity; zero without a light
  Vector3 ambient{0.35f, 0.37f, 0.42f};
  bool shadows = false;
  bool softShadows = true;
  float shadowStrength = 1;
  Matrix4x4 lightViewProjection{1.0f};
  float shadowTexel = 0;         // in shadow-map uv
  float shadowNormalOffset = 0;  // world units
};

class GlBackend {
 public:
  GlBackend() = default;
  ~GlBackend();
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  /// Compiles the programs; false (logged) when a shader does not compile or link.
  bool Initialize(bool gles);
  /// Frees what the backend owns and retires every GPU copy made so far.
  void Shutdown();
  bool ready() const { return m_Ready; }

  /// Binds the screen (null) or a render texture; its size goes to width and height.
  void BindTarget(const RenderTexture* target, int& width, int& height);
  /// Viewport and scissor to a pixel rect; clears colour and depth, depth alone, or nothing (0, 1, 2).
  void BeginView(const Vector4& pixelRect, int clear, const Color& color);

  /// Draws the casters into the shadow map of `size` texels for the light's view-projection.
  void RenderShadowMap(const std::vector<DrawItem>& casters, const Matrix4x4& lightViewProjection, int size,
                       FrameStats& stats);
  /// Draws opaque (sorted) then transparent (sorted) items.
  void DrawItems(const std::vector<DrawItem>& items, const RenderView& view, const LightingState& light,
                 bool transparent, FrameStats& stats);
  /// Back to the screen with a full viewport (for overlays drawn after the 3D pass).
  void BindScreen(int width, int height);

  /// Reads the bound framebuffer's colour: RGBA rows, bottom row first.
  void ReadPixels(int width, int height, std::vector<uint8_t>& rgba);
  void Finish();

  /// The generation of the live context (GPU copies of other generations are stale).
  static uint64_t generation();

 private:
  struct Program {
    unsigned id = 0;
    int model = -1, normalMatrix = -1, viewProjection = -1, lightViewProjection = -1, mainTexST = -1,
        shadowNormalOffset = -1, mainTex = -1, shadowMap = -1, color = -1, alphaTexture = -1, lit = -1,
        alphaCutoff = -1, lightDirection = -1, lightColor = -1, ambient = -1, shadow = -1;
  };
  bool Build(Program& p, const char* vs, const char* fs, const char* name);
  void Locate(Program& p);
  unsigned MeshVao(const Mesh& mesh, int& indexCount);
  unsigned Texture(const Texture2D& tex);
  void EnsureShadowMap(int size);

  bool m_Ready = false;
  bool m_Gles = false;
  Program m_Forward, m_Depth;
  unsigned m_ShadowFbo = 0, m_ShadowTex = 0;
  int m_ShadowSize = 0;
  bool m_HaveShadow = false;
};

}  // namespace Engine
