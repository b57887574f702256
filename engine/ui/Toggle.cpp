/*
 * Flips a stored flag on left clicks and mirrors it in the graphic's tint alpha, notifying
 * listeners of real changes only.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Toggle::set_isOn(bool value) {
  if (value == isOn_) return;
  // Stored before the event fires, so listeners reading isOn get the new value.
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) {
    Color t = g->tint();
    t.a = isOn_ ? 1.0f : 0.0f;
    g->set_tint(t);
  }
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  set_isOn(!isOn_);
}

}  // namespace engine
