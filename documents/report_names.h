// What the saved documents are called: the estimate's own project name before the report's
// name ("测试小楼综合单价分析表(装饰工程)"). The catalog titles carry the name of one client's
// project; the dialog shows them as they are, but a document saved for another project is
// named after that project.
//
// Kept free of POSIX-only calls and of Qt: the Windows component names its documents the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/project_model.h"

namespace vexil::documents {

inline constexpr const char* kMergeReportName = "合并打印";
inline constexpr const char* kWholeProjectReportName = "工程综合单价分析表";
// The client's project whose name the catalog titles begin with.
inline constexpr std::string_view kCatalogProjectName = "岚澄大厦";

// The report's name without a project, by catalog key ("QDFX" gives "综合单价分析表(装饰工程)"):
// its catalog title after kCatalogProjectName. "" for a key the catalog lacks.
std::string_view ReportNameOf(std::string_view catalogKey);

// The estimate's project name (ProjectInfo "工程名称"); "" when the project has no information
// or the host cannot give it.
std::string ProjectNameOf(host::ProjectDoc& doc);

// The name a document is saved under (without folder or extension, before FileNameOf): the
// project's name as SafeProjectName gives it, followed by the report's name, a "工程" that ends
// the one and begins the other written once ("…装修工程" and "工程综合单价分析表" give
// "…装修工程综合单价分析表"; the "工程" of "工程量" is another word and stays); the report's name
// alone when the project has no name.
std::string DocumentNameOf(std::string_view projectName, std::string_view reportName);

// The project name as the start of a file name: dots and blanks at either end go (a leading dot
// hides a file; Windows drops trailing ones), and it is cut at a character boundary after
// kMaxProjectNameBytes bytes, so that the whole name stays within the 255 bytes file systems
// allow. Characters a file name cannot hold are FileNameOf's to replace.
inline constexpr size_t kMaxProjectNameBytes = 120;
std::string SafeProjectName(std::string_view projectName);

}  // namespace vexil::documents
