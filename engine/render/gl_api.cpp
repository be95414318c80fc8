/*
 * Defines the function pointers from the shared list as null, then fills them in list order
 * through getProc, stopping at the first one missing.
 */
#include "engine/render/gl_api.h"

namespace engine::render::gl {

#define SF_GL_DEFINE(type, name) type name = nullptr;
SF_GL_FUNCTIONS(SF_GL_DEFINE)
#undef SF_GL_DEFINE

Result<void> Load(void* (*getProc)(const char*)) {
#define SF_GL_LOAD(type, name)                                 \
  name = reinterpret_cast<type>(getProc("gl" #name));         \
  if (!name) return MakeError(Errc::NotFound, "gl" #name);
  SF_GL_FUNCTIONS(SF_GL_LOAD)
#undef SF_GL_LOAD
  return {};
}

}  // namespace engine::render::gl
