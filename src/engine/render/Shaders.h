#pragma once
// The GLSL sources of every pass (the "#version" line is added when compiling).
#include <string>

namespace cueless::shaders {

extern const char* const kMeshVertex;
extern const std::string kMeshFragment;
extern const char* const kSkyVertex;
extern const std::string kSkyFragment;
extern const char* const kGlowVertex;
extern const char* const kGlowFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;
extern const char* const kSmoothFragment;  // the post-filter of a software renderer

}  // namespace cueless::shaders
