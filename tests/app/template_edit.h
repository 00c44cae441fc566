// Edited copies of a template, as an estimator's edit in Word would leave them, for the tests of
// the template checks.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vexil::app::test {

// Copies `from` to `to` with its word/document.xml replaced by edit(xml).
void EditDocumentXml(const std::filesystem::path& from, const std::filesystem::path& to,
                     const std::function<std::string(std::string)>& edit);

// The XML without the first element that starts with `opening` (up to its matching close tag
// `closing`, or the self-closing element), searched from the start of the n-th (1-based)
// occurrence of `after`.
std::string WithoutElement(const std::string& xml, const std::string& opening, const std::string& closing,
                           const std::string& after = "", int n = 1);

}  // namespace vexil::app::test
