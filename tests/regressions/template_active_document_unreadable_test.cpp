// The template document step opened the template, then read ActiveDocument under skip-on-error:
// when that read failed, the step gave no document and no failure, so the report ended without
// saying why (a report must stop with the failure when its template document cannot be had).
// The step now reports a failing ActiveDocument as it reports a template that does not open.
#include <gtest/gtest.h>

#include <memory>

#include "reports/common/document_steps.h"
#include "tests/docx/engine_fixture.h"
#include "tests/support/failing_word.h"

namespace vexil::docx::testing {
namespace {

class TemplateActiveDocumentUnreadableTest : public EngineTest {};

TEST_F(TemplateActiveDocumentUnreadableTest, TheStepReportsTheFailure) {
  const std::string path = WriteFixture(Para(R("template"))).string();
  auto log = std::make_shared<vexil::testing::WordCallLog>();
  const Ref<word::Application> failing = vexil::testing::WrapFailing(app, log);
  reports::StepFailure failure;
  ASSERT_TRUE(reports::TemplateDocument(failing, path, failure));
  log->failAt = log->Find("Application.ActiveDocument");
  ASSERT_GT(log->failAt, log->Find("Documents.Add(template)")) << "the template is opened first";
  log->calls.clear();

  EXPECT_FALSE(reports::TemplateDocument(failing, path, failure));
  EXPECT_EQ(failure.number, vexil::testing::kInjectedFailure);
  EXPECT_FALSE(failure.description.empty());
}

}  // namespace
}  // namespace vexil::docx::testing
