/*
 * Tracks how full the truck is and shows it on the body. Each piece raises a colour value and a
 * load value together, and the load decides what the box is told: first that a release may send
 * the truck off, then that it has burst. After a burst the truck takes nothing until it is
 * refreshed.
 */
#include "game/minigames/GarbageTruck.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/minigames/GarbageBox.h"

namespace game {

namespace {
constexpr int kLoadShape = 0;  // the body's blend shape that swells it
}  // namespace

void GarbageTruck::Start() {
  _garageBox = GetComponentInParent<GarbageBox>();
}

Vector3 GarbageTruck::PlaceOf(int child) const {
  Transform* places = truckPositions.get();
  if (!places || child >= places->childCount()) {
    Debug::LogError(Format("GarbageTruck '{0}': truckPositions needs child {1} (it has {2})",
                           name(), child, places ? places->childCount() : 0));
    // With this fallback the truck's drive has no distance to cover, but it still has a valid
    // target.
    return transform()->position();
  }
  return places->GetChild(child)->position();
}

void GarbageTruck::Paint() {
  engine::MeshRenderer* body = truckRenderer.get();
  if (!body) return;
  // White when empty, towards red as it fills.
  body->material()->SetColor("_BaseColor", Color::HSVToRGB(0.0f, _sValue, 1.0f));
  if (body->blendShapeCount() > kLoadShape) body->SetBlendShapeWeight(kLoadShape, _blendValue);
}

void GarbageTruck::Fill() {
  if (_fillLock) return;
  _sValue += kSaturationStep;
  _blendValue += kBlendStep;
  Paint();
  // The burst is tested first, as its load also passes the lower mark: 25 pieces give 90 and hold,
  // the 26th gives 93.6 and bursts.
  if (_blendValue >= kBurstLoad) {
    if (GarbageBox* box = _garageBox.get()) box->Boom();
    Burst();
    _fillLock = true;
    return;
  }
  if (_blendValue >= kPassLoad) {
    if (GarbageBox* box = _garageBox.get()) box->endPass = true;
    if (!eventSent) {
      eventSent = true;
      OnTruckFill.Invoke();
    }
  }
}

void GarbageTruck::Burst() {
  if (GameObject* puff = boomPartical.get()) puff->SetActive(true);
  if (engine::MeshRenderer* body = truckRenderer.get()) body->set_enabled(false);
}

void GarbageTruck::RefreshTruck() {
  if (GameObject* puff = boomPartical.get()) puff->SetActive(false);
  _fillLock = false;
  if (engine::MeshRenderer* body = truckRenderer.get()) body->set_enabled(true);
  _sValue = 0.0f;
  _blendValue = 0.0f;
  Paint();
}

}  // namespace game
