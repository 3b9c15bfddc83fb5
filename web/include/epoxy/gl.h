#pragma once
// In the browser the renderer's GL is WebGL2, which emscripten offers as OpenGL ES 3.0.
#include <GLES3/gl3.h>
