// The Word operations the reports use, as small abstract classes.
//
// Positions are character positions of the main story, 0-based, ranges half-open [Start, End).
// Rows, columns, table and document indexes are 1-based. A failing call raises an
// automation::AutomationError carrying Word's number and text, e.g. 5941 "The requested member
// of the collection does not exist." for a missing bookmark or a cell outside the table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "automation/object.h"

namespace vexil::word {

using automation::Object;
using automation::Ref;

// A text made when it is asked for: a reference to a callable giving std::string, which must
// outlive the call it is passed to.
class TextSource {
 public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::remove_cv_t<F>, TextSource>>>
  TextSource(F& make)  // implicit: a callable passes as a source
      : object_(&make), call_([](void* object) -> std::string { return (*static_cast<F*>(object))(); }) {}
  std::string operator()() const { return call_(object_); }

 private:
  void* object_;
  std::string (*call_)(void*);
};

inline constexpr int32_t wdCharacter = 1;
inline constexpr int32_t wdLine = 5;
inline constexpr int32_t wdStory = 6;
inline constexpr int32_t wdMove = 0;
inline constexpr int32_t wdExtend = 1;

inline constexpr int32_t kMemberDoesNotExist =
    5941;  // "The requested member of the collection does not exist."

class Range : public Object {
 public:
  virtual int32_t Start() = 0;
  virtual int32_t End() = 0;
  virtual std::string Text() = 0;
  // Replaces the range's text. A bookmark whose range is replaced is removed; in a cell the
  // cell and its formatting stay.
  virtual void SetText(std::string_view text) = 0;
  virtual void Copy() = 0;  // to the process's clipboard
};

class Bookmark : public Object {
 public:
  virtual std::string Name() = 0;
  virtual Ref<word::Range> Range() = 0;
  virtual int32_t Start() = 0;
  virtual int32_t End() = 0;
  virtual void Select() = 0;
};

class Bookmarks : public Object {
 public:
  virtual int32_t Count() = 0;
  virtual Ref<Bookmark> Item(std::string_view name) = 0;  // 5941 when absent
  virtual bool Exists(std::string_view name) = 0;
};

class Cell : public Object {
 public:
  virtual Ref<word::Range> Range() = 0;
  virtual void Select() = 0;
};

// Rows of a table (Table.Rows) or of the selection (Selection.Rows).
class Rows : public Object {
 public:
  virtual int32_t Count() = 0;
  // Selection.Rows: a new empty row directly above the selected row, with that row's cell
  // structure and formatting. Table.Rows: a new row at the end of the table.
  virtual void Add() = 0;
  virtual void Delete() = 0;
};

class Cells : public Object {
 public:
  virtual int32_t Count() = 0;
  virtual void Merge() = 0;  // fails for a single cell, as Word does
};

class Table : public Object {
 public:
  virtual Ref<word::Cell> Cell(int32_t row, int32_t column) = 0;
  virtual Ref<word::Rows> Rows() = 0;
  // Cell(row, column).Range.Text = text(), failing as those three calls fail; text() is read
  // once the cell is found, as the statement reads its right side after the objects on its left.
  // An implementation may do it in one step, without the cell and range objects in between.
  virtual void SetCellText(int32_t row, int32_t column, TextSource text) {
    Ref<word::Range> range = Cell(row, column)->Range();
    range->SetText(text());
  }
};

class Tables : public Object {
 public:
  virtual int32_t Count() = 0;
  virtual Ref<Table> Item(int32_t index) = 0;
};

class Selection : public Object {
 public:
  virtual int32_t Start() = 0;
  virtual int32_t End() = 0;
  virtual std::string Text() = 0;
  virtual Ref<word::Cells> Cells() = 0;
  virtual Ref<word::Rows> Rows() = 0;
  // Return the number of units moved.
  virtual int32_t MoveDown(int32_t unit, int32_t count, int32_t extend) = 0;
  virtual int32_t MoveUp(int32_t unit, int32_t count, int32_t extend) = 0;
  virtual int32_t MoveRight(int32_t unit, int32_t count, int32_t extend) = 0;
  virtual int32_t EndKey(int32_t unit, int32_t extend = wdMove) = 0;
  virtual void WholeStory() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void InsertFormula(std::string_view formula, std::string_view numberFormat) = 0;
};

class Document : public Object {
 public:
  virtual std::string Name() = 0;  // "文档1", ... as Word names new documents
  virtual Ref<word::Bookmarks> Bookmarks() = 0;
  virtual Ref<word::Tables> Tables() = 0;
  virtual Ref<word::Range> Range(int32_t start, int32_t end) = 0;
  virtual void Activate() = 0;
  // SaveChanges false discards the document; the reports never save.
  virtual void Close(bool saveChanges) = 0;
};

class Documents : public Object {
 public:
  virtual int32_t Count() = 0;
  virtual Ref<Document> Item(int32_t index) = 0;
  virtual Ref<Document> Add() = 0;  // blank, on the normal template; becomes active
  virtual Ref<Document> Add(std::string_view templatePath) = 0;  // a copy of the template file
};

class Application : public Object {
 public:
  virtual Ref<word::Documents> Documents() = 0;
  virtual Ref<Document> ActiveDocument() = 0;  // 4248 when no document is open
  virtual Ref<word::Selection> Selection() = 0;
  virtual bool Visible() = 0;
  virtual void SetVisible(bool visible) = 0;
};

// The class names a Word instance is created by (word_choice/create_application.h): an installed
// Word's, and the engine's own class, never "Word.Application", which belongs to an installed Word.
inline constexpr std::string_view kWordProgId = "Word.Application";
inline constexpr std::string_view kEngineProgId = "Vexil.Word.Application";

}  // namespace vexil::word
