#pragma once
// Coarser copies of the primitive meshes for things far away and for the shadow map. They come from
// the shared meshes by merging the vertices that fall in one cell of a grid, so the shapes stay the
// physics' own, only with fewer facets.

#include "platform/physics/PrimitiveMeshes.h"

namespace lp {

/// `mesh` with its vertices merged on a grid of `cellsAcross` cells along its shortest side. Vertices
/// whose normals point different ways (a cylinder's cap and side) are kept apart, so edges stay sharp.
[[nodiscard]] MeshData coarseMesh(const MeshData& mesh, int cellsAcross);

} // namespace lp
