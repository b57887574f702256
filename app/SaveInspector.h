#pragma once

#include <iosfwd>
#include <string>

namespace app {

// `tidytides save dump FILE`: the record as JSON on `out`.
// `tidytides save write FILE`: JSON from `in` to a save file.
// Both return the exit status (2 on any error, with the reason on `err`).
int SaveDump(const std::string& file, std::ostream& out, std::ostream& err);
int SaveWrite(const std::string& file, std::istream& in, std::ostream& err);

}  // namespace app
