/*
 * Reads the daily-quest panel in two ways: as JSON for the session's dump, and as a check meant to
 * be repeated while the game runs. Both start from QuestPanel and read progress through the same
 * helper. The watch notes claims and balance changes in event handlers; Check then compares them
 * with the panel's rows and appends a message for each broken rule. Check empties both lists when
 * it is done, so a claim and its gain have to be announced between the same two calls.
 */
#include "app/QuestCommands.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "engine/core/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/flow/UIManager.h"
#include "game/quests/DailyQuestPanel.h"
#include "game/quests/QuestInfo.h"
#include "game/ui/GameUI.h"

namespace app {

using engine::Format;
using nlohmann::json;

// The panel is looked up afresh on every call, so callers get null, not a stale pointer, when the
// UI manager, a GameUI screen or the panel is absent.
game::DailyQuestPanel* QuestPanel() {
  game::UIManager* ui = game::UIManager::Registered();
  auto* hud = ui ? dynamic_cast<game::GameUI*>(ui->GameUI.get()) : nullptr;
  return hud ? hud->dailyQuestPanel.get() : nullptr;
}

namespace {

// Travel quests count in a float and the other types in an integer; both become double so that one
// comparison serves them all.
double Progress(const game::QuestInfo& q) {
  return q.type == game::QuestSO::QuestType::Travel ? static_cast<double>(q.currentCountFloat)
                                                    : static_cast<double>(q.currentCount);
}

}  // namespace

void RegisterQuestCommands(Session& session) {
  session.AddDumpSection("quests", [](json& d) {
    game::DailyQuestPanel* panel = QuestPanel();
    if (!panel) return;
    const std::vector<int> indices = panel->RowIndices();
    json rows = json::array();
    for (std::size_t i = 0; i < panel->questInfos.size(); ++i) {
      game::QuestInfo* q = panel->questInfos[i].get();
      if (!q) continue;
      rows.push_back({{"row", q->id},
                      {"index", i < indices.size() ? indices[i] : -1},
                      {"type", game::QuestSO::TypeName(q->type)},
                      {"description", q->DescriptionText ? q->DescriptionText->text : ""},
                      {"progress", Progress(*q)},
                      {"label", q->ProgressText ? q->ProgressText->text : ""},
                      {"count", q->neededCount},
                      {"reward", q->reward},
                      {"currency", q->_currencyType == game::CurrencyType::Coin ? "coin" : "cash"},
                      {"complete", q->complete()},
                      {"claimable", q->claimable()},
                      {"claimed", q->claimed()}});
    }
    d["rows"] = rows;
    d["pool"] = panel->quests.size();
    d["draws"] = panel->draws();
    d["expires"] = game::DailyQuestPanel::DailyQuestTime.ToIsoString();
    d["shown"] = panel->gameObject()->activeInHierarchy();
    d["remaining"] = panel->RemainingTime ? panel->RemainingTime->text : "";
  });
}

QuestWatch::QuestWatch() {
  // The handlers just take notes. Claim and gain are matched later in Check, so it does not matter
  // which of them is announced first.
  claimed_ = game::QuestInfo::OnClaimed.Connect(
      [this](int32_t row, int32_t reward, game::CurrencyType type) {
        claims_.push_back({row, {reward, static_cast<int>(type)}});
      });
  transaction_ =
      game::CurrencyManager::Transaction.Connect([this](int32_t amount, game::CurrencyType type) {
        gains_[static_cast<int>(type)].push_back(amount);
      });
}

void QuestWatch::Check(std::vector<std::string>& out) {
  game::DailyQuestPanel* panel = QuestPanel();
  if (!panel) {
    claims_.clear();
    gains_.clear();
    return;
  }
  const std::vector<int> indices = panel->RowIndices();
  if (rows_.size() < panel->questInfos.size()) rows_.resize(panel->questInfos.size());
  for (std::size_t i = 0; i < panel->questInfos.size(); ++i) {
    const game::QuestInfo* q = panel->questInfos[i].get();
    if (!q) continue;
    Row& r = rows_[i];
    const int index = i < indices.size() ? indices[i] : -1;
    const double now = Progress(*q);
    // A new draw or another definition in the row starts a fresh record with no claims, so a fall
    // from 5 to 0 between two sets is not reported.
    if (r.draw != panel->draws() || r.index != index) {
      r = Row{panel->draws(), index, now, 0};
      continue;
    }
    if (now < r.progress)
      out.push_back(Format("quest row {0} (definition {1}): progress went down from {2} to {3}", i,
                           index, r.progress, now));
    r.progress = now;
  }
  for (const auto& [row, paid] : claims_) {
    const auto [reward, currency] = paid;
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
      out.push_back(Format("quest row {0} paid a claim but the panel has no such row", row));
      continue;
    }
    Row& r = rows_[static_cast<std::size_t>(row)];
    if (++r.claims > 1)
      out.push_back(Format("quest row {0} (definition {1}) paid {2} times in one set", row, r.index,
                           r.claims));
    std::vector<int32_t>& gains = gains_[currency];
    auto it = std::find(gains.begin(), gains.end(), reward);
    // A matched gain is struck off, so two claims of 50 need two gains of 50. A reward of 0 needs
    // none, and gains that no claim matches are dropped below without a message.
    if (reward != 0 && it == gains.end())
      out.push_back(Format("quest row {0} claimed {1} {2} but no such gain was announced", row,
                           reward, currency == 0 ? "cash" : "coins"));
    else if (it != gains.end())
      gains.erase(it);
  }
  claims_.clear();
  gains_.clear();
}

}  // namespace app
