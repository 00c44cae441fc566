// The fixed identities of the component: its type library, its two classes and their default
// interfaces, as the host and the registry know them.
#pragma once

#include <string_view>

#include "automation/guid.h"

namespace vexil::component {

using automation::Guid;

inline constexpr std::string_view kLibraryName = "Vexil";
inline constexpr Guid kLibraryId = Guid::Literal("{C8294291-9319-4167-B404-C9CD3C9225E7}");
inline constexpr int kLibraryMajorVersion = 1;
inline constexpr int kLibraryMinorVersion = 0;

// The host's object library, which the type library references for the type of Init's mcDoc.
inline constexpr std::string_view kHostLibraryName = "Hanvo";
inline constexpr Guid kHostLibraryId = Guid::Literal("{7F8C54AE-F4DA-4E81-BE3A-9FDA60E5DB45}");

struct ClassIdentity {
  std::string_view className;
  std::string_view progid;
  Guid classId;
  std::string_view interfaceName;  // the default interface: dual, hidden, non-extensible
  Guid interfaceId;
};

inline constexpr ClassIdentity kClsVexilIdentity{
    "clsVexil", "Vexil.clsVexil", Guid::Literal("{506850B2-C06A-4C26-AF66-25C2D7F52B8D}"), "_clsVexil",
    Guid::Literal("{33FFB382-CAE1-4BFA-B496-C56FF56EB70C}")};

inline constexpr ClassIdentity kClsVexilRCJIdentity{
    "clsVexilRCJ", "Vexil.clsVexilRCJ", Guid::Literal("{DC0E0445-3834-4B62-830A-E593193FE8C7}"),
    "_clsVexilRCJ", Guid::Literal("{CA363DB0-051F-4E9E-889E-F3D191ED1B27}")};

inline constexpr ClassIdentity kCreatableClasses[] = {kClsVexilIdentity, kClsVexilRCJIdentity};

// Word's object model over the document engine, served by vexil.dll alone, through IDispatch: its
// interface is a dispinterface whose members are found by name at run time. Its ProgID is the
// engine's: never "Word.Application", which belongs to an installed Word.
inline constexpr ClassIdentity kWordApplicationIdentity{
    "WordApplication", "Vexil.Word.Application", Guid::Literal("{3C49B681-1024-4E09-BEDB-3003183358DD}"),
    "_WordApplication", Guid::Literal("{01AB0840-D456-4D73-93A9-75D17B7E06BD}")};

inline constexpr std::string_view kThreadingModel = "Apartment";

}  // namespace vexil::component
