#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Transform;

// Finding widgets the way scripts name them: "GameCanvas/MainMenu/PlayButton", the
// first name a root object of any loaded scene, the rest children below it. When
// several roots share the first name, the first that has the whole path wins. A
// leading '/' is allowed. Inactive objects are found only with includeInactive.
GameObject* FindUIObject(std::string_view path, bool includeInactive = false);

// The component T on the object at path; null when the path or the component is
// missing.
template <typename T = RectTransform>
T* FindWidget(std::string_view path, bool includeInactive = false) {
  GameObject* go = FindUIObject(path, includeInactive);
  return go ? go->GetComponent<T>() : nullptr;
}

// "Root/Child/Grandchild" for an object, the inverse of FindUIObject.
std::string PathOf(const Transform* t);

// Presses the widget as a finger would: a pointer press and release at its
// ScreenPointOf, fed through InputFeed. The press is seen next frame and the
// release (with the click) the frame after. Throws like ScreenPointOf.
void FeedTap(const RectTransform* widget);

}  // namespace engine
