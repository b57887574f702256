#pragma once

namespace engine {
class Transform;
}  // namespace engine
namespace game {
struct LevelLayout;
}  // namespace game

namespace content {

// The view behind the main menu: while the menu shows, a camera of its own circles
// slowly over the level's sea, eased in from the game camera's pose, and after Play it
// eases back onto that pose and hands the screen back. The game camera stays where the
// game puts it and keeps seeing for the game (it is only not drawn meanwhile); the
// menu's camera counts for no visibility, so which animals are spotted does not depend
// on what it shows. Built only when a renderer draws (RenderSettings::rendering());
// with the effects hidden the menu shows the game camera's view. Under `content` as
// "MenuView".
void BuildMenuView(const game::LevelLayout& layout, engine::Transform* content);

}  // namespace content
