/*
 * Pins down when contact messages begin and end as colliders are disabled, destroyed, moved to
 * another layer or reparented, also from inside a message handler. Both objects log into one
 * shared list, which makes the delivery order between the two sides testable, while each
 * ContactLog also keeps its own list without the object's name. Most tests step once to establish
 * the contact, empty the shared list, make one change and compare what arrives. Changes that take
 * effect at once are checked before the next step.
 */
#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// A static trigger zone with a pinned dynamic box inside it. The zone is made first,
// so it is the first side of their pair to hear of each contact.
class ContactLifecycle : public PhysicsTest {
 protected:
  // The zone must be made before the box, as the expected logs list its message first. Gravity is
  // off so that nothing but the tests moves the objects.
  void SetUp() override {
    PhysicsTest::SetUp();
    Physics::set_gravity(Vector3::zero);
    zoneObject = MakeBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    zone = zoneObject->AddComponent<ContactLog>();
    zone->mirror = &all;
    boxObject = AddBox("Box", {0, 0, 0});
    box = boxObject->GetComponent<ContactLog>();
    boxCollider = boxObject->GetComponent<BoxCollider>();
  }
  GameObject* AddBox(const std::string& name, const Vector3& at) {
    GameObject* go = MakeBox(name, at);
    AddPinnedBody(go, false);
    go->AddComponent<ContactLog>()->mirror = &all;
    return go;
  }
  // Empties the shared list as it returns it, so each check sees only what came since the last
  // one. The separate lists of zone and box are not touched.
  Log TakeAll() { return std::exchange(all, {}); }

  Log all;  // both sides, in delivery order
  GameObject* zoneObject = nullptr;
  GameObject* boxObject = nullptr;
  BoxCollider* boxCollider = nullptr;
  ContactLog* zone = nullptr;
  ContactLog* box = nullptr;
};

TEST_F(ContactLifecycle, DisablingEndsAtOnceAndReenablingEntersAfresh) {
  Step();
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerEnter(Box)", "Box:TriggerEnter(Zone)"}));

  // The exits arrive during this call; no step runs before the check.
  boxCollider->set_enabled(false);
  // Its own side hears too: the object is still active.
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerExit(Box)", "Box:TriggerExit(Zone)"}));
  Step(2);
  EXPECT_EQ(TakeAll(), Log{});

  boxCollider->set_enabled(true);
  Step();
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerEnter(Box)", "Box:TriggerEnter(Zone)"}));
}

TEST_F(ContactLifecycle, DeactivatingTellsOnlyTheOtherSide) {
  Step();
  TakeAll();
  // The exit is again immediate, but the box is inactive by then and gets no message of its own.
  boxObject->SetActive(false);
  EXPECT_EQ(TakeAll(), Log{"Zone:TriggerExit(Box)"});
  Step();
  EXPECT_EQ(TakeAll(), Log{});

  boxObject->SetActive(true);
  Step();
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerEnter(Box)", "Box:TriggerEnter(Zone)"}));
}

TEST_F(ContactLifecycle, RemovingTheColliderComponentEndsItsContacts) {
  Step();
  TakeAll();
  // Destroy waits until the end of the frame, so the collider still takes part in the coming step
  // and both sides get a Stay before their Exit.
  Object::Destroy(boxCollider);
  Step();  // it goes at the end of this frame
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerStay(Box)", "Box:TriggerStay(Zone)",
                            "Zone:TriggerExit(Box)", "Box:TriggerExit(Zone)"}));
  Step();
  EXPECT_EQ(TakeAll(), Log{});
  // The sphere lies inside both boxes, so a count of one shows that the removed collider has left
  // the overlap queries too.
  EXPECT_EQ(Physics::OverlapSphere(Vector3::zero, 0.1f).size(), 1u);  // the zone alone
}

// The deferred Destroy lets the current message finish: the box still hears its Enter, and both
// sides hear the Exit when it goes.
TEST_F(ContactLifecycle, DestroyingTheOtherObjectInAHandler) {
  zone->onMessage = [](const std::string& kind, Collider* other) {
    if (kind == "TriggerEnter") Object::Destroy(other->gameObject());
  };
  Step();
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerEnter(Box)", "Box:TriggerEnter(Zone)",
                            "Zone:TriggerExit(Box)", "Box:TriggerExit(Zone)"}));
  Step();
  EXPECT_EQ(TakeAll(), Log{});
}

TEST_F(ContactLifecycle, DestroyingImmediatelyInAHandlerSkipsTheRestOfTheMessage) {
  zone->onMessage = [](const std::string& kind, Collider* other) {
    if (kind == "TriggerEnter") Object::DestroyImmediate(other->gameObject());
  };
  Step();
  // The box never heard of the contact, so it hears no exit either.
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerEnter(Box)", "Zone:TriggerExit(Box)"}));
  Step();
  EXPECT_EQ(TakeAll(), Log{});
}

// The zone switches itself off while handling its Enter, before the box's turn. Unlike in the test
// above, the box stays alive and active, so its silence comes from never having been told of the
// contact.
TEST_F(ContactLifecycle, AnExitNeverComesWithoutItsEnter) {
  auto* zoneCollider = zoneObject->GetComponent<BoxCollider>();
  zone->onMessage = [zoneCollider](const std::string& kind, Collider*) {
    if (kind == "TriggerEnter") zoneCollider->set_enabled(false);
  };
  Step();
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerEnter(Box)", "Zone:TriggerExit(Box)"}));
  EXPECT_TRUE(box->Take().empty());
}

// Three boxes touch the zone, which deactivates itself at the first Stay it hears. Which box that
// is does not matter: the zone's Stay messages are summed over all three and must come to one.
TEST_F(ContactLifecycle, NothingFollowsAnExitWithinTheStep) {
  AddBox("Box2", {1.5f, 0, 0});
  AddBox("Box3", {-1.5f, 0, 0});
  Step();
  TakeAll();
  // A lambda cannot capture a member by itself, so the pointer is copied to a local first.
  GameObject* zoneGo = zoneObject;
  zone->onMessage = [zoneGo](const std::string& kind, Collider*) {
    if (kind == "TriggerStay") zoneGo->SetActive(false);
  };
  Step();
  const Log log = TakeAll();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Zone:TriggerStay(Box)") +
                std::count(log.begin(), log.end(), "Zone:TriggerStay(Box2)") +
                std::count(log.begin(), log.end(), "Zone:TriggerStay(Box3)"),
            1);
  for (const char* name : {"Box", "Box2", "Box3"}) {
    const std::string exit = std::string(name) + ":TriggerExit(Zone)";
    auto it = std::find(log.begin(), log.end(), exit);
    ASSERT_NE(it, log.end()) << name;
    EXPECT_EQ(std::count(log.begin(), log.end(), exit), 1);
    // A box may hear its Stay before the zone goes, so only the part of the log from its Exit
    // onwards is searched.
    EXPECT_EQ(std::find(it, log.end(), std::string(name) + ":TriggerStay(Zone)"), log.end());
  }
  Step();
  EXPECT_EQ(TakeAll(), Log{});
}

TEST_F(ContactLifecycle, ChangingLayerReFilesTheCollider) {
  // The rule has no effect while both objects are on layer 0; it applies once the box moves to
  // layer 9.
  Physics::IgnoreLayerCollision(0, 9);
  Step();
  TakeAll();
  boxObject->set_layer(9);
  Step();
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerExit(Box)", "Box:TriggerExit(Zone)"}));
  boxObject->set_layer(0);
  Step();
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerEnter(Box)", "Box:TriggerEnter(Zone)"}));
}

TEST_F(ContactLifecycle, IgnoringLayersWhileTouchingEndsTheContact) {
  boxObject->set_layer(9);
  Step();
  TakeAll();
  // Here the box keeps its layer and the rule itself changes during the contact. Passing false
  // below lifts it again, and the contact starts over with an Enter.
  Physics::IgnoreLayerCollision(0, 9);
  Step();
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerExit(Box)", "Box:TriggerExit(Zone)"}));
  Physics::IgnoreLayerCollision(0, 9, false);
  Step();
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerEnter(Box)", "Box:TriggerEnter(Zone)"}));
}

TEST_F(ContactLifecycle, SwitchingIsTriggerStartsAfresh) {
  Step();
  TakeAll();
  zoneObject->GetComponent<BoxCollider>()->set_isTrigger(false);
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerExit(Box)", "Box:TriggerExit(Zone)"}));
  // These lists still hold the trigger messages from before the switch, as TakeAll does not empty
  // them. Draining them leaves just the new collision messages for the checks below.
  zone->Take();
  box->Take();
  Step();
  EXPECT_EQ(zone->Take(), Log{"CollisionEnter(Box)"});
  EXPECT_EQ(box->Take(), Log{"CollisionEnter(Zone)"});
}

TEST_F(ContactLifecycle, ReparentingUnderTheBodyMakesItPartOfTheBody) {
  Step();
  TakeAll();
  zoneObject->transform()->SetParent(boxObject->transform());
  // The collider answers to its new body right after the reparenting, before any step.
  EXPECT_EQ(zoneObject->GetComponent<BoxCollider>()->attachedRigidbody(),
            boxObject->GetComponent<Rigidbody>());
  Step();  // two parts of one body never touch
  EXPECT_EQ(TakeAll(), (Log{"Zone:TriggerExit(Box)", "Box:TriggerExit(Zone)"}));
}

// One step gives the Enter and the next three a Stay each. The sleep check comes after those
// steps, so it also shows that the messages did not wake the body.
TEST_F(ContactLifecycle, SleepingBodiesInsideATriggerKeepStaying) {
  auto* rb = boxObject->GetComponent<Rigidbody>();
  Step();
  rb->Sleep();
  Step(3);
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(zone->Take(),
            (Log{"TriggerEnter(Box)", "TriggerStay(Box)", "TriggerStay(Box)", "TriggerStay(Box)"}));
}

}  // namespace
}  // namespace engine::test
