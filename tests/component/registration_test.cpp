// The component as a host meets it: the library is opened by path, registered through its
// exported entry points, and its classes created by progid through the registry file.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/class_factory.h"
#include "automation/class_registry.h"
#include "automation/dispatch.h"
#include "automation/registry_file.h"
#include "tests/support/scratch_root.h"

namespace vexil::automation {
namespace {

namespace fs = std::filesystem;
using namespace hresult;

// Filled by dlsym in SetUp; a pointer stays null when the library does not export that name, which
// SetUp turns into a failure.
struct EntryPoints {
  HRESULT (*registerServer)() = nullptr;
  HRESULT (*unregisterServer)() = nullptr;
  DllGetClassObjectFunction getClassObject = nullptr;
  HRESULT (*canUnloadNow)() = nullptr;
};

// The same ids appear as text in the registry lines expected below, so a change here has to be
// made there too.
constexpr Guid kClsVexilId = Guid::Literal("{506850B2-C06A-4C26-AF66-25C2D7F52B8D}");
constexpr Guid kClsVexilRCJId = Guid::Literal("{DC0E0445-3834-4B62-830A-E593193FE8C7}");

// Gives each test the entry points of the component library and a registry file of its own, chosen
// through VEXIL_REGISTRY. The file does not exist until a test or a registration writes it.
class RegistrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration records the library's path, and the tests compare it with this string, so
    // relative parts and links are resolved first.
    library_ = fs::weakly_canonical(VEXIL_COMPONENT_LIBRARY).string();
    void* handle = ::dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    entry_.registerServer = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, "DllRegisterServer"));
    entry_.unregisterServer = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, "DllUnregisterServer"));
    entry_.getClassObject = reinterpret_cast<DllGetClassObjectFunction>(::dlsym(handle, "DllGetClassObject"));
    entry_.canUnloadNow = reinterpret_cast<HRESULT (*)()>(::dlsym(handle, "DllCanUnloadNow"));
    ASSERT_TRUE(entry_.registerServer && entry_.unregisterServer && entry_.getClassObject &&
                entry_.canUnloadNow);

    folder_ = vexil::testing::ScratchFolderForTest("registration");
    path_ = (folder_ / "registry").string();
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("VEXIL_REGISTRY")) saved_ = old;
    setenv("VEXIL_REGISTRY", path_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_) setenv("VEXIL_REGISTRY", saved_->c_str(), 1);
    else unsetenv("VEXIL_REGISTRY");
    fs::remove_all(folder_);
  }

  std::string FileText() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Asks for the factory as a host would. A failed call leaves `raw` null and gives an empty
  // reference.
  Ref<ClassFactory> Factory(const Guid& classId) {
    void* raw = nullptr;
    EXPECT_EQ(entry_.getClassObject(&classId, &kClassFactoryInterfaceId, &raw), S_OK);
    Ref<ClassFactory> factory(static_cast<ClassFactory*>(raw));
    // The entry point hands over one reference and `factory` takes another; dropping the first
    // leaves a count of 1, which GetClassObjectAnswers checks.
    if (raw) factory->Release();
    return factory;
  }

  EntryPoints entry_;
  std::string library_;
  fs::path folder_;
  std::string path_;
  std::optional<std::string> saved_;
};

TEST_F(RegistrationTest, RegisterCreateByProgidUnregister) {
  const std::string foreign = "# kept\nOther.App\\CLSID\t{00000000-0000-0000-0000-000000000001}\n";
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // registration reads it.
  std::ofstream(path_, std::ios::binary) << foreign;

  ASSERT_EQ(entry_.registerServer(), S_OK);
  const std::string text = FileText();
  EXPECT_EQ(text.rfind(foreign, 0), 0u) << "foreign lines come first, unchanged";
  for (const std::string& line : std::vector<std::string>{
           "Vexil.clsVexil\\CLSID\t{506850B2-C06A-4C26-AF66-25C2D7F52B8D}\n",
           "CLSID\\{506850B2-C06A-4C26-AF66-25C2D7F52B8D}\\InprocServer32\t" + library_ + "\n",
           "CLSID\\{506850B2-C06A-4C26-AF66-25C2D7F52B8D}\\InprocServer32\\ThreadingModel\tApartment\n",
           "CLSID\\{506850B2-C06A-4C26-AF66-25C2D7F52B8D}\\TypeLib\t{C8294291-9319-4167-B404-C9CD3C9225E7}\n",
           "Interface\\{33FFB382-CAE1-4BFA-B496-C56FF56EB70C}\t_clsVexil\n",
           "Vexil.clsVexilRCJ\\CLSID\t{DC0E0445-3834-4B62-830A-E593193FE8C7}\n",
           "CLSID\\{DC0E0445-3834-4B62-830A-E593193FE8C7}\\InprocServer32\t" + library_ + "\n",
           "Interface\\{CA363DB0-051F-4E9E-889E-F3D191ED1B27}\t_clsVexilRCJ\n",
           "TypeLib\\{C8294291-9319-4167-B404-C9CD3C9225E7}\\1.0\tVexil\n",
           "TypeLib\\{C8294291-9319-4167-B404-C9CD3C9225E7}\\1.0\\Path\t" + library_ + "\n",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line << "missing from\n" << text;
  ASSERT_EQ(entry_.registerServer(), S_OK);
  EXPECT_EQ(FileText(), text) << "registering again changes nothing";

  {
    // The inner block ends the life of both objects before the library is asked again whether it
    // can unload.
    auto vexil = CreateObjectAs<Dispatch>("Vexil.clsVexil");
    EXPECT_EQ(vexil->ClassName(), "clsVexil");
    EXPECT_EQ(vexil->GetIDsOfNames("export"), 0x60030001);
    std::vector<Variant> key{Variant("no such report")};
    EXPECT_TRUE(vexil->Invoke(0x60030001, InvokeKind::Method, key).IsEmpty());

    // Registered as Vexil.clsVexilRCJ: a progid is found whatever its case.
    auto record = CreateObjectAs<Dispatch>("VEXIL.CLSVEXILRCJ");
    std::vector<Variant> name{Variant("机械")};
    // Written through the id looked up by name and read through the fixed id, so both must lead to
    // the same property.
    record->Invoke(record->GetIDsOfNames("Name"), InvokeKind::PropertyPut, name);
    EXPECT_EQ(record->Invoke(0x40030000, InvokeKind::PropertyGet, {}).ToString(), "机械");
    EXPECT_EQ(entry_.canUnloadNow(), S_FALSE);
  }
  EXPECT_EQ(entry_.canUnloadNow(), S_OK);

  ASSERT_EQ(entry_.unregisterServer(), S_OK);
  // Unregistering takes out the component's own lines and leaves the foreign ones byte for byte.
  EXPECT_EQ(FileText(), foreign);
  try {
    // The library is still loaded in this process, yet creation fails, because the progid is
    // looked up in the registry file.
    CreateObject("Vexil.clsVexil");
    FAIL() << "created after unregistration";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 429);
    EXPECT_EQ(e.Description(), "ActiveX component can't create object");
  }
}

TEST_F(RegistrationTest, UnwritableRegistryFailsRegistration) {
  std::ofstream(folder_ / "file") << "not a folder";
  // A path below a regular file cannot be created, not even by root, unlike one in a read-only
  // folder.
  setenv("VEXIL_REGISTRY", (folder_ / "file" / "registry").c_str(), 1);
  EXPECT_EQ(entry_.registerServer(), SELFREG_E_CLASS);
  EXPECT_EQ(entry_.unregisterServer(), S_OK) << "nothing registered, nothing to remove";
}

TEST_F(RegistrationTest, GetClassObjectAnswers) {
  // Starts as a non-null value so that the check below proves the failed call cleared it.
  void* raw = reinterpret_cast<void*>(1);
  const Guid other = Guid::Literal("{00000000-0000-0000-0000-000000000001}");
  EXPECT_EQ(entry_.getClassObject(&other, &kClassFactoryInterfaceId, &raw), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(entry_.getClassObject(&kClsVexilId, &other, &raw), E_NOINTERFACE);
  EXPECT_EQ(entry_.getClassObject(&kClsVexilId, &kClassFactoryInterfaceId, nullptr), E_POINTER);
  EXPECT_EQ(entry_.getClassObject(&kClsVexilId, &kUnknownInterfaceId, &raw), S_OK);
  // Gives back the reference from the successful call; a factory left alive would keep
  // canUnloadNow at S_FALSE for later tests in this process.
  static_cast<ClassFactory*>(raw)->Release();

  auto factory = Factory(kClsVexilRCJId);
  ASSERT_TRUE(factory);
  EXPECT_EQ(factory->RefCount(), 1u);
  EXPECT_EQ(factory->CreateInstance()->ClassName(), "clsVexilRCJ");
}

TEST_F(RegistrationTest, CanUnloadNowFollowsLiveObjectsAndLocks) {
  // The answers below mean something only if no object is left over from an earlier test.
  ASSERT_EQ(Object::LiveObjects(), 0);
  EXPECT_EQ(entry_.canUnloadNow(), S_OK);
  {
    auto factory = Factory(kClsVexilId);
    EXPECT_EQ(entry_.canUnloadNow(), S_FALSE);
    // The lock outlives the factory it was set through: after the block no object is alive, but
    // the library must still stay.
    factory->LockServer(true);
  }
  EXPECT_EQ(Object::LiveObjects(), 0);
  EXPECT_EQ(entry_.canUnloadNow(), S_FALSE) << "a server lock keeps the library";
  // A new factory can release the lock because it is counted for the library, not for one factory.
  // This temporary is gone by the next line, so neither lock nor object remains.
  Factory(kClsVexilId)->LockServer(false);
  EXPECT_EQ(entry_.canUnloadNow(), S_OK);
}

}  // namespace
}  // namespace vexil::automation
