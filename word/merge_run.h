// A merge run as the document steps see it: the merge box, and the Word instance and document
// the run's reports share.
#pragma once

#include <cstdint>
#include <functional>

#include "word/word.h"

namespace vexil::word {

struct MergeRun {
  // chk_Union at the moment of asking: 0 clear, 1 ticked. A report asks when it starts and
  // again before it appends, and the box may have changed in between.
  std::function<int32_t()> unionCheckValue;
  const automation::Ref<Application>& mWordApp;  // set only while a merge-mode OK runs
  const automation::Ref<Document>& mUnionDoc;    // the document every report of the run joins
};

}  // namespace vexil::word
