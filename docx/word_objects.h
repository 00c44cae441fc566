// The engine's implementation of the Word interface (word/word.h) over DocumentModel.
//
// Handles name what they stand for through something that cannot go stale: a bookmark and a
// bookmark's range by the bookmark's name, asked of the bookmark table at each use; a cell, a
// cell's range, a table and its rows by a hold on the node (DocumentModel::Hold), which the
// model keeps right when the tree is parsed anew and which tells once the node was removed; a
// range made from positions by each end's paragraph, held, and the offset into it, so that it
// moves with the text before it; the selection by its document. A handle whose cell, table,
// bookmark or paragraph was deleted, whose position's paragraph changed its length under it
// (other than through the range itself), or whose document was closed, raises 5825 ("Object has
// been deleted.") at its next use; no operation leaves one naming something else. What a handle
// holds stays live: it is never sealed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "docx/document_model.h"
#include "word/word.h"

namespace vexil::docx::detail {

using automation::Ref;

// Declared ahead because the two classes refer to each other: a document points to its
// application, which holds Refs to documents.
class ApplicationImpl;

class DocumentImpl : public word::Document {
 public:
  DocumentImpl(ApplicationImpl* application, std::string name, std::unique_ptr<DocumentModel> model);
  ~DocumentImpl() override;
  std::string ClassName() const override { return "Document"; }

  std::string Name() override;
  Ref<word::Bookmarks> Bookmarks() override;
  Ref<word::Tables> Tables() override;
  Ref<word::Range> Range(int32_t start, int32_t end) override;
  void Activate() override;
  void Close(bool saveChanges) override;

  // The open document's model; raises 5825 once the document is closed.
  DocumentModel& Model();
  bool IsOpen() const { return open_; }
  ApplicationImpl* Application() const { return application_; }
  // A handle's hold on a node of the open document (DocumentModel::HoldNode); the model lives on
  // after Close while holds are left.
  [[nodiscard]] DocumentModel::Hold AcquireHandle(pugi::xml_node held) { return Model().HoldNode(held); }
  void ReleaseHandle(DocumentModel::Hold held);

 private:
  // A plain pointer, since the application already holds Refs to its documents and a Ref back
  // would tie the two in a cycle.
  ApplicationImpl* application_;  // applications live for the whole process
  std::string name_;
  std::unique_ptr<DocumentModel> model_;
  bool open_ = true;
};

class ApplicationImpl : public word::Application {
 public:
  std::string ClassName() const override { return "Application"; }
  Ref<word::Documents> Documents() override;
  Ref<word::Document> ActiveDocument() override;
  Ref<word::Selection> Selection() override;
  bool Visible() override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }

  Ref<DocumentImpl> AddDocument(std::unique_ptr<DocumentModel> model);
  void Activate(DocumentImpl* document);
  void Forget(DocumentImpl* document);  // on Close
  // Gives the live vector, not a copy: adding or removing a document during a loop over it
  // invalidates the loop's iterators.
  const std::vector<Ref<DocumentImpl>>& OpenDocuments() const { return documents_; }
  Ref<DocumentImpl> Active() const { return active_; }

 private:
  std::vector<Ref<DocumentImpl>> documents_;
  // A second reference beside the one in documents_; the document stays alive as long as either
  // holds it.
  Ref<DocumentImpl> active_;
  int32_t namesGiven_ = 0;
  bool visible_ = false;
};

// A new application, kept in the process's list of instances.
Ref<ApplicationImpl> StartApplication();
const std::vector<Ref<ApplicationImpl>>& Applications();

}  // namespace vexil::docx::detail
