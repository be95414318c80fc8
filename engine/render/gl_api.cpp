#include "engine/render/gl_api.h"

namespace engine::render::gl {

#define SF_GL_DEFINE(type, name) type name = nullptr;
SF_GL_FUNCTIONS(SF_GL_DEFINE)
#undef SF_GL_DEFINE

bool Load(void* (*getProc)(const char*), std::string* missing) {
#define SF_GL_LOAD(type, name)                                    \
  name = reinterpret_cast<type>(getProc("gl" #name));            \
  if (!name) {                                                    \
    if (missing) *missing = "gl" #name;                           \
    return false;                                                 \
  }
  SF_GL_FUNCTIONS(SF_GL_LOAD)
#undef SF_GL_LOAD
  return true;
}

}  // namespace engine::render::gl
