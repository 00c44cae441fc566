// Checks that a call raises the automation error of that number and description.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "automation/error.h"

namespace vexil::testing {

inline void ExpectError(const std::function<void()>& call, int32_t number, const std::string& description) {
  try {
    call();
    ADD_FAILURE() << "no error raised; expected " << number;
  } catch (const automation::AutomationError& e) {
    EXPECT_EQ(e.Number(), number);
    EXPECT_EQ(e.Description(), description);
  }
}

}  // namespace vexil::testing
