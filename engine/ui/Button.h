#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Runs onClick when pressed and released on it (see EventSystem for what counts as a
// click). A button that is not interactable swallows the click.
class Button : public Selectable, public IPointerClickHandler {
 public:
  using ButtonClickedEvent = UIEvent<>;
  ButtonClickedEvent onClick;

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
