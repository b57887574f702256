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

// A change leaves alone what is dirty below it already, unless a journal watches
// something there: world values, stamps, hasChanged and the journal still follow every
// change, through intermediate transforms nobody has read, after re-parenting and after
// a watched transform is destroyed.
TEST_F(CoreTest, ChangesUnderADirtySubtreeStillReachItsValuesStampsAndWatchers) {
  constexpr int j = Transform::kJournals - 1;
  Transform::TakeChanged(j);
  Transform* top = GameObject::Create("Top")->transform();
  Transform* mid = GameObject::Create("Mid", top)->transform();
  Transform* leaf = GameObject::Create("Leaf", mid)->transform();
  leaf->set_localPosition({0, 0, 1});
  EXPECT_EQ(leaf->position(), Vector3(0, 0, 1));
  leaf->set_hasChanged(false);
  const uint64_t read = leaf->changeStamp();

  // Two moves with nothing read between: the second finds the subtree dirty.
  top->set_position({1, 0, 0});
  const uint64_t once = leaf->changeStamp();
  top->set_position({2, 0, 0});
  EXPECT_GT(once, read);
  EXPECT_GT(leaf->changeStamp(), once);
  EXPECT_TRUE(leaf->hasChanged());
  EXPECT_EQ(leaf->position(), Vector3(2, 0, 1));
  const uint64_t clean = leaf->changeStamp();
  EXPECT_EQ(leaf->changeStamp(), clean);  // nothing moved since it was read
  mid->set_localPosition({0, 3, 0});
  EXPECT_GT(leaf->changeStamp(), clean);

  // A watched transform moved under a parent nobody has read: its new ancestors' moves
  // list it.
  Transform* other = GameObject::Create("Other")->transform();
  Transform* holder = GameObject::Create("Holder", other)->transform();
  other->set_position({0, 0, 9});
  leaf->Watch(j);
  leaf->SetParent(holder, false);
  Transform::TakeChanged(j);
  top->set_position({7, 0, 0});
  EXPECT_TRUE(Transform::TakeChanged(j).empty());
  other->set_position({0, 0, 10});
  EXPECT_EQ(Transform::TakeChanged(j), std::vector<Transform*>{leaf});
  other->set_position({0, 0, 11});
  EXPECT_EQ(Transform::TakeChanged(j), std::vector<Transform*>{leaf});
  EXPECT_EQ(leaf->position(), Vector3(0, 0, 12));

  // Destroyed with its watch on: the holder's further moves list nothing and break
  // nothing.
  Object::DestroyImmediate(leaf->gameObject());
  other->set_position({0, 0, 12});
  EXPECT_TRUE(Transform::TakeChanged(j).empty());
  Transform* late = GameObject::Create("Late", holder)->transform();
  late->Watch(j);
  other->set_position({0, 0, 13});
  EXPECT_EQ(Transform::TakeChanged(j), std::vector<Transform*>{late});
  late->Unwatch(j);
}

}  // namespace
}  // namespace engine::test
