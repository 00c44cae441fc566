/*
 * Keeps a map from case-folded identifier to factory and one fallback creator; CreateObject asks
 * the map first, then the creator.
 */
#include "automation/class_registry.h"

#include <map>

#include "automation/collection.h"
#include "automation/error.h"

namespace vexil::automation {

namespace {
std::map<std::string, ObjectFactory>& InProcessClasses() {
  static std::map<std::string, ObjectFactory> classes;
  return classes;
}

SystemClassCreator& SystemClasses() {
  static SystemClassCreator creator;
  return creator;
}
}  // namespace

void RegisterClassObject(std::string_view progid, ObjectFactory factory) {
  // Assigning through the index makes a second registration of the same identifier replace the
  // first.
  InProcessClasses()[Collection::FoldKey(progid)] = std::move(factory);
}

void SetSystemClassCreator(SystemClassCreator creator) { SystemClasses() = std::move(creator); }

void RevokeClassObject(std::string_view progid) { InProcessClasses().erase(Collection::FoldKey(progid)); }

Ref<Object> CreateObject(std::string_view progid) {
  auto& classes = InProcessClasses();
  if (auto it = classes.find(Collection::FoldKey(progid)); it != classes.end()) return it->second();
  // Calling an empty std::function would throw std::bad_function_call, so this case raises the
  // automation error instead.
  if (!SystemClasses()) errors::Raise(errors::kCannotCreateObject);
  return SystemClasses()(progid);
}

}  // namespace vexil::automation
