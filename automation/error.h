// Automation errors: the one recoverable failure of the runtime, the host model and Word.
// Programming faults are not AutomationErrors; they are assertions and must never be swallowed.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vexil::automation {

class AutomationError : public std::runtime_error {
 public:
  AutomationError(int32_t number, std::string description)
      : std::runtime_error(description), number_(number), description_(std::move(description)) {}

  int32_t Number() const { return number_; }
  const std::string& Description() const { return description_; }

 private:
  int32_t number_;
  std::string description_;
};

// The numbers and texts of the run-time errors the runtime itself raises.
namespace errors {
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kSubscriptOutOfRange = 9;
inline constexpr int32_t kInvalidProcedureCall = 5;
inline constexpr int32_t kObjectNotSet = 91;
inline constexpr int32_t kCannotCreateObject = 429;
inline constexpr int32_t kObjectDoesNotSupport = 438;
inline constexpr int32_t kWrongArgumentCount = 450;
inline constexpr int32_t kDuplicateKey = 457;
inline constexpr int32_t kFileNotFound = 53;

[[noreturn]] void Raise(int32_t number);  // with the standard description of that number
[[noreturn]] inline void Raise(int32_t number, std::string description) {
  throw AutomationError(number, std::move(description));
}
std::string StandardDescription(int32_t number);
}  // namespace errors

}  // namespace vexil::automation
