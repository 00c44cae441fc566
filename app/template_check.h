// Checking a report template against what its report reaches (reports/common/template_contracts.h):
// opened as the reports open it, through the document engine, so that a template that passes
// is one the report can fill.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "reports/common/template_contracts.h"

namespace vexil::app {

// The contract of the template a file is, by its file name; nullptr for a name no report opens.
const reports::TemplateContract* ContractOf(std::string_view fileName);
// "report.rep, report1.rep, ...": the names of every template, for messages.
std::string TemplateFileNames();

// Every way the file fails the contract, each one sentence that names the piece and what the
// report needs of it ("bookmark "BillSum" is missing: the report writes the bill item's unit price
// there"); empty when the template fits.
std::vector<std::string> CheckTemplate(const std::filesystem::path& file,
                                       const reports::TemplateContract& contract);

// The template folder of a run (--templates): it must hold every template, each fitting its
// contract. Each problem as "FILE: problem" (or "FOLDER: problem"); empty when the folder can be used.
std::vector<std::string> CheckTemplateFolder(const std::filesystem::path& folder);

}  // namespace vexil::app
