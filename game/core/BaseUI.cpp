/*
 * Shows and hides views by switching a game object: BaseUI switches the one behind uiParent,
 * UIPanel its own. The flag and the object change before the hook runs, so a hook already sees the
 * new state.
 */
#include "game/core/BaseUI.h"

namespace game {

void BaseUI::SetParentActive(bool active) {
  if (Transform* p = uiParent.get()) p->gameObject()->SetActive(active);
}

void BaseUI::Init() {
  Reset();
  SetUIState();
  OnInit();
}

void BaseUI::Activate() {
  isActive_ = true;
  SetParentActive(true);
  OnActivate();
}

void BaseUI::Deactivate() {
  isActive_ = false;
  SetParentActive(false);
  OnDeactivate();
}

// Hides without calling OnDeactivate, since Init runs it before OnInit.
void BaseUI::Reset() {
  isActive_ = false;
  SetParentActive(false);
}

void UIPanel::Init() {
  Reset();
  OnInit();
}

void UIPanel::Activate() {
  isActive_ = true;
  gameObject()->SetActive(true);
  OnActivate();
}

void UIPanel::Deactivate() {
  isActive_ = false;
  gameObject()->SetActive(false);
  OnDeactivate();
}

void UIPanel::Reset() {
  isActive_ = false;
  gameObject()->SetActive(false);
}

}  // namespace game
