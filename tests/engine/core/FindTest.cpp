#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Find.h"

namespace engine::test {
namespace {

struct Part : Behaviour {};
struct Wheel : Part {};  // a subclass: finds of Part see it too
struct Steerable {
  virtual ~Steerable() = default;
};
struct Rudder : Behaviour, Steerable {};

std::vector<std::string> Names(const auto& found) {
  std::vector<std::string> out;
  for (auto* c : found) out.push_back(c->name());
  return out;
}

using FindTest = CoreTest;

// Finds answer in world order (objects oldest first, then each object's components in
// the order they were added), whatever order the components were added in, across
// subclasses and classes that reach the type only through a second base.
TEST_F(FindTest, ByTypeInWorldOrderAcrossSubclasses) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  c->AddComponent<Wheel>();
  b->AddComponent<Part>();
  a->AddComponent<Wheel>();  // an older object's component added last comes first
  b->AddComponent<Rudder>();
  EXPECT_EQ(Names(FindObjectsOfType<Part>()), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Names(FindObjectsOfType<Wheel>()), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(FindObjectOfType<Part>()->gameObject(), a);
  ASSERT_EQ(FindObjectsOfType<Steerable>().size(), 1u);
  EXPECT_EQ(dynamic_cast<Rudder*>(FindObjectOfType<Steerable>())->gameObject(), b);

  // Disabled behaviours, inactive objects, components removed and objects destroyed
  // this frame drop out; with includeInactive the first two come back.
  a->GetComponent<Wheel>()->set_enabled(false);
  EXPECT_EQ(Names(FindObjectsOfType<Part>()), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(Names(FindObjectsOfType<Part>(true)), (std::vector<std::string>{"A", "B", "C"}));
  b->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Part>()->gameObject(), c);
  EXPECT_EQ(FindObjectOfType<Part>(true)->gameObject(), a);
  Object::DestroyImmediate(b->GetComponent<Part>());
  EXPECT_EQ(Names(FindObjectsOfType<Part>(true)), (std::vector<std::string>{"A", "C"}));
  Object::Destroy(c);
  EXPECT_EQ(Names(FindObjectsOfType<Part>(true)), (std::vector<std::string>{"A"}));
  RunFrames(1);
  EXPECT_EQ(Names(FindObjectsOfType<Part>(true)), (std::vector<std::string>{"A"}));
  EXPECT_EQ(FindObjectsOfType<Steerable>(true).size(), 1u);

  // A class first seen after the finds ran is found too.
  struct Late : Part {};
  GameObject::Create("D")->AddComponent<Late>();
  EXPECT_EQ(Names(FindObjectsOfType<Part>(true)), (std::vector<std::string>{"A", "D"}));
}

TEST_F(FindTest, ByTagFollowsRetaggingAndDestruction) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* c = GameObject::Create("C");
  c->set_tag("Bin");
  a->set_tag("Bin");
  b->set_tag("Map");
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Bin")), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(GameObject::FindWithTag("Bin"), a);
  a->set_tag("Map");
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Bin")), (std::vector<std::string>{"C"}));
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Map")), (std::vector<std::string>{"A", "B"}));
  a->set_tag("Untagged");
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Map")), (std::vector<std::string>{"B"}));
  EXPECT_EQ(Names(GameObject::FindGameObjectsWithTag("Untagged")), (std::vector<std::string>{"A"}));
  b->SetActive(false);
  EXPECT_EQ(GameObject::FindWithTag("Map"), nullptr);
  b->SetActive(true);
  Object::Destroy(b);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Map").empty());
  RunFrames(1);
  EXPECT_EQ(GameObject::FindWithTag("Map"), nullptr);
  World::Get().Reset();
  EXPECT_EQ(GameObject::FindWithTag("Bin"), nullptr);
}

// Below an object, the first component a depth-first walk meets: an object before its
// children, children in order, inactive branches only when asked; the same with few
// members of the class in the world as with many.
TEST_F(FindTest, InChildrenIsTheDepthFirstFirst) {
  for (int crowd : {0, 40}) {
    SCOPED_TRACE(crowd);
    World::Get().Reset();
    for (int i = 0; i < crowd; ++i) GameObject::Create("Elsewhere")->AddComponent<Wheel>();
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* a1 = GameObject::Create("A1", a->transform());
    GameObject* b = GameObject::Create("B", root->transform());
    b->AddComponent<Wheel>();  // made first, but after A's subtree in the walk
    a1->AddComponent<Part>();
    EXPECT_EQ(root->GetComponentInChildren<Part>()->gameObject(), a1);
    EXPECT_EQ(a->GetComponentInChildren<Wheel>(), nullptr);
    a->AddComponent<Wheel>();
    EXPECT_EQ(root->GetComponentInChildren<Part>()->gameObject(), a);
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Part>()->gameObject(), b);
    EXPECT_EQ(root->GetComponentInChildren<Part>(true)->gameObject(), a);
    EXPECT_EQ(a1->GetComponentInChildren<Part>(true)->gameObject(), a1);
    b->transform()->SetParent(a1->transform());
    EXPECT_EQ(root->GetComponentInChildren<Wheel>(), nullptr);
  }
}

// A find by name follows renames both ways, and copies: a name comes back to life when
// any object takes it again, and is gone once none carries it.
TEST_F(FindTest, ByNameFollowsRenamesAndTheLastObjectOfAName) {
  GameObject* a = GameObject::Create("Old");
  GameObject* b = GameObject::Create("Old");
  a->set_name("New");
  EXPECT_EQ(GameObject::Find("New"), a);
  EXPECT_EQ(GameObject::Find("Old"), b);
  Object::DestroyImmediate(b);
  EXPECT_EQ(GameObject::Find("Old"), nullptr);
  GameObject* child = GameObject::Create("Kid", a->transform());
  EXPECT_EQ(GameObject::Find("New/Kid"), child);
  a->set_name("Old");
  EXPECT_EQ(GameObject::Find("New"), nullptr);
  EXPECT_EQ(GameObject::Find("New/Kid"), nullptr);
  EXPECT_EQ(GameObject::Find("Old/Kid"), child);
}

}  // namespace
}  // namespace engine::test
