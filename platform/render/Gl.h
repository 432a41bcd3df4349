/*
 * Keeps one list of OpenGL functions and expands it through small macros, so the declarations here
 * and the definitions and loading in Gl.cpp cannot drift apart. Each entry becomes one global
 * function pointer in lp::gl, shared by every source that includes this header. The pointers start
 * out null, and load fills them in list order, stopping at the first name for which the loader
 * returns null. So load has to return true, with a GL context current, before anything is called
 * through them. Calling load again overwrites the same pointers, as there is a single set for the
 * whole program.
 */
#pragma once
// The OpenGL entry points the renderer uses, loaded once at start-up through the window's proc-address
// function (our own loader: no GL prototypes are linked). Only functions shared by OpenGL 3.3 core and
// OpenGL ES 3.0 are listed, so the same calls serve the desktop and a WebGL 2 build.
//
// Renderer sources say `using namespace lp::gl;` and call the functions by their usual names.

#include <GL/glcorearb.h>

#include <string>

// X is a macro taking a pointer type and a function name. X(PFNGLCLEARPROC, glClear), for example,
// turns into an extern declaration below, a null definition in Gl.cpp, and a lookup of "glClear"
// in load. The name is passed to the loader as text, so it must be spelled exactly as OpenGL
// spells it, and the type must be the one for that function, because load casts the address
// without checking. Every entry is required: adding one that a context lacks makes load fail
// there. Each line but the last needs its closing backslash, or the list ends early.
#define LP_GL_FUNCTIONS(X)                                                                                   \
  X(PFNGLGETSTRINGPROC, glGetString)                                                                         \
  X(PFNGLGETERRORPROC, glGetError)                                                                           \
  X(PFNGLVIEWPORTPROC, glViewport)                                                                           \
  X(PFNGLSCISSORPROC, glScissor)                                                                             \
  X(PFNGLCLEARPROC, glClear)                                                                                 \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                                                       \
  X(PFNGLENABLEPROC, glEnable)                                                                               \
  X(PFNGLDISABLEPROC, glDisable)                                                                             \
  X(PFNGLBLENDFUNCPROC, glBlendFunc)                                                                         \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                                                         \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                         \
  X(PFNGLCULLFACEPROC, glCullFace)                                                                           \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                                                         \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                                                 \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                     \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                                                       \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                                   \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                                                 \
  X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                                                     \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                       \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                                 \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                       \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                                                       \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                                                 \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                             \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                       \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                             \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                             \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                     \
  X(PFNGLCREATESHADERPROC, glCreateShader)                                                                   \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                   \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                                 \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                     \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                           \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                   \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                                 \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                   \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                     \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                   \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                         \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                                 \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                       \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                       \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                                                         \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                                                         \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                                                                         \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                                                                         \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                                                                         \
  X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                                                           \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                                           \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                     \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                               \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                     \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                                 \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                       \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                                 \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                                               \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                             \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                       \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                             \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                                   \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                                             \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                               \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                                           \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                                     \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                                           \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                                     \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                                             \
  X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                                                     \
  X(PFNGLREADBUFFERPROC, glReadBuffer)

namespace lp::gl {

// extern makes each entry a declaration only. Without it, every source including this header would
// define its own copy of the pointers and the program would not link. The semicolon belongs to the
// macro because the list puts no separator between entries. The pointer types come from
// glcorearb.h, which declares the functions themselves only when GL_GLEXT_PROTOTYPES is defined.
// Leave that undefined: with a global glClear beside this one, a plain call under the using
// directive would be ambiguous. The helper macro is undefined after use, while LP_GL_FUNCTIONS
// stays defined for Gl.cpp to expand twice more.
#define LP_GL_DECLARE(type, name) extern type name;
// Expanded inside the namespace, so the full name is lp::gl::glClear and the pointer does not
// clash at link time with a function of that name in a system GL library. A call such as
// glClear(mask) reads the pointer and calls through it, so the source looks like ordinary GL, but
// calling while the pointer is null is undefined behaviour. Judge readiness by what load returned,
// not by testing one pointer: after a failed load the entries ahead of the missing one are already
// set. On Windows the addresses can depend on the context, so a new context calls for another
// load.
LP_GL_FUNCTIONS(LP_GL_DECLARE)
#undef LP_GL_DECLARE

/// Looks up a GL function by name in the current context (SDL_GL_GetProcAddress on the desktop).
using ProcLoader = void* (*)(const char* name);

/// Loads every listed function; false with the name of the first one the context lacks.
bool load(ProcLoader loader, std::string& missing);

} // namespace lp::gl
