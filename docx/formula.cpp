/*
 * Computes a table formula's value from neighbouring cells and, separately, turns a number into
 * text by a picture. Evaluation walks from the formula cell upwards or to the left, classifies
 * each cell's text and adds up a stretch of numbers. Formatting first rounds the value to strings
 * of decimal digits, then fits those into the picture's placeholders. The two halves share no
 * state; a caller passes the value from one to the other.
 */
#include "docx/formula.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "docx/content_ops.h"
#include "docx/document_model.h"
#include "docx/table_ops.h"
#include "docx/wml.h"

namespace vexil::docx::detail {

namespace {

// kMixed is text with a number in it, such as "12 kg". It can start a sum but ends one already
// under way.
enum class CellValue { kBlank, kNumber, kMixed, kText };

struct Classified {
  CellValue kind;
  double number = 0;
};

// A number as a whole: optional sign, digits (groups of three may be separated by ','), optional
// fraction. Returns the length read, 0 when there is none.
size_t ReadNumber(std::string_view text, size_t at, double& value) {
  size_t i = at;
  std::string digits;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
  bool any = false;
  // A comma is passed over only between digits, so "1,234" reads as 1234, while in "5, 6" the
  // number ends at the 5. Commas stay out of `digits` because strtod would stop at one.
  while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) ||
                             (text[i] == ',' && any && i + 1 < text.size() &&
                              std::isdigit(static_cast<unsigned char>(text[i + 1]))))) {
    if (text[i] != ',') digits += text[i], any = true;
    ++i;
  }
  // The point belongs to the number only if a digit follows: "3." reads as 3 with length 1, and
  // ".5" is read whole.
  if (i < text.size() && text[i] == '.' && i + 1 < text.size() &&
      std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
    digits += text[i++];
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
      digits += text[i++], any = true;
  }
  if (!any) return 0;
  value = std::strtod(digits.c_str(), nullptr);
  return i - at;
}

Classified Classify(std::string text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\n'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  std::string_view trimmed = std::string_view(text).substr(start);
  if (trimmed.empty()) return {CellValue::kBlank};
  double value = 0;
  // Only a number that fills the trimmed text is kNumber; anything left over makes the cell mixed.
  if (ReadNumber(trimmed, 0, value) == trimmed.size()) return {CellValue::kNumber, value};
  for (size_t i = 0; i < trimmed.size(); ++i)
    if (std::isdigit(static_cast<unsigned char>(trimmed[i]))) {
      // A minus directly before the first digit belongs to the number, so "A-12" gives -12. A
      // digit is known to be there, so the read succeeds.
      size_t from = (i > 0 && trimmed[i - 1] == '-') ? i - 1 : i;
      ReadNumber(trimmed, from, value);
      return {CellValue::kMixed, value};
    }
  return {CellValue::kText};
}

std::string Normalise(std::string_view formula) {
  std::string out;
  for (char c : formula)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Adds along a line of cells by the rule above; `next` steps to the following cell, empty at the edge.
template <class Next>
double SumAlong(pugi::xml_node from, Next next) {
  double sum = 0;
  bool summing = false;
  for (pugi::xml_node cell = next(from); cell; cell = next(cell)) {
    if (VMergeOf(cell) == VMerge::kContinue) continue;  // the merged cell counts once, at its start
    Classified value = Classify(CellContentText(cell));
    // Until a number turns up, blanks and text are passed over; after that, only pure numbers
    // continue the sum. Going up, "Total", 5, 7, blank gives 12; "12 kg", 5 gives 17, but 5, "12
    // kg" gives 5. Without any number the result is 0.
    if (!summing) {
      if (value.kind == CellValue::kNumber || value.kind == CellValue::kMixed) {
        sum += value.number;
        summing = true;
      }
      continue;
    }
    if (value.kind != CellValue::kNumber) break;
    sum += value.number;
  }
  return sum;
}

// Digits of |value| rounded half away from zero to `decimals` places, from its 15-digit decimal form.
void DecimalDigits(double value, int decimals, std::string& integer, std::string& fraction) {
  char buffer[64];
  // Rounding works on 15 significant decimal digits rather than on the binary value. 1.005 is
  // stored slightly below itself, yet prints as 1.00500000000000 and so rounds to 1.01 at two
  // places.
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
  std::string digits;
  digits += buffer[0];
  const char* e = std::strchr(buffer, 'e');
  for (const char* c = buffer + 2; c < e; ++c) digits += *c;
  int point = std::atoi(e + 1) + 1;  // digits before the decimal point
  // Small values get leading zeros so that one digit stands before the point: 0.05 has point -1,
  // gains two zeros and reads as 0.05 with point 1.
  if (point <= 0) {
    digits.insert(0, static_cast<size_t>(-point + 1), '0');
    point = 1;
  }
  size_t keep = static_cast<size_t>(point + decimals);
  if (digits.size() < keep) digits.append(keep - digits.size(), '0');
  if (digits.size() > keep) {
    bool up = digits[keep] >= '5';
    digits.resize(keep);
    for (size_t i = keep; up && i-- > 0;) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        ++digits[i];
        up = false;
      }
    }
    // The carry ran through every kept digit: 9.996 at two places goes from 999 to 000, then to
    // 1000 with the point moved, giving 10.00.
    if (up) {
      digits.insert(digits.begin(), '1');
      ++point;
    }
  }
  integer = digits.substr(0, static_cast<size_t>(point));
  fraction = digits.substr(static_cast<size_t>(point));
  // A zero integer part becomes empty, which leaves it to the picture whether a 0 is shown.
  size_t nonZero = integer.find_first_not_of('0');
  integer = nonZero == std::string::npos ? "" : integer.substr(nonZero);
}

bool IsPlaceholder(char c) { return c == '0' || c == '#' || c == 'x'; }

}  // namespace

std::optional<double> EvaluateTableFormula(DocumentModel& model, pugi::xml_node tc,
                                           std::string_view formula) {
  std::string f = Normalise(formula);
  const int32_t grid = GridColumnOf(tc);
  if (f == "=SUM(ABOVE)")
    return SumAlong(tc, [grid, &model](pugi::xml_node cell) -> pugi::xml_node {
      // Rows with no cell over this grid column are skipped. Each step starts from the row of the
      // cell found last, and going through the model lets finished rows take part.
      for (pugi::xml_node row = model.PreviousRow(cell.parent()); row; row = model.PreviousRow(row))
        if (pugi::xml_node c = CellCoveringGrid(row, grid)) return c;
      return {};
    });
  if (f == "=SUM(LEFT)")
    return SumAlong(tc, [](pugi::xml_node cell) { return cell.previous_sibling("w:tc"); });
  return std::nullopt;
}

std::string FormatNumericPicture(double value, std::string_view picture) {
  if (picture.size() >= 2 && picture.front() == '"' && picture.back() == '"')
    picture = picture.substr(1, picture.size() - 2);
  // Only the picture's first section, up to ';', is used.
  picture = picture.substr(0, picture.find(';'));
  size_t dot = picture.find('.');
  std::string_view integerPicture = picture.substr(0, dot);
  std::string_view fractionPicture =
      dot == std::string_view::npos ? std::string_view() : picture.substr(dot + 1);
  int decimals =
      static_cast<int>(std::count_if(fractionPicture.begin(), fractionPicture.end(), IsPlaceholder));

  std::string integer, fraction;
  DecimalDigits(value, decimals, integer, fraction);
  // The sign depends on the rounded digits: -0.004 under "0.00" shows 0.00, not -0.00.
  const bool negative =
      value < 0 && (!integer.empty() || fraction.find_first_not_of('0') != std::string::npos);

  // Integer part, right to left; the leftmost placeholder takes every digit left over.
  std::string out;
  size_t remaining = integer.size();
  size_t leftmost = integerPicture.find_first_of("0#x");
  for (size_t i = integerPicture.size(); i-- > 0;) {
    char c = integerPicture[i];
    if (c == ',') continue;
    if (!IsPlaceholder(c)) {
      out.insert(out.begin(), c);
      continue;
    }
    // With 1234 under "#0", the '0' takes the 4 and the '#' takes 123. With 5 under "##0", both
    // '#' find no digit left and print blanks.
    if (i == leftmost && remaining > 0) {
      out.insert(0, integer.substr(0, remaining));
      remaining = 0;
    } else if (remaining > 0) {
      out.insert(out.begin(), integer[--remaining]);
    } else {
      out.insert(out.begin(), c == '0' ? '0' : ' ');
    }
  }
  // A picture such as ".00" has no integer placeholder, so the integer digits are put in front
  // here instead of being lost.
  if (leftmost == std::string_view::npos && remaining > 0) out.insert(0, integer);
  if (negative) {
    // The sign goes after padding blanks: -5 under "###0" gives three blanks and "-5". This runs
    // before the fraction is added, so -0.5 under ".00" finds no digit and gets its sign before
    // the point.
    size_t firstDigit = out.find_first_of("0123456789");
    out.insert(firstDigit == std::string::npos ? out.size() : firstDigit, "-");
  }
  if (dot != std::string_view::npos) {
    out += '.';
    size_t k = 0;
    // `fraction` has exactly one digit for each placeholder counted above, so `k` stays in range.
    for (char c : fractionPicture) out += IsPlaceholder(c) ? fraction[k++] : c;
  }
  return out;
}

}  // namespace vexil::docx::detail
