// Document, Bookmarks, Bookmark and Range as automation objects.
#include <array>

#include "word/dispatch/application_object.h"
#include "word/dispatch/server_objects.h"

namespace vexil::word::dispatch::detail {

namespace {

class DocumentObjectImpl final : public WordObject<DocumentObjectImpl> {
 public:
  DocumentObjectImpl(Ref<word::Document> target, SharedFiles sharedFiles)
      : document(std::move(target)), files(std::move(sharedFiles)) {}
  std::string ClassName() const override { return "Document"; }
  static std::span<const DispatchMember<DocumentObjectImpl>> Members();

  // A saved document is named after its file, as in Word.
  std::string Name() {
    const std::filesystem::path* file = files->FileOf(*document);
    return file ? file->filename().string() : document->Name();
  }
  std::string FullName() {
    const std::filesystem::path* file = files->FileOf(*document);
    return file ? file->string() : document->Name();
  }
  // With the file /out/report.docx, Name gives "report.docx", FullName the whole path and Path
  // "/out". Without a recorded file the first two fall back to the document's own name and this
  // one to empty text.
  std::string Path() {
    const std::filesystem::path* file = files->FileOf(*document);
    return file ? file->parent_path().string() : std::string();
  }

  // SaveAs2 / SaveAs(FileName, FileFormat, LockComments, Password, AddToRecentFiles, WritePassword,
  // ...): .docx only. A password is refused rather than ignored: the file would not be protected.
  // Options of other formats (encodings, line ends) and of the file's history are passed over.
  Variant SaveAs(std::span<Variant> arguments) {
    // The refusals come before any path work, so a rejected call writes nothing. SaveAs2("a.docx")
    // has one argument, so index 1 is omitted and format becomes 16; an explicit 12 passes too,
    // while 17 raises 4605.
    const int32_t format = LongArgument(arguments, 1, wdFormatDocumentDefault);
    if (format != wdFormatXMLDocument && format != wdFormatDocumentDefault)
      RaiseNotAvailable(
          "FileFormat " + std::to_string(format) +
          ": this engine saves .docx only (wdFormatXMLDocument 12, wdFormatDocumentDefault 16)");
    if (!TextArgument(arguments, 3).empty() || !TextArgument(arguments, 5).empty())
      RaiseNotAvailable("Password, WritePassword: this engine saves without protection");
    std::filesystem::path path = TextArgument(arguments, 0);
    // An omitted FileName and an empty one look the same here: both mean saving again to the file
    // already recorded.
    if (path.empty()) {
      const std::filesystem::path* file = files->FileOf(*document);
      if (!file) RaiseCommandFailed("the document has never been saved: give SaveAs2 a FileName");
      path = *file;
    }
    files->SaveAs(document, path);
    return {};
  }

  Ref<word::Document> document;
  SharedFiles files;
};

using Doc = DocumentObjectImpl;
// InvokeMember takes these as the most arguments allowed: a call with 17 is accepted for SaveAs2
// and raises 450 for SaveAs.
constexpr size_t kSaveAs2Arguments = 17;  // FileName ... CompatibilityMode
constexpr size_t kSaveAsArguments = 16;

constexpr std::array<DispatchMember<Doc>, 10> kDocumentMembers{{
    {"Name", 1, Access::kRead, 0, 0, [](Doc& o, std::span<Variant>) { return Variant(o.Name()); }},
    {"FullName", 2, Access::kRead, 0, 0, [](Doc& o, std::span<Variant>) { return Variant(o.FullName()); }},
    {"Path", 3, Access::kRead, 0, 0, [](Doc& o, std::span<Variant>) { return Variant(o.Path()); }},
    {"Bookmarks", 4, Access::kRead, 0, 0,
     [](Doc& o, std::span<Variant>) { return BookmarksObject(o.document->Bookmarks()); }},
    {"Tables", 5, Access::kRead, 0, 0,
     [](Doc& o, std::span<Variant>) { return TablesObject(o.document->Tables()); }},
    {"Range", 6, Access::kRead, 2, 0,
     [](Doc& o, std::span<Variant> a) {
       // a[0] and a[1] exist because the row requires two arguments; InvokeMember raises 449 for
       // fewer before this runs.
       return RangeObject(o.document->Range(a[0].ToLong(), a[1].ToLong()));
     }},
    {"Activate", 7, Access::kRead, 0, 0,
     [](Doc& o, std::span<Variant>) {
       o.document->Activate();
       return Variant();
     }},
    {"Close", 8, Access::kRead, 0, 3,
     [](Doc& o, std::span<Variant> a) {
       // Goes through the files list, not straight to the document, so that saving uses the
       // recorded file and the pairing is dropped. Close() without arguments reads as -2 and
       // saves, so a document with no file raises 4198. The second and third arguments are
       // accepted but not read.
       o.files->Close(o.document, SavesChanges(a, 0));
       return Variant();
     }},
    {"SaveAs2", 9, Access::kRead, 0, kSaveAs2Arguments,
     [](Doc& o, std::span<Variant> a) { return o.SaveAs(a); }},
    {"SaveAs", 10, Access::kRead, 0, kSaveAsArguments,
     [](Doc& o, std::span<Variant> a) { return o.SaveAs(a); }},
}};

std::span<const DispatchMember<Doc>> Doc::Members() { return kDocumentMembers; }

class BookmarksObjectImpl final : public WordObject<BookmarksObjectImpl> {
 public:
  explicit BookmarksObjectImpl(Ref<word::Bookmarks> target) : bookmarks(std::move(target)) {}
  std::string ClassName() const override { return "Bookmarks"; }
  static std::span<const DispatchMember<BookmarksObjectImpl>> Members();
  Ref<word::Bookmarks> bookmarks;
};

using Marks = BookmarksObjectImpl;
constexpr std::array<DispatchMember<Marks>, 3> kBookmarksMembers{{
    {"Item", kDefaultMember, Access::kRead, 1, 0,
     [](Marks& o, std::span<Variant> a) { return BookmarkObject(o.bookmarks->Item(a[0].ToString())); }},
    {"Count", 1, Access::kRead, 0, 0,
     [](Marks& o, std::span<Variant>) { return Variant(o.bookmarks->Count()); }},
    {"Exists", 2, Access::kRead, 1, 0,
     [](Marks& o, std::span<Variant> a) { return Variant(o.bookmarks->Exists(a[0].ToString())); }},
}};

std::span<const DispatchMember<Marks>> Marks::Members() { return kBookmarksMembers; }

class BookmarkObjectImpl final : public WordObject<BookmarkObjectImpl> {
 public:
  explicit BookmarkObjectImpl(Ref<word::Bookmark> target) : bookmark(std::move(target)) {}
  std::string ClassName() const override { return "Bookmark"; }
  static std::span<const DispatchMember<BookmarkObjectImpl>> Members();
  Ref<word::Bookmark> bookmark;
};

using Mark = BookmarkObjectImpl;
constexpr std::array<DispatchMember<Mark>, 5> kBookmarkMembers{{
    {"Name", kDefaultMember, Access::kRead, 0, 0,
     [](Mark& o, std::span<Variant>) { return Variant(o.bookmark->Name()); }},
    {"Range", 1, Access::kRead, 0, 0,
     [](Mark& o, std::span<Variant>) { return RangeObject(o.bookmark->Range()); }},
    {"Start", 2, Access::kRead, 0, 0,
     [](Mark& o, std::span<Variant>) { return Variant(o.bookmark->Start()); }},
    {"End", 3, Access::kRead, 0, 0, [](Mark& o, std::span<Variant>) { return Variant(o.bookmark->End()); }},
    {"Select", 4, Access::kRead, 0, 0,
     [](Mark& o, std::span<Variant>) {
       o.bookmark->Select();
       return Variant();
     }},
}};

std::span<const DispatchMember<Mark>> Mark::Members() { return kBookmarkMembers; }

class RangeObjectImpl final : public WordObject<RangeObjectImpl> {
 public:
  explicit RangeObjectImpl(Ref<word::Range> target) : range(std::move(target)) {}
  std::string ClassName() const override { return "Range"; }
  static std::span<const DispatchMember<RangeObjectImpl>> Members();
  Ref<word::Range> range;
};

using Rng = RangeObjectImpl;
constexpr std::array<DispatchMember<Rng>, 5> kRangeMembers{{
    {"Text", kDefaultMember, Access::kRead, 0, 0,
     [](Rng& o, std::span<Variant>) { return Variant(o.range->Text()); }},
    {"Text", kDefaultMember, Access::kWrite, 1, 0,
     [](Rng& o, std::span<Variant> a) {
       o.range->SetText(a[0].ToString());
       return Variant();
     }},
    {"Start", 1, Access::kRead, 0, 0, [](Rng& o, std::span<Variant>) { return Variant(o.range->Start()); }},
    {"End", 2, Access::kRead, 0, 0, [](Rng& o, std::span<Variant>) { return Variant(o.range->End()); }},
    {"Copy", 3, Access::kRead, 0, 0,
     [](Rng& o, std::span<Variant>) {
       o.range->Copy();
       return Variant();
     }},
}};

std::span<const DispatchMember<Rng>> Rng::Members() { return kRangeMembers; }

// Wrapped is deduced from the argument, so callers name just the class to make. The conversion to
// Ref<Dispatch> comes first so that the Variant is built from the general automation type, not
// from T.
template <class T, class Wrapped>
Variant Wrap(Wrapped wrapped) {
  return Ref<automation::Dispatch>(automation::MakeRef<T>(std::move(wrapped)));
}

}  // namespace

// Makes a new wrapper on each call. Two wrappers of one document still agree on its file as long
// as they are given the same SharedFiles, since the path is kept there and not in the wrapper.
Variant DocumentObject(Ref<word::Document> document, SharedFiles files) {
  return Ref<automation::Dispatch>(
      automation::MakeRef<DocumentObjectImpl>(std::move(document), std::move(files)));
}
Variant BookmarksObject(Ref<word::Bookmarks> bookmarks) {
  return Wrap<BookmarksObjectImpl>(std::move(bookmarks));
}
Variant BookmarkObject(Ref<word::Bookmark> bookmark) { return Wrap<BookmarkObjectImpl>(std::move(bookmark)); }
Variant RangeObject(Ref<word::Range> range) { return Wrap<RangeObjectImpl>(std::move(range)); }

}  // namespace vexil::word::dispatch::detail
