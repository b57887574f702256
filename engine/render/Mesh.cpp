/*
 * Builds triangle geometry along two paths. Mesh::Primitive has a MeshBuilder write vertices,
 * normals, uvs and indices straight into a Mesh, then caches the result per kind. Mesh::Custom and
 * SetGeometry check caller data first, then derive normals and bounds from it. The per-vertex
 * arrays stay equal in length, and the changes made through SetGeometry, SetUVs and AddBlendShape
 * raise version_.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/math/Mathf.h"

namespace engine {

const char* MeshKindName(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box:
      return "Box";
    case MeshKind::Cylinder:
      return "Cylinder";
    case MeshKind::Sphere:
      return "Sphere";
    case MeshKind::Cone:
      return "Cone";
    case MeshKind::Plane:
      return "Plane";
    case MeshKind::Quad:
      return "Quad";
    case MeshKind::Custom:
      return "Custom";
  }
  // Reached by a value cast from outside the enum. With no default label above, a compiler that
  // checks enum switches can point out a kind that has no name yet.
  return "?";
}

// Builds the procedural kinds. Triangles are added through AddTri, which turns each
// one to face the way its vertex normals point, so the winding rule holds by
// construction rather than by careful index order.
struct MeshBuilder {
  static constexpr int kSegments = 24;  // around the y axis
  static constexpr int kRings = 16;     // pole to pole on the sphere

  // Filled directly through friendship, without SetGeometry, so Primitive still has to set the
  // kind and the bounds once the shape is built.
  Mesh mesh;

  // Appends to the three per-vertex arrays together so that they stay in step, and returns the new
  // index. The normal may come in at any non-zero length, which Cone relies on.
  uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh.vertices_.push_back(p);
    mesh.normals_.push_back(n.normalized());
    mesh.uv_.push_back(uv);
    return static_cast<uint32_t>(mesh.vertices_.size() - 1);
  }

  void AddTri(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh.vertices_;
    const auto& n = mesh.normals_;
    Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    // A tolerance, not a test for zero: at the sphere's lower pole the sine of a float pi is tiny
    // rather than 0, so the corners there do not quite coincide.
    if (face.sqrMagnitude() < 1e-12f) return;  // a pole's collapsed corner
    if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
    mesh.triangles_.insert(mesh.triangles_.end(), {a, b, c});
  }

  // The corners must follow the perimeter, in either direction, because the quad is split along
  // the a-c diagonal and AddTri settles the winding of both halves.
  void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    AddTri(a, b, c);
    AddTri(a, c, d);
  }

  // A flat rectangle centred on `centre` spanning u and v (full edge vectors).
  void Face(const Vector3& centre, const Vector3& u, const Vector3& v, const Vector3& normal) {
    uint32_t a = Vertex(centre - u * 0.5f - v * 0.5f, normal, {0, 0});
    uint32_t b = Vertex(centre + u * 0.5f - v * 0.5f, normal, {1, 0});
    uint32_t c = Vertex(centre + u * 0.5f + v * 0.5f, normal, {1, 1});
    uint32_t d = Vertex(centre - u * 0.5f + v * 0.5f, normal, {0, 1});
    AddQuad(a, b, c, d);
  }

  // A flat disc at height y facing up (+1) or down (-1).
  void Disc(float y, float radius, float facing) {
    Vector3 normal(0, facing, 0);
    uint32_t centre = Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    // Runs to kSegments inclusive: the last rim vertex repeats the first, so the closing triangle
    // needs no index wrap-around.
    for (int j = 0; j <= kSegments; ++j) {
      float phi = 2.0f * Mathf::PI * j / kSegments;
      float c = Mathf::Cos(phi), s = Mathf::Sin(phi);
      uint32_t k = Vertex({radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
      if (j > 0) AddTri(centre, k - 1, k);
    }
  }

  // Takes each axis as a normal and the next two, cyclically, as edges: for i = 0 the faces sit at
  // x = +0.5 and -0.5 and span y and z. Faces share no vertices (24 in total), which keeps their
  // normals flat and the edges hard.
  void Box() {
    const std::array<Vector3, 3> axes{Vector3::right, Vector3::up, Vector3::forward};
    for (int i = 0; i < 3; ++i) {
      const Vector3& n = axes[i];
      const Vector3& u = axes[(i + 1) % 3];
      const Vector3& v = axes[(i + 2) % 3];
      Face(n * 0.5f, u, v, n);
      Face(-n * 0.5f, u, v, -n);
    }
  }

  // A grid of 17 rings by 25 columns, ring 0 at the top. The last column repeats the first one's
  // positions but has u = 1, so the texture does not run backwards across the seam. In the first
  // and last bands one half of each quad collapses at the pole and AddTri drops it, leaving 768 -
  // 48 = 720 triangles.
  void Sphere() {
    const int columns = kSegments + 1;
    for (int i = 0; i <= kRings; ++i) {
      float theta = Mathf::PI * i / kRings;
      for (int j = 0; j <= kSegments; ++j) {
        float phi = 2.0f * Mathf::PI * j / kSegments;
        Vector3 n(Mathf::Sin(theta) * Mathf::Cos(phi), Mathf::Cos(theta),
                  Mathf::Sin(theta) * Mathf::Sin(phi));
        Vertex(n * 0.5f, n,
               {static_cast<float>(j) / kSegments, 1.0f - static_cast<float>(i) / kRings});
      }
    }
    for (int i = 0; i < kRings; ++i)
      for (int j = 0; j < kSegments; ++j) {
        // Assumes the sphere's vertices start at index 0, so nothing may be added to the mesh
        // before them; Plane makes the same assumption.
        auto at = [&](int r, int c) { return static_cast<uint32_t>(r * columns + c); };
        AddQuad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
      }
  }

  void Cylinder() {
    const float r = 0.5f;
    uint32_t base = static_cast<uint32_t>(mesh.vertices_.size());
    for (int j = 0; j <= kSegments; ++j) {
      float phi = 2.0f * Mathf::PI * j / kSegments;
      Vector3 n(Mathf::Cos(phi), 0, Mathf::Sin(phi));
      float u = static_cast<float>(j) / kSegments;
      Vertex({r * n.x, -1.0f, r * n.z}, n, {u, 0});
      Vertex({r * n.x, 1.0f, r * n.z}, n, {u, 1});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(kSegments); ++j) {
      // Vertices alternate bottom, top, so segment 0 uses 0, 1, 3, 2: up one side, across, and
      // down the other.
      uint32_t k = base + 2 * j;
      AddQuad(k, k + 1, k + 3, k + 2);
    }
    // The caps bring their own rim vertices, since a rim point needs a vertical normal here and a
    // radial one on the side.
    Disc(1.0f, r, 1.0f);
    Disc(-1.0f, r, -1.0f);
  }

  void Cone() {
    const float r = 0.5f, h = 1.0f;
    uint32_t base = static_cast<uint32_t>(mesh.vertices_.size());
    for (int j = 0; j <= kSegments; ++j) {
      float phi = 2.0f * Mathf::PI * j / kSegments;
      float c = Mathf::Cos(phi), s = Mathf::Sin(phi);
      // The slant's outward normal: radial by the height, up by the radius.
      Vector3 n(c * h, r, s * h);
      float u = static_cast<float>(j) / kSegments;
      Vertex({r * c, -0.5f, r * s}, n, {u, 0});
      // The apex is repeated per segment because its normal differs from one to the next. One
      // triangle per segment is enough: the other half of a quad would have two corners at the
      // apex.
      Vertex({0, 0.5f, 0}, n, {u, 1});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(kSegments); ++j) {
      uint32_t k = base + 2 * j;
      AddTri(k, k + 1, k + 2);
    }
    Disc(-0.5f, r, -1.0f);
  }

  void Plane() {
    const int cells = 10;
    for (int i = 0; i <= cells; ++i)
      for (int j = 0; j <= cells; ++j) {
        float x = -5.0f + j, z = -5.0f + i;
        Vertex({x, 0, z}, Vector3::up,
               {static_cast<float>(j) / cells, static_cast<float>(i) / cells});
      }
    for (int i = 0; i < cells; ++i)
      for (int j = 0; j < cells; ++j) {
        auto at = [&](int r, int c) { return static_cast<uint32_t>(r * (cells + 1) + c); };
        AddQuad(at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
      }
  }

  // With u along +x and v along +y, uv (0, 0) lands on the corner (-0.5, -0.5, 0).
  void Quad() { Face(Vector3::zero, Vector3::right, Vector3::up, Vector3::back); }
};

std::shared_ptr<const Mesh> Mesh::Primitive(MeshKind kind) {
  // One slot per procedural kind, indexed by the enum value. Custom has to stay last and be turned
  // away before the lookup, since its value 6 is past the end; a new kind needs a larger array. A
  // filled slot keeps its mesh alive, so later calls return the same object.
  static std::array<std::shared_ptr<const Mesh>, 6> cache;
  if (kind == MeshKind::Custom)
    throw std::invalid_argument("Mesh::Primitive: Custom is not a procedural kind");
  auto& slot = cache[static_cast<std::size_t>(kind)];
  if (slot) return slot;
  MeshBuilder b;
  switch (kind) {
    case MeshKind::Box:
      b.Box();
      break;
    case MeshKind::Cylinder:
      b.Cylinder();
      break;
    case MeshKind::Sphere:
      b.Sphere();
      break;
    case MeshKind::Cone:
      b.Cone();
      break;
    case MeshKind::Plane:
      b.Plane();
      break;
    case MeshKind::Quad:
      b.Quad();
      break;
    case MeshKind::Custom:
      break;
  }
  b.mesh.kind_ = kind;
  b.mesh.RecalculateBounds();
  slot = std::shared_ptr<const Mesh>(new Mesh(std::move(b.mesh)));
  return slot;
}

std::shared_ptr<Mesh> Mesh::Custom(std::vector<Vector3> vertices, std::vector<uint32_t> triangles) {
  // Uses new because std::make_shared cannot reach the private constructor.
  std::shared_ptr<Mesh> mesh(new Mesh());
  mesh->SetGeometry(std::move(vertices), std::move(triangles));
  return mesh;
}

// Runs its checks on the arguments before touching a member, so bad input throws and leaves the
// mesh as it was. Uvs go back to zero and blend shapes are dropped, because both were sized for
// the old vertices; set them again afterwards.
void Mesh::SetGeometry(std::vector<Vector3> vertices, std::vector<uint32_t> triangles) {
  if (vertices.empty()) throw std::invalid_argument("Mesh: a mesh needs vertices");
  if (triangles.empty()) {
    if (vertices.size() % 3 != 0)
      throw std::invalid_argument(Format(
          "Mesh: a triangle list needs a multiple of three vertices, got {0}", vertices.size()));
    // Without indices the vertices are taken in order: six of them give 0 to 5, two triangles with
    // no shared corners and therefore flat shading.
    triangles.resize(vertices.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) triangles[i] = static_cast<uint32_t>(i);
  }
  if (triangles.size() % 3 != 0)
    throw std::invalid_argument(
        Format("Mesh: triangle indices come in threes, got {0}", triangles.size()));
  for (uint32_t index : triangles)
    if (index >= vertices.size())
      throw std::invalid_argument(
          Format("Mesh: index {0} is out of range for {1} vertices", index, vertices.size()));
  // Taken before the move, which leaves the parameter without a dependable size.
  const std::size_t n = vertices.size();
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  uv_.assign(n, Vector2::zero);
  blendShapes_.clear();
  RecalculateNormals();
  RecalculateBounds();
  ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
  if (uv.size() != vertices_.size())
    throw std::invalid_argument(
        Format("Mesh::SetUVs: {0} uvs for {1} vertices", uv.size(), vertices_.size()));
  uv_ = std::move(uv);
  ++version_;
}

// Names must be unique because renderers match weights to shapes by name. MeshRenderer::set_mesh
// reads the names when the mesh is assigned, so a shape added later gets no slot there by itself.
void Mesh::AddBlendShape(std::string name, std::vector<Vector3> deltaVertices) {
  if (name.empty()) throw std::invalid_argument("Mesh::AddBlendShape: the name is empty");
  for (const BlendShape& s : blendShapes_)
    if (s.name == name)
      throw std::invalid_argument(Format("Mesh::AddBlendShape: '{0}' exists already", name));
  if (deltaVertices.size() != vertices_.size())
    throw std::invalid_argument(Format("Mesh::AddBlendShape: {0} deltas for {1} vertices",
                                       deltaVertices.size(), vertices_.size()));
  blendShapes_.push_back({std::move(name), std::move(deltaVertices)});
  ++version_;
}

// Sums the unnormalised cross products of the faces around each vertex. Their length is twice the
// face's area, so a face of area 3 counts three times as much as one of area 1. Shared vertices
// come out smooth. Where the normalised sum equals zero, up stands in.
void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3::zero);
  for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += face;
    normals_[b] += face;
    normals_[c] += face;
  }
  for (Vector3& n : normals_) {
    n = n.normalized();
    if (n == Vector3::zero) n = Vector3::up;
  }
}

void Mesh::RecalculateBounds() {
  // Needs at least one vertex, which SetGeometry checks and the builder's shapes provide. Vertices
  // that no triangle uses count too.
  Vector3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
}

}  // namespace engine
