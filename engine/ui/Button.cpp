/*
 * Funnels left clicks and direct Press calls through one gate, so both raise the shared event and
 * then onClick identically.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

bool Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  OnAnyClick().Invoke(this);
  onClick.Invoke();
  return true;
}

Event<Button*>& Button::OnAnyClick() {
  static Event<Button*> event;
  return event;
}

}  // namespace engine
