#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  OnAnyClick().Invoke(this);
  onClick.Invoke();
}

Event<Button*>& Button::OnAnyClick() {
  static Event<Button*> event;
  return event;
}

}  // namespace engine
