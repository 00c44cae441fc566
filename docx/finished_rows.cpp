/*
 * Keeps each row as a string of repeated triples: the number of a markup piece, the byte length of
 * the text after it, and that text. Append and Prepend go through Encode, which adds unseen markup
 * to a table shared by all runs; TakeFront, TakeBack and Print go through Decode, which reads the
 * table back. Joining and splitting move encoded rows without decoding them, so they cost no XML
 * work. Pieces stay in the table when runs go, because other rows may still refer to their
 * numbers.
 */
#include "docx/finished_rows.h"

#include <cassert>
#include <utility>

namespace vexil::docx::detail {

namespace {

// Writes seven bits a byte, lowest first, with the high bit set on each byte but the last. 300
// becomes 0xAC 0x02, and numbers below 128 take one byte.
void PutNumber(std::string& out, size_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

size_t GetNumber(const std::string& in, size_t& at) {
  size_t value = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(in[at++]);
    value |= static_cast<size_t>(byte & 0x7f) << shift;
    if (byte < 0x80) return value;
  }
}

}  // namespace

uint32_t FinishedRows::NewRun() {
  const uint32_t run = nextRun_++;
  runs_[run];
  return run;
}

// A row is markup and text by turns: markup runs to the '>' that some character other than
// '<' follows, text to the next '<'. A '>' inside an attribute value only cuts the markup in a
// different place: the pieces still join to the row as it was.
std::string FinishedRows::Encode(std::string_view xml) {
  std::string row;
  size_t at = 0;
  while (at < xml.size()) {
    // For "<a><b>hi</b></a>" the first pass goes on past "<a>", since '<' follows it, and stops
    // after "<b>". The row becomes the piece "<a><b>" with "hi", then "</b></a>" with an empty
    // text.
    size_t end = at;
    do {
      const size_t close = xml.find('>', end);
      end = close == std::string_view::npos ? xml.size() : close + 1;
    } while (end < xml.size() && xml[end] == '<');
    const std::string_view markup = xml.substr(at, end - at);
    auto it = pieceIds_.find(markup);
    if (it == pieceIds_.end()) {
      pieces_.emplace_back(markup);
      // The key must view the stored piece, not `markup`, which points into the caller's buffer. A
      // deque leaves its elements in place as it grows at the end, so earlier keys stay valid.
      it = pieceIds_.emplace(pieces_.back(), static_cast<uint32_t>(pieces_.size() - 1)).first;
    }
    size_t textEnd = xml.find('<', end);
    if (textEnd == std::string_view::npos) textEnd = xml.size();
    PutNumber(row, it->second);
    PutNumber(row, textEnd - end);
    row.append(xml.substr(end, textEnd - end));
    at = textEnd;
  }
  row.shrink_to_fit();
  return row;
}

// Adds to `out` without clearing it, which lets the Take methods gather several rows in one
// string. The stored length decides where a text ends, so its bytes are never examined.
void FinishedRows::Decode(const std::string& row, std::string& out) const {
  size_t at = 0;
  while (at < row.size()) {
    out += pieces_[GetNumber(row, at)];
    const size_t length = GetNumber(row, at);
    out.append(row, at, length);
    at += length;
  }
}

void FinishedRows::Append(uint32_t run, std::string_view rowXml, int32_t characters) {
  Run& r = runs_.at(run);
  r.rows.push_back({Encode(rowXml), characters});
  r.characters += characters;
}

void FinishedRows::Prepend(uint32_t run, std::string_view rowXml, int32_t characters) {
  Run& r = runs_.at(run);
  r.rows.push_front({Encode(rowXml), characters});
  r.characters += characters;
}

void FinishedRows::Join(uint32_t to, uint32_t from) {
  assert(to != from);
  Run& target = runs_.at(to);
  Run& source = runs_.at(from);
  for (Row& row : source.rows) target.rows.push_back(std::move(row));
  target.characters += source.characters;
  runs_.erase(from);
}

void FinishedRows::JoinFront(uint32_t to, uint32_t from) {
  assert(to != from);
  Run& target = runs_.at(to);
  Run& source = runs_.at(from);
  // Walks backwards because each push_front reverses the order: rows 1, 2 put before row 3 go in
  // as 2, then 1.
  for (auto it = source.rows.rbegin(); it != source.rows.rend(); ++it) target.rows.push_front(std::move(*it));
  target.characters += source.characters;
  runs_.erase(from);
}

namespace {

// Moves rows [from, to) of one run to the back of another, their characters with them.
template <class RunT>
void MoveRows(RunT& source, RunT& target, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    target.characters += source.rows[i].characters;
    source.characters -= source.rows[i].characters;
    target.rows.push_back(std::move(source.rows[i]));
  }
  source.rows.erase(source.rows.begin() + static_cast<std::ptrdiff_t>(from),
                    source.rows.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace

// `at` must lie between 0 and the run's row count; at the count itself, the new run is empty.
uint32_t FinishedRows::Split(uint32_t run, int32_t at) {
  const uint32_t tail = NewRun();
  Run& source = runs_.at(run);
  MoveRows(source, runs_.at(tail), static_cast<size_t>(at), source.rows.size());
  return tail;
}

uint32_t FinishedRows::SplitFront(uint32_t run, int32_t at) {
  const uint32_t head = NewRun();
  MoveRows(runs_.at(run), runs_.at(head), 0, static_cast<size_t>(at));
  return head;
}

int32_t FinishedRows::Rows(uint32_t run) const {
  // An unknown run counts as having no rows here, whereas the methods that change a run require it
  // to exist.
  auto it = runs_.find(run);
  return it == runs_.end() ? 0 : static_cast<int32_t>(it->second.rows.size());
}

int32_t FinishedRows::Characters(uint32_t run) const {
  auto it = runs_.find(run);
  return it == runs_.end() ? 0 : static_cast<int32_t>(it->second.characters);
}

// Stops early when the run has fewer rows than asked for. A run emptied this way still exists
// until Drop or a join removes it, so Empty() stays false.
std::string FinishedRows::TakeFront(uint32_t run, int32_t count) {
  Run& r = runs_.at(run);
  std::string xml;
  for (int32_t i = 0; i < count && !r.rows.empty(); ++i) {
    Decode(r.rows.front().text, xml);
    r.characters -= r.rows.front().characters;
    r.rows.pop_front();
  }
  return xml;
}

std::string FinishedRows::TakeBack(uint32_t run, int32_t count) {
  Run& r = runs_.at(run);
  const auto taken = std::min<size_t>(static_cast<size_t>(count), r.rows.size());
  std::string xml;
  // Starts at the first row taken and goes forward, so the text comes back in table order, not
  // last row first.
  for (auto it = r.rows.end() - static_cast<std::ptrdiff_t>(taken); it != r.rows.end(); ++it) {
    Decode(it->text, xml);
    r.characters -= it->characters;
  }
  r.rows.erase(r.rows.end() - static_cast<std::ptrdiff_t>(taken), r.rows.end());
  return xml;
}

size_t FinishedRows::Bytes() const {
  size_t bytes = 0;
  // Counts the capacity of row texts, the memory they really hold, and each shared piece once.
  for (const auto& [number, run] : runs_)
    for (const Row& row : run.rows) bytes += row.text.capacity() + sizeof row;
  for (const std::string& piece : pieces_) bytes += piece.size();
  return bytes;
}

}  // namespace vexil::docx::detail
