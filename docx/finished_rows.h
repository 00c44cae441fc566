// Table rows that no operation can reach any more, held as the text a save prints for them.
//
// A finished row is its printed XML cut at each text into markup and text; the markup between
// two texts (properties, cell and paragraph tags) repeats from row to row and is kept once, so a
// row costs about its texts and a few bytes a cell. Rows are kept in runs: a run stands in the
// tree as one placeholder element among a table's rows (kPlaceholder, its attribute naming the
// run), and brings its rows back, from its front or its back, as their printed text.
//
// Contract: the text a run gives back is byte for byte what was added. Nothing here knows the
// tree; DocumentModel decides what may finish and keeps the tree consistent. Nothing raises but
// std::bad_alloc.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexil::docx::detail {

class FinishedRows {
 public:
  // The element that stands for a run among a table's rows, and its attribute naming the run.
  static constexpr const char* kPlaceholder = "vexil:rows";
  static constexpr const char* kRunAttribute = "run";

  [[nodiscard]] uint32_t NewRun();
  // Appends a row, as printed, at the back of the run (or at its front), with the characters it
  // occupies in the story.
  void Append(uint32_t run, std::string_view rowXml, int32_t characters);
  void Prepend(uint32_t run, std::string_view rowXml, int32_t characters);
  // Moves every row of `from` to the back of `to`; `from` is gone.
  void Join(uint32_t to, uint32_t from);
  void JoinFront(uint32_t to, uint32_t from);  // the same, to the front of `to`
  // A new run with the rows of `run` from `at` on.
  [[nodiscard]] uint32_t Split(uint32_t run, int32_t at);
  // A new run with the rows of `run` before `at`.
  [[nodiscard]] uint32_t SplitFront(uint32_t run, int32_t at);
  [[nodiscard]] int32_t Rows(uint32_t run) const;
  [[nodiscard]] int32_t Characters(uint32_t run) const;  // of all its rows
  // The first (or last) `count` rows' text, taken out of the run.
  [[nodiscard]] std::string TakeFront(uint32_t run, int32_t count);
  [[nodiscard]] std::string TakeBack(uint32_t run, int32_t count);
  // Every row's text, in order, handed to `sink` piece by piece; the run stays.
  template <class Sink>
  void Print(uint32_t run, Sink&& sink) const {
    std::string text;
    for (const Row& row : runs_.at(run).rows) {
      text.clear();
      Decode(row.text, text);
      sink(text);
    }
  }
  void Drop(uint32_t run) { runs_.erase(run); }
  [[nodiscard]] bool Empty() const { return runs_.empty(); }
  // Bytes the rows take here, for tests and diagnostics.
  [[nodiscard]] size_t Bytes() const;

 private:
  [[nodiscard]] std::string Encode(std::string_view rowXml);
  void Decode(const std::string& row, std::string& out) const;

  struct Row {
    std::string text;  // encoded: markup numbers and texts
    int32_t characters;
  };
  struct Run {
    std::deque<Row> rows;
    int64_t characters = 0;
  };
  uint32_t nextRun_ = 1;
  std::unordered_map<uint32_t, Run> runs_;
  std::deque<std::string> pieces_;  // the markup kept once, by number
  std::unordered_map<std::string_view, uint32_t> pieceIds_;
};

}  // namespace vexil::docx::detail
