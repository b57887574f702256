/*
 * Runs a claw that slides along a rail, lets go of a duck on a press and pays for ducks that land
 * in a box. Once started, the hand feeds itself: a delayed call fetches a duck, a press drops it,
 * and the drop schedules the next duck and the renewed slide. A box asks for bills and then
 * strikes one duck off the counter, and the last strike stops the game and with it the hand. The
 * hand's started flag gates the whole cycle.
 */
#include "game/minigames/ClawMachine.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/economy/Feedback.h"
#include "game/economy/UIMoneySpawner.h"

namespace game {

void ClawRail::Start() {
  home_ = transform()->localPosition();
}

// The overshoot is cut at each end, so the claw turns exactly at halfLength: at 3 units per second
// and a 0.02 s frame, 3.98 becomes 4.04, is set to 4, and the next frame gives 3.94.
void ClawRail::Update() {
  offset_ += direction_ * speed * Time::deltaTime();
  if (offset_ > halfLength) {
    offset_ = halfLength;
    direction_ = -1.0f;
  } else if (offset_ < -halfLength) {
    offset_ = -halfLength;
    direction_ = 1.0f;
  }
  transform()->set_localPosition(home_ + Vector3(offset_, 0, 0));
}

void GameMachineObject::Awake() {
  _rb = GetComponent<engine::Rigidbody>();
}

// Rest time adds up only while unbroken: one step faster than kRestSpeed clears it. A kinematic
// duck returns first, so hanging in the claw does not count, and the lock keeps it to a single
// push.
void GameMachineObject::FixedUpdate() {
  engine::Rigidbody* rb = _rb.get();
  if (!rb || rb->isKinematic()) return;
  if (rb->velocity().magnitude() > kRestSpeed) {
    _timer = 0.0f;
    return;
  }
  if (_timerLock) return;
  _timer += Time::deltaTime();
  if (_timer < kRestTime) return;
  rb->AddForce(transform()->right() * kPush);
  Debug::Log("hit");
  _timerLock = true;
}

void GameMachineObject::EnableRigidbody() {
  engine::Rigidbody* rb = _rb.get();
  if (!rb) return;
  rb->set_isKinematic(false);
  // It falls from rest where the claw let it go, not with the claw's last motion.
  rb->set_velocity(Vector3::zero);
}

void GameMachineObject::DisableRigidbody() {
  if (engine::Rigidbody* rb = _rb.get()) rb->set_isKinematic(true);
}

void GameMachineHand::Awake() {
  RegisterInvokable("GetItem", [this] { GetItem(); });
  RegisterInvokable("PlayHand", [this] { PlayHand(); });
}

// PlayHand may already have run by now, so the rail is set from _moving rather than simply
// switched off.
void GameMachineHand::Start() {
  if (!_animator.get()) _animator = GetComponent<ClawRail>();
  if (ClawRail* rail = _animator.get()) rail->set_enabled(_moving);
}

void GameMachineHand::LateUpdate() {
  // Held, not only pressed this frame: a finger kept down drops each new duck at once.
  if (!_started || !_hasItem || !engine::Input::GetMouseButton(0)) return;
  // Cleared before the drop, or a finger still down on the next frame would drop again during the
  // pause.
  _hasItem = false;
  PauseHand();
  DropObject();
}

void GameMachineHand::StartHand() {
  _started = true;
  Invoke("GetItem", kFirstItemDelay);
}

void GameMachineHand::PlayHand() {
  if (!_started) return;
  _moving = true;
  if (ClawRail* rail = _animator.get()) rail->set_enabled(true);
}

void GameMachineHand::PauseHand() {
  _moving = false;
  if (ClawRail* rail = _animator.get()) rail->set_enabled(false);
}

// Calls already scheduled by StartHand or DropObject are not cancelled; they find _started false
// and return.
void GameMachineHand::StopHandHard() {
  PauseHand();
  _started = false;
}

void GameMachineHand::GetItem() {
  if (!_started) return;
  if (GameObject* open = openHand.get()) open->SetActive(false);
  if (GameObject* closed = closeHand.get()) closed->SetActive(true);
  GameObject* duck = duckObjectPrefab ? Instantiate(duckObjectPrefab, transform()) : nullptr;
  holdingDuckObject = duck ? duck->GetComponent<GameMachineObject>() : nullptr;
  GameMachineObject* held = holdingDuckObject.get();
  if (!held) {
    Debug::LogError("GameMachineHand: the duck template has no GameMachineObject");
    return;
  }
  if (Transform* grip = itemTransform.get()) held->transform()->set_position(grip->position());
  _hasItem = true;
}

void GameMachineHand::DropObject() {
  StartCoroutine(ResetClaw());
  if (GameMachineObject* duck = holdingDuckObject.get()) {
    duck->EnableRigidbody();
    // Moved up to the claw's parent with its world position kept; as a child it would follow the
    // claw's next slide.
    duck->transform()->SetParent(transform()->parent(), true);
  }
  holdingDuckObject = nullptr;
  ++dropped;
  Invoke("PlayHand", kDropPause);
  Invoke("GetItem", kDropPause);
  FeedHaptic(engine::HapticType::ImpactLight);
}

Routine GameMachineHand::ResetClaw() {
  GameObject* open = openHand.get();
  // The search includes inactive objects because GetItem has switched the open hand off.
  engine::MeshRenderer* look =
      open ? open->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
  Ref<engine::MeshRenderer> lookRef = look;
  if (look) look->set_enabled(false);
  if (open)
    if (auto* animator = open->GetComponent<engine::Animator>()) animator->SetTrigger("Reset");
  co_await NextFrame{};
  if (GameObject* o = openHand.get()) o->SetActive(true);
  if (GameObject* c = closeHand.get()) c->SetActive(false);
  if (engine::MeshRenderer* r = lookRef.get()) r->set_enabled(true);
}

void MiniGameMachine::OnStart() {
  MiniGame::OnStart();
  if (!_gameMachineHand.get()) _gameMachineHand = GetComponentInChildren<GameMachineHand>(true);
}

void MiniGameMachine::StartMiniGame() {
  MiniGame::StartMiniGame();
  if (GameMachineHand* hand = _gameMachineHand.get()) {
    // The order matters: PlayHand returns at once unless StartHand has set _started.
    hand->StartHand();
    hand->PlayHand();
  }
}

void MiniGameMachine::OnStopped() {
  if (GameMachineHand* hand = _gameMachineHand.get()) hand->StopHandHard();
}

void MultiplayerBox::Start() {
  if (!_uIMoneySpawner.get()) _uIMoneySpawner = FindObjectOfType<UIMoneySpawner>();
  if (!_duckUI.get()) _duckUI = FindObjectOfType<DuckUI>(true);
}

void MultiplayerBox::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  auto* duck = other->gameObject()->GetComponent<GameMachineObject>();
  // Anything but a duck is ignored, and a duck is paid once even if it touches two
  // boxes before it goes.
  if (!duck || duck->scored) return;
  duck->scored = true;
  ++paidDucks;
  FeedHaptic(engine::HapticType::ImpactMedium);
  // Asked for before the strike, which on the last duck stops the game. A box with multiplayer 3
  // asks for 6 bills.
  if (UIMoneySpawner* spawner = _uIMoneySpawner.get())
    spawner->SpawnMoneyCaller(transform(), 2 * multiplayer);
  if (DuckUI* ducks = _duckUI.get()) ducks->DestroyOneDuck();
  Object::Destroy(duck->gameObject());
}

void DuckUI::DestroyOneDuck() {
  // A duck landing after the counter ran out is paid but strikes nothing.
  if (duckCount <= 0) return;
  // With 5 left the icon is child 4, so marks go out from the last to the first. A missing icon or
  // mark still lets the count fall.
  const int icon = duckCount - 1;
  if (icon < transform()->childCount()) {
    Transform* slot = transform()->GetChild(icon);
    if (slot->childCount() > 0) slot->GetChild(0)->gameObject()->SetActive(false);
  }
  --duckCount;
  if (duckCount > 0) return;
  if (MiniGame* game = GetComponentInParent<MiniGame>()) game->StopMiniGame();
}

}  // namespace game
