/*
 * Maps key codes to names and names back to codes through one table indexed by the numeric value
 * of the code. Both lookups share that table, which is built on first use and not changed
 * afterwards. Code to name is a bounds check and an index, while name to code is a linear scan
 * that ignores case.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

// Script names must be stored in lower case: the lookup lowers the wanted text and the enum name,
// but compares this one as it is.
struct KeyNames {
  std::string enumName;
  std::string scriptName;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  // std::tolower is undefined for negative values other than EOF, which a plain char can hold for
  // non-ASCII bytes, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const std::array<KeyNames, kKeyCodeCount>& Table() {
  // A function-local static is initialized once, even with several threads calling, and lives
  // until program exit, so views into its strings stay valid.
  static const std::array<KeyNames, kKeyCodeCount> table = [] {
    // A code without a set call below keeps two empty names, so a new enumerator needs its own
    // entry.
    std::array<KeyNames, kKeyCodeCount> t{};
    auto set = [&t](KeyCode k, std::string e, std::string s) {
      t[static_cast<std::size_t>(k)] = {std::move(e), std::move(s)};
    };
    set(KeyCode::None, "None", "none");
    set(KeyCode::Backspace, "Backspace", "backspace");
    set(KeyCode::Tab, "Tab", "tab");
    set(KeyCode::Return, "Return", "return");
    set(KeyCode::Escape, "Escape", "escape");
    set(KeyCode::Space, "Space", "space");
    set(KeyCode::Delete, "Delete", "delete");
    set(KeyCode::Insert, "Insert", "insert");
    set(KeyCode::Home, "Home", "home");
    set(KeyCode::End, "End", "end");
    set(KeyCode::PageUp, "PageUp", "page up");
    set(KeyCode::PageDown, "PageDown", "page down");
    for (int i = 0; i <= 9; ++i) {
      auto k = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i);
      set(k, "Alpha" + std::to_string(i), std::to_string(i));
    }
    for (int i = 0; i < 26; ++i) {
      auto k = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i);
      set(k, std::string(1, static_cast<char>('A' + i)),
          std::string(1, static_cast<char>('a' + i)));
    }
    set(KeyCode::UpArrow, "UpArrow", "up");
    set(KeyCode::DownArrow, "DownArrow", "down");
    set(KeyCode::RightArrow, "RightArrow", "right");
    set(KeyCode::LeftArrow, "LeftArrow", "left");
    for (int i = 1; i <= 12; ++i) {
      // F1 is number 1 but offset 0: i = 12 gives F1 + 11, which is F12.
      auto k = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i - 1);
      set(k, "F" + std::to_string(i), "f" + std::to_string(i));
    }
    set(KeyCode::LeftShift, "LeftShift", "left shift");
    set(KeyCode::RightShift, "RightShift", "right shift");
    set(KeyCode::LeftControl, "LeftControl", "left ctrl");
    set(KeyCode::RightControl, "RightControl", "right ctrl");
    set(KeyCode::LeftAlt, "LeftAlt", "left alt");
    set(KeyCode::RightAlt, "RightAlt", "right alt");
    set(KeyCode::LeftCommand, "LeftCommand", "left cmd");
    set(KeyCode::RightCommand, "RightCommand", "right cmd");
    set(KeyCode::BackQuote, "BackQuote", "`");
    return t;
  }();
  return table;
}

}  // namespace

std::string_view KeyCodeName(KeyCode code) {
  int i = static_cast<int>(code);
  // Count equals kKeyCodeCount, so it is turned away here too.
  if (i < 0 || i >= kKeyCodeCount) return {};
  return Table()[static_cast<std::size_t>(i)].enumName;
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  const std::string wanted = Lower(name);
  if (wanted.empty()) return std::nullopt;
  // The table holds one script name per key, so this second name for Return needs its own test.
  if (wanted == "enter") return KeyCode::Return;
  const auto& table = Table();
  // None is not a key anyone can press, so no name finds it.
  for (int i = 1; i < kKeyCodeCount; ++i) {
    const KeyNames& n = table[static_cast<std::size_t>(i)];
    // "Page Up" matches the script name "page up", and "PageUp" matches the lowered enum name
    // "pageup".
    if (wanted == n.scriptName || wanted == Lower(n.enumName)) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

}  // namespace engine
