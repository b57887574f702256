/*
 * Checks how scenes are loaded, added, unloaded and replaced. The fixture registers two builders
 * under indices 1 and 3, and the tests load by index, then look at the scene list and search for
 * the objects the builders make. The async load and unload are requested first and finish in the
 * next frame that runs.
 */
#include "CoreFixture.h"
#include "engine/core/Find.h"
#include "engine/core/Scene.h"

namespace engine::test {
namespace {

struct Marker : Behaviour {};

struct SceneTest : CoreTest {
  void SetUp() override {
    CoreTest::SetUp();
    SceneManager::Register(1, "Game",
                           [](Scene&) { GameObject::Create("Manager")->AddComponent<Marker>(); });
    SceneManager::Register(3, "Mini", [](Scene&) { GameObject::Create("MiniRoot"); });
  }
};

TEST_F(SceneTest, AnAdditiveLoadCompletesOnALaterFrameAndIsSceneAtOne) {
  SceneManager::LoadScene(1);
  auto op = SceneManager::LoadSceneAsync(3, LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  bool completed = false;
  auto c = op->completed.Connect([&](AsyncOperation*) { completed = true; });
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  RunFrames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  ASSERT_EQ(SceneManager::sceneCount(), 2);
  // The argument is a position in the list of loaded scenes; 3 is the index the scene was
  // registered under.
  EXPECT_EQ(SceneManager::GetSceneAt(1)->buildIndex(), 3);
  EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 1);  // additive keeps the active one
  EXPECT_EQ(GameObject::Find("MiniRoot")->scene(), SceneManager::GetSceneAt(1));

  auto unload = SceneManager::UnloadSceneAsync(SceneManager::GetSceneAt(1));
  RunFrames(1);
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(GameObject::Find("MiniRoot"), nullptr);
}

TEST_F(SceneTest, ObjectsMarkedToSurviveOutliveASingleLoadAndAreStillFound) {
  SceneManager::LoadScene(1);
  GameObject* keep = GameObject::Create("Keep");
  keep->AddComponent<Marker>();
  DontDestroyOnLoad(keep);
  Ref<GameObject> manager = GameObject::Find("Manager");
  SceneManager::LoadScene(3);
  RunFrames(1);
  EXPECT_FALSE(manager);
  EXPECT_EQ(GameObject::Find("Keep"), keep);
  // Manager and Keep both carried a Marker, so a count of 1 shows that the old scene's is gone and
  // the kept one is still found.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, LoadingAnUnregisteredIndexIsAClearError) {
  std::vector<LogEntry> lines;
  auto c = Debug::OnMessage().Connect([&](const LogEntry& e) { lines.push_back(e); });
  // Nothing is registered under 9: the call returns null and logs one line naming the index.
  EXPECT_EQ(SceneManager::LoadSceneAsync(9), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].message.find("9"), std::string::npos);
}

}  // namespace
}  // namespace engine::test
