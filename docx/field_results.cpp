/*
 * Replaces fields in WordprocessingML parts by the results they show, working on the XML tree and
 * not on an open document. Complex fields, spread over runs as begin, separate and end characters,
 * take two passes over one flat list of run content: FieldsKept judges each field by its full
 * instruction, then HiddenContent lists what has to go and RemoveAll deletes it. Simple fields,
 * which are single elements, are unwrapped afterwards. PackageWithFieldsAsResults applies this to
 * the story parts of a zip, and a part in which nothing changes keeps its original text.
 */
#include "docx/field_results.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "docx/package.h"
#include "docx/string_writer.h"
#include "docx/wml.h"

namespace vexil::docx {

namespace {

using detail::Is;
using detail::StringWriter;

// Whitespace is kept as it stands, so that untouched text (leading spaces of a "###0.00" result
// included) comes out exactly as it went in.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration;

// Compares the whole first word, ignoring case: " page \* MERGEFORMAT" gives "PAGE" and true,
// while "PAGEREF x" gives "PAGEREF" and false. A backslash also ends the word, so "PAGE\*"
// matches. An empty or blank instruction gives false.
bool CountsPages(std::string_view instruction) {
  const size_t start = instruction.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  const size_t end = instruction.find_first_of(" \t\r\n\\", start);
  std::string keyword(instruction.substr(start, end == std::string_view::npos ? end : end - start));
  for (char& c : keyword) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 3> kPageFields{"PAGE", "NUMPAGES", "SECTIONPAGES"};
  return std::find(kPageFields.begin(), kPageFields.end(), keyword) != kPageFields.end();
}

// The view points into the parsed tree, so it must not outlive the node. A missing attribute reads
// as an empty string, which matches none of the three types.
std::string_view FieldCharType(pugi::xml_node fldChar) { return fldChar.attribute("w:fldCharType").value(); }

bool IsInstruction(pugi::xml_node node) { return Is(node, "w:instrText") || Is(node, "w:delInstrText"); }

// Field characters and the content elements of runs, in document order.
void CollectRunContent(pugi::xml_node node, std::vector<pugi::xml_node>& out) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // An element is listed before its descendants, and the walk goes on into it, so runs inside a
    // text box follow the element that holds them. RemoveAll relies on this order.
    if (Is(node, "w:r") && !Is(child, "w:rPr")) out.push_back(child);
    CollectRunContent(child, out);
  }
}

// For each complex field, in the order of their begin characters, whether it stays a field.
// Empty when the field characters do not pair up.
std::optional<std::vector<bool>> FieldsKept(const std::vector<pugi::xml_node>& content) {
  struct Open {
    size_t index;
    std::string instruction;
    bool inResult = false;
  };
  std::vector<Open> open;
  std::vector<bool> kept;
  for (pugi::xml_node node : content) {
    // Text goes to the innermost open field only, and only before its separator. Pieces split over
    // runs, such as "NUM" and "PAGES", are joined before the keyword is judged.
    if (IsInstruction(node) && !open.empty() && !open.back().inResult)
      open.back().instruction += node.text().get();
    if (!Is(node, "w:fldChar")) continue;
    const std::string_view type = FieldCharType(node);
    if (type == "begin") {
      open.push_back({kept.size(), {}});
      kept.push_back(false);
    } else if (open.empty()) {
      return std::nullopt;
    } else if (type == "separate") {
      open.back().inResult = true;
    } else if (type == "end") {
      kept[open.back().index] = CountsPages(open.back().instruction);
      open.pop_back();
    }
  }
  if (!open.empty()) return std::nullopt;
  return kept;
}

// The elements to remove, in document order: field characters of flattened fields and whatever
// stands in their instructions.
std::vector<pugi::xml_node> HiddenContent(const std::vector<pugi::xml_node>& content,
                                          const std::vector<bool>& kept) {
  struct Open {
    bool kept;
    bool inResult = false;
  };
  std::vector<Open> open;
  size_t nextBegin = 0;
  int hidden = 0;  // open flattened fields still in their instructions
  std::vector<pugi::xml_node> removed;
  for (pugi::xml_node node : content) {
    if (!Is(node, "w:fldChar")) {
      if (hidden > 0) removed.push_back(node);
      continue;
    }
    const std::string_view type = FieldCharType(node);
    bool keptField = !open.empty() && open.back().kept;
    if (type == "begin") {
      keptField = keptField || kept[nextBegin++];
      open.push_back({keptField});
      if (hidden > 0 || !keptField) removed.push_back(node);
      if (!keptField) ++hidden;
      continue;
    }
    // FieldsKept has accepted the same list, so a field is open here and open.back() exists.
    // Characters of a kept field go too when it stands in the instruction of a flattened one.
    if (hidden > 0 || !keptField) removed.push_back(node);
    const bool wasInInstruction = !open.back().inResult;
    if (type == "separate") open.back().inResult = true;
    if (type == "end") open.pop_back();
    // A field leaves its instruction once, at the separator or, if it has none, at its end. For
    // begin, instruction, separate, "5", end, hidden goes 0, 1, 1, 0, 0, 0: the text "5" survives,
    // and the end character is removed because its field is flattened.
    if (!keptField && wasInInstruction && (type == "separate" || type == "end")) --hidden;
  }
  return removed;
}

// Formatting alone does not count, nor does whitespace between elements, which the parser keeps as
// text nodes.
bool HasContent(pugi::xml_node run) {
  for (pugi::xml_node child = run.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && !Is(child, "w:rPr")) return true;
  return false;
}

// Last first, so that nothing is removed after an ancestor of it; a run left without content
// goes with its last element.
void RemoveAll(const std::vector<pugi::xml_node>& nodes) {
  for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
    pugi::xml_node run = node->parent();
    run.remove_child(*node);
    // Only the run goes; a paragraph stays even when this empties it.
    if (!HasContent(run)) run.parent().remove_child(run);
  }
}

void CollectSimpleFields(pugi::xml_node node, std::vector<pugi::xml_node>& out) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (Is(child, "w:fldSimple")) out.push_back(child);
    CollectSimpleFields(child, out);
  }
}

// Each simple field gives way to its result runs; inner fields first.
bool UnwrapSimpleFields(pugi::xml_node root) {
  std::vector<pugi::xml_node> fields;
  CollectSimpleFields(root, fields);
  bool changed = false;
  // The list has outer fields before inner ones, so walking it backwards unwraps an inner field
  // into its outer one, whose own turn then moves the results further out. Moving keeps the nodes
  // themselves, so handles still in the list stay valid.
  for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
    if (CountsPages(field->attribute("w:instr").value())) continue;
    pugi::xml_node parent = field->parent();
    // Each pass removes or moves the first child, which ends the loop, and inserting before the
    // field keeps the children in order. Field data is dropped, as it is no part of the result.
    while (pugi::xml_node child = field->first_child()) {
      if (Is(child, "w:fldData")) {
        field->remove_child(child);
        continue;
      }
      parent.insert_move_before(child, *field);
    }
    parent.remove_child(*field);
    changed = true;
  }
  return changed;
}

// Both ends of the type are checked, so a document or a template main part passes, while styles or
// numbering do not.
bool IsStoryType(std::string_view type) {
  static constexpr std::array<std::string_view, 6> kStoryEndings{
      ".main+xml", ".header+xml", ".footer+xml", ".footnotes+xml", ".endnotes+xml", ".comments+xml"};
  return type.starts_with("application/vnd.openxmlformats-officedocument.wordprocessingml.") &&
         std::any_of(kStoryEndings.begin(), kStoryEndings.end(),
                     [type](std::string_view ending) { return type.ends_with(ending); });
}

}  // namespace

std::string FieldsAsResults(std::string_view partXml, std::string_view partName) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(partXml.data(), partXml.size(), kParseOptions);
  if (!parsed) throw MalformedXml(partName, parsed.description(), parsed.offset);
  std::vector<pugi::xml_node> content;
  CollectRunContent(doc, content);
  const std::optional<std::vector<bool>> kept = FieldsKept(content);
  // Unpaired field characters leave the part wholly as it was, its simple fields included, since
  // it is unclear where an instruction ends.
  if (!kept) return std::string(partXml);

  const std::vector<pugi::xml_node> hidden = HiddenContent(content, *kept);
  RemoveAll(hidden);
  // Simple fields are collected only after the removal, so that no handle points at a deleted
  // node.
  const bool unwrapped = UnwrapSimpleFields(doc);
  if (hidden.empty() && !unwrapped) return std::string(partXml);
  std::string text;
  StringWriter out(text);
  // The declaration was parsed as a node and is written with the tree; the flag keeps pugixml from
  // adding one to a part that had none.
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration);
  return text;
}

std::string PackageWithFieldsAsResults(std::string_view docx) {
  Package package = Package::FromZip(docx);
  const ContentTypes types = ContentTypes::Parse(*package.Find("[Content_Types].xml"));
  for (const std::string& name : package.Names()) {
    // Parts are chosen by their declared content type, so a header or footer is found whatever its
    // name.
    if (!IsStoryType(types.TypeOf(name))) continue;
    const std::string& xml = *package.Find(name);
    std::string flat = FieldsAsResults(xml, name);
    if (flat != xml) package.Put(name, std::move(flat));
  }
  return package.ToZip();
}

}  // namespace vexil::docx
