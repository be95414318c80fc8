# The web build: the same sources compiled by emscripten to WebAssembly and WebGL 2.
# The top-level CMakeLists includes this when the compiler is emscripten. SF_WEB_DEPS
# names the folder scripts/web-deps built (SDL2, Bullet, Dear ImGui, stb, Ogg/Vorbis);
# the header-only libraries come from Debian's headers as on the desktop.
if(NOT SF_WEB_DEPS OR NOT EXISTS "${SF_WEB_DEPS}/complete")
  message(FATAL_ERROR "SF_WEB_DEPS must name a folder built by scripts/web-deps (got '${SF_WEB_DEPS}')")
endif()
set(SF_ASSETS_DIR /assets)  # the data package's folder in the page's file system
set(SF_TESTS OFF CACHE BOOL "No unit tests in the web build" FORCE)
set(SF_BENCH OFF CACHE BOOL "No benchmarks in the web build" FORCE)

# Exceptions are on, as on the desktop (the JSON and CLI parsers throw).
add_compile_options(-fexceptions)
# libc++ 13 has coroutines only in std::experimental, which clang 14 still takes
# but warns will go in LLVM 15 (engine/base/portability.h picks the namespace).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# stb and Dear ImGui are found in it as any header and library; a new set (a new
# key) must be searched again, not taken from the cache.
list(APPEND CMAKE_FIND_ROOT_PATH "${SF_WEB_DEPS}")
if(NOT SF_WEB_DEPS STREQUAL "${SF_WEB_DEPS_FOUND_IN}")
  unset(SF_STB_INCLUDE_DIR CACHE)
  unset(SF_STB_LIBRARY CACHE)
  unset(SF_IMGUI_INCLUDE_DIR CACHE)
  unset(SF_IMGUI_LIBRARY CACHE)
  set(SF_WEB_DEPS_FOUND_IN "${SF_WEB_DEPS}" CACHE INTERNAL "")
endif()

# Debian's header-only libraries, seen through a folder of their own so that the rest
# of /usr/include (glibc's headers) never reaches emscripten.
set(_inc "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${_inc}")
# GL/ and KHR/ only for the OpenGL prototypes (the functions are loaded at run time).
foreach(dir nlohmann glm spdlog fmt CLI GL KHR)
  if(NOT EXISTS "${_inc}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${_inc}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(_sf_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE "${_inc}")
endfunction()
_sf_web_interface(nlohmann_json::nlohmann_json)
_sf_web_interface(glm::glm)
_sf_web_interface(CLI11::CLI11)
_sf_web_interface(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)

function(_sf_web_static name file)
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${SF_WEB_DEPS}/lib/${file}")
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
endfunction()
_sf_web_static(SDL2::SDL2 libSDL2.a "${SF_WEB_DEPS}/include" "${SF_WEB_DEPS}/include/SDL2")
_sf_web_static(sf_web_ogg libogg.a "${SF_WEB_DEPS}/include")
_sf_web_static(sf_web_vorbis libvorbis.a "${SF_WEB_DEPS}/include")
_sf_web_static(sf_web_vorbisfile libvorbisfile.a "${SF_WEB_DEPS}/include")
target_link_libraries(sf_web_vorbisfile INTERFACE sf_web_vorbis sf_web_ogg)
target_link_libraries(sf_web_vorbis INTERFACE sf_web_ogg)
foreach(lib LinearMath BulletCollision BulletDynamics)
  _sf_web_static(sf_web_${lib} lib${lib}.a "${SF_WEB_DEPS}/include/bullet")
endforeach()

# pkg-config sees only the set's own packages, never the host's.
set(_pc "${CMAKE_BINARY_DIR}/web-pkgconfig")
file(MAKE_DIRECTORY "${_pc}")
file(WRITE "${_pc}/vorbisfile.pc"
  "Name: vorbisfile\nDescription: Ogg Vorbis decoding, built for the page\nVersion: 1.3.7\n"
  "Libs: -L${SF_WEB_DEPS}/lib -lvorbisfile -lvorbis -logg\nCflags: -I${SF_WEB_DEPS}/include\n")
set(ENV{PKG_CONFIG_LIBDIR} "${_pc}")
set(ENV{PKG_CONFIG_PATH} "")
unset(__pkg_config_checked_VORBISFILE CACHE)  # asked again at every configure: it is cheap

# find_package() finds the targets above through modules that only say so.
set(_find "${CMAKE_BINARY_DIR}/web-find")
file(MAKE_DIRECTORY "${_find}")
foreach(pkg SDL2 nlohmann_json glm spdlog CLI11 OpenGL Threads Ogg Vorbis)
  file(WRITE "${_find}/Find${pkg}.cmake" "set(${pkg}_FOUND TRUE)\n")
endforeach()
file(WRITE "${_find}/FindBullet.cmake"
  "set(BULLET_FOUND TRUE)\n"
  "set(BULLET_INCLUDE_DIRS \"${SF_WEB_DEPS}/include/bullet\")\n"
  "set(BULLET_LIBRARIES sf_web_BulletDynamics sf_web_BulletCollision sf_web_LinearMath)\n")
file(WRITE "${_find}/FindVorbisFile.cmake" "set(VorbisFile_FOUND TRUE)\n")
list(PREPEND CMAKE_MODULE_PATH "${_find}")

# The page: index.html, sniperforge.js + .wasm (the game) and sniperforge.data +
# sniperforge-data.js (assets and fonts, LZ4-packed). The data package is made apart
# from the link, so a change of an asset never relinks and a change of code never
# repacks. Fonts keep their desktop paths inside the page's file system.
function(sf_web_page target)
  add_executable(${target} ${ARGN})
  # SDL2 built on its own needs these two of emscripten's JavaScript library (a
  # file, since "$" does not survive the shell and ninja).
  file(WRITE "${CMAKE_BINARY_DIR}/web-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sFULL_ES3=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    -sENVIRONMENT=web -sLZ4=1 -lidbfs.js
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json"
    "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"IDBFS\",\"callMain\",\"UTF8ToString\",\"stringToUTF8\",\"lengthBytesUTF8\"]"
    "-sEXPORTED_FUNCTIONS=[\"_main\",\"_malloc\",\"_free\",\"_sf_web_snapshot\",\"_sf_web_centre_of\"]")
  # Debian's emcc finds its JavaScript optimiser's acorn only through NODE_PATH.
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")

  find_program(SF_WEB_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(dejavu /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
  set(wqy /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
  set(cjk "${CMAKE_BINARY_DIR}/web-cjk-subset.ttf")
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/assets/*.json" "${CMAKE_SOURCE_DIR}/engine/*.cpp" "${CMAKE_SOURCE_DIR}/engine/*.h"
    "${CMAKE_SOURCE_DIR}/game/*.cpp" "${CMAKE_SOURCE_DIR}/game/*.h" "${CMAKE_SOURCE_DIR}/app/*.cpp")
  add_custom_command(OUTPUT "${cjk}"
    COMMAND ${SF_WEB_PYTHON} "${CMAKE_SOURCE_DIR}/tools/web_font_subset.py" "${CMAKE_SOURCE_DIR}" "${wqy}" "${cjk}"
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/web_font_subset.py" ${texts}
    COMMENT "Cutting the CJK font to the game's characters")

  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/sniperforge.data" "${CMAKE_BINARY_DIR}/sniperforge-data.js"
    COMMAND ${SF_WEB_PYTHON} "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py" sniperforge.data --lz4
      --preload "${CMAKE_SOURCE_DIR}/assets@/assets" "${dejavu}@${dejavu}" "${cjk}@${wqy}"
      --js-output=sniperforge-data.js
    DEPENDS ${assets} "${cjk}"
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    COMMENT "Packing the page's data")
  configure_file("${CMAKE_SOURCE_DIR}/app/web_page.html" "${CMAKE_BINARY_DIR}/index.html" COPYONLY)
  add_custom_target(${target}_data ALL
    DEPENDS "${CMAKE_BINARY_DIR}/sniperforge.data" "${CMAKE_BINARY_DIR}/sniperforge-data.js")
  add_dependencies(${target} ${target}_data)
endfunction()
