// The document engine as the tests' Word: new instances, and documents saved and read back.
#pragma once

#include "tests/support/report_run.h"
#include "word/word.h"

namespace vexil::testing {

// A new engine instance, made without leaving "Word.Application" registered.
automation::Ref<word::Application> CreateEngineApplication();

// Saves the document as a .docx at path, replacing a file there.
void SaveDocx(const automation::Ref<word::Document>& document, const std::string& path);

// Saves the document as a .docx in a temporary folder and reads the saved file back.
DocumentView ReadBack(const automation::Ref<word::Document>& document);

}  // namespace vexil::testing
