// The component's identifiers (component/identifiers.h) as the platform's GUIDs.
#pragma once

#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oleauto.h>

#include <cstring>

#include "component/identifiers.h"

namespace vexil::com {

inline GUID ToGuid(const automation::Guid& id) {
  static_assert(sizeof(automation::Guid) == sizeof(GUID), "automation::Guid is laid out as GUID");
  GUID guid;
  std::memcpy(&guid, &id, sizeof guid);
  return guid;
}

inline const GUID kLibraryGuid = ToGuid(component::kLibraryId);
inline const GUID kClsVexilClassId = ToGuid(component::kClsVexilIdentity.classId);
inline const GUID kClsVexilInterfaceId = ToGuid(component::kClsVexilIdentity.interfaceId);
inline const GUID kClsVexilRCJClassId = ToGuid(component::kClsVexilRCJIdentity.classId);
inline const GUID kClsVexilRCJInterfaceId = ToGuid(component::kClsVexilRCJIdentity.interfaceId);
inline const GUID kWordApplicationClassId = ToGuid(component::kWordApplicationIdentity.classId);

// Every class this server registers and serves.
inline constexpr component::ClassIdentity kServerClasses[] = {
    component::kClsVexilIdentity, component::kClsVexilRCJIdentity, component::kWordApplicationIdentity};

}  // namespace vexil::com
