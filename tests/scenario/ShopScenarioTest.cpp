/*
 * Buys a skin through the shop's own buttons in one run, then starts the game again on the same
 * data folder to see that the purchase was saved. The first run's dumps give the price and the
 * remaining cash that the later checks build on, so nothing here fixes the price.
 */
#include <fstream>

#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// Points into `dump`, which must outlive the result; null when no product has this id.
const json* Product(const json& dump, const std::string& id) {
  for (const json& p : dump["shop"]["products"])
    if (p["id"] == id) return &p;
  return nullptr;
}

// From the main menu: the Shop button, the skin tab, a skin bought for cash; the boat
// wears it, and the next start still owns and wears it.
TEST_F(ScenarioTest, ASkinBoughtInTheShopIsKeptAcrossAStart) {
  json save = BaseSaveRecord();
  save["Balance"] = 1000;
  WriteSave(save);
  const fs::path script = dir / "s.jsonl";
  {
    // The block closes the stream, so the whole script is on disk before the game reads it.
    std::ofstream out(script);
    out << R"({"t": 0.5, "do": "click", "target": "GameCanvas/MainMenu/ShopButton"})"
        << "\n";
    out << R"({"t": 1.2, "do": "click", "target": "GameCanvas/Shop/Box/Tabs/SkinTab"})"
        << "\n";
    out << R"({"t": 1.5, "do": "click", "target": "GameCanvas/Shop/Box/Pages/SkinPage/Products/skin_coral/BuyButton"})"
        << "\n";
    // Taken while the shop is still open; the exit click follows 0.2 s later, and the last dump
    // waits a further second for the fade.
    out << R"({"t": 1.8, "do": "dump"})"
        << "\n";
    out << R"({"t": 2.0, "do": "click", "target": "GameCanvas/Shop/Box/ExitButton"})"
        << "\n";
    out << R"({"t": 3.0, "do": "dump"})"
        << "\n";
  }
  const fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 3.2 --script '" + script.string() + "' --trace '" +
                        trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<json> dumps;
  for (const json& l : ReadTrace(trace))
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 2u);
  const json* coral = Product(dumps[0], "skin_coral");
  ASSERT_NE(coral, nullptr) << dumps[0]["shop"].dump();
  EXPECT_EQ((*coral)["owned"], 1);
  EXPECT_EQ(dumps[0]["shop"]["skin"], "skin_coral");
  // The price comes from the dump, so a changed price does not break the test, but it must stay
  // within the 1000 saved above.
  EXPECT_EQ(dumps[0]["cash"], 1000 - (*coral)["price"].get<int>());
  EXPECT_TRUE(dumps[0]["shop"]["shown"].get<bool>());
  EXPECT_FALSE(dumps[1]["shop"]["shown"].get<bool>()) << "the exit fades it out";

  const fs::path trace2 = dir / "t2.jsonl";
  const fs::path script2 = dir / "s2.jsonl";
  std::ofstream(script2) << R"({"t": 0.5, "do": "dump"})"
                         << "\n";
  // No save is written between the runs: Data() names the same folder, so this start loads what
  // the first run left.
  r = RunGame("--headless --seconds 1 --script '" + script2.string() + "' --trace '" +
              trace2.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  for (const json& l : ReadTrace(trace2)) {
    if (l["event"] != "dump") continue;
    EXPECT_EQ((*Product(l, "skin_coral"))["owned"], 1);
    EXPECT_EQ(l["shop"]["skin"], "skin_coral");
    // Equal cash shows that the skin was neither charged again nor refunded on loading.
    EXPECT_EQ(l["cash"], dumps[0]["cash"]);
  }
}

}  // namespace
}  // namespace scenario
