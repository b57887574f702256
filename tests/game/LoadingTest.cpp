#include "GameFixture.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/flow/LoadingController.h"

namespace game::test {
namespace {

// Records the bar's fill after every frame's updates.
struct FillProbe : Behaviour {
  engine::Image* bar = nullptr;
  std::vector<float>* fills = nullptr;
  void LateUpdate() override { fills->push_back(bar->fillAmount()); }
};

struct LoadingTest : GameTest {
  engine::Image* bar = nullptr;
  std::vector<float> fills;
  void Register(LoadingMode mode) {
    engine::SceneManager::Register(0, "Loading", [this, mode](engine::Scene&) {
      auto* go = GameObject::Create("Loader");
      bar = GameObject::Create("Bar", go->transform())->AddComponent<engine::Image>();
      auto* lc = go->AddComponent<LoadingController>();
      lc->loadingBarFill = bar;
      lc->loadingMode = mode;
      auto* probe = go->AddComponent<FillProbe>();
      probe->bar = bar;
      probe->fills = &fills;
    });
    engine::SceneManager::Register(1, "Game",
                                   [](engine::Scene&) { GameObject::Create("GameRoot"); });
  }
};

TEST_F(LoadingTest, PlaceHolderFillsTheBarOverASecondThenLoadsAndUnloadsItself) {
  Register(LoadingMode::PlaceHolder);
  engine::SceneManager::LoadScene(0);
  RunFrames(30);                       // 0.5 s
  EXPECT_GT(bar->fillAmount(), 0.5f);  // OutQuad is past half way at half time
  EXPECT_LT(bar->fillAmount(), 1.0f);
  RunFrames(40);  // 1.17 s: full, not yet loading
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
  RunFrames(10);  // past 1.25 s: the load is asked for and completes on a later frame
  EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
  RunFrames(2);
  EXPECT_EQ(GameObject::Find("Loader"), nullptr);  // the loading scene unloaded itself
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1);
  EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
}

TEST_F(LoadingTest, RealtimeLoadsAtOnceAndShowsTheProgress) {
  Register(LoadingMode::Realtime);
  engine::SceneManager::LoadScene(0);
  RunFrames(1);  // Start asks for the load
  EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);
  RunFrames(1);
  EXPECT_NE(GameObject::Find("GameRoot"), nullptr);
  RunFrames(2);
  // The bar shows the load's progress, then full once it is done.
  ASSERT_GE(fills.size(), 2u);
  EXPECT_FLOAT_EQ(fills[fills.size() - 2], 0.0f);
  EXPECT_FLOAT_EQ(fills.back(), 1.0f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1);
}

TEST_F(LoadingTest, FrameRateSetsTheTargetAndTheDetailBias) {
  engine::Application::set_targetFrameRate(-1);
  GameObject::Create("FrameRate")->AddComponent<FrameRate>();
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_FLOAT_EQ(engine::QualitySettings::lodBias(), 2.0f);
}

}  // namespace
}  // namespace game::test
