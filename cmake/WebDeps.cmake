# The browser build's libraries under the names the desktop build finds them by: SDL2 and
# Bullet built from Debian's sources with emscripten (scripts/build-web-deps.sh), OpenAL and
# WebGL2 from emscripten itself, and the header-only libraries from the Debian packages.
set(CUELESS_WEB_DEPS "${CMAKE_BINARY_DIR}/deps" CACHE PATH "Where build-web-deps.sh installed SDL2 and Bullet")
set(CUELESS_DESKTOP OFF CACHE BOOL "" FORCE)
set(CUELESS_BENCH OFF CACHE BOOL "" FORCE)
set(prefix "${CUELESS_WEB_DEPS}/prefix")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/app/web/FloatCharconv.h")
# The game reports what it cannot do by exceptions; emscripten ignores them unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Emscripten's clang 14 has only the experimental coroutine header (core/TimedSequence.h), and
# warns on every use of it.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Only the named folders of /usr/include: the rest of it is the host's C library, not ours.
set(headers "${CMAKE_BINARY_DIR}/host-headers")
foreach(entry glm nlohmann fmt CLI stb AL/alext.h AL/efx.h)
  get_filename_component(parent "${headers}/${entry}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${headers}/${entry}")
    file(CREATE_LINK "/usr/include/${entry}" "${headers}/${entry}" SYMBOLIC)
  endif()
endforeach()
# OpenAL Soft's extension headers name their neighbours as "al.h" and "alc.h": emscripten's,
# with the calling-convention macros OpenAL Soft's own headers define.
foreach(api AL ALC)
  string(TOLOWER ${api} header)
  file(WRITE "${headers}/AL/${header}.h" "#pragma once\n#include_next <AL/${header}.h>\n"
    "#ifndef ${api}_API\n#define ${api}_API extern\n#endif\n"
    "#ifndef ${api}_APIENTRY\n#define ${api}_APIENTRY\n#endif\n")
endforeach()

function(cueless_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES ${ARGN})
endfunction()
cueless_web_target(glm::glm INTERFACE_INCLUDE_DIRECTORIES "${headers}")
cueless_web_target(nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES "${headers}")
cueless_web_target(fmt::fmt INTERFACE_INCLUDE_DIRECTORIES "${headers}" INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
cueless_web_target(CLI11::CLI11 INTERFACE_INCLUDE_DIRECTORIES "${headers}")
cueless_web_target(OpenAL::OpenAL INTERFACE_INCLUDE_DIRECTORIES "${headers}" INTERFACE_LINK_LIBRARIES openal)
cueless_web_target(SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES "${prefix}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${prefix}/lib/libSDL2.a")
# The renderer's GL header stands for WebGL2's (web/include/epoxy/gl.h).
cueless_web_target(PkgConfig::EPOXY INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}/web/include")
set(BULLET_INCLUDE_DIRS "${prefix}/include/bullet")
set(BULLET_LIBRARIES "")
foreach(lib BulletDynamics BulletCollision LinearMath)
  list(APPEND BULLET_LIBRARIES "${prefix}/lib/lib${lib}.a")
endforeach()
