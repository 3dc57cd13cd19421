#pragma once
// The renderer's shader sources, written once for both GLSL 330 core and GLSL ES 300: the version line
// and precision statements are put in front at run time (ShaderPrefix).
namespace Engine::Shaders {

/// "#version 330 core" for desktop GL; "#version 300 es" with default precisions for OpenGL ES.
const char* ShaderPrefix(bool gles);

/// Forward pass: texture x colour x vertex colour, lit by ambient and one directional light with a
/// shadow map (1 tap hard, 2 x 2 taps soft); alpha cut-out and single-channel (font) textures.
extern const char* const kForwardVertex;
extern const char* const kForwardFragment;
/// Shadow pass: depth only.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;

}  // namespace Engine::Shaders
