#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/core/Engine.h"
#include "game/rank/RivalNames.h"

namespace engine {
class Animator;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

// One row of the rank board: flag, name and rank number.
class EnemyRankPlayer : public Behaviour {
 public:
  Ref<engine::Image> flag;  // the flag's field; its first three children are its bars
  Ref<engine::Text> playerName;
  Ref<engine::Text> playerRank;
  bool you = false;  // the player's own row

  void ShowFlag(const FlagPattern& pattern);
};

// The rank board shown for a while after a cleared area: rivals with made-up names,
// flags and numbers roll past the player's row, which stays in place, grows and counts
// its number down. The player's rank is one number in key-value storage that only
// falls.
//
// The rows live in the scroll view's content (scroll view > viewport > content >
// rows); the player's row is lifted out to the scroll view while the content rolls
// and put back when the board hides.
class RankSystem : public Behaviour {
 public:
  static constexpr const char* kRankKey = "_RankScore";
  static constexpr int kStartRank = 16512;
  static constexpr float kGrowScale = 1.3f;   // the player's row while it counts
  static constexpr float kGrowTime = 0.5f;    // seconds
  static constexpr float kCountDelay = 0.4f;  // seconds before the count-down starts
  static constexpr float kCountStep = 0.1f;   // seconds between two numbers
  static constexpr float kRollTo = 0.885f;    // vertical scroll position at the end
  static constexpr float kRollTime = 2.0f;    // seconds
  static constexpr float kShrinkTime = 0.3f;  // seconds

  float tempRank = 0.0f;
  float multiplier = 1.0f;
  Ref<engine::ScrollRect> _scrollRect;
  // The roll's easing over [0, 1], set in the scene (linear when empty).
  std::function<float(float)> animationCurve;
  Ref<Transform> you;  // the player's row, set in the scene
  Ref<EnemyRankPlayer> youRankPlayer;
  std::vector<FlagPattern> flags;  // set in the scene
  std::vector<Ref<EnemyRankPlayer>> enemyRankPlayers;
  float youRank = 0.0f;
  float lastRank = 0.0f;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void Randomize();
  void Init();
  void StartRolling();
  void Finish();

  // The rank step for a stored rank: one per thousand, at least 1.
  static int MultiplierFor(int rank);
  // "#" and the whole number.
  static std::string RankText(float rank);
  // The rank shown in the player's row now.
  const std::string& shownYouRank() const;

 private:
  Routine CountDown();
  void KillTweens();
  Coroutine countDown_;
  Tween grow_, roll_, shrink_;
  Vector3 youScale_ = Vector3::one;
  bool lifted_ = false;
};

// A score counter with a boat that grows at thresholds; nothing in the game drives it.
class ScoreController : public Behaviour {
 public:
  static constexpr float kScaleStep = 0.1f;  // boat scale added per size step
  static constexpr float kScaleTime = 0.3f;  // seconds

  int score = 0;
  int boatSize = 0;
  Ref<engine::Text> scoreText;
  Ref<Transform> boats;
  float boatScale = 1.0f;
  Ref<engine::Animator> collectorAnimator;  // has the trigger "Vacuum"; may be empty
  Ref<GameObject> collectParticle;

  void Start() override;
  void UpdateScore(int point);
  void BoatSize(int size);
};

}  // namespace game
