/*
 * Plays the tutorial from a script and checks its hints in the state dumps taken along the way. A
 * first run covers the swipe hint and then forty seconds of autoplay; a second run in the same
 * directory, with nothing reset between them, must come up without the hint. The dumps are read by
 * position, so the script's order and the indices used below have to change together.
 */
#include <fstream>

#include "ScenarioSupport.h"

namespace scenario {
namespace {

using nlohmann::json;

// A new player's first play: the swipe hint shows and a tap closes it; on the tutorial
// map the bin arrow shows with a full hold and the area arrow once the area is clean;
// the next start shows no hint.
TEST_F(ScenarioTest, ANewPlayersHintAndArrows) {
  const fs::path script = dir / "s.jsonl";
  {
    // The enclosing block closes the stream, so the script is fully written before RunGame reads
    // it.
    std::ofstream out(script);
    out << R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})"
        << "\n";
    out << R"({"t": 1.4, "do": "dump"})"
        << "\n";
    out << R"({"t": 1.5, "do": "tap", "at": [540, 1500]})"
        << "\n";
    out << R"({"t": 2.0, "do": "dump"})"
        << "\n";
    out << R"({"t": 2.1, "do": "autoplay", "for": 40})"
        << "\n";
    // One dump a second from 3 to 42 makes 40; with those at 1.4 and 2.0 the trace must hold 42.
    // The run lasts 42.5 s so that the last one still falls inside it.
    for (int t = 3; t <= 42; ++t)
      out << R"({"t": )" << t << R"(, "do": "dump"})"
          << "\n";
  }
  const fs::path trace = dir / "t.jsonl";
  RunResult r = RunGame("--headless --seconds 42.5 --script '" + script.string() + "' --trace '" +
                        trace.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<json> dumps;
  for (const json& l : ReadTrace(trace))
    if (l["event"] == "dump") dumps.push_back(l);
  ASSERT_EQ(dumps.size(), 42u);
  EXPECT_EQ(dumps[0]["map"]["mapId"], -1);
  EXPECT_TRUE(dumps[0]["tutorial"]["overlay"].get<bool>()) << dumps[0]["tutorial"].dump();
  EXPECT_TRUE(dumps[0]["tutorial"]["swipe"].get<bool>());
  // The tap at 1.5 s lies between the first two dumps, so the hint must be gone in this one.
  EXPECT_FALSE(dumps[1]["tutorial"]["swipe"].get<bool>());
  EXPECT_EQ(dumps[1]["tutorial"]["TutorialMode"], 0);
  int binShown = 0, areaShown = 0;
  for (std::size_t i = 2; i < dumps.size(); ++i) {
    const json& d = dumps[i];
    if (!d["tutorial"].contains("arrows")) continue;  // the tutorial map is left
    const bool bin = d["tutorial"]["arrows"]["bin"], area = d["tutorial"]["arrows"]["area"];
    binShown += bin;
    areaShown += area;
    if (bin) {
      EXPECT_GE(d["hold"]["load"].get<int>(), 10) << i;
    }
    // A full hold calls for the bin and a clean area for the next area, but the two arrows must
    // not show together.
    EXPECT_FALSE(bin && area) << i;
  }
  // The checks in the loop also pass if no arrow ever appears; these two counts rule that out.
  EXPECT_GT(binShown, 0);
  EXPECT_GT(areaShown, 0);

  const fs::path trace2 = dir / "t2.jsonl";
  const fs::path script2 = dir / "s2.jsonl";
  {
    std::ofstream out(script2);
    out << R"({"t": 0.3, "do": "click", "target": "GameCanvas/MainMenu/PlayButton"})"
        << "\n";
    out << R"({"t": 1.5, "do": "dump"})"
        << "\n";
  }
  r = RunGame("--headless --seconds 1.6 --script '" + script2.string() + "' --trace '" +
              trace2.string() + "' " + Data());
  ASSERT_EQ(r.status, 0) << r.out;
  int seen = 0;
  for (const json& l : ReadTrace(trace2)) {
    if (l["event"] != "dump") continue;
    ++seen;
    EXPECT_FALSE(l["tutorial"]["overlay"].get<bool>());
    EXPECT_EQ(l["tutorial"]["TutorialMode"], 0);
  }
  // Guards against a trace without a dump, in which case the expectations in the loop would not
  // have run.
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace scenario
