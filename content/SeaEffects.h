#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

// The feedback a player sees and no rule reads: the boat's wake and its soft shadow, a
// splash at each scoop, bills and sparkle where a hold is sold, confetti over a newly
// opened area. Built only when a renderer draws (RenderSettings::rendering()) and
// shown while the effects switch is on; its particles draw from a generator of their
// own, never from the game's seeded random numbers. Under `content` as "SeaEffects".
void BuildSeaEffects(engine::GameObject* levelRoot, engine::Transform* content,
                     engine::Transform* boat);

}  // namespace content
