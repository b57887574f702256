#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;
class RectTransform;

// Base of widgets the player operates (buttons, toggles). Tracks hover and press and
// tints its target graphic by state, for the renderer.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
  struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;  // = 1, scales the state colour
  };

  Selectable();
  ~Selectable() override;

  RectTransform* rectTransform() const;

  bool interactable() const { return interactable_; }
  void set_interactable(bool value);
  // Its own flag and every CanvasGroup above it allow interaction.
  bool IsInteractable() const;

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // Tinted by state; Awake picks a Graphic on the same object when none is set.
  Ref<Graphic> targetGraphic;

  SelectionState currentSelectionState() const;
  // The state colour times colorMultiplier (white with Transition::None).
  Color currentTint() const;
  // Writes currentTint() to the target graphic; the layout pass does it every frame.
  void UpdateTint();
  static void UpdateAllTints();

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;

 private:
  bool interactable_ = true;
};

}  // namespace engine
