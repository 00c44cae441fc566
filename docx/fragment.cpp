#include "docx/fragment.h"

#include <sstream>

namespace vexil::docx::detail {

namespace {
std::shared_ptr<const Fragment>& ClipboardSlot() {
  static std::shared_ptr<const Fragment> slot;
  return slot;
}
}  // namespace

std::shared_ptr<Fragment> NewFragment(Fragment::Kind kind, DocumentModel& source) {
  auto fragment = std::make_shared<Fragment>();
  fragment->kind = kind;
  pugi::xml_node root = fragment->xml.append_child("fragment");
  root.append_child("content");
  root.append_child("table");
  root.append_child("section");
  auto snapshot = std::make_shared<SourceSnapshot>();
  snapshot->documentId = source.Id();
  snapshot->package = source.RawPackage();
  snapshot->mainPart = source.MainPartName();
  snapshot->relationships = source.MainRelationships();
  snapshot->types = source.Types();
  snapshot->styles = source.Styles();
  fragment->source = std::move(snapshot);
  return fragment;
}

void SealFragment(Fragment& fragment) {
  std::ostringstream out;
  for (pugi::xml_node child : fragment.Content().children()) child.print(out, "", pugi::format_raw);
  fragment.contentXml = out.str();
}

void SetClipboard(std::shared_ptr<const Fragment> fragment) { ClipboardSlot() = std::move(fragment); }

std::shared_ptr<const Fragment> Clipboard() { return ClipboardSlot(); }

}  // namespace vexil::docx::detail
