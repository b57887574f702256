/*
 * Turns mouse and touch input into enter, exit, press, drag, release and click calls on UI
 * objects. Process first drops pointers that are no longer live, then hands the others to
 * ProcessPointer, which raycasts, updates the hover and applies press, drag and release in that
 * order. What must last between frames sits in pointers_, keyed by pointer id. Handlers may
 * disable the system in the middle of a pass, so letting go of the pointers then waits until
 * Process ends.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
// Enabled systems in the order they were enabled; the front one is current.
std::vector<EventSystem*>& Enabled() {
  static std::vector<EventSystem*> list;
  return list;
}

bool Contains(const std::vector<Ref<GameObject>>& list, const GameObject* go) {
  return std::any_of(list.begin(), list.end(),
                     [go](const Ref<GameObject>& r) { return r.get() == go; });
}

// Nearest object on a's parent chain that also contains b. A null result makes both walks in
// EnterExit run to the top.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = a->transform(); t; t = t->parent())
    if (b->transform()->IsChildOf(t)) return t->gameObject();
  return nullptr;
}
}  // namespace

EventSystem::EventSystem() {
  UISystem::Retain();
}

EventSystem::~EventSystem() {
  std::erase(Enabled(), this);
  UISystem::Release();
}

EventSystem* EventSystem::current() {
  auto& list = Enabled();
  return list.empty() ? nullptr : list.front();
}

void EventSystem::OnEnable() {
  auto& list = Enabled();
  if (!list.empty())
    Debug::LogWarning(Format(
        "EventSystem '{0}': another event system is active; this one waits as a spare", name()));
  // Queued even after the warning, so current() moves on to it once those in front are disabled.
  list.push_back(this);
}

void EventSystem::OnDisable() {
  std::erase(Enabled(), this);
  if (processing_)
    cancelAfterProcess_ = true;  // a handler disabled us; Process lets go when done
  else
    CancelPointers();
}

void EventSystem::CancelPointers() {
  // Let go of everything, so no button stays pressed or highlighted.
  std::map<int, Pointer> gone;
  // Swapped out first, so handlers called below find pointers_ empty and cannot disturb this loop.
  gone.swap(pointers_);
  for (auto& [id, p] : gone) {
    // A null hit with canceled set sends pointer-up, and end-drag if dragging, but no click.
    if (p.held) Release(p, nullptr, true);
    EnterExit(p.data, nullptr);
  }
}

float EventSystem::dragThreshold() const {
  const int shortSide = std::min(Screen::width(), Screen::height());
  // Scales with the shorter screen side: a setting of 10 gives 10 pixels at 1080 and 20 at 2160.
  return static_cast<float>(pixelDragThreshold) * static_cast<float>(shortSide) / 1080.0f;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
  return UIGraphics::RaycastAll(screenPoint);
}

bool EventSystem::IsPointerOverGameObject() const {
  for (auto& [id, p] : pointers_)
    if (p.data.pointerEnter) return true;
  return false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.data.pointerEnter;
}

const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
  auto it = pointers_.find(pointerId);
  // Points into the map, so it is valid only until that pointer's entry is erased.
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::Process() {
  if (!isActiveAndEnabled()) return;
  // While set, OnDisable only records the cancel; emptying pointers_ now would destroy the Pointer
  // that ProcessPointer is working on.
  processing_ = true;
  const bool touching = Input::touchCount() > 0;
  // Pointers that are gone (a finger lifted last frame, the mouse while fingers are
  // down, fingers once none are) leave what they were over.
  std::vector<int> gone;
  for (auto& [id, p] : pointers_) {
    bool live = !touching && id == kMousePointerId;
    for (const Touch& t : Input::touches()) live = live || (touching && t.fingerId == id);
    if (!live) gone.push_back(id);
  }
  // Ids were gathered first so that erasing does not break the iteration above; each pointer is
  // moved out before its exit handlers run.
  for (int id : gone) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) continue;
    Pointer p = std::move(it->second);
    pointers_.erase(it);
    EnterExit(p.data, nullptr);
  }
  if (touching) {
    for (const Touch& t : Input::touches()) {
      // A handler of an earlier touch may have disabled the system.
      if (cancelAfterProcess_) break;
      Pointer& p = pointers_[t.fingerId];
      p.data.pointerId = t.fingerId;
      const bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      ProcessPointer(p, t.position, t.phase == TouchPhase::Began, released,
                     t.phase == TouchPhase::Canceled);
    }
  } else {
    Pointer& mouse = pointers_[kMousePointerId];
    mouse.data.pointerId = kMousePointerId;
    ProcessPointer(mouse, Vector2(Input::mousePosition()), Input::GetMouseButtonDown(0),
                   Input::GetMouseButtonUp(0), false);
  }
  processing_ = false;
  if (cancelAfterProcess_) {
    cancelAfterProcess_ = false;
    CancelPointers();
  }
}

void EventSystem::ProcessPointer(Pointer& p, Vector2 position, bool pressed, bool released,
                                 bool canceled) {
  PointerEventData& d = p.data;
  // A fresh pointer has no earlier position to measure from.
  d.delta = p.fresh ? Vector2::zero : position - d.position;
  d.position = position;
  d.button = PointerButton::Left;
  p.fresh = false;

  std::vector<RaycastResult> hits = UIGraphics::RaycastAll(position);
  // An empty result leaves the hit null, which the steps below treat as being over nothing.
  d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  GameObject* hit = d.pointerCurrentRaycast.gameObject.get();
  EnterExit(d, hit);

  // Press sets held, so a mouse button that goes down and up within one frame still gets its
  // release.
  if (pressed && !p.held) Press(p, hit);
  if (p.held) Drag(p);
  if (released && p.held) Release(p, hit, canceled);
}

void EventSystem::Press(Pointer& p, GameObject* hit) {
  PointerEventData& d = p.data;
  p.held = true;
  d.eligibleForClick = true;
  d.delta = Vector2::zero;
  d.dragging = false;
  // Set before the handlers run, so OnPointerDown can clear it to start the drag without the
  // distance test.
  d.useDragThreshold = true;
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      hit, d, &IPointerDownHandler::OnPointerDown);
  GameObject* clicker = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  // With no pointer-down handler the click handler stands in, so pointer-up still has a receiver.
  d.pointerPress = pressed ? pressed : clicker;
  d.rawPointerPress = hit;
  d.pointerClick = clicker;
  d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
}

void EventSystem::Drag(Pointer& p) {
  PointerEventData& d = p.data;
  GameObject* dragTarget = d.pointerDrag.get();
  if (!dragTarget) return;
  if (!d.dragging) {
    const float threshold = dragThreshold();
    // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
    // counts as far.
    const bool far = (d.position - d.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (d.useDragThreshold && !far) return;
    d.dragging = true;
    // Spent for the whole press, even if the pointer returns to where it went down.
    d.eligibleForClick = false;
    // The drag takes the press: a different pressed object lets go at once.
    if (d.pointerPress && d.pointerPress.get() != dragTarget) {
      ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), d,
                                                &IPointerUpHandler::OnPointerUp);
      d.pointerPress.reset();
      d.rawPointerPress.reset();
    }
    // Read again from the Ref, since the pointer-up handler may have destroyed the object behind
    // dragTarget.
    if (GameObject* target = d.pointerDrag.get())
      ExecuteEvents::Execute<IBeginDragHandler>(target, d, &IBeginDragHandler::OnBeginDrag);
  }
  // Holds back OnDrag on frames without movement; OnBeginDrag above does not wait for it.
  if (!d.IsPointerMoving()) return;
  if (GameObject* target = d.pointerDrag.get())
    ExecuteEvents::Execute<IDragHandler>(target, d, &IDragHandler::OnDrag);
}

// Sends pointer-up, click and end-drag in that order, and clears the press state only afterwards,
// so the handlers can still read it.
void EventSystem::Release(Pointer& p, GameObject* hit, bool canceled) {
  PointerEventData& d = p.data;
  ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(), d,
                                            &IPointerUpHandler::OnPointerUp);
  GameObject* clicker = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
  // Compares handlers, not hits, so pressing on one child of a button and releasing on another
  // still clicks. The null check keeps two missing handlers from matching.
  if (!canceled && d.eligibleForClick && clicker && d.pointerClick.get() == clicker) {
    const float now = Time::unscaledTime();
    // Clicks at 1.0, 1.2 and 1.6 seconds count 1, 2, 1, as the last gap is 0.4. Unscaled time
    // keeps this independent of the game's time scale.
    d.clickCount = now - d.clickTime < 0.3f ? d.clickCount + 1 : 1;
    d.clickTime = now;
    ExecuteEvents::Execute<IPointerClickHandler>(clicker, d, &IPointerClickHandler::OnPointerClick);
  }
  if (d.dragging && d.pointerDrag)
    ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag);
  p.held = false;
  d.eligibleForClick = false;
  d.dragging = false;
  d.pointerPress.reset();
  d.rawPointerPress.reset();
  d.pointerClick.reset();
  d.pointerDrag.reset();
}

// Exits run upwards from the old object and enters upwards from the target, both stopping below
// the shared ancestor. Going from A/B/C to A/B/D, C exits and D enters, while A and B hear
// nothing. A null target exits the whole chain.
void EventSystem::EnterExit(PointerEventData& d, GameObject* target) {
  GameObject* old = d.pointerEnter.get();
  if (!old && !d.hovered.empty()) {
    // What the pointer was over is gone; whatever it still hovers above that leaves too,
    // unless the new target is inside it.
    std::vector<Ref<GameObject>> stale;
    stale.swap(d.hovered);
    for (auto& r : stale) {
      GameObject* go = r.get();
      if (!go) continue;
      if (target && target->transform()->IsChildOf(go->transform())) {
        // Kept in hovered, so the Contains test below spares it a second enter.
        d.hovered.push_back(r);
        continue;
      }
      ExecuteEvents::Execute<IPointerExitHandler>(go, d, &IPointerExitHandler::OnPointerExit);
    }
  }
  if (old == target) return;
  GameObject* common = CommonRoot(old, target);
  // Exit from the old object up to (not including) the shared ancestor.
  for (Transform* t = old ? old->transform() : nullptr; t && t->gameObject() != common;
       t = t->parent()) {
    GameObject* go = t->gameObject();
    ExecuteEvents::Execute<IPointerExitHandler>(go, d, &IPointerExitHandler::OnPointerExit);
    std::erase_if(d.hovered, [go](const Ref<GameObject>& r) { return r.get() == go || !r; });
  }
  // Changed between the two walks: exit handlers still see the old object here, enter handlers the
  // new one.
  d.pointerEnter = target;
  for (Transform* t = target ? target->transform() : nullptr; t && t->gameObject() != common;
       t = t->parent()) {
    GameObject* go = t->gameObject();
    if (Contains(d.hovered, go)) continue;
    d.hovered.emplace_back(go);
    ExecuteEvents::Execute<IPointerEnterHandler>(go, d, &IPointerEnterHandler::OnPointerEnter);
  }
}

}  // namespace engine
