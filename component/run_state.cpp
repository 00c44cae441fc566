#include "component/run_state.h"

namespace vexil::component {

RunState& CurrentRunState() {
  thread_local RunState state;
  return state;
}

}  // namespace vexil::component
