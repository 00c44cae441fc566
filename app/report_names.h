// What the saved documents are called: the estimate's own project name before the report's
// name ("测试小楼综合单价分析表(装饰工程)"). The catalog titles carry the name of one client's
// project; the dialog shows them as they are, but a document saved for another project is
// named after that project.
//
// Kept free of POSIX-only calls and of Qt: the Windows build names its documents the same way.
#pragma once

#include <string>
#include <string_view>

namespace vexil::app {

inline constexpr const char* kMergeReportName = "合并打印";
inline constexpr const char* kWholeProjectReportName = "工程综合单价分析表";

// The report's name without a project, by catalog key ("QDFX" gives "综合单价分析表(装饰工程)");
// "" for a key the catalog lacks.
std::string_view ReportNameOf(std::string_view catalogKey);

// The name a document is saved under (without folder or extension): the project's name as a
// safe file name (SafeProjectName) followed by the report's name; the report's name alone when
// the project has no name.
std::string DocumentNameOf(std::string_view projectName, std::string_view reportName);

// The project name as part of a file name: path separators ("/" and "\"), the characters
// Windows keeps out of file names (: * ? " < > |) and control characters become "_"; runs of
// dots become one dot, and dots and blanks at either end go, so no name can walk out of the
// output folder or hide itself. Cut at a character boundary after kMaxProjectNameBytes bytes,
// so the file name stays within the 255 bytes file systems allow.
inline constexpr size_t kMaxProjectNameBytes = 120;
std::string SafeProjectName(std::string_view projectName);

}  // namespace vexil::app
