// Plays a few headless frames of the game from a save file the fuzzer's bytes make.
// The file is always a well-formed record (it goes through the codec), so what is
// fuzzed is the game's use of the values: every member of the record is either kept
// from a plain save or replaced, ints across the whole int32 range with a bias to edge
// values, the strings as any text, numbers in rows or the running version, the dates
// at any tick of DateTime's range (0001-01-01 to 9999-12-31), edges and "now" nearby
// most often, and of any kind. No input may crash, trip an assertion or a sanitizer
// (signed overflow included), or leave the data folder without a readable save.
//
// One input, as FuzzedDataProvider takes it (numbers from the end, text from the front):
// the frame count (30..120), whether the autopilot plays, the frame time, the clock's
// zone, then one choice per record member in the record's order. No bytes at all is
// the plain save, 30 frames of 1/60 s without the autopilot.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "app/Options.h"
#include "app/SaveInspector.h"
#include "app/Session.h"
#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/storage/AtomicFile.h"
#include "fuzz/ScratchFolder.h"
#include "game/core/GameData.h"
#include "game/core/Save.h"

namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// The fixed "now" of every run, a winter afternoon in the game's own tests.
const DateTime kNow(2026, 12, 22, 15, 30, 0);
constexpr int kTextLength = 256;  // code points of free text, at most

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "save fuzz: %s\n", what.c_str());
  std::abort();
}

// A player on map 0 with the first area of every map open, as a fresh install saves it.
game::Save PlainSave() {
  game::Save s;
  s.Version = engine::Application::version();
  s.LevelId = 1;
  s.AudioMode = 1;
  s.VibrationMode = 1;
  s.PaidAmounts = game::GameData::kInitialPaidAmounts;
  s.unlocked = 0x01010101;
  s.mapId = 0;
  return s;
}

int32_t PickInt(FuzzedDataProvider& in) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  static constexpr int32_t kEdges[] = {
      kMin,  kMin + 1, -65536,     -256,       -2,      -1,       0,        1,   2,   3,
      4,     5,        6,          7,          8,       15,       16,       255, 256, 65535,
      65536, 1 << 24,  0x01010101, 0x7f7f7f7f, 1 << 30, kMax / 2, kMax - 1, kMax};
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return in.PickValueInArray(kEdges);
    case 1:
      return in.ConsumeIntegralInRange<int32_t>(-8, 64);
    case 2: {
      // A mask of the kind the map progress keeps: one byte of areas per map.
      static constexpr uint8_t kAreas[] = {0x00, 0x01, 0x03, 0x07, 0x0f,
                                           0x1f, 0x3f, 0x7f, 0xff, 0x80};
      uint32_t mask = 0;
      for (int map = 0; map < 4; ++map) mask |= uint32_t{in.PickValueInArray(kAreas)} << (8 * map);
      return static_cast<int32_t>(mask);
    }
    default:
      return in.ConsumeIntegral<int32_t>();
  }
}

// One code point of any plane (surrogates excepted), most often ASCII, as UTF-8.
void AppendCodePoint(FuzzedDataProvider& in, std::string& out) {
  uint32_t c = 0;
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      c = in.ConsumeIntegralInRange<uint32_t>(0x20, 0x7e);
      break;
    case 1: {
      static constexpr char kSeparators[] = {' ', '\n', '\r', '\t', ',', '-', '0', '9', '\0'};
      c = static_cast<unsigned char>(in.PickValueInArray(kSeparators));
      break;
    }
    case 2:
      c = in.ConsumeIntegralInRange<uint32_t>(0, 0xffff);
      break;
    default:
      c = in.ConsumeIntegralInRange<uint32_t>(0x10000, 0x10ffff);
      break;
  }
  if (c >= 0xd800 && c <= 0xdfff) c = 0xfffd;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

void PickText(FuzzedDataProvider& in, std::optional<std::string>& text) {
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      return;  // kept
    case 1:
      text.reset();
      return;
    case 2:
      text = engine::Application::version();
      return;
    case 3: {
      // Rows of numbers, the form the paid amounts take, of any shape.
      std::string rows;
      const int lines = in.ConsumeIntegralInRange(0, 6);
      for (int l = 0; l < lines; ++l) {
        if (l) rows += in.ConsumeBool() ? "\n" : "\r\n";
        const int count = in.ConsumeIntegralInRange(0, 8);
        for (int k = 0; k < count; ++k) {
          if (k) rows += in.PickValueInArray({" ", "  ", "\t", ","});
          rows += std::to_string(PickInt(in));
        }
      }
      text = rows;
      return;
    }
    default: {
      std::string any;
      const int length = in.ConsumeIntegralInRange(0, kTextLength);
      for (int k = 0; k < length && in.remaining_bytes() > 0; ++k) AppendCodePoint(in, any);
      text = any;
      return;
    }
  }
}

void PickDate(FuzzedDataProvider& in, DateTime& date) {
  const int64_t now = kNow.Ticks();
  const int64_t day = TimeSpan::TicksPerDay;
  int64_t ticks = 0;
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return;  // kept
    case 1: {
      const int64_t edges[] = {
          0,         1,         DateTime::MaxTicks - 1, DateTime::MaxTicks, now, now - 1, now + 1,
          now - day, now + day, now - now % day,        now + 365 * day};
      ticks = in.PickValueInArray(edges);
      break;
    }
    case 2:
      ticks = now + in.ConsumeIntegralInRange<int64_t>(-400 * day, 400 * day);
      break;
    default:
      ticks = in.ConsumeIntegralInRange<int64_t>(0, DateTime::MaxTicks);
      break;
  }
  // The three kinds, and a local time marked as in the hour daylight saving repeats.
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      date = DateTime(ticks, DateTimeKind::Unspecified);
      break;
    case 1:
      date = DateTime(ticks, DateTimeKind::Utc);
      break;
    case 2:
      date = DateTime(ticks, DateTimeKind::Local);
      break;
    default:
      date = DateTime(ticks, DateTimeKind::Local, /*ambiguousDst=*/true);
      break;
  }
}

game::Save PickSave(FuzzedDataProvider& in) {
  game::Save save = PlainSave();
  for (const game::SaveMember& m : game::SaveMembers()) {
    std::visit(
        [&](auto field) {
          auto& value = save.*field;
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, int32_t>) {
            if (in.ConsumeBool()) value = PickInt(in);
          } else if constexpr (std::is_same_v<T, DateTime>) {
            PickDate(in, value);
          } else {
            PickText(in, value);
          }
        },
        m.field);
  }
  return save;
}

// No set-aside file, and the save there (the one written, or the game's own) reads back.
void CheckDataFolder(const fs::path& dir) {
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind("save.dat.unreadable", 0) == 0)
      Fail("the game set aside a save the codec wrote: " + e.path().string());
  engine::ReadResult r = engine::ReadFileBytes(dir / "save.dat");
  if (!r.ok()) Fail("no save file after the run: " + r.error);
  try {
    game::SaveCodec::Decode(r.bytes);
  } catch (const std::exception& e) {
    Fail(std::string("the save after the run does not read: ") + e.what());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Debug::SetEcho(false), true);
  (void)quiet;
  static const fuzz::ScratchFolder scratch("tt-fuzz-save");
  FuzzedDataProvider in(data, size);

  app::Options options;
  options.headless = true;
  options.dataDir = scratch.path().string();
  options.ads = "none";
  options.frames = in.ConsumeIntegralInRange<long long>(30, 120);
  options.autoplay = in.ConsumeBool();
  // At 60 frames a second the first sale comes after some 420 frames; longer frames
  // (a slow phone's) let the autopilot sell, and buy, within the frame budget.
  options.dt = in.PickValueInArray({1.0 / 60.0, 1.0 / 20.0, 1.0 / 10.0});
  static constexpr int64_t kZones[] = {0, 9 * TimeSpan::TicksPerHour, -10 * TimeSpan::TicksPerHour};
  engine::DateTime::SetClock(engine::Clock::Fixed(kNow.Ticks(), in.PickValueInArray(kZones)));
  const game::Save save = PickSave(in);

  scratch.Clear();
  std::vector<uint8_t> bytes;
  try {
    bytes = game::SaveCodec::Encode(save);
  } catch (const std::exception& e) {
    Fail(std::string("the codec refused the record: ") + e.what());
  }
  if (engine::FileResult r = engine::WriteFileAtomic(scratch.path() / "save.dat", bytes); !r)
    Fail("cannot write the save: " + r.error);
  // To see what a reproducer plays: TT_FUZZ_SHOW=1 tt_fuzz_save <input>
  if (std::getenv("TT_FUZZ_SHOW")) {
    std::fprintf(stderr, "save fuzz: %lld frames of %g s, autopilot %s, save:\n",
                 static_cast<long long>(*options.frames), options.dt,
                 options.autoplay ? "on" : "off");
    app::SaveDump((scratch.path() / "save.dat").string(), std::cerr, std::cerr);
  }

  {
    app::Session session(options);
    std::string error;
    if (!session.Setup(error)) Fail("the session does not start: " + error);
    session.RunHeadless();
  }
  engine::Application::ClearQuitRequest();
  CheckDataFolder(scratch.path());
  return 0;
}
