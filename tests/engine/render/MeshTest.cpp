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
    ASSERT_FALSE(tri.empty());
    int inward = 0;
    for (std::size_t t = 0; t < tri.size(); t += 3) {
      Vector3 a = v[tri[t]], b = v[tri[t + 1]], cc = v[tri[t + 2]];
      Vector3 face = Vector3::Cross(b - a, cc - a);
      Vector3 outward = c.closed ? (a + b + cc) / 3.0f
                                 : (c.kind == MeshKind::Plane ? Vector3::up : Vector3::back);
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
  EXPECT_TRUE(Near(mesh->normals()[0], Vector3::back));
  EXPECT_TRUE(Near(mesh->bounds().max(), {1, 1, 0}));
  const uint64_t version = mesh->version();
  mesh->AddBlendShape("Squash", {{0, -1, 0}, {0, -1, 0}, {0, -1, 0}});
  EXPECT_GT(mesh->version(), version);

  EXPECT_THROW(Mesh::Custom({{0, 0, 0}, {1, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(Mesh::Custom({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3}), std::invalid_argument);
  EXPECT_THROW(Mesh::Custom({}), std::invalid_argument);
  EXPECT_THROW(mesh->AddBlendShape("Short", {{0, 0, 0}}), std::invalid_argument);
  EXPECT_THROW(mesh->AddBlendShape("Squash", std::vector<Vector3>(3)), std::invalid_argument);
}

using MeshRendererTest = RenderTest;

TEST_F(MeshRendererTest, WorldBoundsFollowTheTransformAndBlendShapesAreNamedSlots) {
  MeshRenderer* r = MakeBox("Box", {1, 2, 3});
  r->transform()->set_localScale({2, 1, 1});
  r->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  EXPECT_TRUE(Near(r->bounds().center, {1, 2, 3}));
  EXPECT_TRUE(Near(r->bounds().extents, {0.5f, 0.5f, 1.0f}));
  GameObject* parent = GameObject::Create("Parent");
  r->transform()->SetParent(parent->transform());
  parent->transform()->set_position({10, 0, 0});
  EXPECT_TRUE(Near(r->bounds().center, {11, 2, 3}));

  auto mesh = Mesh::Custom({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh->AddBlendShape("Smile", std::vector<Vector3>(3));
  r->set_mesh(std::shared_ptr<const Mesh>(mesh));
  EXPECT_EQ(r->blendShapeCount(), 1);
  EXPECT_EQ(r->AddBlendShape("Blink"), 1);
  EXPECT_EQ(r->AddBlendShape("Smile"), 0);
  r->SetBlendShapeWeight(1, 75.0f);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 75.0f);
  EXPECT_EQ(r->GetBlendShapeName(1), "Blink");
  EXPECT_EQ(r->GetBlendShapeIndex("Frown"), -1);
  EXPECT_TRUE(problems.empty());
  r->SetBlendShapeWeight(2, 1.0f);
  EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(-1), 0.0f);
  EXPECT_EQ(problems.size(), 2u);
}

}  // namespace
}  // namespace engine::test
