#include "CoreFixture.h"
#include "engine/math/Mathf.h"

namespace engine::test {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(CoreTest, WorldValuesFollowTheParentChain) {
  auto* p = GameObject::Create("P");
  auto* c = GameObject::Create("C", p->transform());
  p->transform()->set_position({10, 0, 0});
  p->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  p->transform()->set_localScale({2, 2, 2});
  c->transform()->set_localPosition({0, 0, 1});
  ExpectNear(c->transform()->position(), {12, 0, 0});  // forward of the parent is +x, scaled
  ExpectNear(c->transform()->forward(), {1, 0, 0});
  c->transform()->set_position({10, 0, 4});
  ExpectNear(c->transform()->localPosition(), {-2, 0, 0});
}

TEST_F(CoreTest, SetParentKeepsTheWorldPositionUnlessToldOtherwise) {
  auto* p = GameObject::Create("P");
  p->transform()->set_position({5, 0, 5});
  auto* a = GameObject::Create("A");
  a->transform()->set_position({1, 2, 3});
  a->transform()->SetParent(p->transform());
  ExpectNear(a->transform()->position(), {1, 2, 3});
  ExpectNear(a->transform()->localPosition(), {-4, 2, -2});
  auto* b = GameObject::Create("B");
  b->transform()->set_position({1, 2, 3});
  b->transform()->SetParent(p->transform(), false);
  ExpectNear(b->transform()->position(), {6, 2, 8});
  EXPECT_EQ(p->transform()->childCount(), 2);
  EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
}

TEST_F(CoreTest, AParentCannotBecomeItsOwnDescendant) {
  auto* p = GameObject::Create("P");
  auto* c = GameObject::Create("C", p->transform());
  p->transform()->SetParent(c->transform());
  EXPECT_EQ(p->transform()->parent(), nullptr);
  EXPECT_EQ(c->transform()->parent(), p->transform());
}

TEST_F(CoreTest, ChangeStampsMoveForTheWholeSubtree) {
  auto* p = GameObject::Create("P");
  auto* c = GameObject::Create("C", p->transform());
  uint32_t before = c->transform()->changeStamp();
  p->transform()->set_position({1, 0, 0});
  p->transform()->set_position({2, 0, 0});
  EXPECT_GE(c->transform()->changeStamp(), before + 2);
}

// A watched transform is listed once at its first change after a take, whether it or an
// ancestor moved; unwatched ones and destroyed ones never come back from the journal.
TEST_F(CoreTest, AChangeJournalListsEachWatchedTransformOnceAtItsFirstChange) {
  constexpr int j = Transform::kJournals - 1;
  Transform::TakeChanged(j);
  Transform* p = GameObject::Create("P")->transform();
  Transform* c = GameObject::Create("C", p)->transform();
  Transform* quiet = GameObject::Create("Quiet", p)->transform();
  Transform* gone = GameObject::Create("Gone")->transform();
  c->Watch(j);
  gone->Watch(j);
  EXPECT_TRUE(Transform::TakeChanged(j).empty());

  p->set_position({1, 0, 0});
  p->set_position({2, 0, 0});
  c->set_localPosition({0, 1, 0});
  gone->set_position({3, 0, 0});
  Object::DestroyImmediate(gone->gameObject());
  EXPECT_EQ(Transform::TakeChanged(j), std::vector<Transform*>{c});
  EXPECT_TRUE(Transform::TakeChanged(j).empty());

  // Counted: one of two watchers leaving keeps it watched.
  c->Watch(j);
  c->Unwatch(j);
  quiet->set_position({0, 0, 5});
  c->set_position({4, 0, 0});
  EXPECT_EQ(Transform::TakeChanged(j), std::vector<Transform*>{c});
  c->Unwatch(j);
  c->set_position({5, 0, 0});
  EXPECT_TRUE(Transform::TakeChanged(j).empty());
}

}  // namespace
}  // namespace engine::test
