/*
 * Runs the rank board's show and a separate score counter. Enabling the board collects its rows,
 * and Randomize numbers them, stores the lowered rank and calls Init, which lifts the player's row
 * out of the scrolling content. From there two things run side by side: a chain of tweens (grow,
 * roll, shrink), each started by the end of the one before, and a coroutine that counts the
 * player's number down. Disabling the board stops both and puts the row back, so that the next
 * showing starts from the same layout.
 */
#include "game/rank/RankSystem.h"

#include <cmath>

#include "engine/render/Animator.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

void EnemyRankPlayer::ShowFlag(const FlagPattern& pattern) {
  engine::Image* field = flag.get();
  if (!field) return;
  field->color = pattern.colors[0];
  const auto bars = pattern.Bars();
  Transform* t = field->transform();
  for (int i = 0; i < 3 && i < t->childCount(); ++i) {
    Transform* child = t->GetChild(i);
    auto* bar = child->gameObject()->GetComponent<engine::Image>();
    auto* rect = dynamic_cast<engine::RectTransform*>(child);
    if (!bar || !rect) continue;
    const auto& b = bars[static_cast<std::size_t>(i)];
    // Anchors are fractions of the flag's field, so with zero offsets a bar fills its rectangle at
    // whatever size the flag is drawn.
    rect->set_anchorMin({b[0], b[1]});
    rect->set_anchorMax({b[2], b[3]});
    rect->set_offsetMin({0, 0});
    rect->set_offsetMax({0, 0});
    bar->color = pattern.colors[static_cast<std::size_t>(i)];
  }
}

int RankSystem::MultiplierFor(int rank) {
  // Integer division: 16512 gives 16, and 999 gives 0, which is raised to 1 so that the count-down
  // in CountDown always moves.
  return std::max(1, rank / 1000);
}

std::string RankSystem::RankText(float rank) {
  return "#" + std::to_string(static_cast<long long>(std::trunc(rank)));
}

const std::string& RankSystem::shownYouRank() const {
  // The result is a reference, so the empty case needs a string that outlives the call.
  static const std::string none;
  EnemyRankPlayer* row = youRankPlayer.get();
  return row && row->playerRank ? row->playerRank->text : none;
}

void RankSystem::OnEnable() {
  _scrollRect = GetComponentInChildren<engine::ScrollRect>(true);
  // The board can be enabled many times; rows left from the last showing would enlarge the list,
  // whose size sets how far the rank falls.
  enemyRankPlayers.clear();
  // The rows switched on in the scene, in hierarchy order (the board itself is still
  // coming up, so its children do not count as active in the hierarchy yet).
  for (EnemyRankPlayer* row : GetComponentsInChildren<EnemyRankPlayer>(true))
    if (row->gameObject()->activeSelf()) enemyRankPlayers.push_back(row);
  if (!engine::Prefs().HasKey(kRankKey)) engine::Prefs().SetInt(kRankKey, kStartRank);
  tempRank = static_cast<float>(engine::Prefs().GetInt(kRankKey, kStartRank));
  if (engine::ScrollRect* s = _scrollRect.get()) s->set_verticalNormalizedPosition(0.0f);
  Randomize();
}

void RankSystem::Randomize() {
  // Expects the stored rank in tempRank, which the loop below then uses as its running number.
  // With rank 16512 and 10 rows the step is 16, and tempRank and lastRank become 16512 - 160 =
  // 16352.
  multiplier = static_cast<float>(MultiplierFor(static_cast<int>(std::trunc(tempRank))));
  tempRank -= multiplier * static_cast<float>(enemyRankPlayers.size());
  lastRank = tempRank;
  const std::vector<std::string>& names = RivalNames::Names();
  for (const Ref<EnemyRankPlayer>& ref : enemyRankPlayers) {
    EnemyRankPlayer* row = ref.get();
    if (!row) continue;
    if (row->you) {
      // The player's row takes one less than the next rival and uses up no step. As the ninth of
      // 10 rows it gets 16352 + 8 * 16 - 1 = 16479, and the rival after it 16480.
      youRank = tempRank - 1.0f;
      if (row->playerRank) row->playerRank->text = RankText(youRank);
      youRankPlayer = row;
      continue;
    }
    if (row->playerName && !names.empty())
      row->playerName->text =
          names[static_cast<std::size_t>(Random::Range(0, static_cast<int>(names.size())))];
    if (!flags.empty())
      row->ShowFlag(
          flags[static_cast<std::size_t>(Random::Range(0, static_cast<int>(flags.size())))]);
    if (row->playerRank) row->playerRank->text = RankText(tempRank);
    tempRank += multiplier;
  }
  auto overwrite = [&](std::size_t i, float rank) {
    if (i < enemyRankPlayers.size())
      if (EnemyRankPlayer* row = enemyRankPlayers[i].get(); row && row->playerRank)
        row->playerRank->text = RankText(rank);
  };
  // These two numbers frame the end of the count-down. In the example CountDown last shows 16367,
  // and these rows show 16366 and 16368.
  overwrite(0, lastRank + multiplier - 2.0f);
  overwrite(2, lastRank + multiplier);
  engine::Prefs().SetInt(kRankKey, static_cast<int>(std::trunc(lastRank)));
  Init();
}

void RankSystem::Init() {
  Transform* row = you.get();
  // The climb goes from the content over the viewport to the scroll view, and the row keeps its
  // place on the screen. The flag stops a second call from climbing further up.
  if (row && !lifted_) {
    Transform* up = row->parent();
    for (int i = 1; up && i < 3; ++i) up = up->parent();
    if (up) {
      row->SetParent(up, true);
      lifted_ = true;
    }
  }
  // A count still running would lower youRank alongside the new one.
  StopCoroutine(countDown_);
  countDown_ = StartCoroutine(CountDown());
  KillTweens();
  if (!row) {
    StartRolling();
    return;
  }
  // Finish and OnDisable return the row to this scale.
  youScale_ = row->localScale();
  grow_ =
      DOScale(row, youScale_ * kGrowScale, kGrowTime).SetEase(Ease::OutBounce).OnComplete([this] {
        StartRolling();
      });
}

Routine RankSystem::CountDown() {
  co_await WaitSeconds{kCountDelay};
  // The step comes after the number is shown: 16479, 16463 and so on down to 16367, as the next
  // value, 16351, is no longer above lastRank 16352.
  while (youRank > lastRank) {
    if (EnemyRankPlayer* row = youRankPlayer.get(); row && row->playerRank)
      row->playerRank->text = RankText(youRank);
    youRank -= multiplier;
    co_await WaitSeconds{kCountStep};
  }
}

void RankSystem::StartRolling() {
  engine::ScrollRect* s = _scrollRect.get();
  if (!s) {
    Finish();
    return;
  }
  roll_.Kill();
  roll_ = Tweens::To<float>(s, s->verticalNormalizedPosition(), kRollTo, kRollTime, [s](float v) {
            s->set_verticalNormalizedPosition(v);
          }).OnComplete([this] { Finish(); });
  // An empty std::function throws when called, so the curve is passed on only if it is set.
  if (animationCurve) roll_ = roll_.SetEase(animationCurve);
}

void RankSystem::Finish() {
  if (Transform* row = you.get())
    shrink_ = DOScale(row, youScale_, kShrinkTime).SetEase(Ease::OutBounce);
}

void RankSystem::KillTweens() {
  grow_.Kill();
  roll_.Kill();
  shrink_.Kill();
}

void RankSystem::OnDisable() {
  StopCoroutine(countDown_);
  KillTweens();
  if (engine::ScrollRect* s = _scrollRect.get()) s->set_verticalNormalizedPosition(0.0f);
  Transform* row = you.get();
  if (row && lifted_) {
    Transform* view = row->parent();
    Transform* viewport = view && view->childCount() > 0 ? view->GetChild(0) : nullptr;
    // Follows first children down from the scroll view, the reverse of the climb in Init.
    Transform* content = viewport && viewport->childCount() > 0 ? viewport->GetChild(0) : nullptr;
    if (content) {
      // The view is back at its bottom, where the row left the content: keeping its
      // place on the screen puts it back in its slot.
      row->set_localScale(youScale_);
      row->SetParent(content, true);
      // The second-to-last slot, index 8 of 10 rows; the list counts the player's row too. The
      // lower bound covers lists of fewer than two rows.
      row->SetSiblingIndex(std::max(0, static_cast<int>(enemyRankPlayers.size()) - 2));
      lifted_ = false;
    }
    // Set again because a reparent that keeps the world placement can change the local scale. If
    // no content was found, the row stays lifted and still gets its scale back.
    row->set_localScale(youScale_);
  }
}

void RankSystem::OnDestroy() {
  // The tweens' callbacks hold this object's pointer and must not run after it is gone.
  KillTweens();
}

void ScoreController::Start() {
  score = 0;
  boatScale = 1.0f;
  if (engine::Text* t = scoreText.get()) t->text = "0";
}

void ScoreController::UpdateScore(int point) {
  score += point;
  if (engine::Text* t = scoreText.get()) t->text = std::to_string(score);
  struct Step {
    int above, size;
  };
  for (const Step s :
       {Step{10, 0}, Step{30, 1}, Step{60, 2}, Step{100, 3}, Step{200, 4}, Step{300, 5}}) {
    // A step needs a score strictly above its threshold and the size just before it. The break
    // allows one step per call: a jump from 0 to 70 grows the boat to size 1, and the next two
    // calls bring sizes 2 and 3.
    if (score > s.above && boatSize == s.size) {
      BoatSize(boatSize + 1);
      break;
    }
  }
  if (engine::Animator* a = collectorAnimator.get()) a->SetTrigger("Vacuum");
  if (GameObject* p = collectParticle.get()) p->SetActive(true);
}

void ScoreController::BoatSize(int size) {
  boatSize = size;
  // The scale grows by one step per call, whatever size is passed.
  boatScale += kScaleStep;
  if (Transform* b = boats.get()) DOScale(b, boatScale, kScaleTime);
}

}  // namespace game
