#pragma once
// The OpenGL entry points the backend calls. Desktop: the core-profile prototypes, linked from the
// system's libOpenGL (GLVND dispatches them to the context's driver). Android: OpenGL ES 3.0.
// Only the subset both have is used (no glPolygonMode, no GL_QUADS, no GL_CLAMP_TO_BORDER, no BGRA).
#if defined(__ANDROID__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
