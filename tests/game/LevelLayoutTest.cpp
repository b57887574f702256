#include "GameFixture.h"
#include "content/Levels.h"
#include "content/Prizes.h"
#include "engine/core/Find.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/LevelLayout.h"
#include "game/map/AreaController.h"
#include "game/map/AreaUnlocker.h"

namespace game::test {
namespace {

using LevelLayoutTest = GameTest;

// Every pay zone must be reachable while it takes payments: outside the buoy ring of
// every area that is still locked then (its own and later ones), with room for the
// boat (the zone is 4 x 4).
TEST_F(LevelLayoutTest, EveryPayZoneLiesOutsideTheBarrierRings) {
  std::vector<const engine::Prefab*> levels;
  for (const engine::Prefab& p : content::MapLevels()) levels.push_back(&p);
  levels.push_back(&content::TutorialLevel());
  for (const engine::Prefab* prefab : levels) {
    SCOPED_TRACE(prefab->name);
    GameObject* level = Instantiate(*prefab);
    ASSERT_NE(level, nullptr);
    struct Ring {
      int area;  // the area index the ring closes
      Vector3 centre;
      float radius;
    };
    std::vector<Ring> rings;
    std::vector<Transform*> stack{level->transform()};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
      if (t->gameObject()->name() == "Barrier" && t->childCount() > 0 && t->parent()) {
        const std::string owner = t->parent()->gameObject()->name();  // "Locked<k>"
        ASSERT_EQ(owner.rfind("Locked", 0), 0u) << owner;
        rings.push_back({std::stoi(owner.substr(6)), t->position(),
                         t->GetChild(0)->localPosition().magnitude()});
      }
    }
    std::vector<AreaUnlocker*> zones = engine::FindObjectsOfType<AreaUnlocker>(true);
    ASSERT_FALSE(zones.empty());
    ASSERT_FALSE(rings.empty());
    for (AreaUnlocker* z : zones) {
      Vector3 p = z->transform()->position();
      for (const Ring& r : rings) {
        if (r.area < z->areaNumber - 1) continue;  // open by the time the zone pays
        Vector3 d = p - r.centre;
        d.y = 0;
        EXPECT_GT(d.magnitude(), r.radius + 3.0f)
            << "zone of area " << z->areaNumber << " in the ring of area index " << r.area;
      }
    }
    // The cameras that visit an area look at it from high above, as the follow camera
    // does the boat, so the whole area is in view (not the water line).
    auto* areas = level->GetComponentInChildren<AreaController>(true);
    ASSERT_NE(areas, nullptr);
    for (engine::VirtualCamera* cam : {areas->focusCamera.get(), areas->unlockCamera.get()}) {
      ASSERT_NE(cam, nullptr);
      EXPECT_GT(cam->followOffset.y, 20.0f) << cam->gameObject()->name();
    }
    Object::DestroyImmediate(level);
  }
}

// Every place the boat stops at does one thing: no spot, chest, bin, pay zone or
// starting point lies within reach of another's trigger (the widest are 4 x 4), so
// standing on one never opens a second panel or pays where it should not.
TEST_F(LevelLayoutTest, EveryStoppingPlaceKeepsClearOfTheOthers) {
  constexpr float kClear = 7.5f;  // units between any two
  for (int mapId = -1; mapId < 4; ++mapId) {
    const LevelLayout* layout = MapLayout(mapId);
    ASSERT_NE(layout, nullptr) << mapId;
    std::vector<std::pair<std::string, Vector3>> places;
    places.emplace_back("start", layout->boatStart);
    for (std::size_t k = 0; k < layout->areas.size(); ++k) {
      places.emplace_back("bin" + std::to_string(k), layout->areas[k].bin);
      if (layout->areas[k].payZone)
        places.emplace_back("pay" + std::to_string(k), *layout->areas[k].payZone);
    }
    for (const auto& [name, at] : layout->spots) places.emplace_back(name, at);
    for (const Vector3& at : content::ChestPlaces(*layout)) places.emplace_back("chest", at);
    for (std::size_t i = 0; i < places.size(); ++i)
      for (std::size_t j = i + 1; j < places.size(); ++j) {
        Vector3 d = places[i].second - places[j].second;
        d.y = 0;
        EXPECT_GE(d.magnitude(), kClear)
            << layout->name << ": " << places[i].first << " and " << places[j].first;
      }
  }
}

}  // namespace
}  // namespace game::test
