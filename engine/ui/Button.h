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
  // Pressed as a click would press it (keys, a controller): false, with nothing run,
  // when it is not active and enabled or not interactable.
  bool Press();
};

}  // namespace engine
