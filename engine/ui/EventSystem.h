#pragma once

#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// Turns the pointer into UI events, once per frame in UISystem's FrameStart hook (just
// after Input's, after the layout pass, before any Update). While fingers are down
// each finger is a pointer (id = fingerId); otherwise the mouse is (id -1, button 0).
//
// Per pointer and frame: hit-test (UIGraphics::RaycastAll, front-most hit), Exit /
// Enter on the objects it left / entered, then
//   press:   PointerDown to the nearest down handler at or above the hit; the click
//            and drag handlers are chosen there too;
//   moving:  once the pointer is dragThreshold() pixels from the press and a drag
//            handler exists, BeginDrag then Drag each frame it moves; the press
//            handler, if a different object, gets PointerUp and can no longer click;
//   release: PointerUp to the press handler; PointerClick when the click handler
//            under the release is the one chosen at the press and no drag took the
//            press; EndDrag when dragging. A cancelled touch never clicks.
// Handlers are Behaviours enabled on active objects (see ExecuteEvents).
//
// One per scene: the first enabled one is current; another is only a spare.
class EventSystem : public Behaviour {
 public:
  static constexpr int kMousePointerId = -1;

  EventSystem();
  ~EventSystem() override;

  static EventSystem* current();

  // Pixels at a 1080-pixel short screen side; dragThreshold() scales it to the screen.
  int pixelDragThreshold = 10;  // = 10 // pixels
  float dragThreshold() const;

  // One frame of pointer processing; the frame hook calls it on current().
  void Process();

  // Raycastable graphics under a screen point, front to back.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  // Whether a pointer is over a UI object (as of this frame's processing): the one
  // given, or without an id any pointer.
  bool IsPointerOverGameObject() const;
  bool IsPointerOverGameObject(int pointerId) const;
  // A pointer's current data; null when it is not tracked.
  const PointerEventData* GetPointerData(int pointerId) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Pointer {
    PointerEventData data;
    bool held = false;
    bool fresh = true;  // no position yet, so no delta
  };
  void ProcessPointer(Pointer& p, Vector2 position, bool pressed, bool released, bool canceled);
  void Press(Pointer& p, GameObject* hit);
  void Drag(Pointer& p);
  void Release(Pointer& p, GameObject* hit, bool canceled);
  void EnterExit(PointerEventData& data, GameObject* target);
  void CancelPointers();

  std::map<int, Pointer> pointers_;
  bool processing_ = false;
  bool cancelAfterProcess_ = false;
};

}  // namespace engine
