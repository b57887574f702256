#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine::nrbf {

// The index of the first byte that does not belong to well-formed UTF-8 (overlong forms,
// surrogates and code points above U+10FFFF are ill-formed), or nullopt if all is well.
std::optional<std::size_t> FindInvalidUtf8(std::string_view text);

}  // namespace engine::nrbf
