/*
 * Pairs run-time error numbers with their fixed texts and throws them as AutomationError. The
 * one-argument Raise takes its text from here, while the overload with a description bypasses this
 * table.
 */
#include "automation/error.h"

namespace vexil::automation::errors {

std::string StandardDescription(int32_t number) {
  switch (number) {
    case kInvalidProcedureCall: return "Invalid procedure call or argument";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kTypeMismatch: return "Type mismatch";
    case kFileNotFound: return "File not found";
    case kObjectNotSet: return "Object variable or With block variable not set";
    case kCannotCreateObject: return "ActiveX component can't create object";
    case kObjectDoesNotSupport: return "Object doesn't support this property or method";
    case kWrongArgumentCount: return "Wrong number of arguments or invalid property assignment";
    case kDuplicateKey: return "This key is already associated with an element of this collection";
    // A number without a case, such as 1000, still gets a text, so Raise can throw it too.
    default: return "Application-defined or object-defined error";
  }
}

void Raise(int32_t number) { throw AutomationError(number, StandardDescription(number)); }

}  // namespace vexil::automation::errors
