// An empty selection shows the message and leaves Word alone: no instance is created.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/class_registry.h"
#include "automation/collection.h"
#include "automation/platform.h"
#include "component/cls_vexil.h"
#include "component/run_state.h"
#include "reports/common/report_failure.h"
#include "tests/support/recording_message_box.h"

namespace vexil::reports {
namespace {

using testing::RecordingMessageBox;
using testing::ShownMessage;

TEST(DecorationEmptySelectionTest, ShowsTheMessageAndStartsNoWord) {
  RecordingMessageBox messages;
  automation::SetMessageBoxService(&messages);
  int wordInstances = 0;
  // Stands in for Word and counts each attempt to create it. It hands back an empty reference, so
  // even a wrong attempt starts no program.
  automation::RegisterClassObject("Word.Application", [&] {
    ++wordInstances;
    return automation::Ref<automation::Object>();
  });

  const struct {
    const char* name;
    automation::Ref<automation::Collection> bills;
  } cases[] = {{"empty collection", automation::MakeRef<automation::Collection>()},
               {"no collection", nullptr}};
  // The run state is filled before the object is made and exported. Both an empty collection and
  // none at all must take the same path, and the object must hold no bills afterwards.
  for (const auto& c : cases) {
    component::CurrentRunState().mBillArr = c.bills;
    auto object = automation::MakeRef<component::clsVexil>();
    automation::Variant key("QDFX");
    object->Export(key);
    EXPECT_EQ(object->Bills(), nullptr) << c.name;
  }

  // The factory and the message service refer to locals of this test, so both are withdrawn before
  // those go out of scope.
  automation::RevokeClassObject("Word.Application");
  automation::SetMessageBoxService(nullptr);
  component::CurrentRunState().mBillArr.reset();
  EXPECT_EQ(wordInstances, 0);
  // One message for each case, so neither passes silently or shows it twice.
  ASSERT_EQ(messages.shown.size(), 2u);
  for (const ShownMessage& s : messages.shown) {
    EXPECT_EQ(s.prompt, "请在主界面的分部分项中选择要打印的清单!");
    EXPECT_EQ(s.style, automation::vbInformation | automation::vbOKOnly);
    EXPECT_EQ(s.title, automation::kApplicationTitle);
  }
  // An empty selection is answered by the message alone and is not recorded as a failed report.
  EXPECT_TRUE(TakeReportFailures().empty());
}

}  // namespace
}  // namespace vexil::reports
