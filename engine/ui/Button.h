#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Runs onClick when pressed and released on it (see EventSystem for what counts as a
// click). A button that is not interactable swallows the click.
class Button : public Selectable, public IPointerClickHandler {
 public:
  using ButtonClickedEvent = UIEvent<>;
  ButtonClickedEvent onClick;
  // Raised before onClick by every button a pointer clicks (the click sound listens);
  // a button that swallows the click raises nothing.
  static Event<Button*>& OnAnyClick();

  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
