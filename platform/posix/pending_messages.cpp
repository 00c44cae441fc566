/*
 * There is no message queue to serve, so the yield returns at once.
 */
#include "platform/pending_messages.h"

namespace vexil::platform {

void RunPendingMessages() {}

}  // namespace vexil::platform
