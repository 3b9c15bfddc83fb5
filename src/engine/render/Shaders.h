#pragma once
// The GLSL sources of every pass (the "#version" line is added when compiling).
#include <string>

namespace cueless::shaders {

extern const char* const kMeshVertex;
// The mesh shader's variant for the needs it serves (MeshVariants.h).
std::string meshFragment(unsigned serves);
extern const char* const kSkyVertex;
// The sky pass for one kind of sky (shading::SkyKind).
std::string skyFragment(int kind);
// The bed's map of its balls' shadows and contact and the cloth's shade (BedMap.h), drawn
// with kPresentVertex.
std::string bedMapFragment();
extern const char* const kGlowVertex;
extern const char* const kGlowFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;
extern const char* const kSmoothFragment;  // the post-filter of a software renderer

}  // namespace cueless::shaders
