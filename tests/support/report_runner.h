// Runs a report generator in this process, with the document engine as Word, the way clsVexil
// does: the run state holds the estimate and every bill item of it as the user's selection.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "automation/object.h"
#include "host/project_model.h"
#include "reports/common/report_context.h"
#include "word/word.h"

namespace vexil::testing {

using Generator = void (*)(reports::ReportContext&);

struct NamedReport {
  const char* name;          // the generator's name, as failures record it
  const char* templateFile;  // the template it opens
  Generator generator;
};
// The five reports.
const std::vector<NamedReport>& AllReports();

// `vexil sample --bills N --seed S`, read.
automation::Ref<host::ProjectDoc> SampleProject(int64_t bills, uint64_t seed);

// Runs the generator on the project with the templates of templateFolder (the engine installed
// as Word); gives the documents it left open, in the engine's order. Errors are not caught.
std::vector<automation::Ref<word::Document>> RunReport(Generator generator,
                                                       const automation::Ref<host::ProjectDoc>& project,
                                                       const std::filesystem::path& templateFolder);

// RunReport with whatever Word word::CreateApplication() finds (nothing is installed); the
// documents are still those the engine holds.
std::vector<automation::Ref<word::Document>> RunReportOnInstalledWord(
    Generator generator, const automation::Ref<host::ProjectDoc>& project,
    const std::filesystem::path& templateFolder);
// A merge run as the dialog's OK makes it, on whatever Word word::CreateApplication() finds:
// chk_Union reads 1, mWordApp is a new Word with the blank mUnionDoc, the generators run in
// order, then both are released. Gives the documents left open, in the engine's order.
std::vector<automation::Ref<word::Document>> RunMergeOnInstalledWord(
    const std::vector<Generator>& generators, const automation::Ref<host::ProjectDoc>& project,
    const std::filesystem::path& templateFolder);

}  // namespace vexil::testing
