/*
 * Turns the packed map progress into per-area flags and amounts, and writes changes back. Both
 * masks are read through GetBits, which cuts out one map's byte; the counts and flag lists build
 * on it. Paid amounts are text, one line per map with numbers split by spaces, parsed on every
 * read. UnlockMap saves by itself, while SetPaidAmounts only changes memory and leaves saving to
 * its caller.
 */
#include "game/core/MapData.h"

#include <charconv>

#include "game/core/SaveLoadManager.h"

namespace game {

namespace {
// Keeps empty pieces: an empty text gives one empty piece, and a trailing separator adds one at
// the end. Line numbers therefore stay equal to map ids even when a map's line is empty.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

int32_t CountAreas(int32_t m) {
  if (m < 0 || m > 4) return 0;
  return MapData::areaCounts[m];
}
}  // namespace

// Map 3 yields bits 24 to 31. From map 4 on the range starts past the word, so the result is empty
// and reads as no progress.
std::vector<bool> MapData::GetBits(int32_t m, int32_t mask) {
  int skip = m < 0 ? 0 : 8 * m;
  std::vector<bool> bits;
  for (int i = skip; i < skip + 8 && i < 32; ++i)
    bits.push_back(((static_cast<uint32_t>(mask) >> i) & 1u) != 0);
  return bits;
}

int32_t MapData::BoolArrayToInt(const std::vector<bool>& bits) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) v |= 1u << (i % 32);
  return static_cast<int32_t>(v);
}

int32_t MapData::ClearProgress(int32_t m) {
  int32_t n = 0;
  for (bool b : GetBits(m, area_cleared_bitmask)) n += b ? 1 : 0;
  return n;
}

// Unlocked byte 7 (areas 0 to 2) becomes 8, which is four bits wide, so the result is 3. The
// highest set bit decides: byte 5, with area 1 missing, also gives 3.
int32_t MapData::UnlockProgress(int32_t m) {
  // floor(log2(v + 1)) exactly, for v in 0..255: the bit width of v + 1, minus one.
  uint32_t v = static_cast<uint32_t>(BoolArrayToInt(GetBits(m, area_unlocked_bitmask))) + 1u;
  int32_t width = 0;
  while (v) {
    ++width;
    v >>= 1;
  }
  return width - 1;
}

std::vector<bool> MapData::AreasUnlocked(int32_t m) {
  if (m == -1) {
    std::vector<bool> flags(static_cast<std::size_t>(areaCounts[0]), false);
    flags[0] = true;
    return flags;
  }
  const int32_t count = CountAreas(m);
  // A full byte of 255 gives 8, more than any map has areas; the cap keeps the loop below inside
  // the flags.
  const int32_t u = std::min(UnlockProgress(m), count);
  std::vector<bool> flags(static_cast<std::size_t>(count), false);
  for (int32_t i = 0; i < u; ++i) flags[static_cast<std::size_t>(i)] = true;
  return flags;
}

std::vector<bool> MapData::AreasCleared(int32_t m) {
  if (m == -1) return std::vector<bool>(2, false);
  // Each area's own bit: after a refresh the open areas may be cleared in any order,
  // and reading the count as "the first c areas" put the clean state on the wrong
  // areas at the next start (a dirty area without trash, a clean one to clear again).
  const int32_t count = CountAreas(m);
  const std::vector<bool> bits = GetBits(m, area_cleared_bitmask);
  std::vector<bool> flags(static_cast<std::size_t>(count), false);
  for (std::size_t i = 0; i < flags.size() && i < bits.size(); ++i) flags[i] = bits[i];
  return flags;
}

std::vector<int32_t> MapData::AreaPaidAmounts(int32_t m) {
  std::vector<int32_t> zeros(6, 0);
  if (m == -1) return zeros;
  std::vector<std::string> lines = Split(PaidAmounts, '\n');
  if (m < 0 || static_cast<std::size_t>(m) >= lines.size()) {
    Debug::LogWarning(Format("MapData: the paid amounts hold no line for map {0}; using zeros", m));
    return zeros;
  }
  std::vector<int32_t> out;
  for (const std::string& piece : Split(lines[static_cast<std::size_t>(m)], ' ')) {
    int32_t v = 0;
    auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // Parsing stops at the first foreign character, so "12x" would pass as 12 without the check
    // that the whole piece was used. A bad piece still takes its place as 0, which keeps later
    // amounts on their own areas.
    if (piece.empty() || ec != std::errc() || p != piece.data() + piece.size()) {
      Debug::LogWarning(
          Format("MapData: paid amount '{0}' of map {1} is not a number; using 0", piece, m));
      v = 0;
    }
    out.push_back(v);
  }
  return out;
}

void MapData::UnlockMap() {
  // Capping before adding keeps the result at 3 at most: 1 becomes 2, and 3 stays 3. The event and
  // the save follow even when nothing changed, and listeners already see the new value.
  unlockedMapId = std::min(unlockedMapId, kLastMap - 1) + 1;
  OnUnlockMap.Invoke();
  SaveLoadManager::Save();
}

void MapData::SetPaidAmounts(const std::string& s) {
  std::vector<std::string> lines = Split(PaidAmounts, '\n');
  // Pads missing lines with empty ones and drops extra ones, so the loop can index all four. The
  // new text must not hold a line break, or it would shift the lines of later maps.
  lines.resize(4);
  std::string text;
  for (int32_t i = 0; i < 4; ++i) {
    if (i > 0) text += '\n';
    text += (i == mapId) ? s : lines[static_cast<std::size_t>(i)];
  }
  if (mapId == -1) return;
  PaidAmounts = text;
}

void MapData::ResetToInitial() {
  // Assigns into the existing object, so the static references to its fields stay valid.
  gameData.map = GameData::MapProgress{};
  OnUnlockMap.Clear();
}

}  // namespace game
