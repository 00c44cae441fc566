// A COM client of the server for the tests: what a client sees through the type library, and
// when the server lets itself be unloaded. Prints one line per fact; the test compares the
// whole output.
//
//   com_client typelib SERVER.DLL   the library, its interfaces and their members, and the ids
//                                   GetIDsOfNames gives on live objects
//   com_client unload SERVER.DLL    DllCanUnloadNow through the life of a factory, a lock and
//                                   an instance
//   com_client user-classes PROGID  the class of that ProgID created from the user's classes
//                                   key alone (HKCU\Software\Classes), as COM resolves it where
//                                   that key is part of HKEY_CLASSES_ROOT (Wine 8's COM reads the
//                                   machine's classes only): ProgID, class, server, threading
//                                   model, a live object and its type library
#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oaidl.h>
#include <oleauto.h>

#include <cstdio>
#include <string>

namespace {

// A null pointer gives an empty string, so a BSTR that a failed call left null can be passed
// straight in. Each unit of 128 or more becomes one '?', which keeps the output plain ASCII
// whatever the console's code page.
std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; text && *text; ++text) out += static_cast<char>(*text < 128 ? *text : '?');
  return out;
}

// The braced form is 38 characters plus the terminator, so 40 is enough.
std::string GuidText(const GUID& id) {
  wchar_t text[40];
  StringFromGUID2(id, text, 40);
  return Narrow(text);
}

const char* KindName(TYPEKIND kind) {
  switch (kind) {
    case TKIND_DISPATCH: return "dispatch";
    case TKIND_INTERFACE: return "interface";
    case TKIND_COCLASS: return "coclass";
    default: return "other";
  }
}

// Each word brings its own leading space, so callers append the result directly to a name or GUID
// and a type with no listed flag leaves no trailing blank. Flags without a line here are dropped
// from the output.
std::string Flags(WORD flags) {
  std::string out;
  if (flags & TYPEFLAG_FDUAL) out += " dual";
  if (flags & TYPEFLAG_FOLEAUTOMATION) out += " oleautomation";
  if (flags & TYPEFLAG_FNONEXTENSIBLE) out += " nonextensible";
  if (flags & TYPEFLAG_FHIDDEN) out += " hidden";
  if (flags & TYPEFLAG_FDISPATCHABLE) out += " dispatchable";
  if (flags & TYPEFLAG_FCANCREATE) out += " cancreate";
  return out;
}

const char* InvokeKindName(INVOKEKIND kind) {
  switch (kind) {
    case INVOKE_FUNC: return "method";
    case INVOKE_PROPERTYGET: return "get";
    case INVOKE_PROPERTYPUT: return "put";
    default: return "putref";
  }
}

// `attributes` must be the ones obtained from `info`, because cFuncs bounds the index given to
// GetFuncDesc. The caller keeps ownership of both; everything fetched per function is released
// inside the loop.
void PrintMembers(ITypeInfo* info, const TYPEATTR& attributes) {
  for (UINT i = 0; i < attributes.cFuncs; ++i) {
    FUNCDESC* function = nullptr;
    if (FAILED(info->GetFuncDesc(i, &function))) continue;
    // GetNames puts the member's own name first and its parameters' after it, so eight entries
    // cover a member with up to seven named parameters. Starting from nulls makes the name print
    // as empty if the call fails.
    BSTR names[8] = {};
    UINT count = 0;
    info->GetNames(function->memid, names, 8, &count);
    std::string line = "  " + Narrow(names[0]);
    char id[16];
    std::snprintf(id, sizeof id, " 0x%08lX ", static_cast<unsigned long>(function->memid));
    line += id;
    line += InvokeKindName(function->invkind);
    // oVft is a byte offset, and dividing by the pointer size gives a slot number that is the same
    // in both builds: slot 7 is offset 28 with 4-byte pointers and 56 with 8-byte ones.
    line += " vtable " + std::to_string(function->oVft / static_cast<int>(sizeof(void*)));
    line += " (";
    for (SHORT p = 0; p < function->cParams; ++p) {
      const ELEMDESC& parameter = function->lprgelemdescParam[p];
      const USHORT flags = parameter.paramdesc.wParamFlags;
      if (p) line += ", ";
      if (flags & PARAMFLAG_FIN) line += "in ";
      if (flags & PARAMFLAG_FOUT) line += "out ";
      if (flags & PARAMFLAG_FRETVAL) line += "retval ";
      const TYPEDESC* type = &parameter.tdesc;
      // Each pointer level adds a star and moves to the type pointed at; lptdesc is meaningful
      // just while vt is VT_PTR. A BSTR* parameter therefore prints as "*vt8".
      while (type->vt == VT_PTR) {
        line += "*";
        type = type->lptdesc;
      }
      line += "vt" + std::to_string(type->vt);
      // Parameter p is named by names[p + 1]. Comparing with count leaves out names the library
      // does not give and also keeps the index inside the array: with count 2, p = 0 prints
      // names[1] and p = 1 prints no name.
      if (static_cast<UINT>(p + 1) < count) line += " " + Narrow(names[p + 1]);
    }
    line += ")";
    for (UINT n = 0; n < count; ++n) SysFreeString(names[n]);
    std::printf("%s\n", line.c_str());
    // The parameter descriptions read above live inside this FUNCDESC, so it can be released only
    // once the line is complete.
    info->ReleaseFuncDesc(function);
  }
}

// The first half reads the library from the file at `server`; the second creates objects by
// ProgID, so it depends on what is registered and not on that path. Returns 1 when the library
// cannot be loaded or an object cannot be created.
int TypeLibrary(const wchar_t* server) {
  ITypeLib* library = nullptr;
  // REGKIND_NONE loads the library without registering it, so reading it leaves the registry as it
  // was.
  HRESULT result = LoadTypeLibEx(server, REGKIND_NONE, &library);
  if (FAILED(result)) {
    std::printf("LoadTypeLibEx failed 0x%08lX\n", static_cast<unsigned long>(result));
    return 1;
  }
  TLIBATTR* libraryAttributes = nullptr;
  library->GetLibAttr(&libraryAttributes);
  BSTR name = nullptr;
  // Index -1 asks for the documentation of the library itself instead of one of its types.
  library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
  std::printf("library %s %s %u.%u\n", Narrow(name).c_str(), GuidText(libraryAttributes->guid).c_str(),
              libraryAttributes->wMajorVerNum, libraryAttributes->wMinorVerNum);
  SysFreeString(name);
  library->ReleaseTLibAttr(libraryAttributes);
  for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
    ITypeInfo* info = nullptr;
    library->GetTypeInfo(i, &info);
    TYPEATTR* attributes = nullptr;
    info->GetTypeAttr(&attributes);
    BSTR typeName = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &typeName, nullptr, nullptr, nullptr);
    std::printf("%s %s %s%s\n", KindName(attributes->typekind), Narrow(typeName).c_str(),
                GuidText(attributes->guid).c_str(), Flags(attributes->wTypeFlags).c_str());
    SysFreeString(typeName);
    if (attributes->typekind == TKIND_COCLASS) {
      HREFTYPE reference = 0;
      ITypeInfo* implemented = nullptr;
      INT flags = 0;
      // Index 0 is the first interface the class lists; further ones are not printed.
      info->GetImplTypeFlags(0, &flags);
      if (SUCCEEDED(info->GetRefTypeOfImplType(0, &reference)) &&
          SUCCEEDED(info->GetRefTypeInfo(reference, &implemented))) {
        BSTR implementedName = nullptr;
        implemented->GetDocumentation(MEMBERID_NIL, &implementedName, nullptr, nullptr, nullptr);
        std::printf("  implements %s%s\n", Narrow(implementedName).c_str(),
                    (flags & IMPLTYPEFLAG_FDEFAULT) ? " default" : "");
        SysFreeString(implementedName);
        implemented->Release();
      }
    } else if (attributes->typekind == TKIND_DISPATCH) {
      HREFTYPE reference = 0;
      ITypeInfo* vtable = nullptr;
      // For a dual interface, index -1 leads from the dispatch description to its vtable half,
      // whose members carry the real slots and parameters. A pure dispinterface has no such half,
      // so the call fails and just its heading line is printed.
      if (SUCCEEDED(info->GetRefTypeOfImplType(static_cast<UINT>(-1), &reference)) &&
          SUCCEEDED(info->GetRefTypeInfo(reference, &vtable))) {
        TYPEATTR* vtableAttributes = nullptr;
        vtable->GetTypeAttr(&vtableAttributes);
        std::printf("  %s half%s\n", KindName(vtableAttributes->typekind),
                    Flags(vtableAttributes->wTypeFlags).c_str());
        PrintMembers(vtable, *vtableAttributes);
        vtable->ReleaseTypeAttr(vtableAttributes);
        vtable->Release();
      }
    }
    info->ReleaseTypeAttr(attributes);
    info->Release();
  }
  library->Release();

  // The ids as a late-bound client gets them from live objects, in any letter case.
  const struct {
    const wchar_t* progid;
    // A null entry fills up a list shorter than eight and is skipped by the loop below.
    const wchar_t* names[8];
  } objects[] = {
      {L"Vexil.clsVexil",
       {L"Init", L"export", L"EXPORTQDFX", L"ExportQDFX1", L"ExportQDFX2", L"ExportQDFX3", L"ExportQDFXHZ",
        L"CollectBills"}},
      {L"Vexil.clsVexilRCJ", {L"Name", L"Unit", L"Price", L"Amount", L"Rate", L"Sum", L"mBills", nullptr}},
  };
  for (const auto& object : objects) {
    CLSID classId{};
    IDispatch* dispatch = nullptr;
    result = CLSIDFromProgID(object.progid, &classId);
    // Creation is tried only after the ProgID resolved, so the one check that follows reports the
    // HRESULT of whichever step failed.
    if (SUCCEEDED(result))
      result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void**>(&dispatch));
    if (FAILED(result)) {
      std::printf("%s: cannot create 0x%08lX\n", Narrow(object.progid).c_str(),
                  static_cast<unsigned long>(result));
      return 1;
    }
    UINT count = 0;
    dispatch->GetTypeInfoCount(&count);
    std::printf("%s typeinfo count %u\n", Narrow(object.progid).c_str(), count);
    for (const wchar_t* member : object.names) {
      if (!member) continue;
      DISPID id = 0;
      LPOLESTR names[] = {const_cast<LPOLESTR>(member)};
      // One name per call gives each its own result. An unknown name is printed with its HRESULT
      // and does not change the return value.
      result = dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
      if (SUCCEEDED(result))
        std::printf("  %s 0x%08lX\n", Narrow(member).c_str(), static_cast<unsigned long>(id));
      else std::printf("  %s unknown 0x%08lX\n", Narrow(member).c_str(), static_cast<unsigned long>(result));
    }
    dispatch->Release();
  }
  return 0;
}

// Calls the DLL's exports directly instead of going through CoCreateInstance, so the references
// behind each report are the ones taken here. The module handle keeps the DLL mapped throughout,
// whatever DllCanUnloadNow answers.
int Unload(const wchar_t* server) {
  HMODULE module = LoadLibraryW(server);
  if (!module) {
    std::printf("LoadLibrary failed %lu\n", GetLastError());
    return 1;
  }
  using CanUnload = HRESULT(STDAPICALLTYPE*)();
  using GetClass = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  auto canUnload =
      reinterpret_cast<CanUnload>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  auto getClass =
      reinterpret_cast<GetClass>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  if (!canUnload || !getClass) {
    std::printf("entry points missing\n");
    return 1;
  }
  auto report = [&](const char* moment) {
    std::printf("%s: %s\n", moment, canUnload() == S_OK ? "S_OK" : "S_FALSE");
  };
  // This must be a class the server offers, or the run ends at the DllGetClassObject failure
  // below.
  const CLSID clsVexil = {0x506850B2, 0xC06A, 0x4C26, {0xAF, 0x66, 0x25, 0xC2, 0xD7, 0xF5, 0x2B, 0x8D}};
  const CLSID unknownClass = {0x00000000, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44}};
  report("loaded");
  IClassFactory* factory = nullptr;
  std::printf("unknown class: 0x%08lX\n",
              static_cast<unsigned long>(
                  getClass(unknownClass, IID_IClassFactory, reinterpret_cast<void**>(&factory))));
  HRESULT result = getClass(clsVexil, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(result)) {
    std::printf("DllGetClassObject failed 0x%08lX\n", static_cast<unsigned long>(result));
    return 1;
  }
  report("factory held");
  // The lock belongs to the server, not to this factory object, so it should outlast the Release
  // that follows; the next report shows whether it alone holds the server.
  factory->LockServer(TRUE);
  factory->Release();
  report("factory released, lock held");
  IClassFactory* again = nullptr;
  // The first factory is gone, so a second one is needed both to create the instance and to take
  // back the lock.
  getClass(clsVexil, IID_IClassFactory, reinterpret_cast<void**>(&again));
  IDispatch* object = nullptr;
  again->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&object));
  IUnknown* outer = reinterpret_cast<IUnknown*>(object);
  IUnknown* aggregated = nullptr;
  // With an outer object COM allows just IID_IUnknown to be requested, so asking for it makes the
  // printed result an answer about aggregation and not about the interface.
  std::printf("aggregation: 0x%08lX\n", static_cast<unsigned long>(again->CreateInstance(
                                            outer, IID_IUnknown, reinterpret_cast<void**>(&aggregated))));
  // Balances the earlier LockServer(TRUE). Lock and factory must both be given up before the
  // report, so that the instance is what remains.
  again->LockServer(FALSE);
  again->Release();
  report("lock released, instance held");
  IDispatch* copy = nullptr;
  // Adds a second reference to the same object, so the first Release below must not yet count as
  // the end of the instance.
  object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&copy));
  object->Release();
  report("one of two references released");
  copy->Release();
  report("instance released");
  return 0;
}

// The default value (or `name`) of a key below HKCU\Software\Classes; "" when absent.
std::wstring UserClassesValue(const std::wstring& key, const wchar_t* name = nullptr) {
  wchar_t data[1024] = {};
  // Holding back one wchar_t leaves the last, zeroed element untouched, so `data` stays
  // terminated. A value too long for the buffer makes the call fail and reads as empty, like an
  // absent one.
  DWORD bytes = sizeof(data) - sizeof(wchar_t);
  const std::wstring path = L"Software\\Classes\\" + key;
  if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &bytes) !=
      ERROR_SUCCESS)
    return L"";
  return data;
}

// Follows the registry by hand, from ProgID to CLSID to InprocServer32, then asks that DLL for the
// factory itself. Returns 1 when the class, server or object cannot be had; missing type
// information is printed but still returns 0.
int UserClasses(const wchar_t* progid) {
  const std::wstring classText = UserClassesValue(std::wstring(progid) + L"\\CLSID");
  CLSID classId = {};
  if (classText.empty() || FAILED(CLSIDFromString(classText.c_str(), &classId))) {
    std::printf("no class for %s\n", Narrow(progid).c_str());
    return 1;
  }
  std::printf("class %s\n", Narrow(classText.c_str()).c_str());
  const std::wstring classKey = L"CLSID\\" + classText;
  // Read back from the class's key rather than echoed from the argument, so the output shows that
  // the two entries refer to each other.
  std::printf("ProgID %s\n", Narrow(UserClassesValue(classKey + L"\\ProgID").c_str()).c_str());
  const std::wstring server = UserClassesValue(classKey + L"\\InprocServer32");
  std::printf("ThreadingModel %s\n",
              Narrow(UserClassesValue(classKey + L"\\InprocServer32", L"ThreadingModel").c_str()).c_str());
  HMODULE module = server.empty() ? nullptr : LoadLibraryW(server.c_str());
  if (!module) {
    std::printf("server %s not loaded\n", Narrow(server.c_str()).c_str());
    return 1;
  }
  using GetClass = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
  auto getClass =
      reinterpret_cast<GetClass>(reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
  IClassFactory* factory = nullptr;
  IDispatch* object = nullptr;
  // The order matters: the entry point is tested before it is called, and the factory is used only
  // after DllGetClassObject succeeded.
  if (!getClass || FAILED(getClass(classId, IID_IClassFactory, reinterpret_cast<void**>(&factory))) ||
      FAILED(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&object)))) {
    std::printf("no object\n");
    return 1;
  }
  factory->Release();
  ITypeInfo* info = nullptr;
  ITypeLib* library = nullptr;
  UINT index = 0;
  BSTR name = nullptr;
  // Each step needs the pointer the previous one delivered, and the chain stops at the first
  // failure. Whatever was not reached stays null, which the cleanup below relies on.
  if (SUCCEEDED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) &&
      SUCCEEDED(info->GetContainingTypeLib(&library, &index)) &&
      SUCCEEDED(library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr))) {
    TLIBATTR* attributes = nullptr;
    library->GetLibAttr(&attributes);
    // The library the class names is the object's, registered for the user at the server's path.
    const std::wstring libraryText = UserClassesValue(classKey + L"\\TypeLib");
    // The pointer size of this process picks the platform subkey, so a 64-bit build looks under
    // "\1.0\0\win64" and a 32-bit one under "\1.0\0\win32".
    const std::wstring platform = sizeof(void*) == 8 ? L"win64" : L"win32";
    const std::wstring registeredAt = UserClassesValue(L"TypeLib\\" + libraryText + L"\\1.0\\0\\" + platform);
    // Both answers are exact text comparisons. The registered GUID must have the braced,
    // upper-case form StringFromGUID2 writes, and the two paths must agree in spelling and letter
    // case.
    std::printf("object of library %s %u.%u, the class's: %s, registered at the server's path: %s\n",
                Narrow(name).c_str(), attributes->wMajorVerNum, attributes->wMinorVerNum,
                Narrow(libraryText.c_str()) == GuidText(attributes->guid) ? "yes" : "no",
                registeredAt == server ? "yes" : "no");
    library->ReleaseTLibAttr(attributes);
  } else {
    std::printf("no type information\n");
  }
  // SysFreeString accepts null, so `name` needs no test, unlike the interface pointers.
  SysFreeString(name);
  if (library) library->Release();
  if (info) info->Release();
  object->Release();
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: com_client typelib|unload SERVER.DLL | user-classes PROGID\n");
    return 2;
  }
  // Comes before the commands because they create and use COM objects; the matching CoUninitialize
  // runs after they have returned.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  const std::wstring command = argv[1];
  // Stays 2, the same status as wrong usage, when the command matches none of the three names.
  int status = 2;
  if (command == L"typelib") status = TypeLibrary(argv[2]);
  if (command == L"unload") status = Unload(argv[2]);
  if (command == L"user-classes") status = UserClasses(argv[2]);
  CoUninitialize();
  return status;
}
