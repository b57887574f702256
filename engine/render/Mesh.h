#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class MeshKind { Box, Cylinder, Sphere, Cone, Plane, Quad, Custom };

const char* MeshKindName(MeshKind kind);

// Triangle geometry in object space. Front faces wind clockwise seen from outside, so
// Cross(b - a, c - a) of a triangle (a, b, c) points out of the surface in the
// engine's left-handed axes.
//
// The procedural kinds, all centred on the origin:
//   Box      1 x 1 x 1
//   Sphere   diameter 1
//   Cylinder diameter 1, height 2 along y
//   Cone     base diameter 1 at y = -0.5, apex at y = +0.5
//   Plane    10 x 10 in the xz plane, facing +y
//   Quad     1 x 1 in the xy plane, facing -z (towards a camera looking along +z)
class Mesh {
 public:
  struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaVertices;  // one offset per vertex at weight 100
  };

  // The shared, never-changing mesh of a procedural kind. Custom throws
  // std::invalid_argument (make one with Custom()).
  static std::shared_ptr<const Mesh> Primitive(MeshKind kind);
  // A mesh from a vertex list. With no triangles the vertices are a triangle list
  // (three per triangle). Normals are computed from the faces. Throws
  // std::invalid_argument for a count that is not a multiple of three, an index out
  // of range, or no vertices.
  static std::shared_ptr<Mesh> Custom(std::vector<Vector3> vertices,
                                      std::vector<uint32_t> triangles = {});

  MeshKind kind() const { return kind_; }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<uint32_t>& triangles() const { return triangles_; }
  const Bounds& bounds() const { return bounds_; }
  const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
  // Moves on at every change, so the backend knows when to upload again.
  uint64_t version() const { return version_; }

  // Throws std::invalid_argument unless there is one delta per vertex and the name is
  // new and not empty.
  void AddBlendShape(std::string name, std::vector<Vector3> deltaVertices);
  // One uv per vertex; throws std::invalid_argument otherwise.
  void SetUVs(std::vector<Vector2> uv);
  // Replaces the geometry with the same checks as Custom().
  void SetGeometry(std::vector<Vector3> vertices, std::vector<uint32_t> triangles = {});

 private:
  Mesh() = default;
  void RecalculateNormals();
  void RecalculateBounds();

  MeshKind kind_ = MeshKind::Custom;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<uint32_t> triangles_;
  Bounds bounds_;
  std::vector<BlendShape> blendShapes_;
  uint64_t version_ = 1;

  friend struct MeshBuilder;
};

}  // namespace engine
