#include "estimate/nearest_name.h"

#include <algorithm>
#include <vector>

namespace vexil::estimate {

namespace {

// A name's characters: UTF-8 code points (a byte of a malformed sequence stands for itself),
// ASCII letters lowered, so that a misspelt Chinese name is as near as a Latin one.
std::vector<char32_t> Characters(std::string_view text) {
  std::vector<char32_t> characters;
  characters.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    size_t taken = 1;
    for (; taken < length && i + taken < text.size(); ++taken) {
      const auto next = static_cast<unsigned char>(text[i + taken]);
      if ((next & 0xC0) != 0x80) break;
      c = (c << 6) | (next & 0x3F);
    }
    if (taken < length) {  // cut short: the lead byte alone
      c = lead;
      taken = 1;
    }
    characters.push_back(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    i += taken;
  }
  return characters;
}

// Optimal string alignment distance: Levenshtein plus the swap of two neighbouring characters.
size_t EditDistance(const std::vector<char32_t>& a, const std::vector<char32_t>& b) {
  const size_t width = b.size() + 1;
  std::vector<size_t> d((a.size() + 1) * width);
  auto at = [&](size_t i, size_t j) -> size_t& { return d[i * width + j]; };
  for (size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
    }
  }
  return at(a.size(), b.size());
}

constexpr size_t kMostEdits = 2;

}  // namespace

std::optional<std::string_view> NearestName(std::string_view name,
                                            std::span<const std::string_view> candidates) {
  std::optional<std::string_view> nearest;
  size_t best = kMostEdits + 1;
  const std::vector<char32_t> characters = Characters(name);
  for (std::string_view candidate : candidates) {
    const std::vector<char32_t> other = Characters(candidate);
    const size_t distance = EditDistance(characters, other);
    if (distance < best && distance * 2 < std::max(characters.size(), other.size())) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

}  // namespace vexil::estimate
