#include "content/Filth.h"

#include "engine/render/Texture2D.h"
#include "engine/render/gl/WaterProperties.h"
#include "game/flow/LevelController.h"
#include "game/map/FilthManager.h"

namespace content {

using namespace engine;

void BuildFilth(GameObject* root, const std::shared_ptr<Material>& water) {
  auto* filth = root->AddComponent<game::FilthManager>();
  auto mask =
      std::make_shared<Texture2D>(game::FilthManager::kMaskSize, game::FilthManager::kMaskSize);
  mask->name = "FilthMask";
  // Outside the painted blocks the sea is clean, never a repeat of the far edge.
  mask->wrapMode = TextureWrapMode::Clamp;
  filth->_filtyMask = mask;
  filth->waterMaterial = water;
  // A dark, oily brown-green, strong enough to read from the zoomed-out camera.
  water->SetColor(water::kDirtColor, Color(0.22f, 0.2f, 0.12f, 0.85f));
  if (auto* level = root->GetComponent<game::LevelController>()) level->_filthManager = filth;
}

}  // namespace content
