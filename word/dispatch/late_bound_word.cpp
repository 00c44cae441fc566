/*
 * Lets code written against the word interfaces drive an automation object, by turning interface
 * calls into a lookup of the member's name and an Invoke on the object behind it. LateBoundObject
 * does the calling; the classes derived from it choose name, kind and arguments and convert the
 * result. A result that is an object is wrapped in its own class, so a chain starts at
 * LateBoundApplication and goes on through documents to ranges and cells. Nothing here catches
 * errors, so those of the callee pass through.
 */
#include "word/dispatch/late_bound_word.h"

#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace vexil::word::dispatch {

namespace {

using automation::Dispatch;
using automation::DispId;
using automation::InvokeKind;
using automation::MakeRef;
using automation::Variant;

// One automation object and the ids of the members called on it so far.
class LateBoundObject {
 protected:
  // Tested once here, so the other methods can use object_ unchecked.
  explicit LateBoundObject(Ref<Dispatch> object) : object_(std::move(object)) {
    if (!object_) automation::errors::Raise(automation::errors::kObjectNotSet);
  }

  // IdOf runs before Invoke, so an unknown name raises before any member is called. The arguments
  // are copied into a vector because the elements of an initializer list are const and Invoke
  // takes a span of mutable Variants.
  Variant Call(std::string_view name, InvokeKind kind, std::initializer_list<Variant> arguments = {}) {
    std::vector<Variant> values(arguments);
    return object_->Invoke(IdOf(name), kind, values);
  }
  Variant Read(std::string_view name, std::initializer_list<Variant> arguments = {}) {
    return Call(name, InvokeKind::PropertyGet, arguments);
  }
  Variant Run(std::string_view name, std::initializer_list<Variant> arguments = {}) {
    return Call(name, InvokeKind::Method, arguments);
  }
  // The new value travels as the one argument of the PropertyPut, which is why write rows in the
  // member tables require 1.
  void Write(std::string_view name, Variant value) {
    Call(name, InvokeKind::PropertyPut, {std::move(value)});
  }
  // A member whose result is an object: 91 when it gives Nothing, 13 when it gives no object.
  Ref<Dispatch> Child(std::string_view name, InvokeKind kind, std::initializer_list<Variant> arguments = {}) {
    return Call(name, kind, arguments).ToObjectAs<Dispatch>();
  }

 private:
  // Scans the names already used on this object and asks the object only on a miss. The name is
  // stored as a view and must outlive the wrapper: a string literal does, a temporary std::string
  // would leave a dangling entry.
  DispId IdOf(std::string_view name) {
    for (const auto& [known, id] : ids_)
      if (known == name) return id;
    // If this raises, nothing is stored and the next call asks again.
    const DispId id = object_->GetIDsOfNames(name);
    ids_.emplace_back(name, id);
    return id;
  }

  Ref<Dispatch> object_;
  std::vector<std::pair<std::string_view, DispId>> ids_;  // names are the literals of this file
};

// The engine's own member tables treat both kinds as a read, but another automation object may
// tell them apart, so keep the kind that fits the member: kGet for a plain property, kMethod for a
// call.
constexpr InvokeKind kGet = InvokeKind::PropertyGet;
constexpr InvokeKind kMethod = InvokeKind::Method;

// The new wrapper starts with an empty id cache, so calling Documents() twice looks up the members
// of the result twice. Code that loops saves lookups by keeping the wrapper.
template <class T>
Ref<T> Make(Ref<Dispatch> object) {
  return MakeRef<T>(std::move(object));
}

// LateBoundObject is a private base here and in the classes below, so callers see the word
// interface and cannot reach Call, Read or Write.
class LateBoundRange final : public word::Range, LateBoundObject {
 public:
  explicit LateBoundRange(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Range"; }
  int32_t Start() override { return Read("Start").ToLong(); }
  int32_t End() override { return Read("End").ToLong(); }
  std::string Text() override { return Read("Text").ToString(); }
  void SetText(std::string_view text) override { Write("Text", Variant(text)); }
  void Copy() override { Run("Copy"); }
};

class LateBoundBookmark final : public word::Bookmark, LateBoundObject {
 public:
  explicit LateBoundBookmark(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Bookmark"; }
  std::string Name() override { return Read("Name").ToString(); }
  // The word:: qualifier is needed: inside this class the plain name Range means the method, not
  // the type.
  Ref<word::Range> Range() override { return Make<LateBoundRange>(Child("Range", kGet)); }
  int32_t Start() override { return Read("Start").ToLong(); }
  int32_t End() override { return Read("End").ToLong(); }
  void Select() override { Run("Select"); }
};

class LateBoundBookmarks final : public word::Bookmarks, LateBoundObject {
 public:
  explicit LateBoundBookmarks(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Bookmarks"; }
  int32_t Count() override { return Read("Count").ToLong(); }
  Ref<word::Bookmark> Item(std::string_view name) override {
    return Make<LateBoundBookmark>(Child("Item", kMethod, {Variant(name)}));
  }
  bool Exists(std::string_view name) override { return Run("Exists", {Variant(name)}).ToBool(); }
};

class LateBoundCell final : public word::Cell, LateBoundObject {
 public:
  explicit LateBoundCell(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Cell"; }
  Ref<word::Range> Range() override { return Make<LateBoundRange>(Child("Range", kGet)); }
  void Select() override { Run("Select"); }
};

// Rows.Add with BeforeRow omitted; Rows.Delete.
class LateBoundRows final : public word::Rows, LateBoundObject {
 public:
  explicit LateBoundRows(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Rows"; }
  int32_t Count() override { return Read("Count").ToLong(); }
  void Add() override { Run("Add"); }
  void Delete() override { Run("Delete"); }
};

class LateBoundCells final : public word::Cells, LateBoundObject {
 public:
  explicit LateBoundCells(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Cells"; }
  int32_t Count() override { return Read("Count").ToLong(); }
  void Merge() override { Run("Merge"); }
};

class LateBoundTable final : public word::Table, LateBoundObject {
 public:
  explicit LateBoundTable(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Table"; }
  Ref<word::Cell> Cell(int32_t row, int32_t column) override {
    return Make<LateBoundCell>(Child("Cell", kMethod, {Variant(row), Variant(column)}));
  }
  Ref<word::Rows> Rows() override { return Make<LateBoundRows>(Child("Rows", kGet)); }
};

class LateBoundTables final : public word::Tables, LateBoundObject {
 public:
  explicit LateBoundTables(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Tables"; }
  int32_t Count() override { return Read("Count").ToLong(); }
  Ref<word::Table> Item(int32_t index) override {
    return Make<LateBoundTable>(Child("Item", kMethod, {Variant(index)}));
  }
};

class LateBoundSelection final : public word::Selection, LateBoundObject {
 public:
  explicit LateBoundSelection(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Selection"; }
  int32_t Start() override { return Read("Start").ToLong(); }
  int32_t End() override { return Read("End").ToLong(); }
  std::string Text() override { return Read("Text").ToString(); }
  Ref<word::Cells> Cells() override { return Make<LateBoundCells>(Child("Cells", kGet)); }
  Ref<word::Rows> Rows() override { return Make<LateBoundRows>(Child("Rows", kGet)); }
  // All three arguments are sent even when they equal the defaults, unlike in EndKey. The result
  // is the count the callee reports.
  int32_t MoveDown(int32_t unit, int32_t count, int32_t extend) override {
    return Run("MoveDown", {Variant(unit), Variant(count), Variant(extend)}).ToLong();
  }
  int32_t MoveUp(int32_t unit, int32_t count, int32_t extend) override {
    return Run("MoveUp", {Variant(unit), Variant(count), Variant(extend)}).ToLong();
  }
  int32_t MoveRight(int32_t unit, int32_t count, int32_t extend) override {
    return Run("MoveRight", {Variant(unit), Variant(count), Variant(extend)}).ToLong();
  }
  // EndKey(wdLine, wdMove) sends one argument. On the engine's own server
  // SelectionObjectImpl::EndKey then finds index 1 omitted and fills in wdMove, so the shorter
  // call has the same effect.
  int32_t EndKey(int32_t unit, int32_t extend) override {
    const Variant moved =
        extend == wdMove ? Run("EndKey", {Variant(unit)}) : Run("EndKey", {Variant(unit), Variant(extend)});
    return moved.ToLong();
  }
  void WholeStory() override { Run("WholeStory"); }
  void Copy() override { Run("Copy"); }
  void Paste() override { Run("Paste"); }
  // Only the number format may be left out; an empty formula is still sent, as empty text.
  void InsertFormula(std::string_view formula, std::string_view numberFormat) override {
    if (numberFormat.empty()) {
      Run("InsertFormula", {Variant(formula)});
    } else {
      Run("InsertFormula", {Variant(formula), Variant(numberFormat)});
    }
  }
};

// Close hands its flag over as a Boolean. On the engine's own server SavesChanges reads false as 0
// and discards, and true as -1 and saves, which raises 4198 for a document without a recorded
// file.
class LateBoundDocument final : public word::Document, LateBoundObject {
 public:
  explicit LateBoundDocument(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Document"; }
  std::string Name() override { return Read("Name").ToString(); }
  Ref<word::Bookmarks> Bookmarks() override { return Make<LateBoundBookmarks>(Child("Bookmarks", kGet)); }
  Ref<word::Tables> Tables() override { return Make<LateBoundTables>(Child("Tables", kGet)); }
  Ref<word::Range> Range(int32_t start, int32_t end) override {
    return Make<LateBoundRange>(Child("Range", kMethod, {Variant(start), Variant(end)}));
  }
  void Activate() override { Run("Activate"); }
  // Close(SaveChanges) with OriginalFormat and RouteDocument omitted.
  void Close(bool saveChanges) override { Run("Close", {Variant(saveChanges)}); }
};

class LateBoundDocuments final : public word::Documents, LateBoundObject {
 public:
  explicit LateBoundDocuments(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Documents"; }
  int32_t Count() override { return Read("Count").ToLong(); }
  Ref<word::Document> Item(int32_t index) override {
    return Make<LateBoundDocument>(Child("Item", kMethod, {Variant(index)}));
  }
  // Add() with all four arguments omitted; Add(Template) with the other three omitted.
  Ref<word::Document> Add() override { return Make<LateBoundDocument>(Child("Add", kMethod)); }
  // An empty templatePath is still sent as an argument; it does not turn into the call without
  // arguments.
  Ref<word::Document> Add(std::string_view templatePath) override {
    return Make<LateBoundDocument>(Child("Add", kMethod, {Variant(templatePath)}));
  }
};

class LateBoundApplicationImpl final : public word::Application, LateBoundObject {
 public:
  explicit LateBoundApplicationImpl(Ref<Dispatch> o) : LateBoundObject(std::move(o)) {}
  std::string ClassName() const override { return "Application"; }
  Ref<word::Documents> Documents() override { return Make<LateBoundDocuments>(Child("Documents", kGet)); }
  // Two calls give two wrappers even for the same document, so comparing the addresses of the
  // results does not tell whether the active document has changed.
  Ref<word::Document> ActiveDocument() override {
    return Make<LateBoundDocument>(Child("ActiveDocument", kGet));
  }
  Ref<word::Selection> Selection() override { return Make<LateBoundSelection>(Child("Selection", kGet)); }
  bool Visible() override { return Read("Visible").ToBool(); }
  void SetVisible(bool visible) override { Write("Visible", Variant(visible)); }
};

}  // namespace

Ref<word::Application> LateBoundApplication(Ref<automation::Dispatch> application) {
  return Make<LateBoundApplicationImpl>(std::move(application));
}

// Tests for the concrete class, which is visible in this file only, so the check has to live here.
// An engine application gives false even if it is also served through automation, as only the
// wrapper type counts.
bool IsLateBound(const word::Application& application) {
  return dynamic_cast<const LateBoundApplicationImpl*>(&application) != nullptr;
}

}  // namespace vexil::word::dispatch
