// Word's object model over the word interfaces, for automation clients: the Application object
// of an automation server, with Documents, Document, Bookmarks, Bookmark, Range, Tables, Table,
// Rows, Cells, Cell and Selection below it, their members, Word's optional arguments and
// constants, and Word's errors (the callee's number and text, passed through unchanged).
//
// Documents are saved only by SaveAs2 / SaveAs (FileFormat wdFormatXMLDocument 12 or
// wdFormatDocumentDefault 16, .docx) and afterwards by Close or Quit asked to save changes.
#pragma once

#include <memory>

#include "automation/dispatch.h"
#include "word/dispatch/document_writer.h"
#include "word/word.h"

namespace vexil::word::dispatch {

inline constexpr int32_t wdFormatXMLDocument = 12;
inline constexpr int32_t wdFormatDocumentDefault = 16;
inline constexpr int32_t wdDoNotSaveChanges = 0;
inline constexpr int32_t wdNewBlankDocument = 0;

// The application as an automation object; documents are written through writer.
Ref<automation::Dispatch> ApplicationObject(Ref<word::Application> application,
                                            std::shared_ptr<DocumentWriter> writer);

}  // namespace vexil::word::dispatch
