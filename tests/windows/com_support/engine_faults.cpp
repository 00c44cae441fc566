// The test server's fault switch: the engine's Word, as the reports reach it, throws C++
// exceptions of the kinds the environment names, as a fault inside the engine would.
//
//   VEXIL_TEST_FAULTS      kinds separated by commas: the n-th Word application the reports
//                          start throws the n-th kind at its call VEXIL_TEST_FAULT_CALL
//                          (default 5); the applications after the last kind have no fault.
//                          length_error out_of_range runtime_error logic_error invalid_argument
//                          bad_alloc are those std:: exceptions; int throws an int; foreign an
//                          object of a class not derived from std::exception.
#include <cstdlib>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/class_registry.h"
#include "docx/word_objects.h"
#include "tests/support/failing_word.h"
#include "tests/windows/com_support/engine_faults.h"
#include "word/word.h"

namespace vexil::com_test {

namespace {

struct ForeignFault {
  int code = 1;
};

std::vector<std::string> Kinds() {
  std::vector<std::string> kinds;
  const char* value = std::getenv("VEXIL_TEST_FAULTS");
  std::istringstream list(value ? value : "");
  for (std::string kind; std::getline(list, kind, ',');)
    if (!kind.empty()) kinds.push_back(kind);
  return kinds;
}

[[noreturn]] void Throw(const std::string& kind) {
  const std::string what = "injected " + kind;
  if (kind == "length_error") throw std::length_error(what);
  if (kind == "out_of_range") throw std::out_of_range(what);
  if (kind == "runtime_error") throw std::runtime_error(what);
  if (kind == "logic_error") throw std::logic_error(what);
  if (kind == "invalid_argument") throw std::invalid_argument(what);
  if (kind == "bad_alloc") throw std::bad_alloc();
  if (kind == "int") throw 42;
  if (kind == "foreign") throw ForeignFault{};
  throw std::domain_error("VEXIL_TEST_FAULTS: unknown kind " + kind);
}

}  // namespace

void InstallEngineFaults() {
  static const std::vector<std::string> kinds = Kinds();
  if (kinds.empty()) return;
  static size_t started = 0;
  const char* call = std::getenv("VEXIL_TEST_FAULT_CALL");
  const int32_t failAt = call ? std::atoi(call) : 5;
  automation::RegisterClassObject(word::kEngineProgId, [failAt]() -> automation::Ref<automation::Object> {
    automation::Ref<word::Application> engine(docx::detail::StartApplication().get());
    if (started >= kinds.size()) return automation::Ref<automation::Object>(engine.get());
    auto log = std::make_shared<testing::WordCallLog>();
    log->failAt = failAt;
    log->raise = [kind = kinds[started]] { Throw(kind); };
    ++started;
    return automation::Ref<automation::Object>(testing::WrapFailing(engine, log).get());
  });
}

}  // namespace vexil::com_test
