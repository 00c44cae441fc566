// A host fee table (a dictionary: Keys, Item(key)) as the runtime's host::Fees.
//
// host::Fees is a value table, so the dictionary is copied when it is read: every key with its
// value as the host holds it (number or text). The entry adapters read it once and keep the copy
// until the entry is recalculated; reports read a dozen codes of one table in a row, and one
// copy costs about as many host calls as reading those codes one by one.
#pragma once

#include "host/fees.h"
#include "windows/host/host_member_reader.h"

namespace vexil::host_adapters {

// Nothing for a host that gives Nothing; raises what the host raises.
Ref<host::Fees> FeesFromDictionary(const Ref<ForeignDispatch>& dictionary);

}  // namespace vexil::host_adapters
