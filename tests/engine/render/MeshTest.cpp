/*
 * Pins down mesh geometry and how a renderer places it in the world. Primitives and custom meshes
 * are examined on their own for size, winding, per-vertex arrays and refused input. The renderer
 * tests then put meshes under a transform, with and without a parent, and compare bounds() with
 * boxes worked out separately. Blend shapes join the two: a mesh brings named shapes, and a
 * renderer keeps a weight slot for each and can add more.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Mesh.h"

namespace engine::test {
namespace {

TEST(MeshTest, PrimitivesHaveTheirSizeAndFaceOutwards) {
  struct Case {
    MeshKind kind;
    Vector3 extents;
    bool closed;  // convex around the origin: every face points away from it
  };
  for (const Case& c : {Case{MeshKind::Box, {0.5f, 0.5f, 0.5f}, true},
                        Case{MeshKind::Sphere, {0.5f, 0.5f, 0.5f}, true},
                        Case{MeshKind::Cylinder, {0.5f, 1.0f, 0.5f}, true},
                        Case{MeshKind::Cone, {0.5f, 0.5f, 0.5f}, true},
                        Case{MeshKind::Plane, {5.0f, 0.0f, 5.0f}, false},
                        Case{MeshKind::Quad, {0.5f, 0.5f, 0.0f}, false}}) {
    SCOPED_TRACE(MeshKindName(c.kind));
    auto mesh = Mesh::Primitive(c.kind);
    EXPECT_EQ(mesh, Mesh::Primitive(c.kind));  // built once, shared
    EXPECT_EQ(mesh->kind(), c.kind);
    EXPECT_TRUE(Near(mesh->bounds().center, Vector3::zero));
    EXPECT_TRUE(Near(mesh->bounds().extents, c.extents));
    const auto& v = mesh->vertices();
    const auto& tri = mesh->triangles();
    ASSERT_EQ(mesh->normals().size(), v.size());
    ASSERT_EQ(mesh->uv().size(), v.size());
    // An empty list would let the winding check below pass without looking at a triangle.
    ASSERT_FALSE(tri.empty());
    int inward = 0;
    for (std::size_t t = 0; t < tri.size(); t += 3) {
      Vector3 a = v[tri[t]], b = v[tri[t + 1]], cc = v[tri[t + 2]];
      Vector3 face = Vector3::Cross(b - a, cc - a);
      // The cross product follows the winding, so its sign against a known outward direction tells
      // which side a face shows. For a closed shape that direction is the triangle's centre seen
      // from the origin; the flat ones have a fixed one, up for Plane and -z for Quad.
      Vector3 outward = c.closed ? (a + b + cc) / 3.0f
                                 : (c.kind == MeshKind::Plane ? Vector3::up : Vector3::back);
      // Zero counts as a failure too, which catches triangles without area.
      if (Vector3::Dot(face, outward) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
  EXPECT_THROW(Mesh::Primitive(MeshKind::Custom), std::invalid_argument);
}

TEST(MeshTest, CustomMeshesCheckTheirInput) {
  // One triangle in the xy plane, wound to face -z.
  auto mesh = Mesh::Custom({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  EXPECT_EQ(mesh->kind(), MeshKind::Custom);
  EXPECT_EQ(mesh->triangles(), (std::vector<uint32_t>{0, 1, 2}));
  // No normals were given, so they come from the winding: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  EXPECT_TRUE(Near(mesh->normals()[0], Vector3::back));
  EXPECT_TRUE(Near(mesh->bounds().max(), {1, 1, 0}));
  const uint64_t version = mesh->version();
  mesh->AddBlendShape("Squash", {{0, -1, 0}, {0, -1, 0}, {0, -1, 0}});
  EXPECT_GT(mesh->version(), version);

  // Refused in turn: two vertices, index 3 with only three vertices, an empty mesh, one offset for
  // three vertices, and a shape name already taken above.
  EXPECT_THROW(Mesh::Custom({{0, 0, 0}, {1, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(Mesh::Custom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}), std::invalid_argument);
  EXPECT_THROW(Mesh::Custom({}), std::invalid_argument);
  EXPECT_THROW(mesh->AddBlendShape("Short", {{0, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(mesh->AddBlendShape("Squash", std::vector<Vector3>(3)), std::invalid_argument);
}

using MeshRendererTest = RenderTest;

// The world box is the smallest box around the eight transformed corners of the mesh's
// box, whatever the rotation, scale and offset of the mesh.
TEST_F(MeshRendererTest, WorldBoundsAreTheBoxAroundTheTransformedCorners) {
  struct Case {
    Vector3 position, euler, scale;
  };
  MeshRenderer* r = MakeBox("Box", {0, 0, 0});
  // These bounds are centred at (1.5, 3, 4.5), so rotation and scale have to move the centre as
  // well as resize the box.
  r->set_mesh(Mesh::Custom(
      {{1, 2, 3}, {2, 2, 3}, {1, 4, 3}, {1, 2, 6}, {2, 4, 6}, {1, 4, 6}}));  // off the origin
  GameObject* parent = GameObject::Create("Parent");
  r->transform()->SetParent(parent->transform());
  parent->transform()->set_rotation(Quaternion::Euler(10, 20, 30));
  for (const Case& c :
       {Case{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, Case{{5, -2, 7}, {0, 45, 0}, {1, 1, 1}},
        Case{{-3, 1, 0}, {30, 60, 90}, {2, 0.5f, 3}}, Case{{0, 0, 0}, {0, 180, 0}, {-1, 1, 1}}}) {
    r->transform()->set_localPosition(c.position);
    r->transform()->set_localRotation(Quaternion::Euler(c.euler));
    r->transform()->set_localScale(c.scale);
    const Bounds local = r->localBounds();
    const Matrix4x4 m = r->transform()->localToWorldMatrix();
    Vector3 lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
    // Each bit of i picks a side on one axis: i = 5 gives +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner = local.center + Vector3(i & 1 ? local.extents.x : -local.extents.x,
                                                    i & 2 ? local.extents.y : -local.extents.y,
                                                    i & 4 ? local.extents.z : -local.extents.z);
      const Vector3 w = m.MultiplyPoint3x4(corner);
      lo = Vector3::Min(lo, w);
      hi = Vector3::Max(hi, w);
    }
    const Bounds b = r->bounds();
    EXPECT_TRUE(Near(b.min(), lo, 1e-4f)) << c.euler.x << " " << c.euler.y;
    EXPECT_TRUE(Near(b.max(), hi, 1e-4f)) << c.euler.x << " " << c.euler.y;
  }
}

TEST_F(MeshRendererTest, WorldBoundsFollowTheTransformAndBlendShapesAreNamedSlots) {
  MeshRenderer* r = MakeBox("Box", {1, 2, 3});
  r->transform()->set_localScale({2, 1, 1});
  r->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Near(r->bounds().center, {1, 2, 3}));
  // Scale doubles the half size along x to 1, then the quarter turn about y brings that side onto
  // z.
  EXPECT_TRUE(Near(r->bounds().extents, {0.5f, 0.5f, 1.0f}));
  GameObject* parent = GameObject::Create("Parent");
  r->transform()->SetParent(parent->transform());
  parent->transform()->set_position({10, 0, 0});
  EXPECT_TRUE(Near(r->bounds().center, {11, 2, 3}));

  auto mesh = Mesh::Custom({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh->AddBlendShape("Smile", std::vector<Vector3>(3));
  r->set_mesh(std::shared_ptr<const Mesh>(mesh));
  EXPECT_EQ(r->blendShapeCount(), 1);
  // The mesh's Smile holds slot 0, so Blink gets 1; a name already present returns its slot
  // instead of adding another.
  EXPECT_EQ(r->AddBlendShape("Blink"), 1);
  EXPECT_EQ(r->AddBlendShape("Smile"), 0);
  r->SetBlendShapeWeight(1, 75.0f);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 75.0f);
  EXPECT_EQ(r->GetBlendShapeName(1), "Blink");
  EXPECT_EQ(r->GetBlendShapeIndex("Frown"), -1);
  EXPECT_TRUE(problems.empty());
  // The slots are 0 and 1, so 2 and -1 each log a problem, and the bad read returns 0. The unknown
  // name above logged nothing.
  r->SetBlendShapeWeight(2, 1.0f);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(-1), 0.0f);
  EXPECT_EQ(problems.size(), 2u);
}

}  // namespace
}  // namespace engine::test
