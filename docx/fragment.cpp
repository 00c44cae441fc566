/*
 * Builds fragments for copying and holds the process's clipboard. NewFragment records the source's
 * resources and leaves the copied content for its caller to fill in.
 */
#include "docx/fragment.h"

namespace vexil::docx::detail {

namespace {
// A static inside the function is created on first use, so it does not depend on initialisation
// order between files.
std::shared_ptr<const Fragment>& ClipboardSlot() {
  static std::shared_ptr<const Fragment> slot;
  return slot;
}
}  // namespace

std::shared_ptr<Fragment> NewFragment(Fragment::Kind kind, DocumentModel& source) {
  auto fragment = std::make_shared<Fragment>();
  fragment->kind = kind;
  // TableProperties and Section look these elements up by name.
  pugi::xml_node root = fragment->xml.append_child("fragment");
  root.append_child("table");
  root.append_child("section");
  auto snapshot = std::make_shared<SourceSnapshot>();
  snapshot->documentId = source.Id();
  snapshot->package = source.RawPackage();
  snapshot->mainPart = source.MainPartName();
  snapshot->relationships = source.MainRelationships();
  snapshot->types = source.Types();
  snapshot->styles = source.Styles();
  for (pugi::xml_attribute a : source.Root().attributes()) {
    std::string_view name = a.name();
    if (name.rfind("xmlns:", 0) == 0) snapshot->namespaces.emplace_back(name, a.value());
    else if (name == "mc:Ignorable") snapshot->ignorable = a.value();
  }
  fragment->source = std::move(snapshot);
  return fragment;
}

// Replacing the slot does not end a paste in progress: whoever holds the old pointer keeps that
// fragment alive.
void SetClipboard(std::shared_ptr<const Fragment> fragment) { ClipboardSlot() = std::move(fragment); }

std::shared_ptr<const Fragment> Clipboard() { return ClipboardSlot(); }

}  // namespace vexil::docx::detail
