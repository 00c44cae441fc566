// The engine's own normal template, the base of every blank document: A4 portrait, margins of
// 2.54 cm top and bottom and 3.17 cm left and right, 宋体 (SimSun) for Chinese text with Times New
// Roman for Latin text, 10.5 pt, a line grid of 15.6 pt.
#pragma once

#include "docx/package.h"

namespace vexil::docx::detail {

[[nodiscard]] Package NormalTemplatePackage();  // raises nothing

}  // namespace vexil::docx::detail
