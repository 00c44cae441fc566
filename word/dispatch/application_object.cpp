#include "word/dispatch/application_object.h"

#include <array>

#include "word/dispatch/server_objects.h"

namespace vexil::word::dispatch {

namespace {

using detail::SharedFiles;

class ApplicationObjectImpl final : public WordObject<ApplicationObjectImpl> {
 public:
  ApplicationObjectImpl(Ref<word::Application> target, SharedFiles sharedFiles)
      : application(std::move(target)), files(std::move(sharedFiles)) {}
  std::string ClassName() const override { return "Application"; }
  static std::span<const DispatchMember<ApplicationObjectImpl>> Members();

  // Quit([SaveChanges, OriginalFormat, RouteDocument]): every document is closed as Close would
  // close it, last first; the instance is hidden.
  void Quit(std::span<Variant> arguments) {
    // Read before the loop, so an error raised over this argument leaves every document open.
    const bool save = detail::SavesChanges(arguments, 0);
    Ref<word::Documents> documents = application->Documents();
    // Counting down stays right when a closed document leaves the collection: with 3 open, closing
    // 3 leaves 1 and 2 in place, while counting up would close 1 and then pass over the old 2. An
    // error from Close ends the loop, with the later documents already closed and the application
    // not yet hidden.
    for (int32_t k = documents->Count(); k >= 1; --k) files->Close(documents->Item(k), save);
    // Only the visibility changes; the reference is kept, so members still reach the application
    // after Quit.
    application->SetVisible(false);
  }

  Ref<word::Application> application;
  SharedFiles files;
};

using App = ApplicationObjectImpl;
constexpr std::array<DispatchMember<App>, 6> kApplicationMembers{{
    {"Documents", 1, Access::kRead, 0, 0,
     [](App& o, std::span<Variant>) { return detail::DocumentsObject(o.application->Documents(), o.files); }},
    {"ActiveDocument", 2, Access::kRead, 0, 0,
     [](App& o, std::span<Variant>) {
       return detail::DocumentObject(o.application->ActiveDocument(), o.files);
     }},
    {"Selection", 3, Access::kRead, 0, 0,
     [](App& o, std::span<Variant>) { return detail::SelectionObject(o.application->Selection()); }},
    {"Visible", 4, Access::kRead, 0, 0,
     [](App& o, std::span<Variant>) { return Variant(o.application->Visible()); }},
    {"Visible", 4, Access::kWrite, 1, 0,
     [](App& o, std::span<Variant> a) {
       o.application->SetVisible(a[0].ToBool());
       return Variant();
     }},
    {"Quit", 5, Access::kRead, 0, 3,
     [](App& o, std::span<Variant> a) {
       o.Quit(a);
       return Variant();
     }},
}};

std::span<const DispatchMember<App>> App::Members() { return kApplicationMembers; }

// Documents.Item(Index): a number counts from 1 in the order the documents were added; a text
// is a document's Name. 5941 when there is none.
Ref<word::Document> DocumentNamed(word::Documents& documents, const std::string& name) {
  for (int32_t k = 1; k <= documents.Count(); ++k) {
    Ref<word::Document> document = documents.Item(k);
    if (automation::SameName(document->Name(), name)) return document;
  }
  throw automation::AutomationError(kMemberDoesNotExist,
                                    "The requested member of the collection does not exist.");
}

class DocumentsObjectImpl final : public WordObject<DocumentsObjectImpl> {
 public:
  DocumentsObjectImpl(Ref<word::Documents> target, SharedFiles sharedFiles)
      : documents(std::move(target)), files(std::move(sharedFiles)) {}
  std::string ClassName() const override { return "Documents"; }
  static std::span<const DispatchMember<DocumentsObjectImpl>> Members();

  Variant Item(const Variant& index) {
    // Only a String is taken as a name: the text "2" looks for a document called 2, while the
    // number 2 asks for the second one.
    if (index.Type() == automation::VariantType::String)
      return detail::DocumentObject(DocumentNamed(*documents, index.ToString()), files);
    return detail::DocumentObject(documents->Item(index.ToLong()), files);
  }

  // Add([Template, NewTemplate, DocumentType, Visible]): a blank document without a template,
  // else a new document on it. Only documents can be made (no templates, web pages or e-mail).
  Variant Add(std::span<Variant> arguments) {
    // All four arguments are read before a document is made, so a refused one leaves no new
    // document behind.
    const std::string templatePath = TextArgument(arguments, 0);
    if (BoolArgument(arguments, 1, false))
      detail::RaiseNotAvailable("NewTemplate: this engine makes documents only");
    // A DocumentType left out counts as wdNewBlankDocument (0) and passes; 1, for example, is
    // refused and named in the message.
    if (const int32_t type = LongArgument(arguments, 2, wdNewBlankDocument); type != wdNewBlankDocument)
      detail::RaiseNotAvailable("DocumentType " + std::to_string(type) +
                                ": this engine makes documents only");
    BoolArgument(arguments, 3, true);  // Visible: every document of the engine is alike; checked for its type
    Ref<word::Document> added = templatePath.empty() ? documents->Add() : documents->Add(templatePath);
    return detail::DocumentObject(added, files);
  }

  Ref<word::Documents> documents;
  SharedFiles files;
};

using Docs = DocumentsObjectImpl;
constexpr std::array<DispatchMember<Docs>, 3> kDocumentsMembers{{
    {"Item", kDefaultMember, Access::kRead, 1, 0, [](Docs& o, std::span<Variant> a) { return o.Item(a[0]); }},
    {"Count", 1, Access::kRead, 0, 0,
     [](Docs& o, std::span<Variant>) { return Variant(o.documents->Count()); }},
    {"Add", 2, Access::kRead, 0, 4, [](Docs& o, std::span<Variant> a) { return o.Add(a); }},
}};

std::span<const DispatchMember<Docs>> Docs::Members() { return kDocumentsMembers; }

}  // namespace

Ref<automation::Dispatch> ApplicationObject(Ref<word::Application> application,
                                            std::shared_ptr<DocumentWriter> writer) {
  // Each call makes its own DocumentFiles, so two objects made over the same application do not
  // share one.
  return automation::MakeRef<ApplicationObjectImpl>(
      std::move(application), std::make_shared<detail::DocumentFiles>(std::move(writer)));
}

namespace detail {

Variant DocumentsObject(Ref<word::Documents> documents, SharedFiles files) {
  return Ref<automation::Dispatch>(
      automation::MakeRef<DocumentsObjectImpl>(std::move(documents), std::move(files)));
}

}  // namespace detail

}  // namespace vexil::word::dispatch
