#pragma once
// The renderer's shaders, written without a version line in the subset shared by GLSL 3.30 core and
// GLSL ES 3.00; Shader::build prepends the header of the context's dialect.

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

/// Every shader, for the test that compiles them all in both dialects.
extern const Source* const kAll[4];

} // namespace lp::shaders
