// A compiled host for the tests: its project objects are IDispatch objects of its own, which
// raise as a compiled Visual Basic class does (DISP_E_EXCEPTION with EXCEPINFO filled: source,
// description, scode 0x800A0000 | number), which Wine's script engines do not do. It creates
// Vexil.clsVexil and calls Init with the project of com_errors.vbs: a works group whose first
// bill item raises 1234 "Key of the bill cannot be read" from Key, then two bill items whose
// keys differ only in case. Prints what Init returned.
//
//   compiled_host errors
//   compiled_host large N    Init with a project of N bill items (4 quota items of 6 resources
//                            each), all chosen; then, every object released, what
//                            DllCanUnloadNow answers, and CoFreeUnusedLibrariesEx
#include <windows.h>
// The COM headers need the base types windows.h declares.
#include <oaidl.h>
#include <oleauto.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

// One host object: named members, each a value, a list element reader (Item) or a raise.
class HostObject final : public IDispatch {
 public:
  // Invoke picks the kind of answer in a fixed order: `raises`, then `isItem`, then a non-empty
  // `table`, then `value`. A member that has several of these set answers with the first.
  struct Member {
    std::wstring name;
    VARIANT value{};                // a plain value (VT_EMPTY when unset)
    std::vector<IDispatch*> items;  // Item(i), 1-based, when `isItem`
    bool isItem = false;
    bool anyArguments = false;                           // the value whatever arguments come (GetValue)
    std::vector<std::pair<std::wstring, double>> table;  // Item(key), when not empty
    int raises = 0;                                      // the run-time error number it raises, 0 for none
    std::wstring description;
  };

  HostObject() = default;
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;

  // The overload chooses the VARIANT type the caller sees. A plain int argument would be ambiguous
  // between long and double, so whole numbers are written 1L and fractional ones 1.0.
  void Set(const wchar_t* name, long value) {
    Member& member = Add(name);
    member.value.vt = VT_I4;
    member.value.lVal = value;
  }
  void Set(const wchar_t* name, double value) {
    Member& member = Add(name);
    member.value.vt = VT_R8;
    member.value.dblVal = value;
  }
  void Set(const wchar_t* name, const wchar_t* text) {
    Member& member = Add(name);
    member.value.vt = VT_BSTR;
    member.value.bstrVal = SysAllocString(text);
  }
  // Takes a reference of its own, so the caller still has to drop the one it got from `new`. The
  // object must not be null.
  void Set(const wchar_t* name, IDispatch* object) {
    Member& member = Add(name);
    member.value.vt = VT_DISPATCH;
    member.value.pdispVal = object;
    object->AddRef();
  }
  // Children: Count and Item(i).
  void Children(std::vector<IDispatch*> children) {
    Set(L"Count", static_cast<long>(children.size()));
    Member& item = Add(L"Item");
    item.isItem = true;
    // The list shares ownership with the caller: each child gains one reference here and loses it
    // in the destructor.
    for (IDispatch* child : children) child->AddRef();
    item.items = std::move(children);
  }
  // A fee table as a host's dictionary: Keys (an array) and Item(key).
  void Table(std::vector<std::pair<std::wstring, double>> entries) {
    Member& keys = Add(L"Keys");
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(entries.size()));
    for (LONG i = 0; i < static_cast<LONG>(entries.size()); ++i) {
      VARIANT key;
      key.vt = VT_BSTR;
      key.bstrVal = SysAllocString(entries[static_cast<size_t>(i)].first.c_str());
      // The array stores a copy of the string, so the local key is cleared on each pass.
      SafeArrayPutElement(array, &i, &key);
      VariantClear(&key);
    }
    keys.value.vt = VT_ARRAY | VT_VARIANT;
    keys.value.parray = array;
    // Moving `entries` has to come last, since the loop above reads the names from it. This Add
    // may also move the members in memory, after which `keys` can no longer be used.
    Add(L"Item").table = std::move(entries);
  }
  void Constant(const wchar_t* name, const wchar_t* text) {
    Set(name, text);
    // Set has just appended the member, so it is the last one.
    members_.back().anyArguments = true;
  }
  void Raise(const wchar_t* name, int number, const wchar_t* description) {
    Member& member = Add(name);
    member.raises = number;
    member.description = description;
  }

  // Only the two basic interfaces are offered, both through the same pointer, so a caller asking
  // for anything richer has to fall back to plain IDispatch.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (!IsEqualIID(id, IID_IUnknown) && !IsEqualIID(id, IID_IDispatch)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  // The count is an ordinary integer, so references must be taken and dropped on one thread at a
  // time.
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  // No type information is offered, which leaves callers with late binding: GetIDsOfNames, then
  // Invoke.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    if (info) *info = nullptr;
    return DISP_E_BADINDEX;
  }
  // An id is the member's position plus one, so the first member has id 1. Ids stay valid because
  // members are only appended. Names match without regard to case, and if a name was added twice
  // the later member wins. Named arguments (count above 1) are refused.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (!names || !ids || count == 0) return E_INVALIDARG;
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    for (size_t i = 0; i < members_.size(); ++i)
      if (_wcsicmp(members_[i].name.c_str(), names[0]) == 0) ids[0] = static_cast<DISPID>(i + 1);
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                                   VARIANT* result, EXCEPINFO* excepInfo, UINT*) override {
    // This also turns away DISPID_UNKNOWN (-1) and the default member (0), before the id is used
    // as an index.
    if (id < 1 || static_cast<size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    // Script callers often combine the method and property-get flags, so either is enough.
    // Property puts are refused: members are read-only from outside.
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    const Member& member = members_[static_cast<size_t>(id - 1)];
    // A raising member fails before its arguments are looked at. Number 1234 is 0x4D2, so the
    // scode becomes 0x800A04D2.
    if (member.raises != 0) {
      // Without an EXCEPINFO to fill, the error number can travel only in the HRESULT itself.
      if (!excepInfo) return static_cast<HRESULT>(0x800A0000u | static_cast<unsigned>(member.raises));
      *excepInfo = EXCEPINFO{};
      // Ownership of both strings passes to the caller, which frees them as Errors does.
      excepInfo->bstrSource = SysAllocString(L"CompiledHost");
      excepInfo->bstrDescription = SysAllocString(member.description.c_str());
      excepInfo->scode = static_cast<SCODE>(0x800A0000u | static_cast<unsigned>(member.raises));
      return DISP_E_EXCEPTION;
    }
    if (member.isItem) {
      if (!parameters || parameters->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      VARIANT index;
      VariantInit(&index);
      // The conversion goes into a local copy, so the caller's argument is untouched and an index
      // may come as any type that converts to a long, such as a double or numeric text.
      if (FAILED(VariantChangeType(&index, &parameters->rgvarg[0], 0, VT_I4))) return DISP_E_TYPEMISMATCH;
      if (index.lVal < 1 || static_cast<size_t>(index.lVal) > member.items.size()) return DISP_E_BADINDEX;
      if (result) {
        VariantInit(result);
        result->vt = VT_DISPATCH;
        result->pdispVal = member.items[static_cast<size_t>(index.lVal - 1)];
        // The returned VARIANT owns a reference, which the caller's VariantClear gives back.
        result->pdispVal->AddRef();
      }
      return S_OK;
    }
    if (!member.table.empty()) {
      if (!parameters || parameters->cArgs != 1) return DISP_E_BADPARAMCOUNT;
      VARIANT key;
      VariantInit(&key);
      if (FAILED(VariantChangeType(&key, &parameters->rgvarg[0], 0, VT_BSTR))) return DISP_E_TYPEMISMATCH;
      HRESULT found = DISP_E_BADINDEX;
      // Unlike member names, table keys are compared with case: "RGF" is found, "rgf" gives
      // DISP_E_BADINDEX.
      for (const auto& [name, number] : member.table)
        if (name == key.bstrVal && result) {
          VariantInit(result);
          result->vt = VT_R8;
          result->dblVal = number;
          found = S_OK;
        }
      VariantClear(&key);
      return found;
    }
    // A plain value takes no arguments; only members made by Constant ignore them.
    if (parameters && parameters->cArgs != 0 && !member.anyArguments) return DISP_E_BADPARAMCOUNT;
    if (result) {
      VariantInit(result);
      // The copy is independent of the member: text and arrays are duplicated, and an object gains
      // a reference.
      return VariantCopy(result, const_cast<VARIANT*>(&member.value));
    }
    return S_OK;
  }

 private:
  // Being private, it can be reached only through Release, so these objects must be made with
  // `new` and cannot live on the stack.
  ~HostObject() {
    for (Member& member : members_) {
      VariantClear(&member.value);
      for (IDispatch* item : member.items) item->Release();
    }
  }
  // The returned reference is good only until the next Add, which may reallocate the vector.
  // Member has no destructor that clears its VARIANT, so being moved by the vector frees nothing.
  Member& Add(const wchar_t* name) {
    members_.push_back(Member{});
    members_.back().name = name;
    VariantInit(&members_.back().value);
    return members_.back();
  }

  // A new object starts with one reference, which belongs to whoever called `new`.
  ULONG references_ = 1;
  std::vector<Member> members_;
};

// With a null key the bill has no Key member at all, so looking it up gives DISP_E_UNKNOWNNAME
// rather than an empty value.
HostObject* Bill(const wchar_t* key) {
  auto* bill = new HostObject();
  bill->Set(L"Kind", 1L);
  if (key) bill->Set(L"Key", key);
  bill->Children({});
  return bill;
}

int Errors() {
  HostObject* broken = new HostObject();
  broken->Set(L"Kind", 1L);
  broken->Raise(L"Key", 1234, L"Key of the bill cannot be read");
  HostObject* first = Bill(L"b1");
  HostObject* second = Bill(L"B1");
  auto* works = new HostObject();
  works->Set(L"Kind", 0L);
  works->Set(L"Name", L"Works");
  works->Children({broken, first, second});
  auto* root = new HostObject();
  root->Set(L"Kind", 0L);
  root->Children({works});
  auto* doc = new HostObject();
  doc->Set(L"RootGroup", root);
  // Each parent has taken its own reference by now. Dropping the creating ones leaves the tree
  // owned by `doc` alone, so the single doc->Release() on every way out frees it.
  for (HostObject* object : {broken, first, second, works, root}) object->Release();

  CLSID classId;
  if (FAILED(CLSIDFromProgID(L"Vexil.clsVexil", &classId))) {
    std::printf("Vexil.clsVexil is not registered\n");
    doc->Release();
    return 1;
  }
  IDispatch* vexil = nullptr;
  HRESULT result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                    reinterpret_cast<void**>(&vexil));
  if (FAILED(result)) {
    std::printf("CoCreateInstance: 0x%08lx\n", static_cast<unsigned long>(result));
    doc->Release();
    return 1;
  }
  LPOLESTR name = const_cast<LPOLESTR>(L"Init");
  DISPID init = DISPID_UNKNOWN;
  result = vexil->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &init);
  if (SUCCEEDED(result)) {
    // Init(mcDoc, mBillArr), last argument first; the selection is Nothing.
    VARIANT arguments[2];
    VariantInit(&arguments[0]);
    arguments[0].vt = VT_DISPATCH;
    // A null VT_DISPATCH is how Automation passes Nothing.
    arguments[0].pdispVal = nullptr;
    VariantInit(&arguments[1]);
    arguments[1].vt = VT_DISPATCH;
    // `doc` is lent without an AddRef, so the arguments must not be cleared after the call.
    arguments[1].pdispVal = doc;
    DISPPARAMS parameters{arguments, nullptr, 2, 0};
    // Zeroed so that the SysFreeString calls below see null, which they accept, when nothing was
    // raised.
    EXCEPINFO excepInfo{};
    VARIANT returned;
    VariantInit(&returned);
    result = vexil->Invoke(init, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &returned,
                           &excepInfo, nullptr);
    VariantClear(&returned);
    SysFreeString(excepInfo.bstrSource);
    SysFreeString(excepInfo.bstrDescription);
    SysFreeString(excepInfo.bstrHelpFile);
  }
  std::printf("Init: 0x%08lx\n", static_cast<unsigned long>(result));
  vexil->Release();
  doc->Release();
  return SUCCEEDED(result) ? 0 : 1;
}

// Takes over the caller's references: the list adds its own, then the passed ones are dropped.
HostObject* List(std::vector<IDispatch*> items) {
  auto* list = new HostObject();
  list->Children(items);
  for (IDispatch* item : items) item->Release();
  return list;
}

// The five shares are fractions of `base` and add up to 0.95 of it, so SUM is not their total. For
// a base of 100 they are 30, 40, 10, 8 and 7.
HostObject* Fees(double base) {
  auto* fees = new HostObject();
  fees->Table({{L"RGF", base * 0.3},
               {L"ZCF", base * 0.4},
               {L"JXF", base * 0.1},
               {L"GLF", base * 0.08},
               {L"LRF", base * 0.07},
               {L"SUM", base}});
  return fees;
}

// Hands `object` over to `owner`; the caller must not release it afterwards.
void SetObject(HostObject* owner, const wchar_t* name, HostObject* object) {
  owner->Set(name, object);
  object->Release();
}

HostObject* Quota(int bill, int index) {
  auto* quota = new HostObject();
  const std::wstring code = L"A" + std::to_wstring(bill) + L"-" + std::to_wstring(index);
  // Prices vary by bill and repeat every 97 bills. Bill 100, index 2 gives 100 + 3 + 6.5 = 109.5,
  // and with a quantity of 3.5 an Amount of 383.25.
  const double price = 100.0 + bill % 97 + index * 3.25;
  quota->Set(L"Kind", 2L);
  quota->Set(L"Code", code.c_str());
  quota->Set(L"Name", (L"Plaster coat " + code).c_str());
  quota->Set(L"DisplayName", (L"Plaster coat " + code + L", 20 mm, cement mortar 1:3").c_str());
  quota->Set(L"Unit", L"100m2");
  quota->Set(L"ManagementFeeBasis", L"");
  quota->Set(L"Quantity", 1.5 + index);
  quota->Set(L"UnitPrice", price);
  quota->Set(L"Amount", price * (1.5 + index));
  quota->Set(L"LabourCost", price * 0.3);
  quota->Set(L"MaterialCost", price * 0.4);
  quota->Set(L"MachineCost", price * 0.1);
  quota->Set(L"ManagementFee", price * 0.08);
  quota->Set(L"Profit", price * 0.07);
  SetObject(quota, L"Fees", Fees(price));
  SetObject(quota, L"FeeLines", List({}));
  std::vector<IDispatch*> resources;
  for (int r = 0; r < 6; ++r) {
    auto* resource = new HostObject();
    // Kinds run 1, 2, 3, 1, 2, 3 over the six resources. For r = 3 the price is 5.5, the amount 13
    // and the Sum 71.5.
    resource->Set(L"Kind", static_cast<long>(1 + r % 3));
    resource->Set(L"Name", (L"Resource " + std::to_wstring(r) + L" of " + code).c_str());
    resource->Set(L"Unit", L"kg");
    resource->Set(L"Price", 2.5 + r);
    resource->Set(L"Amount", 10.0 + r);
    resource->Set(L"Rate", 1.0);
    resource->Set(L"Sum", (2.5 + r) * (10.0 + r));
    resources.push_back(resource);
  }
  SetObject(quota, L"Resources", List(resources));
  return quota;
}

// Init with N bill items, then the unload the system makes of unused servers.
int Large(int bills) {
  std::vector<IDispatch*> items;
  SAFEARRAY* chosen = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(bills));
  for (int b = 0; b < bills; ++b) {
    auto* bill = new HostObject();
    const std::wstring key = L"B" + std::to_wstring(b);
    bill->Set(L"Kind", 1L);
    bill->Set(L"Key", key.c_str());
    // Adding 10000 keeps the tail at five digits for b up to 89999: b = 7 gives 020101010007.
    bill->Set(L"Code", (L"0201010" + std::to_wstring(10000 + b)).c_str());
    bill->Set(L"Name", (L"Wall finish " + key).c_str());
    bill->Set(L"Unit", L"m2");
    bill->Set(L"Quantity", 120.0 + b);
    bill->Set(L"UnitPrice", 45.5);
    bill->Set(L"Amount", 45.5 * (120.0 + b));
    bill->Set(L"ChildCount", 4L);
    SetObject(bill, L"FeeLines", List({}));
    bill->Children({Quota(b, 0), Quota(b, 1), Quota(b, 2), Quota(b, 3)});
    VARIANT element;
    element.vt = VT_DISPATCH;
    element.pdispVal = bill;
    LONG index = b;
    SafeArrayPutElement(chosen, &index, &element);  // takes a reference of its own
    // The creating reference is kept in `items` until the works group has taken its own, then
    // dropped in the loop below.
    items.push_back(bill);
  }
  auto* works = new HostObject();
  works->Set(L"Kind", 0L);
  works->Set(L"Name", L"Works");
  works->Set(L"Total", 1.0e6);
  SetObject(works, L"Fees", Fees(1.0e6));
  works->Children(items);
  for (IDispatch* item : items) item->Release();
  auto* root = new HostObject();
  root->Set(L"Kind", 0L);
  root->Set(L"Name", L"Project");
  SetObject(root, L"Fees", Fees(1.0e6));
  root->Children({works});
  works->Release();
  auto* info = new HostObject();
  info->Constant(L"GetValue", L"");
  auto* doc = new HostObject();
  SetObject(doc, L"RootGroup", root);
  SetObject(doc, L"Info", info);

  CLSID classId;
  IDispatch* vexil = nullptr;
  HRESULT result = CLSIDFromProgID(L"Vexil.clsVexil", &classId);
  if (SUCCEEDED(result))
    result = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(&vexil));
  if (SUCCEEDED(result)) {
    LPOLESTR name = const_cast<LPOLESTR>(L"Init");
    DISPID init = DISPID_UNKNOWN;
    result = vexil->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &init);
    VARIANT arguments[2];
    arguments[0].vt = VT_ARRAY | VT_VARIANT;
    // The array is lent by value; it still belongs to this function, which destroys it after the
    // call.
    arguments[0].parray = chosen;
    arguments[1].vt = VT_DISPATCH;
    arguments[1].pdispVal = doc;
    DISPPARAMS parameters{arguments, nullptr, 2, 0};
    if (SUCCEEDED(result))
      result = vexil->Invoke(init, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr,
                             nullptr, nullptr);
    // The server object has to go before the unload question below, since a live object would keep
    // the server in use.
    vexil->Release();
  }
  std::printf("Init: 0x%08lx\n", static_cast<unsigned long>(result));
  // Drops the reference the array holds on each bill, separate from those of the works group.
  SafeArrayDestroy(chosen);
  doc->Release();
  CLSID serverClass{};
  wchar_t server[MAX_PATH] = L"";
  HKEY key = nullptr;
  if (SUCCEEDED(CLSIDFromProgID(L"Vexil.clsVexil", &serverClass))) {
    wchar_t path[80];
    // swprintf returns the 6 characters of the prefix, so the class id is written straight after
    // it. Its text needs 39 characters with the terminator, which fits the 40 allowed.
    StringFromGUID2(serverClass, path + swprintf(path, 80, L"CLSID\\"), 40);
    DWORD size = sizeof(server);
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (std::wstring(path) + L"\\InprocServer32").c_str(), 0, KEY_READ,
                      &key) == ERROR_SUCCESS) {
      // A null value name reads the key's default value, where COM registers the path of the
      // in-process server. The size is in bytes, not characters.
      RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(server), &size);
      RegCloseKey(key);
    }
  }
  // Every object released: the server is to let itself be unloaded (no thread of it left), and
  // the system's unload of unused servers is to return.
  const HMODULE module = GetModuleHandleW(server);
  if (module) {
    using CanUnload = HRESULT(STDAPICALLTYPE*)();
    auto canUnload =
        reinterpret_cast<CanUnload>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    // S_FALSE is printed for any answer but S_OK, and also when the export is not found.
    std::printf("DllCanUnloadNow: %s\n", canUnload && canUnload() == S_OK ? "S_OK" : "S_FALSE");
  } else {
    std::printf("the server is not loaded\n");
  }
  // A delay of 0 asks for the unload at once instead of after COM's usual wait. The line printed
  // next shows that the call came back.
  CoFreeUnusedLibrariesEx(0, 0);
  std::printf("CoFreeUnusedLibraries returned\n");
  return SUCCEEDED(result) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc >= 2 ? argv[1] : L"";
  if (!((argc == 2 && command == L"errors") || (argc == 3 && command == L"large"))) {
    std::fprintf(stderr, "usage: compiled_host errors | compiled_host large N\n");
    return 2;
  }
  // Makes this thread a single-threaded apartment, which the plain reference counts of the host
  // objects rely on.
  if (FAILED(CoInitialize(nullptr))) return 1;
  // _wtoi gives 0 for text that is not a number, which runs Init on a project without bill items.
  const int status = command == L"errors" ? Errors() : Large(_wtoi(argv[2]));
  CoUninitialize();
  // Printed after CoUninitialize, so seeing it means that COM's shutdown also finished.
  std::printf("done\n");
  return status;
}
