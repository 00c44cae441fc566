/*
 * Checks that a text holds exactly one well-formed JSON value and gives the offset and message of
 * the first fault, without decoding strings or building a tree. FindSyntaxFault hands the text to
 * a Scanner, whose loop in Run calls one scan method per step; each moves the shared position
 * forward and returns the step that follows. Nesting is tracked on an explicit stack of open
 * brackets instead of by recursion, so deep input does not use up the call stack. Recording a
 * fault is what stops the loop.
 */
#include "estimate/json_syntax.h"

#include <vector>

namespace vexil::estimate {
namespace {

// JSON allows just these four; the standard isspace would also let through vertical tab and form
// feed.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsWordChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_'; }

// Length of the well-formed UTF-8 sequence at text[i], or 0.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  // Most leads allow the full continuation range; four narrow it below. Leads 0xC0 and 0xC1 are
  // refused outright, since they could only be overlong forms of ASCII.
  unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // Caps the result at U+10FFFF, the last Unicode code point.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below: a sequence cut off by the end of the text counts as
  // malformed.
  if (i + length > text.size()) return 0;
  const auto second = static_cast<unsigned char>(text[i + 1]);
  if (second < low || second > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// What stands at text[i], for a message: 'x', or the whole UTF-8 character.
std::string Found(std::string_view text, size_t i) {
  const size_t length = Utf8SequenceLength(text, i);
  if (length > 0) return "'" + std::string(text.substr(i, length)) + "'";
  const auto byte = static_cast<unsigned char>(text[i]);
  // ASCII also gets here, as its bytes are no multi-byte lead. Unprintable or stray bytes are
  // written in hex, so 0x1F gives "byte 0x1F" and the message itself stays valid UTF-8.
  if (byte < 0x20 || byte >= 0x7F) {
    static const char* const kHex = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 0xF];
  }
  return "'" + std::string(1, text[i]) + "'";
}

// Follows the JSON number grammar and demands that it cover all of s. "-0.5e+3" passes; "01" fails
// because a leading 0 ends the integer part, leaving i at 1 of 2; "1." fails for want of a digit
// after the point.
bool IsNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  if (i >= s.size() || !IsDigit(s[i])) return false;
  if (s[i] == '0') {
    ++i;
  } else {
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (i >= s.size() || !IsDigit(s[i])) return false;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= s.size() || !IsDigit(s[i])) return false;
    while (i < s.size() && IsDigit(s[i])) ++i;
  }
  return i == s.size();
}

// Good for one Run: position, open brackets and fault are not reset. It keeps only a view, so the
// text must outlive it.
class Scanner {
 public:
  Scanner(std::string_view text, int maxDepth) : text_(text), max_depth_(maxDepth) {}

  std::optional<SyntaxFault> Run() {
    SkipSpace();
    if (AtEnd()) return Fault(pos_, "the file is empty");
    Step step = Step::Value;
    // After a fault the step returned by a scan method no longer matters, which is why the methods
    // return any step when they fail.
    while (!fault_) {
      switch (step) {
        case Step::Value: step = ScanValue(); break;
        case Step::Key: step = ScanKey(); break;
        case Step::AfterValue:
          // No open container means the top-level value is complete, so only white space may
          // follow. This test also guarantees ScanAfterValue a non-empty stack.
          if (open_.empty()) {
            SkipSpace();
            if (!AtEnd())
              Fault(pos_, "unexpected " + Found(text_, pos_) + " after the end of the top-level value");
            return fault_;
          }
          step = ScanAfterValue();
          break;
      }
    }
    return fault_;
  }

 private:
  enum class Step { Value, Key, AfterValue };

  bool AtEnd() const { return pos_ >= text_.size(); }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
  }
  std::optional<SyntaxFault> Fault(size_t offset, std::string message) {
    // The first fault wins; later calls leave it unchanged.
    if (!fault_) fault_ = SyntaxFault{offset, std::move(message)};
    return fault_;
  }
  void EndOfFile() {
    // Needs at least one open container, and names the innermost. ScanKey and ScanAfterValue run
    // only inside one; ScanValue checks first.
    Fault(text_.size(), std::string("unexpected end of file: ") +
                            (open_.back() == '{' ? "an object" : "an array") + " is not closed");
  }

  // Scans one value: a scalar, or the opening of a container (then its first member or
  // element comes next, unless it closes at once).
  Step ScanValue() {
    SkipSpace();
    if (AtEnd()) {
      if (open_.empty()) Fault(pos_, "unexpected end of file: expected a value");
      else EndOfFile();
      return Step::Value;
    }
    const char c = text_[pos_];
    if (c == '{' || c == '[') {
      // Tested before the push, so with a limit of 2 the text "[[[" fails at offset 2. A limit of
      // 0 still admits a scalar.
      if (static_cast<int>(open_.size()) >= max_depth_) {
        Fault(pos_, "nesting deeper than " + std::to_string(max_depth_) + " levels");
        return Step::Value;
      }
      open_.push_back(c);
      ++pos_;
      SkipSpace();
      // The one place where a closing bracket may stand instead of a member or element. After a
      // comma the next step insists on a key or value, so "[1,]" is refused.
      if (!AtEnd() && text_[pos_] == (c == '{' ? '}' : ']')) {
        ++pos_;
        open_.pop_back();
        return Step::AfterValue;
      }
      return c == '{' ? Step::Key : Step::Value;
    }
    if (c == '"') {
      // The result can be ignored: on failure the fault is already set and ends the loop.
      ScanString();
      return Step::AfterValue;
    }
    if (c == '-' || IsDigit(c)) {
      const size_t start = pos_;
      // Takes every character a number might contain and judges the run afterwards, so that "1-2"
      // is reported whole as an invalid number.
      while (!AtEnd() && (IsDigit(text_[pos_]) || text_[pos_] == '-' || text_[pos_] == '+' ||
                          text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) {
        ++pos_;
      }
      const std::string_view number = text_.substr(start, pos_ - start);
      if (!IsNumber(number)) Fault(start, "invalid number '" + std::string(number) + "'");
      return Step::AfterValue;
    }
    if (IsWordChar(c)) {
      // The whole word is read so that the message can quote it; the match is case-sensitive, so
      // "True" is a fault.
      const size_t start = pos_;
      while (!AtEnd() && IsWordChar(text_[pos_])) ++pos_;
      const std::string_view word = text_.substr(start, pos_ - start);
      if (word != "true" && word != "false" && word != "null") {
        Fault(start, "expected a value, found '" + std::string(word) + "'");
      }
      return Step::AfterValue;
    }
    Fault(pos_, "expected a value, found " + Found(text_, pos_));
    return Step::Value;
  }

  // Reads a name and its colon. Names are not compared, so a repeated one is no fault here.
  Step ScanKey() {
    SkipSpace();
    if (AtEnd()) {
      EndOfFile();
      return Step::Key;
    }
    if (text_[pos_] != '"') {
      Fault(pos_, "expected a field name in double quotes, found " + Found(text_, pos_));
      return Step::Key;
    }
    if (!ScanString()) return Step::Key;
    SkipSpace();
    if (AtEnd()) {
      EndOfFile();
      return Step::Key;
    }
    if (text_[pos_] != ':') {
      Fault(pos_, "expected ':' after the field name, found " + Found(text_, pos_));
      return Step::Key;
    }
    ++pos_;
    return Step::Value;
  }

  // After a member or element: ',' goes on, the closing bracket ends the container.
  Step ScanAfterValue() {
    SkipSpace();
    if (AtEnd()) {
      EndOfFile();
      return Step::AfterValue;
    }
    const bool inObject = open_.back() == '{';
    const char c = text_[pos_];
    if (c == ',') {
      ++pos_;
      return inObject ? Step::Key : Step::Value;
    }
    if (c == (inObject ? '}' : ']')) {
      ++pos_;
      // Closing a container completes a value of the one around it, hence the same step again; if
      // the stack is now empty, Run checks for trailing text.
      open_.pop_back();
      return Step::AfterValue;
    }
    Fault(pos_, inObject ? "expected ',' or '}' after an object member, found " + Found(text_, pos_)
                         : "expected ',' or ']' after an array element, found " + Found(text_, pos_));
    return Step::AfterValue;
  }

  // Expects pos_ on the opening quote and, on success, leaves it just past the closing one.
  bool ScanString() {
    const size_t start = pos_++;
    while (true) {
      if (AtEnd()) {
        // Reported at the opening quote, as the end of the file would say little about where the
        // text began.
        Fault(start, "unterminated text: the closing '\"' is missing");
        return false;
      }
      const auto byte = static_cast<unsigned char>(text_[pos_]);
      if (byte == '"') {
        ++pos_;
        return true;
      }
      // Raw line breaks fall under this too, so a quote left open at the end of a line is usually
      // reported there and not as unterminated.
      if (byte < 0x20) {
        Fault(pos_, "control character (" + Found(text_, pos_) + ") in a text; write it as an escape");
        return false;
      }
      if (byte == '\\') {
        if (!ScanEscape()) return false;
        continue;
      }
      if (byte >= 0x80) {
        const size_t length = Utf8SequenceLength(text_, pos_);
        if (length == 0) {
          Fault(pos_, "invalid UTF-8 (" + Found(text_, pos_) + ") in a text");
          return false;
        }
        // Skips the whole character, so its continuation bytes are never examined as leads.
        pos_ += length;
        continue;
      }
      ++pos_;
    }
  }

  // Expects pos_ on the backslash and moves past the escape, or past both halves of a surrogate
  // pair.
  bool ScanEscape() {
    // Kept because pos_ has already passed the first half when a missing low surrogate is
    // reported.
    const size_t start = pos_;
    if (pos_ + 1 >= text_.size()) {
      Fault(start, "invalid escape sequence in a text");
      return false;
    }
    const char e = text_[pos_ + 1];
    if (e != 'u') {
      if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
        pos_ += 2;
        return true;
      }
      Fault(start, "invalid escape sequence in a text");
      return false;
    }
    const int unit = ReadUnicodeEscape(pos_);
    if (unit < 0) {
      Fault(start, "invalid \\u escape in a text: four hexadecimal digits expected");
      return false;
    }
    pos_ += 6;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      Fault(start, "invalid \\u escape in a text: a low surrogate without a high one");
      return false;
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const int low = ReadUnicodeEscape(pos_);
      if (low < 0xDC00 || low > 0xDFFF) {
        Fault(start, "invalid \\u escape in a text: a high surrogate without a low one");
        return false;
      }
      pos_ += 6;
    }
    return true;
  }

  // The code unit of "\uXXXX" at text[at], or -1.
  int ReadUnicodeEscape(size_t at) const {
    // The length test comes first, so the reads of all six characters stay in bounds.
    if (at + 6 > text_.size() || text_[at] != '\\' || text_[at + 1] != 'u') return -1;
    int unit = 0;
    for (size_t k = at + 2; k < at + 6; ++k) {
      const char h = text_[k];
      if (!IsHex(h)) return -1;
      // Setting bit 0x20 turns 'A' to 'F' into lower case and leaves 'a' to 'f' alone: 'A' (0x41)
      // becomes 'a' (0x61) and yields 10.
      unit = unit * 16 + (IsDigit(h) ? h - '0' : (h | 0x20) - 'a' + 10);
    }
    return unit;
  }

  std::string_view text_;
  int max_depth_;
  // Counts bytes, not characters, and so do the fault offsets taken from it.
  size_t pos_ = 0;
  std::vector<char> open_;  // '{' or '[' per open container
  std::optional<SyntaxFault> fault_;
};

}  // namespace

// Returns no value when the text is well-formed. An empty or all-space text is a fault.
std::optional<SyntaxFault> FindSyntaxFault(std::string_view json, int maxDepth) {
  return Scanner(json, maxDepth).Run();
}

}  // namespace vexil::estimate
