#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

// A fresh world, screen and input per test, driven by hand at 60 frames a second.
class UiTest : public ::testing::Test {
 public:
  void SetUp() override {
    Debug::SetEcho(false);
    World::Get().Reset(true);
    Screen::Reset();
    Input::Install();
  }
  void TearDown() override {
    World::Get().Reset(true);
    Screen::Reset();
    Input::Install();
  }
  void RunFrames(int n = 1) {
    for (int i = 0; i < n; ++i) World::Get().Tick(1.0f / 60.0f);
  }

  // A root overlay canvas over the 1080 x 1920 screen, one canvas unit per pixel.
  static Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }
  static EventSystem* MakeEventSystem() {
    return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  // A widget with point anchors at the parent's bottom left, so anchoredPosition is
  // the position of its pivot (the centre) from that corner.
  static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 centre,
                                 Vector2 size) {
    auto* rt = static_cast<RectTransform*>(
        GameObject::CreateWith<RectTransform>(name, parent)->transform());
    RectLayout l;
    l.anchorMin = l.anchorMax = Vector2::zero;
    l.anchoredPosition = centre;
    l.sizeDelta = size;
    rt->SetLayout(l);
    return rt;
  }
  static Image* MakeImage(const std::string& name, Transform* parent, Vector2 centre,
                          Vector2 size) {
    return MakeRect(name, parent, centre, size)->gameObject()->AddComponent<Image>();
  }
};

}  // namespace engine::test
