#include "engine/render/GlBackend.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture2D.h"

namespace Engine {
namespace {

// Shared by all backends and GPU copies in the process. The counter starts at 1 and the first
// Initialize raises it to 2 through Shutdown, so copies made then carry 2. A later Shutdown makes
// it 3 and the next Initialize 4, and the old copies no longer match.
uint64_t g_Generation = 1;
bool g_Live = false;

// A GPU copy made under one context generation; deleted with its asset only while that context lives.
struct GlResource : Detail::GpuResource {
  uint64_t generation = g_Generation;
  // Both tests count: the flag covers the time between Shutdown and Initialize, the number covers
  // a later context, where the same GL names may belong to other objects.
  bool Live() const { return g_Live && generation == g_Generation; }
};

struct GlMesh : GlResource {
  GLuint vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  ~GlMesh() override {
    if (!Live()) return;
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
  }
};

struct GlTexture : GlResource {
  GLuint id = 0;
  ~GlTexture() override {
    if (Live()) glDeleteTextures(1, &id);
  }
};

struct GlTarget : GlResource {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  ~GlTarget() override {
    if (!Live()) return;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
  }
};

// Null means that the caller must create the copy: the slot is empty or its copy is stale. The
// cast is unchecked, so a slot must hold only the one resource type that belongs to its asset.
template <typename T>
T* Current(Detail::GpuSlot& slot) {
  auto* r = static_cast<T*>(slot.resource.get());
  return r && r->Live() ? r : nullptr;
}

// Interleaved layout of the vertex buffer, 36 bytes per vertex (12 + 12 + 8 + 4). MeshVao takes
// the attribute offsets and the stride from this struct, so a changed field needs its attribute
// changed there too.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};

// Rounds to the nearest byte instead of cutting off: 0.5 gives 127.5 and becomes 128. Clamping
// first keeps values such as 1.5 from wrapping around in the cast.
uint8_t ColorByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// Returns 0 after logging the failure, with nothing left to free. GL joins the prefix and the body
// into one source, which lets the same body serve desktop GL and GLES.
GLuint CompileStage(GLenum stage, const char* prefix, const char* body, const char* name) {
  GLuint s = glCreateShader(stage);
  const char* parts[2] = {prefix, body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("Shader '{}' ({}) does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

uint64_t GlBackend::generation() { return g_Generation; }

GlBackend::~GlBackend() { Shutdown(); }

bool GlBackend::Build(Program& p, const char* vs, const char* fs, const char* name) {
  const char* prefix = Shaders::ShaderPrefix(m_Gles);
  GLuint v = CompileStage(GL_VERTEX_SHADER, prefix, vs, name);
  GLuint f = CompileStage(GL_FRAGMENT_SHADER, prefix, fs, name);
  // Both stages are compiled before this test, so one run logs the errors of both. Whichever stage
  // did compile still has to be deleted.
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, v);
  glAttachShader(p.id, f);
  glLinkProgram(p.id);
  // The linked program no longer needs the shader objects. While attached they are only marked for
  // deletion, and they go away with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
    Log::Error("Shader '{}' does not link: {}", name, log);
    glDeleteProgram(p.id);
    p.id = 0;
    return false;
  }
  Locate(p);
  return true;
}

// Valid only after a successful link, since linking assigns the locations. A name the program
// doesn't use gives -1, which glUniform calls silently ignore, so both programs can share this one
// table.
void GlBackend::Locate(Program& p) {
  auto at = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.model = at("u_Model");
  p.normalMatrix = at("u_NormalMatrix");
  p.viewProjection = at("u_ViewProjection");
  p.lightViewProjection = at("u_LightViewProjection");
  p.mainTexST = at("u_MainTexST");
  p.shadowNormalOffset = at("u_ShadowNormalOffset");
  p.mainTex = at("u_MainTex");
  p.shadowMap = at("u_ShadowMap");
  p.color = at("u_Color");
  p.alphaTexture = at("u_AlphaTexture");
  p.lit = at("u_Lit");
  p.alphaCutoff = at("u_AlphaCutoff");
  p.lightDirection = at("u_LightDirection");
  p.lightColor = at("u_LightColor");
  p.ambient = at("u_Ambient");
  p.shadow = at("u_Shadow");
}

bool GlBackend::Initialize(bool gles) {
  // Starting over drops the programs and shadow map of an earlier Initialize and moves to a new
  // generation.
  Shutdown();
  m_Gles = gles;
  // Set before the programs are built: if the second one fails, Shutdown deletes the first only
  // while this flag is on.
  g_Live = true;
  if (!Build(m_Forward, Shaders::kForwardVertex, Shaders::kForwardFragment, "Forward") ||
      !Build(m_Depth, Shaders::kDepthVertex, Shaders::kDepthFragment, "ShadowDepth")) {
    Shutdown();
    return false;
  }
  // Sampler units are stored in the program, so setting them once is enough: colour texture on
  // unit 0, shadow map on unit 1. glUniform writes to the program in use, hence the bind.
  glUseProgram(m_Forward.id);
  glUniform1i(m_Forward.mainTex, 0);
  glUniform1i(m_Forward.shadowMap, 1);
  glUseProgram(0);
  // Meshes wind clockwise seen from the front in the engine's left-handed world; the view matrix
  // mirrors z for GL, which leaves front faces clockwise on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  // Rows are tightly packed. With GL's default alignment of 4, an Alpha8 texture 3 pixels wide
  // would be read as 4 bytes per row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  m_Ready = true;
  return true;
}

// Needs the context still current, because it deletes GL objects. Calling it twice is harmless:
// the ids are zero by then, and only the generation moves on.
void GlBackend::Shutdown() {
  if (g_Live) {
    if (m_Forward.id) glDeleteProgram(m_Forward.id);
    if (m_Depth.id) glDeleteProgram(m_Depth.id);
    if (m_ShadowFbo) glDeleteFramebuffers(1, &m_ShadowFbo);
    if (m_ShadowTex) glDeleteTextures(1, &m_ShadowTex);
  }
  m_Forward = {};
  m_Depth = {};
  m_ShadowFbo = m_ShadowTex = 0;
  m_ShadowSize = 0;
  m_HaveShadow = false;
  m_Ready = false;
  // Copies still held by assets belong to the context that is going away: never touch them again.
  ++g_Generation;
  g_Live = false;
}

// Uploads on first use or when the mesh's version has changed; otherwise returns the cached array
// without binding it, so callers bind it themselves. An index count of 0 tells them to skip the
// draw.
unsigned GlBackend::MeshVao(const Mesh& mesh, int& indexCount) {
  Detail::GpuSlot& slot = mesh.gpu();
  GlMesh* gm = Current<GlMesh>(slot);
  if (gm && slot.version == mesh.version()) {
    indexCount = gm->indexCount;
    return gm->vao;
  }
  if (!gm) {
    auto made = std::make_unique<GlMesh>();
    glGenVertexArrays(1, &made->vao);
    glGenBuffers(1, &made->vbo);
    glGenBuffers(1, &made->ibo);
    glBindVertexArray(made->vao);
    glBindBuffer(GL_ARRAY_BUFFER, made->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made->ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    gm = made.get();
    slot.resource = std::move(made);
  } else {
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so the
    // vertex buffer is bound by hand before the refill.
    glBindVertexArray(gm->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm->vbo);
  }
  const auto& p = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& c = mesh.colors();
  // The position count sets the vertex count, and the loop reads the other three arrays at the
  // same indices, so each needs at least as many entries.
  std::vector<Vertex> verts(p.size());
  for (size_t i = 0; i < p.size(); ++i) {
    Vertex& v = verts[i];
    v = {{p[i].x, p[i].y, p[i].z}, {n[i].x, n[i].y, n[i].z}, {uv[i].x, uv[i].y},
         {ColorByte(c[i].r), ColorByte(c[i].g), ColorByte(c[i].b), ColorByte(c[i].a)}};
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
  const auto& t = mesh.triangles();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.size() * sizeof(uint32_t)), t.data(), GL_STATIC_DRAW);
  gm->indexCount = static_cast<int>(t.size());
  slot.version = mesh.version();
  indexCount = gm->indexCount;
  return gm->vao;
}

// An upload binds the texture on whichever unit is active, while a cached copy binds nothing. The
// id stays the same across re-uploads because the storage is replaced in place.
unsigned GlBackend::Texture(const Texture2D& tex) {
  Detail::GpuSlot& slot = tex.gpu();
  GlTexture* gt = Current<GlTexture>(slot);
  if (gt && slot.version == tex.version()) return gt->id;
  if (!gt) {
    auto made = std::make_unique<GlTexture>();
    glGenTextures(1, &made->id);
    gt = made.get();
    slot.resource = std::move(made);
  }
  glBindTexture(GL_TEXTURE_2D, gt->id);
  // Alpha8 data goes into the red channel alone; DrawItems sets u_AlphaTexture so that the shader
  // can tell.
  const bool alpha = tex.format() == Texture2D::Format::Alpha8;
  glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, tex.width(), tex.height(), 0, alpha ? GL_RED : GL_RGBA,
               GL_UNSIGNED_BYTE, tex.pixels().data());
  const bool mips = tex.filterMode() == Texture2D::FilterMode::Trilinear;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  // Magnification has no mipmap modes, so Trilinear uses plain linear here. Without mipmaps the
  // minifying filter must not ask for them either: GL's default does, and a texture with level 0
  // alone would then count as incomplete.
  const GLint mag = tex.filterMode() == Texture2D::FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  const GLint wrap = tex.wrapMode() == Texture2D::WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  slot.version = tex.version();
  return gt->id;
}

void GlBackend::BindTarget(const RenderTexture* target, int& width, int& height) {
  if (!target) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  Detail::GpuSlot& slot = target->gpu();
  GlTarget* gt = Current<GlTarget>(slot);
  if (!gt || gt->width != target->width() || gt->height != target->height()) {
    auto made = std::make_unique<GlTarget>();
    made->width = target->width();
    made->height = target->height();
    glGenTextures(1, &made->color);
    glBindTexture(GL_TEXTURE_2D, made->color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, made->width, made->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &made->depth);
    glBindRenderbuffer(GL_RENDERBUFFER, made->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, made->width, made->height);
    glGenFramebuffers(1, &made->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, made->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, made->color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, made->depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("Render texture '{}' ({} x {}) cannot be drawn into", target->name(), made->width, made->height);
    gt = made.get();
    target->SetNativeColorTexture(made->color);
    slot.resource = std::move(made);
    slot.version = target->version();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, gt->fbo);
  width = gt->width;
  height = gt->height;
}

// The scissor left on by BeginView has to go, or overlays would be clipped to the last camera's
// rectangle. Nothing is cleared, so the 3D image stays underneath.
void GlBackend::BindScreen(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
}

// glClear obeys the scissor and the write masks. Setting the scissor first keeps a camera with a
// partial rectangle from erasing its neighbours, and the masks are opened so that the clear takes
// effect. Fractions of a pixel are cut off.
void GlBackend::BeginView(const Vector4& r, int clear, const Color& color) {
  const GLint x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
  const GLsizei w = static_cast<GLsizei>(r.z), h = static_cast<GLsizei>(r.w);
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (clear == 0) {
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (clear == 1) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

// Keeps the existing map while the size stays the same; a new size replaces both the texture and
// the framebuffer.
void GlBackend::EnsureShadowMap(int size) {
  if (m_ShadowTex && m_ShadowSize == size) return;
  if (m_ShadowFbo) glDeleteFramebuffers(1, &m_ShadowFbo);
  if (m_ShadowTex) glDeleteTextures(1, &m_ShadowTex);
  glGenTextures(1, &m_ShadowTex);
  glBindTexture(GL_TEXTURE_2D, m_ShadowTex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Compare in the sampler (sampler2DShadow) with bilinear weights: each tap is already smooth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &m_ShadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_ShadowTex, 0);
  // There is no colour attachment, so drawing and reading colour are switched off. The framebuffer
  // object stores this setting.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("The shadow map ({} texels) cannot be drawn into: shadows are off", size);
  m_ShadowSize = size;
}

void GlBackend::RenderShadowMap(const std::vector<DrawItem>& casters, const Matrix4x4& lightViewProjection, int size,
                                FrameStats& stats) {
  EnsureShadowMap(size);
  glBindFramebuffer(GL_FRAMEBUFFER, m_ShadowFbo);
  glViewport(0, 0, size, size);
  // A scissor left from an earlier view would limit both the clear and the casters to that
  // rectangle.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Both faces cast (floors and walls are often single planes); the offset keeps lit faces out of
  // their own shadow.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Adds 1.5 times the polygon's depth slope plus 3 of the smallest depth steps, so surfaces steep
  // to the light are pushed back further.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(m_Depth.id);
  glUniformMatrix4fv(m_Depth.lightViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  for (const DrawItem& item : casters) {
    int count = 0;
    GLuint vao = MeshVao(*item.mesh, count);
    if (count == 0) continue;
    glBindVertexArray(vao);
    glUniformMatrix4fv(m_Depth.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats.shadowDrawCalls;
  }
  // Left on, the offset would shift depths in the forward pass too. Culling may stay off, because
  // DrawItems sets it again for its first drawn item.
  glDisable(GL_POLYGON_OFFSET_FILL);
  m_HaveShadow = true;
}

// Draws in list order, so the caller's sorting decides the result. Transparent items are tested
// against depth but don't write it: opaque surfaces hide them, yet they don't hide each other. An
// empty list returns before any state changes.
void GlBackend::DrawItems(const std::vector<DrawItem>& items, const RenderView& view, const LightingState& light,
                          bool transparent, FrameStats& stats) {
  if (items.empty()) return;
  glUseProgram(m_Forward.id);
  glEnable(GL_DEPTH_TEST);
  if (transparent) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage stays right: half-transparent over
    // opaque gives 0.5 + 1 × 0.5 = 1. With the colour factors it would be 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glUniformMatrix4fv(m_Forward.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniformMatrix4fv(m_Forward.lightViewProjection, 1, GL_FALSE, glm::value_ptr(light.lightViewProjection));
  glUniform3fv(m_Forward.lightDirection, 1, glm::value_ptr(light.direction));
  glUniform3fv(m_Forward.lightColor, 1, glm::value_ptr(light.color));
  glUniform3fv(m_Forward.ambient, 1, glm::value_ptr(light.ambient));
  glUniform1f(m_Forward.shadowNormalOffset, light.shadowNormalOffset);
  // The light may ask for shadows before a map has been drawn since Initialize; then they stay
  // off.
  const bool shadows = light.shadows && m_HaveShadow;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? m_ShadowTex : 0);
  // Unit 0 must be active before the loop, because Texture() may upload and bind there; on unit 1
  // it would displace the shadow map.
  glActiveTexture(GL_TEXTURE0);

  // Both trackers start at values that match no real state, so the first drawn item sets culling
  // and texture. After that, GL is called only on a change.
  int cull = -1;  // unknown
  GLuint boundTexture = ~0u;
  for (const DrawItem& item : items) {
    int count = 0;
    GLuint vao = MeshVao(*item.mesh, count);
    if (count == 0) continue;
    const Material& m = *item.material;
    const bool twoSided = item.doubleSided || m.m_DoubleSided;
    if (int want = twoSided ? 0 : 1; want != cull) {
      if (want) glEnable(GL_CULL_FACE);
      else glDisable(GL_CULL_FACE);
      cull = want;
    }
    // The item's own texture wins over the material's, and the shared white one fills in when
    // neither exists.
    const Texture2D* tex = item.texture ? item.texture : m.mainTexture() ? m.mainTexture().get() : nullptr;
    if (!tex) tex = Texture2D::whiteTexture().get();
    GLuint texId = Texture(*tex);
    if (texId != boundTexture) {
      glBindTexture(GL_TEXTURE_2D, texId);
      boundTexture = texId;
    }
    // Scale in xy, offset in zw. The material's tiling applies only to its own texture; an item's
    // texture uses its UVs unchanged.
    const Vector4 st = item.texture ? Vector4(1, 1, 0, 0)
                                    : Vector4(m.mainTextureScale(), m.mainTextureOffset());
    const Color c = m.color();
    glUniform4f(m_Forward.color, c.r * item.tint.r, c.g * item.tint.g, c.b * item.tint.b, c.a * item.tint.a);
    glUniform4fv(m_Forward.mainTexST, 1, glm::value_ptr(st));
    glUniform1i(m_Forward.alphaTexture, tex->format() == Texture2D::Format::Alpha8 ? 1 : 0);
    glUniform1i(m_Forward.lit, m.m_Lit && !item.unlit ? 1 : 0);
    // Modes other than Cutout send -1, which lies below the 0 to 1 range of alpha.
    glUniform1f(m_Forward.alphaCutoff, m.renderMode() == Material::RenderMode::Cutout ? m.m_AlphaCutoff : -1.0f);
    // Packed as on/off, strength, texel size, soft or hard; the first part is decided per item.
    glUniform4f(m_Forward.shadow, shadows && item.receiveShadows ? 1.0f : 0.0f, light.shadowStrength, light.shadowTexel,
                light.softShadows ? 1.0f : 0.0f);
    glUniformMatrix4fv(m_Forward.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // multiplies a normal's x by 0.5.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(m_Forward.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += count / 3;
  }
  // Unbinding keeps a later index buffer bind from changing the last mesh's vertex array. Depth
  // writes come back on because a depth clear does nothing while they are masked.
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Reads whatever framebuffer is bound, so bind the wanted one first. The buffer is resized to 4
// bytes per pixel, 8,294,400 for 1920 x 1080; the cast makes the product size_t.
void GlBackend::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) {
  rgba.resize(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

// Blocks until the GPU has completed all commands issued so far.
void GlBackend::Finish() { glFinish(); }

}  // namespace Engine
