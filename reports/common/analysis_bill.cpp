/*
 * Prints the analysis sheet of one bill item: a document made from the template is filled and then
 * appended to the collector. The steps common to such reports are done here, while the rules
 * passed in write the quota and material blocks and supply the bill's sum. Blocks are copied and
 * pasted before the table is filled, and the document is appended last, when it is complete.
 */
#include "reports/common/analysis_bill.h"

#include <optional>
#include <string>

#include "reports/common/analysis_blocks.h"
#include "reports/common/document_steps.h"
#include "reports/common/failure_reason.h"
#include "reports/common/for_each_entry.h"
#include "reports/common/number_text.h"
#include "reports/common/report_failure.h"
#include "reports/common/skip_on_error.h"
#include "reports/common/user_templates.h"

namespace vexil::reports {

using automation::Ref;

namespace {

void FillBillTable(const AnalysisTable& target, const Ref<word::Document>& doc, bool blockCopied,
                   const Ref<host::BillItem>& bill, const AnalysisBillRules& rules) {
  // The first entry starts at row 2 with serial number 1. Nothing in this loop advances either
  // variable itself; both are only handed to the calls below.
  int32_t rowBase = 2;
  int32_t serial = 1;
  ForEachEntry<host::TreeEntry>([&] { return bill->NewEnum(); },
                                [&](const Ref<host::TreeEntry>& child) {
                                  // Starts empty for each child, so a kind that could not be read
                                  // equals neither constant and the child is passed over instead
                                  // of being taken for the previous one's kind.
                                  std::optional<int32_t> kind;
                                  Statement([&] { kind = child->Kind(); });
                                  if (kind == host::kQuota) {
                                    // Comes before the block is written, since the entry needs its
                                    // rows in the table first.
                                    PasteBlockIfEntryBelowTable(target, doc, blockCopied, rowBase);
                                    // Stays null if the conversion sets nothing and is still
                                    // passed on, so the rule has to expect that.
                                    Ref<host::QuotaItem> item;
                                    Statement([&] { item = automation::As<host::QuotaItem>(child); });
                                    rules.quotaBlock(target, rowBase, serial, item);
                                  } else if (kind == host::kMaterial) {
                                    PasteBlockIfEntryBelowTable(target, doc, blockCopied, rowBase);
                                    Ref<host::MaterialEntry> entry;
                                    Statement([&] { entry = automation::As<host::MaterialEntry>(child); });
                                    rules.materialBlock(target, rowBase, serial, entry);
                                  }
                                });
}

}  // namespace

// Returns false, after reporting the reason, only when no document could be made from the
// template; in that case nothing is added to the collector.
bool PrintAnalysisBill(const ReportContext& context, const Ref<word::Application>& app,
                       const Ref<word::Document>& collector, int32_t b, const AnalysisBillRules& rules) {
  std::string templatePath;
  reports::StepFailure failure;
  Ref<word::Document> doc = reports::ReportTemplateDocument(app, context.appPath, reports::kAnalysisTemplate,
                                                            failure, templatePath);
  if (!doc) {
    ReportFailed(rules.report, FailureReason(FailedStep::kOpenTemplate, failure, templatePath));
    return false;
  }
  const bool blockCopied = reports::CopyBlock(doc);
  AnalysisTable target{app, nullptr};
  Statement([&] { target.table = doc->Tables()->Item(1); });
  Ref<host::BillItem> bill;
  Statement([&] { bill = context.mBills->Item(b).ToObjectAs<host::BillItem>(); });
  // Remains 0 if the count cannot be read; PasteBlocks is then asked for no blocks.
  int32_t blockCount = 0;
  Statement([&] { blockCount = bill->ChildCount(); });
  if (blockCopied) reports::PasteBlocks(app, doc, "end1", blockCount);

  reports::SetProjectName(doc, context.run.mcDoc);
  reports::SetBookmarkText(doc, "BillName", [&] { return bill->Name(); });
  reports::SetBookmarkText(doc, "BillCode", [&] { return bill->Code(); });
  reports::SetBookmarkText(doc, "BillUnit", [&] { return bill->Unit(); });
  reports::SetBookmarkText(doc, "BillSum", [&] { return GeneralText(rules.billSum(bill)); });

  FillBillTable(target, doc, blockCopied, bill, rules);
  reports::CollectorAppend(app, doc, collector);
  return true;
}

}  // namespace vexil::reports
