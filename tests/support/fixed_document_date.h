// SOURCE_DATE_EPOCH set while the object lives, so that the documents saved meanwhile carry one
// fixed date (docx/document_dates.h) and two saves can give the same bytes; the variable is put
// back as it was afterwards. The same date as the goldens' (tests/golden/golden.py).
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vexil::testing {

class FixedDocumentDate {
 public:
  static constexpr const char* kEpochSeconds = "1767225600";  // 2026-01-01T00:00:00Z

  FixedDocumentDate() {
    if (const char* value = std::getenv("SOURCE_DATE_EPOCH")) previous_ = value;
    setenv("SOURCE_DATE_EPOCH", kEpochSeconds, 1);
  }
  ~FixedDocumentDate() {
    if (previous_) setenv("SOURCE_DATE_EPOCH", previous_->c_str(), 1);
    else unsetenv("SOURCE_DATE_EPOCH");
  }
  FixedDocumentDate(const FixedDocumentDate&) = delete;
  FixedDocumentDate& operator=(const FixedDocumentDate&) = delete;

 private:
  std::optional<std::string> previous_;
};

}  // namespace vexil::testing
