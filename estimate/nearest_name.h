// The known name closest to a misspelt one, for "did you mean" hints.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace vexil::estimate {

// The candidate fewest single-character edits (a character is a UTF-8 code point) (insert, delete, replace,
// swap of neighbours) away from name, letter case ignored; nothing when even that one needs more than two
// edits or would change half of the name. The first candidate wins a tie.
std::optional<std::string_view> NearestName(std::string_view name,
                                            std::span<const std::string_view> candidates);

}  // namespace vexil::estimate
