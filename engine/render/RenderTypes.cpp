/*
 * Gives the type registry the names by which data refers to the rendering enums, structs, assets
 * and components, and hooks the PNG and TTF loaders into Resources. Enums come first and
 * components last, and Renderer is registered ahead of the types that name it as their base.
 * Fields bind a name straight to a data member, while Mesh takes its arrays through functions of
 * its own. One call does it all.
 */
#include "engine/render/RenderTypes.h"

#include "engine/data/Resources.h"
#include "engine/core/Transform.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture2D.h"

namespace Engine {

// A quoted name is independent of the C++ identifier beside it: renaming a member means changing
// only the pointer, while changing the string breaks the match with data saved under the old name.
void RegisterRenderTypes() {
  using R = TypeRegistry;
  // The numbers are written out by hand instead of being taken from the enumerators, so inserting
  // or reordering a value in one of these enums needs the same change here.
  R::RegisterEnum<Camera::ClearFlags>({{"SolidColor", 0}, {"Depth", 1}, {"Nothing", 2}});
  R::RegisterEnum<PrimitiveType>(
      {{"None", 0}, {"Cube", 1}, {"Sphere", 2}, {"Capsule", 3}, {"Cylinder", 4}, {"Plane", 5}, {"Quad", 6}});
  R::RegisterEnum<Material::RenderMode>({{"Opaque", 0}, {"Cutout", 1}, {"Transparent", 2}});
  R::RegisterEnum<SpriteRenderer::DrawMode>({{"Simple", 0}, {"Sliced", 1}});
  R::RegisterEnum<TextAlignment>({{"Left", 0}, {"Center", 1}, {"Right", 2}});
  // The same names the UI registers: labels and UI text share these enums.
  R::RegisterEnum<TextAnchor>({{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
                               {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
                               {"LowerRight", 8}});
  // BoldAndItalic is 3, the sum of Bold (1) and Italic (2), so the values can also be read as two
  // bits.
  R::RegisterEnum<FontStyle>({{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}});
  R::RegisterEnum<Light::LightType>({{"Directional", 0}});
  R::RegisterEnum<Light::LightShadows>({{"None", 0}, {"Hard", 1}, {"Soft", 2}});

  R::RegisterStruct<Bounds>("Bounds").Field("m_Center", &Bounds::center).Field("m_Extents", &Bounds::extents);

  // Assets.
  R::Register<Texture2D>("Engine.Texture2D");
  // Neither Texture2D nor Font lists any field: their contents come from files, through the .png
  // and .ttf loaders registered at the end.
  R::Register<Font>("Engine.Font");
  // The raw members are bound, so out-of-range sizes are stored as written and limited on reading:
  // an m_Width of 5000 makes width() return 4096, and 0 makes it return 1.
  R::Register<RenderTexture>("Engine.RenderTexture")
      .Field("m_Width", &RenderTexture::m_Width)
      .Field("m_Height", &RenderTexture::m_Height);
  R::Register<Material>("Engine.Material")
      .Field("m_Color", &Material::m_Color)
      .Field("m_MainTexture", &Material::m_MainTexture)
      .Field("m_MainTextureOffset", &Material::m_MainTextureOffset)
      .Field("m_MainTextureScale", &Material::m_MainTextureScale)
      .Field("m_RenderMode", &Material::m_RenderMode)
      .Field("m_AlphaCutoff", &Material::m_AlphaCutoff)
      .Field("m_Lit", &Material::m_Lit)
      .Field("m_DoubleSided", &Material::m_DoubleSided);
  using Floats = std::vector<float>;
  // Properties, not fields: each array is handed to a Mesh function, so Mesh stays in charge of
  // how it stores the data. Only setters are given, and the data supplies flat number lists:
  // floats for the vertex attributes, unsigned 32-bit integers for the indices.
  R::Register<Mesh>("Engine.Mesh")
      .Property<Floats>("m_Positions", [](Mesh& m, const Floats& v) { m.SetPositionsFlat(v); })
      .Property<Floats>("m_Normals", [](Mesh& m, const Floats& v) { m.SetNormalsFlat(v); })
      .Property<Floats>("m_Uvs", [](Mesh& m, const Floats& v) { m.SetUvsFlat(v); })
      .Property<Floats>("m_Colors", [](Mesh& m, const Floats& v) { m.SetColorsFlat(v); })
      .Property<std::vector<uint32_t>>("m_Indices",
                                       [](Mesh& m, const std::vector<uint32_t>& v) { m.SetIndicesFlat(v); });
  R::Register<Sprite>("Engine.Sprite")
      .Field("m_Texture", &Sprite::m_Texture)
      .Field("m_Rect", &Sprite::m_Rect)
      .Field("m_Pivot", &Sprite::m_Pivot)
      .Field("m_PixelsPerUnit", &Sprite::m_PixelsPerUnit)
      .Field("m_Border", &Sprite::m_Border);

  // Structs are registered under bare names, like Bounds above, whereas assets and components
  // carry the Engine prefix.
  R::RegisterStruct<SkinnedMeshPart>("SkinnedMeshPart")
      .Field("m_Mesh", &SkinnedMeshPart::m_Mesh)
      .Field("m_Primitive", &SkinnedMeshPart::m_Primitive)
      .Field("m_Bone", &SkinnedMeshPart::m_Bone)
      .Field("m_Position", &SkinnedMeshPart::m_Position)
      .Field("m_Rotation", &SkinnedMeshPart::m_Rotation)
      .Field("m_Scale", &SkinnedMeshPart::m_Scale)
      .Field("m_Material", &SkinnedMeshPart::m_Material);

  // Components.
  R::Register<Camera>("Engine.Camera")
      .Field("m_FieldOfView", &Camera::m_FieldOfView)
      .Field("m_NearClipPlane", &Camera::m_NearClipPlane)
      .Field("m_FarClipPlane", &Camera::m_FarClipPlane)
      .Field("m_Orthographic", &Camera::m_Orthographic)
      .Field("m_OrthographicSize", &Camera::m_OrthographicSize)
      .Field("m_ClearFlags", &Camera::m_ClearFlags)
      .Field("m_BackgroundColor", &Camera::m_BackgroundColor)
      .Field("m_CullingMask", &Camera::m_CullingMask)
      .Field("m_Depth", &Camera::m_Depth)
      .Field("m_Rect", &Camera::m_Rect)
      .Field("m_TargetTexture", &Camera::m_TargetTexture);
  R::Register<Light>("Engine.Light")
      .Field("m_Type", &Light::m_Type)
      .Field("m_Color", &Light::m_Color)
      .Field("m_Intensity", &Light::m_Intensity)
      .Field("m_Shadows", &Light::m_Shadows)
      .Field("m_ShadowStrength", &Light::m_ShadowStrength)
      .Field("m_ShadowBias", &Light::m_ShadowBias)
      .Field("m_CullingMask", &Light::m_CullingMask);
  R::Register<SceneLighting>("Engine.SceneLighting")
      .Field("m_AmbientLight", &SceneLighting::m_AmbientLight)
      .Field("m_ShadowDistance", &SceneLighting::m_ShadowDistance);
  R::Register<MeshFilter>("Engine.MeshFilter")
      .Field("m_Mesh", &MeshFilter::m_Mesh)
      .Field("m_Primitive", &MeshFilter::m_Primitive);
  // Renderer has pure virtual methods and cannot be created itself; it is registered so that the
  // four types below can take over these fields through Base. Writing m_Material directly leaves
  // m_OwnsMaterial false, so a loaded material counts as shared and material() copies it before
  // handing it out.
  R::Register<Renderer>("Engine.Renderer")
      .Field("m_Material", &Renderer::m_Material)
      .Field("m_CastShadows", &Renderer::m_CastShadows)
      .Field("m_ReceiveShadows", &Renderer::m_ReceiveShadows)
      .Field("m_SortingLayerName", &Renderer::m_SortingLayerName)
      .Field("m_SortingOrder", &Renderer::m_SortingOrder);
  R::Register<MeshRenderer>("Engine.MeshRenderer").Base<Renderer>();
  R::Register<SkinnedMeshRenderer>("Engine.SkinnedMeshRenderer")
      .Base<Renderer>()
      .Field("m_Bones", &SkinnedMeshRenderer::m_Bones)
      .Field("m_RootBone", &SkinnedMeshRenderer::m_RootBone)
      .Field("m_Parts", &SkinnedMeshRenderer::m_Parts)
      .Field("m_LocalBounds", &SkinnedMeshRenderer::m_LocalBounds);
  R::Register<SpriteRenderer>("Engine.SpriteRenderer")
      .Base<Renderer>()
      .Field("m_Sprite", &SpriteRenderer::m_Sprite)
      .Field("m_Color", &SpriteRenderer::m_Color)
      .Field("m_FlipX", &SpriteRenderer::m_FlipX)
      .Field("m_FlipY", &SpriteRenderer::m_FlipY)
      .Field("m_DrawMode", &SpriteRenderer::m_DrawMode)
      .Field("m_Size", &SpriteRenderer::m_Size)
      .Field("m_Billboard", &SpriteRenderer::m_Billboard);
  R::Register<TextMesh>("Engine.TextMesh")
      .Base<Renderer>()
      .Field("m_Text", &TextMesh::m_Text)
      .Field("m_Font", &TextMesh::m_Font)
      .Field("m_FontSize", &TextMesh::m_FontSize)
      .Field("m_FontStyle", &TextMesh::m_FontStyle)
      .Field("m_CharacterSize", &TextMesh::m_CharacterSize)
      .Field("m_LineSpacing", &TextMesh::m_LineSpacing)
      .Field("m_Anchor", &TextMesh::m_Anchor)
      .Field("m_Alignment", &TextMesh::m_Alignment)
      .Field("m_Color", &TextMesh::m_Color);

  // The local is typed as Asset so that the lambda returns the base pointer; a null result stays
  // null through the conversion. Only the file path is used, not the resource path.
  Resources::RegisterLoader(".png", [](const std::string& resourcePath, const std::string& file) {
    std::shared_ptr<Asset> t = Texture2D::LoadPng(file);
    return t;
  });
  Resources::RegisterLoader(".ttf", [](const std::string& resourcePath, const std::string& file) {
    std::shared_ptr<Asset> f = Font::LoadTtf(file);
    return f;
  });
}

}  // namespace Engine
