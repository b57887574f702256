/*
 * Feeds scrap past a press that the player brings down by holding. StartMiniGame starts the
 * conveyor's animators and the spawning, and arms the press after a delay. A PaletteItem drives
 * its own rigidbody until it meets the head, which crushes it for bills, or the bin, which counts
 * it as missed; the item's crushed flag makes the first of the two win. OnStopped passes the stop
 * on to the press, the conveyor and the spawner.
 */
#include "game/minigames/WreckMiniGame.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/economy/Feedback.h"
#include "game/economy/UIMoneySpawner.h"

namespace game {

namespace {
void EnableAnimator(GameObject* go, bool on) {
  if (!go) return;
  if (auto* animator = go->GetComponent<engine::Animator>()) animator->set_enabled(on);
}

constexpr int kFewBills = 3;   // for a draw above one half
constexpr int kManyBills = 4;  // otherwise
}  // namespace

void WreckMiniGame::Awake() {
  // StartMiniGame invokes the press by this name, so the two strings must stay the same.
  RegisterInvokable("StartCrusher", [this] { StartCrusher(); });
}

void WreckMiniGame::OnStart() {
  MiniGame::OnStart();
  if (!_crusher.get()) _crusher = GetComponentInChildren<Crusher>();
  if (!_paletteItemSpawner.get())
    _paletteItemSpawner = GetComponentInChildren<PaletteItemSpawner>();
}

void WreckMiniGame::StartMiniGame() {
  MiniGame::StartMiniGame();
  Invoke("StartCrusher", kArmDelay);
  SetConveyorRunning(true);
  if (PaletteItemSpawner* spawner = _paletteItemSpawner.get()) spawner->StartSpawning();
}

void WreckMiniGame::StartCrusher() {
  // A game stopped within its first second keeps its press parked.
  if (stopped()) return;
  if (Crusher* crusher = _crusher.get()) crusher->started = true;
}

void WreckMiniGame::OnStopped() {
  if (Crusher* crusher = _crusher.get()) crusher->StopCrusher();
  SetConveyorRunning(false);
  if (PaletteItemSpawner* spawner = _paletteItemSpawner.get()) spawner->StopSpawning();
}

void WreckMiniGame::SetConveyorRunning(bool running) {
  EnableAnimator(palette.get(), running);
  // Direct children alone are reached; an animator nested deeper keeps its state.
  if (GameObject* wheels = wheelParent.get())
    for (int i = 0; i < wheels->transform()->childCount(); ++i)
      EnableAnimator(wheels->transform()->GetChild(i)->gameObject(), running);
}

void Crusher::Start() {
  // A world position, taken before the head first moves: it is where the head returns whenever it
  // is not held down.
  if (GameObject* head = crusherHead.get()) _startPos = head->transform()->position();
}

// Gives the share of the remaining way to cover this frame. If dt * _speed is 0.1, an unarmed
// press gets 0.1, a held one 0.1 * kSlam and a rising one 0.1 / kRiseSlower; the clamp makes a
// long frame land on the goal instead of passing it.
float Crusher::Approach(float dt, bool held) const {
  if (!started) return Mathf::Clamp01(dt * _speed);
  return Mathf::Clamp01(held ? dt * _speed * kSlam : dt * _speed / kRiseSlower);
}

void Crusher::LateUpdate() {
  GameObject* head = crusherHead.get();
  if (!head) return;
  held_ = started && engine::Input::GetMouseButton(0);
  Transform* target = targetPos.get();
  const Vector3 goal = held_ && target ? target->position() : _startPos;
  Transform* t = head->transform();
  t->set_position(Vector3::Lerp(t->position(), goal, Approach(Time::deltaTime(), held_)));
}

void CrusherHead::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  auto* item = other->gameObject()->GetComponent<PaletteItem>();
  if (!item) return;  // anything but scrap is left alone
  const int bills = item->CrushIt();
  // A crush pays 3 or 4 bills, so zero can only mean the item was already taken, and it is not
  // counted twice.
  if (bills == 0) return;
  ++crushedItems;
  billsPaid += bills;
}

void PaletteItem::Start() {
  rb = GetComponent<engine::Rigidbody>();
  // Fixed once, so an item that gets turned later keeps its course.
  direction = transform()->forward() + transform()->up() * kDown;
}

void PaletteItem::FixedUpdate() {
  // Written anew in each physics step, so gravity and knocks do not build up in the item's speed.
  if (engine::Rigidbody* body = rb.get()) body->set_velocity(direction * -kPace);
}

int PaletteItem::CrushIt() {
  // Two of the head's contacts in one step crush once.
  if (crushed) return 0;
  crushed = true;
  FeedHaptic(engine::HapticType::ImpactLight);
  // A draw of 0.6 gives 3 bills, one of exactly 0.5 gives 4. The number is returned even when no
  // spawner is found, so the head still counts the item.
  const int bills = Random::value() > 0.5f ? kFewBills : kManyBills;
  if (UIMoneySpawner* spawner = FindObjectOfType<UIMoneySpawner>())
    spawner->SpawnMoneyCaller(spawner->targetTransform.get(), bills);
  OnCrush.Invoke();
  // Parented beside the item, not under it, so the effect outlives the item destroyed next.
  if (crushEffect)
    Instantiate(crushEffect, transform()->position(), Quaternion::identity, transform()->parent());
  Object::Destroy(gameObject());
  return bills;
}

void PaletteItemSpawner::StartSpawning() {
  // Spawn starts its own successor, so a second call would leave two chains running and double the
  // flow.
  if (spawning_) return;
  spawning_ = true;
  StartCoroutine(Spawn());
}

Routine PaletteItemSpawner::Spawn() {
  // Read at the start of each run: a stop during the pause lets one more run begin, which ends
  // here without spawning.
  if (_stopped) co_return;
  if (!items.empty()) {
    const Prefab& pick =
        items[static_cast<std::size_t>(Random::Range(0, static_cast<int>(items.size())))];
    if (GameObject* item = Instantiate(pick, transform())) {
      Transform* t = item->transform();
      t->set_localPosition(Vector3::zero);
      // The scatter is added in world space, so items spread along the world's x axis however the
      // spawner is turned.
      t->set_position(t->position() + Vector3::right * Random::Range(-kScatter, kScatter));
      ++spawned;
    }
  }
  co_await WaitSeconds{Random::Range(0.0f, kMaxPause)};
  StartCoroutine(Spawn());
}

void ScrapBin::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  auto* item = other->gameObject()->GetComponent<PaletteItem>();
  // Scrap the head has already crushed is not a miss, even if it touches the bin before it is
  // gone.
  if (!item || item->crushed) return;
  item->crushed = true;  // nor can the head crush it on its way down
  ++missed;
  Object::Destroy(item->gameObject());
}

}  // namespace game
