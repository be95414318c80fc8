// The OpenGL entry points the renderer uses, loaded at run time.
//
// Promises: only functions present in both OpenGL 3.3 core and OpenGL ES 3.0,
// so one code path serves the desktop and the phone target. Load() resolves
// them through the window system (SDL) after a context is current; nothing
// here links against libGL. Internal to engine/render.
#pragma once

#include <string>

#include <GL/glcorearb.h>

#include "engine/base/result.h"

// The one list behind every entry point: the macro passed as X is applied to each row, here to
// declare the pointers and in gl_api.cpp to define and load them. A row such as X(PFNGLCLEARPROC,
// Clear) becomes a pointer named Clear, looked up as "glClear". Adding a function therefore takes
// one row. A misspelt name shows only at run time, when Load fails on it, and a wrong type is
// hidden by the cast in Load, so the two columns must match. Each row but the last ends in a
// backslash.
#define SF_GL_FUNCTIONS(X)                                              \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                              \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                    \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                          \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                        \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                  \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                          \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                      \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                          \
  X(PFNGLBUFFERDATAPROC, BufferData)                                    \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                              \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)            \
  X(PFNGLCLEARPROC, Clear)                                              \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                    \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                              \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                              \
  X(PFNGLCREATESHADERPROC, CreateShader)                                \
  X(PFNGLCULLFACEPROC, CullFace)                                        \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                              \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                    \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                              \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                  \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                            \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                    \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                      \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                      \
  X(PFNGLDISABLEPROC, Disable)                                          \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                                    \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)              \
  X(PFNGLENABLEPROC, Enable)                                            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)          \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)          \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                \
  X(PFNGLFRONTFACEPROC, FrontFace)                                      \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                    \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                            \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                          \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                        \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                  \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                          \
  X(PFNGLGETERRORPROC, GetError)                                        \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                  \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                      \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                        \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                  \
  X(PFNGLGETSTRINGPROC, GetString)                                      \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                    \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                  \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                  \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                    \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                    \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLSCISSORPROC, Scissor)                                          \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                    \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                              \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                              \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                      \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                      \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                      \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                      \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                        \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                    \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                  \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                  \
  X(PFNGLVIEWPORTPROC, Viewport)

namespace engine::render::gl {

// Turns a row into a declaration, for example extern PFNGLCLEARPROC Clear; inside the gl
// namespace. The extern matters: without it each source file that includes this header would
// define its own copy of the pointer, and the linker would report duplicates. The definitions are
// made from the same list in gl_api.cpp, so the two cannot drift apart. Callers write
// gl::Clear(...) and the call goes through the pointer. The semicolon is part of the macro, which
// is why the list itself has none.
#define SF_GL_DECLARE(type, name) extern type name;
// The pointers are shared by the whole program and start as null, so Load has to succeed before
// the first gl:: call; calling one earlier is a call through a null pointer. Load fills them in
// the order of the list, from ActiveTexture to Viewport. If a first Load stops at BindBuffer, say,
// ActiveTexture and AttachShader are already set while BindBuffer and the rows after it are still
// null, so a failed Load leaves nothing to draw with.
SF_GL_FUNCTIONS(SF_GL_DECLARE)
#undef SF_GL_DECLARE

// Resolves every entry point; the error names the first one absent.
Result<void> Load(void* (*getProc)(const char*));

}  // namespace engine::render::gl
