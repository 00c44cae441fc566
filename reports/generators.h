// The five report generators, one per folder below reports/. clsVexil calls them.
#pragma once

#include "reports/common/report_context.h"

namespace vexil::reports {

void ExportQDFX(ReportContext& context);    // whole-project unit-price analysis
void ExportQDFX1(ReportContext& context);   // decoration unit-price analysis
void ExportQDFX2(ReportContext& context);   // installation unit-price analysis
void ExportQDFX3(ReportContext& context);   // installation unit-price calculation
void ExportQDFXHZ(ReportContext& context);  // quotation summary

}  // namespace vexil::reports
