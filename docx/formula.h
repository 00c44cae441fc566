// Table formulas as Word evaluates them when it inserts a formula field, and the numeric
// picture switch (\#) that formats the shown result.
#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vexil::docx::detail {

class DocumentModel;

// "=SUM(ABOVE)", "=SUM(LEFT)" (letter case and blanks ignored) for the formula cell tc; nullopt for
// any other formula. ABOVE: from the cell above upwards, cells without a number are passed over
// until the first one with a number; from there the numbers are added up to the first blank
// cell or cell with text. Cells are found by grid column, so merged cells count once.
// The rows above are walked through the model, which brings finished ones back.
[[nodiscard]] std::optional<double> EvaluateTableFormula(DocumentModel& model, pugi::xml_node tc,
                                                         std::string_view formula);

// Formats value by a numeric picture such as "###0.00": '0' a digit or 0, '#' a digit or a blank,
// '.' the decimal point, other characters as they stand. Digits beyond the integer placeholders
// are all shown; the fraction is rounded half away from zero; '-' goes before the first digit.
// Neither raises.
[[nodiscard]] std::string FormatNumericPicture(double value, std::string_view picture);

}  // namespace vexil::docx::detail
