#pragma once

// The offers that float over places on the sea (an entry zone, a booster, the drone's
// pad, a chest): a small world-space canvas over the place with a panel on it.

#include "content/UiBuild.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace content {

// A world-space canvas "PopupCanvas" of `size` canvas units, `height` units over
// `owner`, and on it the panel "Popup" (a popup with its canvas group) with its
// background and the accent strip along its top. Returns the panel.
engine::GameObject* MakeWorldPopup(engine::Transform* owner, engine::Vector2 size, float height,
                                   engine::Color accent);

// A button along the panel's foot, `x` from its middle: a white icon on its left
// (none when `icon` is null) and the text `textX` right of the middle.
engine::Button* PopupButton(const char* name, engine::Transform* panel, float x, engine::Color c,
                            const char* icon, const std::string& text, float textX = 25.0f,
                            float width = 220.0f, float textWidth = 150.0f);

}  // namespace content
