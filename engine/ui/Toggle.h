#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// An on/off switch: each click flips isOn. Its `graphic` (the checkmark) is shown only
// while on, through the graphic's tint alpha.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<bool> onValueChanged;
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  // Fires onValueChanged when the value changes.
  void set_isOn(bool value);
  void SetIsOnWithoutNotify(bool value);

  void Awake() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
