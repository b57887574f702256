/*
 * Keeps hover and press flags from pointer events and turns them, together with interactability,
 * into a state, a colour and finally the target graphic's tint. Each handler changes its flag
 * first and then calls UpdateTint, which works the state out afresh, so no state is stored that
 * could go stale. Every instance is also listed in a shared registry, which lets UpdateAllTints
 * refresh the active ones.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
std::vector<Selectable*>& Registry() {
  // A function-local static is built on first use, so it exists before the first constructor adds
  // to it.
  static std::vector<Selectable*> all;
  return all;
}
}  // namespace

Selectable::Selectable() {
  Registry().push_back(this);
}
Selectable::~Selectable() {
  // Without this, UpdateAllTints would follow a dangling pointer.
  std::erase(Registry(), this);
}

RectTransform* Selectable::rectTransform() const {
  return RectTransform::Of(this);
}

void Selectable::set_interactable(bool value) {
  interactable_ = value;
  UpdateTint();
}

bool Selectable::IsInteractable() const {
  return interactable_ && CanvasGroup::InteractableAt(transform());
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  // Both flags are needed: sliding off while holding shows Normal, and sliding back shows Pressed
  // again.
  if (isPointerDown_ && isPointerInside_) return SelectionState::Pressed;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Color Selectable::currentTint() const {
  if (transition == Transition::None) return Color::white;
  Color c = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Normal:
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  return c * colors.colorMultiplier;
}

void Selectable::UpdateTint() {
  if (transition == Transition::None) return;
  if (Graphic* g = targetGraphic.get()) g->set_tint(currentTint());
}

void Selectable::UpdateAllTints() {
  for (Selectable* s : Registry())
    if (s->isActiveAndEnabled()) s->UpdateTint();
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  UpdateTint();
}

void Selectable::OnDisable() {
  // Forgets a press or hover in progress, so the widget does not come back still looking pressed
  // when enabled again.
  isPointerDown_ = isPointerInside_ = false;
  UpdateTint();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  isPointerDown_ = true;
  UpdateTint();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  isPointerDown_ = false;
  UpdateTint();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  UpdateTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  UpdateTint();
}

}  // namespace engine
