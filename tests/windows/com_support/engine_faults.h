// The test server's fault switch (engine_faults.cpp): to be installed before the reports run.
#pragma once

namespace vexil::com_test {

void InstallEngineFaults();

}  // namespace vexil::com_test
