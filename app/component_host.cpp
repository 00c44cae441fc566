/*
 * Loads the component library into this process and registers its class factories, so that its
 * objects can be created by progid. The constructor has to succeed before Init, which creates the
 * object and drives it by name through dispatch. Init and ExportQDFX share that object through
 * vexil_.
 */
#include "app/component_host.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

#include "automation/class_factory.h"
#include "automation/class_registry.h"
#include "component/identifiers.h"

namespace vexil::app {

namespace {

using automation::Ref;

// Beside the program in the build; in the component's own folder once installed.
std::filesystem::path ComponentLibrary() {
  // The link names the running binary itself, so the search does not depend on the working
  // directory or on how the program was started.
  const std::filesystem::path programFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path beside = programFolder / "libvexil.so";
  if (std::filesystem::exists(beside)) return beside;
  // Not checked for existence: a library missing here too surfaces as dlopen's error in the
  // constructor.
  return (programFolder / VEXIL_COMPONENT_FOLDER_FROM_PROGRAM / "libvexil.so").lexically_normal();
}

Ref<automation::ClassFactory> FactoryOf(automation::DllGetClassObjectFunction getClassObject,
                                        const component::ClassIdentity& identity) {
  void* object = nullptr;
  const automation::HRESULT result =
      getClassObject(&identity.classId, &automation::kClassFactoryInterfaceId, &object);
  if (result != automation::hresult::S_OK || !object)
    throw std::runtime_error("the component library serves no class factory for " +
                             std::string(identity.progid));
  Ref<automation::ClassFactory> factory(static_cast<automation::ClassFactory*>(object));
  factory->Release();  // the reference DllGetClassObject handed over is now the Ref's
  return factory;
}

}  // namespace

ComponentHost::ComponentHost() {
  const std::filesystem::path library = ComponentLibrary();
  // Stays loaded for the life of the process, as a loaded server does.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  // RTLD_NOW resolves undefined symbols at load, so a library that lacks one fails here with a
  // reason instead of at a later call.
  if (!handle) throw std::runtime_error("cannot load the component " + library.string() + ": " + dlerror());
  auto getClassObject =
      reinterpret_cast<automation::DllGetClassObjectFunction>(dlsym(handle, "DllGetClassObject"));
  if (!getClassObject) throw std::runtime_error(library.string() + " has no DllGetClassObject");
  for (const component::ClassIdentity& identity : component::kCreatableClasses) {
    Ref<automation::ClassFactory> factory = FactoryOf(getClassObject, identity);
    // The lambda holds a Ref of its own, so the factory outlives this loop for as long as the
    // lambda is kept.
    automation::RegisterClassObject(identity.progid, [factory] { return factory->CreateInstance(); });
  }
}

ComponentHost::~ComponentHost() {
  vexil_.reset();
  for (const component::ClassIdentity& identity : component::kCreatableClasses)
    automation::RevokeClassObject(identity.progid);
}

void ComponentHost::Init(const Ref<host::ProjectDoc>& doc, const Ref<automation::Collection>& bills) {
  vexil_ = automation::CreateObjectAs<automation::Dispatch>("Vexil.clsVexil");
  automation::Variant arguments[] = {automation::Variant(doc), automation::Variant(bills)};
  struct ReleaseObject {
    Ref<automation::Dispatch>& vexil;
    ~ReleaseObject() { vexil.reset(); }
  } release{vexil_};
  // Whether this call returns or throws, `release` empties vexil_ afterwards, so the member does
  // not hold the object beyond Init.
  automation::CallByName(*vexil_, "Init", automation::InvokeKind::Method, arguments);
}

void ComponentHost::ExportQDFX() {
  // vexil_ is set only while Init runs, so this has to be called from code inside Init, such as a
  // dialog script's hostCall.
  automation::CallByName(*vexil_, "ExportQDFX", automation::InvokeKind::Method);
}

}  // namespace vexil::app
