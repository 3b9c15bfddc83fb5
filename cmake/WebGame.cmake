# The browser build of the game: cueless.js and cueless.wasm beside our own page (web/).
add_library(cueless_stb INTERFACE)
target_include_directories(cueless_stb SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/host-headers/stb")
cueless_library(cueless_render src/engine/render cueless_core cueless_meshes cueless_ui cueless_ads cueless_stb
  PkgConfig::EPOXY)
cueless_library(cueless_input src/engine/input cueless_core SDL2::SDL2)
file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS src/app/web/*.cpp)
add_executable(cueless ${web_sources})
target_link_libraries(cueless PRIVATE cueless_host cueless_render cueless_input)
set(fonts /usr/share/fonts/truetype/dejavu)
target_link_options(cueless PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_main,_cueless_dump,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString -lidbfs.js -lopenal
  "SHELL:--embed-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--embed-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
configure_file(web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
