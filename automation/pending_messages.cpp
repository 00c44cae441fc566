/*
 * Supplies a RunPendingMessages that returns at once, leaving DoEvents without effect.
 */
#include "automation/pending_messages.h"

namespace vexil::automation {

void RunPendingMessages() {}

}  // namespace vexil::automation
