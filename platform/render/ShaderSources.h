#pragma once
// The renderer's shaders, written without a version line in the subset shared by GLSL 3.30 core and
// GLSL ES 3.00; Shader::build prepends the header of the context's dialect.

#include <string>

namespace lp::shaders {

struct Source {
  const char* name;
  const char* vertex;
  const char* fragment;
};

/// Lit, fogged, shadowed primitive meshes.
extern const Source kMesh;
/// Depth only, from the sun, into the shadow map.
extern const Source kShadow;
/// Camera-facing particle squares.
extern const Source kParticle;
/// Screen-space quads of the UI, in pixels with the origin top left.
extern const Source kUi;

/// The mesh fragment shader that works out `localLights` point and spot lights (0 to 4; kMesh's own
/// works out all four).
[[nodiscard]] std::string meshFragment(int localLights);

/// Every shader, for the test that compiles them all in both dialects.
extern const Source* const kAll[4];

} // namespace lp::shaders
