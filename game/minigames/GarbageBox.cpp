/*
 * Pumps trash from a heap through a pipe into a truck and runs the truck's round of loading,
 * leaving and arriving. Each pump uses a pair at one index: the heap piece flies into the pipe
 * while its exit twin is shot into the truck. The truck answers from inside the pump, by allowing
 * a send-off or by bursting, and the box acts on those flags afterwards. A release then pays for
 * the load and drives the truck off; the end of that drive puts the pieces back and brings the
 * truck in again, and its arrival reopens pumping.
 */
#include "game/minigames/GarbageBox.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/TransformTweens.h"
#include "game/economy/Feedback.h"
#include "game/economy/UIMoneySpawner.h"
#include "game/minigames/GarbageTruck.h"

namespace game {

void FillGarbage::Start() {
  _startParent = transform()->parent();
  _garbageBox = GetComponentInParent<GarbageBox>();
  _rb = GetComponent<engine::Rigidbody>();
  _sc = GetComponent<engine::SphereCollider>();
  startPos = transform()->position();
  if (engine::Rigidbody* rb = _rb.get()) rb->set_maxDepenetrationVelocity(kMaxDepenetration);
}

void FillGarbage::DisableComponents() {
  if (engine::Rigidbody* rb = _rb.get()) {
    // A body made kinematic mid-flight must not carry that motion into its next push.
    rb->set_velocity(Vector3::zero);
    rb->set_angularVelocity(Vector3::zero);
    rb->set_isKinematic(true);
  }
  if (engine::SphereCollider* sc = _sc.get()) sc->set_enabled(false);
}

void FillGarbage::EnableComponents() {
  if (engine::Rigidbody* rb = _rb.get()) {
    rb->set_isKinematic(false);
    rb->set_velocity(Vector3::zero);
    rb->set_angularVelocity(Vector3::zero);
  }
  if (engine::SphereCollider* sc = _sc.get()) sc->set_enabled(true);
}

void FillGarbage::SetDirty(bool value) {
  dirty = value;
  DisableComponents();
  secondPos = transform()->position();
}

void FillGarbage::Refresh() {
  // A flight into the pipe still under way must not carry the piece off again.
  engine::DOKill(transform());
  DisableComponents();
  Transform* home = _startParent.get();
  if (!home)
    if (GarbageBox* box = _garbageBox.get()) home = box->transform();
  transform()->SetParent(home, true);
  transform()->set_position(startPos);
}

// Pieces that were not sucked out are left as they lie. Clearing dirty also makes a
// GarbageDissapear still waiting skip this piece.
void FillGarbage::SecondRefresh() {
  if (!dirty) return;
  dirty = false;
  engine::DOKill(transform());
  Transform* home = _startParent.get();
  if (!home)
    if (GarbageBox* box = _garbageBox.get()) home = box->transform();
  transform()->SetParent(home, true);
  transform()->set_position(secondPos);
}

// The truck becomes the parent first; TruckToEnd later uses that to tell which pieces ride along.
// With r at 0.5 the sideways force is 75.
void FillGarbage::PushGarbage(Transform* parent) {
  transform()->SetParent(parent, true);
  engine::Rigidbody* rb = _rb.get();
  GarbageBox* box = _garbageBox.get();
  if (!rb || !box) return;
  Transform* axes = box->transform();
  const float r = Random::Range(-1.0f, 1.0f);
  rb->AddForce(axes->right() * GarbageBox::kPushRight);
  rb->AddForce(axes->up() * -GarbageBox::kPushDown);
  rb->AddForce(axes->forward() * (GarbageBox::kPushSide * r));
}

void GarbageBox::Awake() {
  RegisterInvokable("LateStart", [this] { LateStart(); });
  RegisterInvokable("DisableRigidbodyAndColliders", [this] { DisableRigidbodyAndColliders(); });
}

// Only the pool's grandchildren are looked at, and those without a FillGarbage take up no index,
// so hierarchy order decides which pieces pair up.
void GarbageBox::CollectPieces(Transform* pool, std::vector<Ref<FillGarbage>>& out) const {
  out.clear();
  if (!pool) return;
  for (int g = 0; g < pool->childCount(); ++g) {
    Transform* group = pool->GetChild(g);
    for (int p = 0; p < group->childCount(); ++p)
      if (auto* piece = group->GetChild(p)->gameObject()->GetComponent<FillGarbage>())
        out.emplace_back(piece);
  }
}

void GarbageBox::Start() {
  _timer = kFirstPiece;
  if (!_fillPipe.get()) _fillPipe = GetComponentInChildren<FillPipe>(true);
  CollectPieces(garbagePool.get(), fillGarbages);
  CollectPieces(exitPool.get(), exitGarbages);
  // Exit piece i goes with box piece i: a box with more pieces than the outlet holds
  // pumps only as many as there are exit pieces.
  if (exitGarbages.size() < fillGarbages.size()) {
    Debug::LogError(
        Format("GarbageBox '{0}': {1} box pieces but only {2} exit pieces; give exitPool as many "
               "pieces as garbagePool (only the first {2} box pieces are used)",
               name(), fillGarbages.size(), exitGarbages.size()));
    fillGarbages.resize(exitGarbages.size());
  }
  if (!_fillPipe.get())
    Debug::LogError(Format("GarbageBox '{0}': no FillPipe among its children", name()));
  if (!garbageTruck.get())
    Debug::LogError(Format("GarbageBox '{0}': garbageTruck is not set in the scene", name()));
}

int GarbageBox::DirtyPieces() const {
  int n = 0;
  for (const Ref<FillGarbage>& piece : fillGarbages)
    if (const FillGarbage* p = piece.get(); p && p->dirty) ++n;
  return n;
}

// Between the two delays pumping is already allowed while the heap still moves; SuckAndPush
// freezes each piece it takes.
void GarbageBox::Initialize() {
  Invoke("LateStart", kLateStartDelay);
  Invoke("DisableRigidbodyAndColliders", kSettleDelay);
}

void GarbageBox::LateStart() {
  _started = true;
}

void GarbageBox::DisableRigidbodyAndColliders() {
  for (const Ref<FillGarbage>& piece : fillGarbages)
    if (FillGarbage* p = piece.get()) p->DisableComponents();
}

void GarbageBox::LateUpdate() {
  if (compleated || !_started) return;
  if (engine::Input::GetMouseButton(0) && !_fillLock) {
    _timer += Time::deltaTime();
    if (_timer >= kPumpInterval) {
      // Set to zero, not reduced by the interval, so a long frame pumps one piece at most. From
      // the 0.1 start, 0.01 s of holding is enough for the first.
      _timer = 0.0f;
      SuckAndPush();
    }
  }
  // After a burst endPass is still set from the half-full mark, so a release sends the burst truck
  // off as well.
  if (engine::Input::GetMouseButtonUp(0) && endPass) {
    TruckToEnd();
    endPass = false;
  }
}

void GarbageBox::SuckAndPush() {
  const int count = static_cast<int>(fillGarbages.size());
  GarbageTruck* truck = garbageTruck.get();
  FillPipe* pipe = _fillPipe.get();
  // An empty list must stop here, or the modulo below would divide by zero.
  if (count == 0 || !truck || !pipe) return;
  const int i = _garbageIndex % count;
  FeedHaptic(engine::HapticType::ImpactLight);
  if (FillGarbage* out = exitGarbages[static_cast<std::size_t>(i)].get()) {
    if (Transform* exit = pipe->exit.get()) out->transform()->set_position(exit->position());
    // Enabled before the push, as a force does not move a kinematic body.
    out->EnableComponents();
    out->PushGarbage(truck->transform());
  }
  // Fill comes after the shot because it may call Boom, which puts back the paired exit pieces and
  // so the one just shot as well.
  truck->Fill();
  // The piece that burst the truck is lost with the rest of the load: it is not counted.
  const bool burst = _fillLock;
  if (FillGarbage* in = fillGarbages[static_cast<std::size_t>(i)].get()) {
    in->SetDirty(true);
    in->secondPos = in->transform()->position();
    engine::DOKill(in->transform());
    if (Transform* entry = pipe->entry.get())
      engine::DOMove(in->transform(), entry->position(), kSuckTime);
    StartCoroutine(GarbageDissapear(i));
  }
  // The index runs on from one truck to the next, so a new load starts where the last one ended:
  // with 40 pieces, 39 is followed by 0.
  _garbageIndex = (i + 1) % count;
  ++piecesPumped;
  if (!burst) ++tempTrashCount;
}

Routine GarbageBox::GarbageDissapear(int index) {
  co_await WaitSeconds{kSuckTime};
  if (index >= static_cast<int>(fillGarbages.size())) co_return;
  FillGarbage* piece = fillGarbages[static_cast<std::size_t>(index)].get();
  // Only a piece still on its way into the pipe: one put back meanwhile stays put.
  if (!piece || !piece->dirty) co_return;
  // The flight may have its last frame still to play: it must not bring the piece back.
  engine::DOKill(piece->transform());
  piece->transform()->set_position(kParking);
}

// Runs inside SuckAndPush, by way of the truck's Fill. Putting the load back also zeroes
// tempTrashCount, so the later send-off asks for 0 bills.
void GarbageBox::Boom() {
  _fillLock = true;
  ++trucksBurst;
  RefreshExitGarbage();
  FeedHaptic(engine::HapticType::Failure);
}

// Clearing _started closes pumping and ignores further releases until the next truck has arrived.
// The bills are asked for before TruckStart resets the count: 14 pieces give 14 bills.
void GarbageBox::TruckToEnd() {
  _started = false;
  GarbageTruck* truck = garbageTruck.get();
  if (!truck) return;
  ++trucksSent;
  billsAsked += tempTrashCount;
  if (UIMoneySpawner* spawner = truck->uIMoneySpawner.get())
    spawner->SpawnMoneyCaller(truck->transform(), tempTrashCount);
  // The load rides away with the truck rather than tumbling off its bed.
  for (const Ref<FillGarbage>& piece : exitGarbages)
    if (FillGarbage* p = piece.get(); p && p->transform()->parent() == truck->transform())
      p->DisableComponents();
  leaving_ = true;
  truckTween_.Kill();
  truckTween_ =
      engine::DOMove(truck->transform(), truck->PlaceOf(GarbageTruck::kEndPosition), kLeaveTime)
          .OnComplete([this] { TruckStart(); });
}

void GarbageBox::RefreshExitGarbage() {
  for (std::size_t i = 0; i < fillGarbages.size() && i < exitGarbages.size(); ++i)
    if (FillGarbage* p = exitGarbages[i].get()) p->Refresh();
  tempTrashCount = 0;
}

void GarbageBox::RefreshFillGarbageSecondLevel() {
  for (const Ref<FillGarbage>& piece : fillGarbages)
    if (FillGarbage* p = piece.get()) p->SecondRefresh();
}

void GarbageBox::TruckStart() {
  leaving_ = false;
  // The load goes back under its first parent before the truck jumps to its start, so it is not
  // carried along.
  RefreshExitGarbage();
  RefreshFillGarbageSecondLevel();
  GarbageTruck* truck = garbageTruck.get();
  if (!truck) return;
  truck->RefreshTruck();
  truck->transform()->set_position(truck->PlaceOf(GarbageTruck::kStartPosition));
  // Read before it is cleared, since it picks the arrival time: 3 s after a burst, 1 s otherwise.
  const bool afterBurst = _fillLock;
  _fillLock = false;
  arriving_ = true;
  truckTween_.Kill();
  truckTween_ = engine::DOMove(truck->transform(), truck->PlaceOf(GarbageTruck::kLoadingPosition),
                               afterBurst ? kArriveAfterBurst : kArriveTime)
                    .OnComplete([this] {
                      arriving_ = false;
                      _started = true;
                    });
}

// Stops a drive under way so that its completion does not run on a disabled box.
void GarbageBox::OnDisable() {
  truckTween_.Kill();
}

}  // namespace game
