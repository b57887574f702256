/*
 * Changes the view by camera priority: zooming out raises the named camera to 12, zooming in drops
 * it to 0. The buttons swap even when no camera is found.
 */
#include "game/map/ZoomController.h"

#include "engine/render/VirtualCamera.h"

namespace game {

engine::VirtualCamera* ZoomController::FindCamera() {
  GameObject* go = GameObject::Find(kCameraName);
  return go ? go->GetComponent<engine::VirtualCamera>() : nullptr;
}

void ZoomController::Start() {
  zoomOutCam = FindCamera();
}

void ZoomController::ZoomOut() {
  // Looked up anew because a level change brings another camera; ZoomIn then lowers the one kept
  // here.
  zoomOutCam = FindCamera();
  if (GameObject* b = zoomOutButton.get()) b->SetActive(false);
  if (GameObject* b = zoomInButton.get()) b->SetActive(true);
  if (engine::VirtualCamera* cam = zoomOutCam.get()) cam->priority = kZoomedOutPriority;
}

void ZoomController::ZoomIn() {
  if (GameObject* b = zoomInButton.get()) b->SetActive(false);
  if (GameObject* b = zoomOutButton.get()) b->SetActive(true);
  if (engine::VirtualCamera* cam = zoomOutCam.get()) cam->priority = 0;
}

void ZoomController::ResetZoomButtons() {
  if (GameObject* b = zoomOutButton.get()) b->SetActive(true);
  if (GameObject* b = zoomInButton.get()) b->SetActive(false);
}

}  // namespace game
