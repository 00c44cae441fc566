// Guid: a 128-bit identifier of a class, an interface or a type library, laid out as the
// platform's GUID structure (so it crosses the C entry points unchanged).
//
// Text form: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", hex digits upper-case when written,
// either case when read.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vexil::automation {

struct Guid {
  uint32_t data1 = 0;
  uint16_t data2 = 0;
  uint16_t data3 = 0;
  uint8_t data4[8] = {};

  // nullopt when `text` is not in the text form above.
  static constexpr std::optional<Guid> Parse(std::string_view text);
  // For identifiers fixed in the source: a malformed text does not compile.
  static consteval Guid Literal(std::string_view text) {
    auto guid = Parse(text);
    if (!guid) throw std::invalid_argument("malformed GUID literal");
    return *guid;
  }

  std::string ToString() const;

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
};

constexpr std::optional<Guid> Guid::Parse(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  for (size_t dash : {9u, 14u, 19u, 24u})
    if (text[dash] != '-') return std::nullopt;
  bool ok = true;
  auto hex = [&](size_t at, size_t digits) {
    uint64_t value = 0;
    for (size_t i = at; i < at + digits; ++i) {
      const char c = text[i];
      const int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
      if (d < 0) ok = false;
      value = value * 16 + static_cast<uint64_t>(d < 0 ? 0 : d);
    }
    return value;
  };
  Guid guid;
  guid.data1 = static_cast<uint32_t>(hex(1, 8));
  guid.data2 = static_cast<uint16_t>(hex(10, 4));
  guid.data3 = static_cast<uint16_t>(hex(15, 4));
  guid.data4[0] = static_cast<uint8_t>(hex(20, 2));
  guid.data4[1] = static_cast<uint8_t>(hex(22, 2));
  for (size_t i = 0; i < 6; ++i) guid.data4[2 + i] = static_cast<uint8_t>(hex(25 + 2 * i, 2));
  if (!ok) return std::nullopt;
  return guid;
}

}  // namespace vexil::automation
