#pragma once

#include <sstream>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
inline void AppendArg(std::ostringstream& out, const std::string& s) {
  out << s;
}
inline void AppendArg(std::ostringstream& out, std::string_view s) {
  out << s;
}
inline void AppendArg(std::ostringstream& out, const char* s) {
  out << s;
}
inline void AppendArg(std::ostringstream& out, bool b) {
  out << (b ? "True" : "False");
}
template <typename T>
void AppendArg(std::ostringstream& out, const T& v) {
  out << v;
}
}  // namespace detail

// Composite formatting in the style of the game's log lines: "{0}" is the first
// argument, "{1}" the second; "{{" and "}}" are literal braces. An index with no
// argument is left in the text as written, so a wrong format is visible, not fatal.
template <typename... Args>
std::string Format(std::string_view fmt, const Args&... args) {
  std::string pieces[sizeof...(Args) + 1];
  std::size_t k = 0;
  (([&] {
     std::ostringstream s;
     detail::AppendArg(s, args);
     pieces[k++] = s.str();
   }()),
   ...);
  std::string out;
  out.reserve(fmt.size() + 16);
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    char c = fmt[i];
    if (c == '{' && i + 1 < fmt.size() && fmt[i + 1] == '{') {
      out += '{';
      ++i;
    } else if (c == '}' && i + 1 < fmt.size() && fmt[i + 1] == '}') {
      out += '}';
      ++i;
    } else if (c == '{') {
      std::size_t close = fmt.find('}', i);
      std::size_t idx = 0;
      bool ok = close != std::string_view::npos && close > i + 1;
      for (std::size_t j = i + 1; ok && j < close; ++j) {
        if (fmt[j] < '0' || fmt[j] > '9')
          ok = false;
        else
          idx = idx * 10 + static_cast<std::size_t>(fmt[j] - '0');
      }
      if (ok && idx < sizeof...(Args)) {
        out += pieces[idx];
        i = close;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace engine
