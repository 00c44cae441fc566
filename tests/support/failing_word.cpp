/*
 * Decorates the objects of an inner Word so that each overriding method first passes through
 * Enter, which logs the call and may throw, and then forwards to the wrapped object. A method that
 * returns another Word object wraps the result with the same log, so the chain from application
 * down to range stays observed. The length of that shared log numbers the calls across all
 * objects; apart from it a wrapper holds just its inner reference and, for rows, an owner name.
 * The texts are read back by tests/support/written_texts.h, so their spelling and order matter.
 */
#include "tests/support/failing_word.h"

#include <algorithm>
#include <utility>

namespace vexil::testing {

using automation::MakeRef;
using automation::Ref;

// Compares the whole text, arguments included, and turns the offset into a position that can serve
// as failAt. With the calls "Application.Documents" and "Documents.Add()", a search for the second
// finds offset 1 and gives 2; adding 1 keeps 0 free for "not found".
int32_t WordCallLog::Find(const std::string& call) const {
  auto it = std::find(calls.begin(), calls.end(), call);
  return it == calls.end() ? 0 : static_cast<int32_t>(it - calls.begin()) + 1;
}

namespace {

using Log = std::shared_ptr<WordCallLog>;

// The entry is added before the count is compared, so the size is the number of the current call
// and the failing call is logged too. With failAt 3, calls 1 and 2 go through and the third
// throws; from the fourth on the size is past 3, so calls go through again and a test can watch
// the cleanup.
void Enter(const Log& log, std::string call) {
  log->calls.push_back(std::move(call));
  // The size is at least 1 here, so a failAt of 0 matches no call.
  if (static_cast<int32_t>(log->calls.size()) != log->failAt) return;
  // If raise returns without throwing, the next line still throws, so the numbered call cannot
  // reach the inner Word.
  if (log->raise) log->raise();
  throw automation::AutomationError(kInjectedFailure, "This command is not available.");
}

// Gives "(3,2)" for 3 and 2, with no space; WrittenTexts copies what stands between the
// parentheses into its "3,2=text".
std::string Args(int32_t a, int32_t b) { return "(" + std::to_string(a) + "," + std::to_string(b) + ")"; }

class FRange : public word::Range {
 public:
  FRange(Ref<word::Range> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  int32_t Start() override {
    Enter(log_, "Range.Start");
    return in_->Start();
  }
  int32_t End() override {
    Enter(log_, "Range.End");
    return in_->End();
  }
  std::string Text() override {
    Enter(log_, "Range.Text");
    return in_->Text();
  }
  // Logs the text in full. WrittenTexts cuts off the known prefix and the last character, so the
  // text "a)", logged as "Range.SetText(a))", comes back whole, and an empty one shows as
  // "Range.SetText()".
  void SetText(std::string_view text) override {
    Enter(log_, "Range.SetText(" + std::string(text) + ")");
    in_->SetText(text);
  }
  void Copy() override {
    Enter(log_, "Range.Copy");
    in_->Copy();
  }

 private:
  Ref<word::Range> in_;
  Log log_;
};

// Shared by FBookmark, FCell and FDocument, so calls on a range read the same wherever it came
// from; the owner's own Range entry tells the sources apart.
Ref<word::Range> Wrap(Ref<word::Range> in, const Log& log) { return MakeRef<FRange>(std::move(in), log); }

class FBookmark : public word::Bookmark {
 public:
  FBookmark(Ref<word::Bookmark> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  std::string Name() override {
    Enter(log_, "Bookmark.Name");
    return in_->Name();
  }
  // WrittenTexts expects Bookmarks.Item(name), Bookmark.Range and Range.SetText(text) as three
  // entries in a row. Another logged call between them, and the write is no longer matched to its
  // bookmark.
  Ref<word::Range> Range() override {
    Enter(log_, "Bookmark.Range");
    return Wrap(in_->Range(), log_);
  }
  int32_t Start() override {
    Enter(log_, "Bookmark.Start");
    return in_->Start();
  }
  int32_t End() override {
    Enter(log_, "Bookmark.End");
    return in_->End();
  }
  void Select() override {
    Enter(log_, "Bookmark.Select");
    in_->Select();
  }

 private:
  Ref<word::Bookmark> in_;
  Log log_;
};

class FBookmarks : public word::Bookmarks {
 public:
  FBookmarks(Ref<word::Bookmarks> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  int32_t Count() override {
    Enter(log_, "Bookmarks.Count");
    return in_->Count();
  }
  // The name is logged here because the bookmark's own entries leave it out.
  Ref<word::Bookmark> Item(std::string_view name) override {
    Enter(log_, "Bookmarks.Item(" + std::string(name) + ")");
    return MakeRef<FBookmark>(in_->Item(name), log_);
  }
  bool Exists(std::string_view name) override {
    Enter(log_, "Bookmarks.Exists");
    return in_->Exists(name);
  }

 private:
  Ref<word::Bookmarks> in_;
  Log log_;
};

// Serves both Table.Rows and Selection.Rows. owner_ starts each entry, so adding a row reads
// "Table.Rows.Add" or "Selection.Rows.Add" and shows which way the caller went.
class FRows : public word::Rows {
 public:
  FRows(Ref<word::Rows> in, Log log, std::string owner)
      : in_(std::move(in)), log_(std::move(log)), owner_(std::move(owner)) {}
  int32_t Count() override {
    Enter(log_, owner_ + ".Rows.Count");
    return in_->Count();
  }
  void Add() override {
    Enter(log_, owner_ + ".Rows.Add");
    in_->Add();
  }
  void Delete() override {
    Enter(log_, owner_ + ".Rows.Delete");
    in_->Delete();
  }

 private:
  Ref<word::Rows> in_;
  Log log_;
  std::string owner_;
};

class FCells : public word::Cells {
 public:
  FCells(Ref<word::Cells> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  int32_t Count() override {
    Enter(log_, "Selection.Cells.Count");
    return in_->Count();
  }
  void Merge() override {
    Enter(log_, "Selection.Cells.Merge");
    in_->Merge();
  }

 private:
  Ref<word::Cells> in_;
  Log log_;
};

class FCell : public word::Cell {
 public:
  FCell(Ref<word::Cell> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  Ref<word::Range> Range() override {
    Enter(log_, "Cell.Range");
    return Wrap(in_->Range(), log_);
  }
  void Select() override {
    Enter(log_, "Cell.Select");
    in_->Select();
  }

 private:
  Ref<word::Cell> in_;
  Log log_;
};

class FTable : public word::Table {
 public:
  FTable(Ref<word::Table> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  // Row and column are logged as the caller passed them, before the inner lookup, so a lookup that
  // fails in the inner Word is still recorded with its position.
  Ref<word::Cell> Cell(int32_t row, int32_t column) override {
    Enter(log_, "Table.Cell" + Args(row, column));
    return MakeRef<FCell>(in_->Cell(row, column), log_);
  }
  // Fetching the rows is a call of its own: adding a row through a table makes the entries
  // "Table.Rows" and "Table.Rows.Add", and failAt can hit either.
  Ref<word::Rows> Rows() override {
    Enter(log_, "Table.Rows");
    return MakeRef<FRows>(in_->Rows(), log_, "Table");
  }

 private:
  Ref<word::Table> in_;
  Log log_;
};

class FTables : public word::Tables {
 public:
  FTables(Ref<word::Tables> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  int32_t Count() override {
    Enter(log_, "Tables.Count");
    return in_->Count();
  }
  Ref<word::Table> Item(int32_t index) override {
    Enter(log_, "Tables.Item(" + std::to_string(index) + ")");
    return MakeRef<FTable>(in_->Item(index), log_);
  }

 private:
  Ref<word::Tables> in_;
  Log log_;
};

class FSelection : public word::Selection {
 public:
  FSelection(Ref<word::Selection> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  int32_t Start() override {
    Enter(log_, "Selection.Start");
    return in_->Start();
  }
  int32_t End() override {
    Enter(log_, "Selection.End");
    return in_->End();
  }
  std::string Text() override {
    Enter(log_, "Selection.Text");
    return in_->Text();
  }
  Ref<word::Cells> Cells() override {
    Enter(log_, "Selection.Cells");
    return MakeRef<FCells>(in_->Cells(), log_);
  }
  Ref<word::Rows> Rows() override {
    Enter(log_, "Selection.Rows");
    return MakeRef<FRows>(in_->Rows(), log_, "Selection");
  }
  // The three Move methods log just the count; unit and extend are passed on but not shown, so a
  // plain move and an extending one by 2 both read "Selection.MoveDown(2)".
  int32_t MoveDown(int32_t unit, int32_t count, int32_t extend) override {
    Enter(log_, "Selection.MoveDown(" + std::to_string(count) + ")");
    return in_->MoveDown(unit, count, extend);
  }
  int32_t MoveUp(int32_t unit, int32_t count, int32_t extend) override {
    Enter(log_, "Selection.MoveUp(" + std::to_string(count) + ")");
    return in_->MoveUp(unit, count, extend);
  }
  int32_t MoveRight(int32_t unit, int32_t count, int32_t extend) override {
    Enter(log_, "Selection.MoveRight(" + std::to_string(count) + ")");
    return in_->MoveRight(unit, count, extend);
  }
  int32_t EndKey(int32_t unit, int32_t extend) override {
    Enter(log_, "Selection.EndKey");
    return in_->EndKey(unit, extend);
  }
  void WholeStory() override {
    Enter(log_, "Selection.WholeStory");
    in_->WholeStory();
  }
  void Copy() override {
    Enter(log_, "Selection.Copy");
    in_->Copy();
  }
  void Paste() override {
    Enter(log_, "Selection.Paste");
    in_->Paste();
  }
  // The formula and its number format reach the inner Word but not the log, so a test of them has
  // to look at the document.
  void InsertFormula(std::string_view formula, std::string_view numberFormat) override {
    Enter(log_, "Selection.InsertFormula");
    in_->InsertFormula(formula, numberFormat);
  }

 private:
  Ref<word::Selection> in_;
  Log log_;
};

class FDocument : public word::Document {
 public:
  FDocument(Ref<word::Document> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  std::string Name() override {
    Enter(log_, "Document.Name");
    return in_->Name();
  }
  Ref<word::Bookmarks> Bookmarks() override {
    Enter(log_, "Document.Bookmarks");
    return MakeRef<FBookmarks>(in_->Bookmarks(), log_);
  }
  Ref<word::Tables> Tables() override {
    Enter(log_, "Document.Tables");
    return MakeRef<FTables>(in_->Tables(), log_);
  }
  // A text set through this range has "Document.Range" just before it in the log, which
  // WrittenTexts does not accept, so such writes are absent from its list.
  Ref<word::Range> Range(int32_t start, int32_t end) override {
    Enter(log_, "Document.Range");
    return Wrap(in_->Range(start, end), log_);
  }
  void Activate() override {
    Enter(log_, "Document.Activate");
    in_->Activate();
  }
  void Close(bool saveChanges) override {
    Enter(log_, "Document.Close");
    in_->Close(saveChanges);
  }
  const Ref<word::Document>& Inner() const { return in_; }

 private:
  Ref<word::Document> in_;
  Log log_;
};

class FDocuments : public word::Documents {
 public:
  FDocuments(Ref<word::Documents> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  int32_t Count() override {
    Enter(log_, "Documents.Count");
    return in_->Count();
  }
  Ref<word::Document> Item(int32_t index) override {
    Enter(log_, "Documents.Item");
    return MakeRef<FDocument>(in_->Item(index), log_);
  }
  Ref<word::Document> Add() override {
    Enter(log_, "Documents.Add()");
    return MakeRef<FDocument>(in_->Add(), log_);
  }
  // Logged differently from the overload without a path, so Find can tell a blank document from a
  // templated one. The path is left out, which keeps the log the same wherever the templates lie.
  Ref<word::Document> Add(std::string_view templatePath) override {
    Enter(log_, "Documents.Add(template)");
    return MakeRef<FDocument>(in_->Add(templatePath), log_);
  }

 private:
  Ref<word::Documents> in_;
  Log log_;
};

class FApplication : public word::Application {
 public:
  FApplication(Ref<word::Application> in, Log log) : in_(std::move(in)), log_(std::move(log)) {}
  Ref<word::Documents> Documents() override {
    Enter(log_, "Application.Documents");
    return MakeRef<FDocuments>(in_->Documents(), log_);
  }
  // Each call builds a new wrapper, so asking twice gives two wrappers; lasting state belongs in
  // the inner object or the log.
  Ref<word::Document> ActiveDocument() override {
    Enter(log_, "Application.ActiveDocument");
    return MakeRef<FDocument>(in_->ActiveDocument(), log_);
  }
  Ref<word::Selection> Selection() override {
    Enter(log_, "Application.Selection");
    return MakeRef<FSelection>(in_->Selection(), log_);
  }
  bool Visible() override {
    Enter(log_, "Application.Visible");
    return in_->Visible();
  }
  void SetVisible(bool visible) override {
    Enter(log_, "Application.SetVisible");
    in_->SetVisible(visible);
  }

 private:
  Ref<word::Application> in_;
  Log log_;
};

}  // namespace

// Wrapping logs nothing, so with an empty log the first call on the result is number 1; a reused
// log goes on counting from its old entries. log must not be null, since Enter uses it at each
// call. A caller that keeps its own reference can change failAt between calls and read the entries
// afterwards.
Ref<word::Application> WrapFailing(Ref<word::Application> inner, std::shared_ptr<WordCallLog> log) {
  return MakeRef<FApplication>(std::move(inner), std::move(log));
}

}  // namespace vexil::testing
