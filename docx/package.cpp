/*
 * Turns zip bytes into an ordered set of parts and back, and reads and writes the two kinds of XML
 * part that describe them. Package keeps a vector for order and a map from name to position for
 * lookup, and the two must change together. ContentTypes and Relationships are built by Parse,
 * edited in memory and turned back into text by Serialize; neither touches a Package, so an edit
 * reaches the saved file only once that text is Put. Zip and parser failures leave here as
 * PackageError. The path helpers translate between part names and relationship targets.
 */
#include "docx/package.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

#include "docx/zip_archive.h"

namespace vexil::docx {

namespace {

constexpr std::string_view kContentTypesPart = "[Content_Types].xml";

// Lowers ASCII letters for comparing extensions and part names. The lambda takes unsigned char
// because std::tolower is undefined for negative values, which bytes above 127 would be where char
// is signed.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Removes one leading slash at most, so "/word/document.xml" and "word/document.xml" reach the
// same entry in every lookup.
std::string StripSlash(std::string_view name) {
  return std::string(!name.empty() && name.front() == '/' ? name.substr(1) : name);
}

std::string ToXml(const pugi::xml_document& doc) {
  std::ostringstream out;
  out << R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
      << "\n";
  // Printing only the root element keeps the declaration written above as the single one; raw
  // format adds no indentation or line breaks between elements.
  doc.document_element().print(out, "", pugi::format_raw);
  return out.str();
}

void ParseOrThrow(pugi::xml_document& doc, std::string_view xml, std::string_view what) {
  pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
  if (!result) throw MalformedXml(what, result.description(), result.offset);
}

}  // namespace

PackageError MalformedXml(std::string_view partName, std::string_view description, std::ptrdiff_t offset) {
  return PackageError(std::string(partName) + ": malformed XML (" + std::string(description) + " at offset " +
                      std::to_string(offset) + ")");
}

Package Package::FromZip(std::string_view bytes) {
  std::vector<detail::ZipEntry> entries;
  try {
    entries = detail::ReadZip(bytes);
  } catch (const detail::ZipError& e) {
    throw PackageError(e.what());
  }
  Package package;
  for (auto& entry : entries) {
    // Put would silently replace the earlier part, so a repeated name is refused first. Has strips
    // the slash, so "/a.xml" and "a.xml" count as the same part.
    if (package.Has(entry.name)) throw PackageError(entry.name + ": the part occurs twice");
    package.Put(entry.name, std::move(entry.data));
  }
  if (!package.Has(kContentTypesPart)) throw PackageError("[Content_Types].xml is missing");
  return package;
}

std::string Package::ToZip() const {
  std::vector<std::pair<std::string_view, std::string_view>> entries;
  // The entries are views into parts_, which stay valid because nothing changes the package before
  // WriteZip returns.
  if (const std::string* types = Find(kContentTypesPart)) entries.emplace_back(kContentTypesPart, *types);
  for (const Part& part : parts_)
    if (part.name != kContentTypesPart) entries.emplace_back(part.name, *part.data);
  try {
    return detail::WriteZip(entries);
  } catch (const detail::ZipError& e) {
    throw PackageError(e.what());
  }
}

bool Package::Has(std::string_view name) const { return index_.count(StripSlash(name)) != 0; }

// The pointer refers to the current data only: replacing or removing the part may free it. Share
// returns an owning pointer that outlives both. Unlike content type lookups, names here are
// case-sensitive.
const std::string* Package::Find(std::string_view name) const {
  auto it = index_.find(StripSlash(name));
  return it == index_.end() ? nullptr : parts_[it->second].data.get();
}

std::shared_ptr<const std::string> Package::Share(std::string_view name) const {
  auto it = index_.find(StripSlash(name));
  return it == index_.end() ? nullptr : parts_[it->second].data;
}

void Package::Put(std::string_view name, std::string data) {
  Put(name, std::make_shared<const std::string>(std::move(data)));
}

// The data must not be null, since ToZip dereferences it. Replacing swaps the pointer and leaves
// the old string untouched, so copies of the package that share it keep their content.
void Package::Put(std::string_view name, std::shared_ptr<const std::string> data) {
  std::string key = StripSlash(name);
  if (auto it = index_.find(key); it != index_.end()) {
    parts_[it->second].data = std::move(data);
    return;
  }
  // The position is the size before the push, so the index entry has to be made first.
  index_.emplace(key, parts_.size());
  parts_.push_back({key, std::move(data)});
}

void Package::Remove(std::string_view name) {
  auto it = index_.find(StripSlash(name));
  if (it == index_.end()) return;
  // Erasing moves each later part down by one, so the positions in index_ are rebuilt from
  // scratch. A removal therefore costs time in proportion to the number of parts.
  parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(it->second));
  index_.clear();
  for (size_t i = 0; i < parts_.size(); ++i) index_.emplace(parts_[i].name, i);
}

std::vector<std::string> Package::Names() const {
  std::vector<std::string> names;
  for (const Part& part : parts_) names.push_back(part.name);
  return names;
}

// Attributes that are missing read as empty strings rather than raising; only malformed XML or a
// missing Types root does.
ContentTypes ContentTypes::Parse(std::string_view xml) {
  pugi::xml_document doc;
  ParseOrThrow(doc, xml, kContentTypesPart);
  pugi::xml_node types = doc.child("Types");
  if (!types) throw PackageError("[Content_Types].xml: no Types element");
  ContentTypes result;
  for (pugi::xml_node d : types.children("Default"))
    result.defaults_.emplace_back(Lower(d.attribute("Extension").value()),
                                  d.attribute("ContentType").value());
  for (pugi::xml_node o : types.children("Override"))
    result.AddOverride(StripSlash(o.attribute("PartName").value()), o.attribute("ContentType").value());
  return result;
}

std::string ContentTypes::Serialize() const {
  pugi::xml_document doc;
  pugi::xml_node types = doc.append_child("Types");
  types.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/content-types";
  for (const auto& [extension, type] : defaults_) {
    pugi::xml_node d = types.append_child("Default");
    d.append_attribute("Extension") = extension.c_str();
    d.append_attribute("ContentType") = type.c_str();
  }
  for (const auto& [part, type] : overrides_) {
    pugi::xml_node o = types.append_child("Override");
    // Puts back the slash that Parse and SetOverride took off. The temporary string is fine here
    // because pugixml copies the value.
    o.append_attribute("PartName") = ("/" + part).c_str();
    o.append_attribute("ContentType") = type.c_str();
  }
  return ToXml(doc);
}

// An override wins over a default. For "word/media/A.PNG" the override lookup uses
// "word/media/a.png"; failing that, the text after the last dot, "png", is sought among the
// defaults, where the first match counts.
std::string ContentTypes::TypeOf(std::string_view partName) const {
  std::string name = StripSlash(partName);
  if (auto it = overrideIndex_.find(Lower(name)); it != overrideIndex_.end())
    return overrides_[it->second].second;
  auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  std::string extension = Lower(std::string_view(name).substr(dot + 1));
  for (const auto& [ext, type] : defaults_)
    if (ext == extension) return type;
  return {};
}

void ContentTypes::SetOverride(std::string_view partName, std::string_view type) {
  std::string name = StripSlash(partName);
  if (auto it = overrideIndex_.find(Lower(name)); it != overrideIndex_.end()) {
    // Only the type changes: the entry keeps its place and the spelling of the name it was first
    // given.
    overrides_[it->second].second = type;
    return;
  }
  AddOverride(std::move(name), type);
}

void ContentTypes::AddOverride(std::string name, std::string_view type) {
  // emplace leaves an existing key alone, so with duplicate names the first override stays the one
  // found, while both are still serialized. The key must be taken before name is moved from.
  overrideIndex_.emplace(Lower(name), overrides_.size());
  overrides_.emplace_back(std::move(name), type);
}

void ContentTypes::SetDefault(std::string_view extension, std::string_view type) {
  std::string ext = Lower(extension);
  for (auto& [e, t] : defaults_)
    if (e == ext) return;
  defaults_.emplace_back(ext, type);
}

Relationships Relationships::Parse(std::string_view xml) {
  pugi::xml_document doc;
  ParseOrThrow(doc, xml, "relationships");
  Relationships result;
  // Without a Relationships root the loop runs over nothing and the result is empty.
  for (pugi::xml_node r : doc.child("Relationships").children("Relationship")) {
    Relationship rel{r.attribute("Id").value(), r.attribute("Type").value(), r.attribute("Target").value(),
                     std::string_view(r.attribute("TargetMode").value()) == "External"};
    // Keeps nextNumber_ above the numbers already used: after "rId7" and "rId3" it is 8. Ids of
    // another form are kept but do not affect the numbering.
    if (rel.id.rfind("rId", 0) == 0) {
      int number = std::atoi(rel.id.c_str() + 3);
      result.nextNumber_ = std::max(result.nextNumber_, number + 1);
    }
    result.Append(std::move(rel));
  }
  return result;
}

std::string Relationships::Serialize() const {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Relationships");
  root.append_attribute("xmlns") = "http://schemas.openxmlformats.org/package/2006/relationships";
  for (const Relationship& rel : items_) {
    pugi::xml_node r = root.append_child("Relationship");
    r.append_attribute("Id") = rel.id.c_str();
    r.append_attribute("Type") = rel.type.c_str();
    r.append_attribute("Target") = rel.target.c_str();
    if (rel.external) r.append_attribute("TargetMode") = "External";
  }
  return ToXml(doc);
}

// The pointer leads into items_, so adding a relationship may invalidate it.
const Relationship* Relationships::Find(std::string_view id) const {
  auto it = byId_.find(std::string(id));
  return it == byId_.end() ? nullptr : &items_[it->second];
}

// Matching the end of the type lets a caller leave out the namespace in front of it. The first
// match in document order is returned.
const Relationship* Relationships::FindByType(std::string_view typeSuffix) const {
  for (const Relationship& rel : items_)
    if (rel.type.size() >= typeSuffix.size() &&
        std::string_view(rel.type).substr(rel.type.size() - typeSuffix.size()) == typeSuffix)
      return &rel;
  return nullptr;
}

std::string Relationships::Add(std::string_view type, std::string_view target, Target mode) {
  std::string id;
  // The counter moves on even when an id turns out to be taken, so the loop ends at the first free
  // one.
  do id = "rId" + std::to_string(nextNumber_++);
  while (Find(id));
  Append({id, std::string(type), std::string(target), mode == Target::kExternal});
  return id;
}

void Relationships::AddWithId(Relationship relationship) {
  // Reserves the number as Parse does, so that a later Add does not run into this id. It must come
  // before the move empties the id.
  if (relationship.id.rfind("rId", 0) == 0)
    nextNumber_ = std::max(nextNumber_, std::atoi(relationship.id.c_str() + 3) + 1);
  Append(std::move(relationship));
}

void Relationships::Append(Relationship relationship) {
  // The first relationship with a given id stays the one Find returns; the id is read before the
  // relationship is moved.
  byId_.emplace(relationship.id, items_.size());
  items_.push_back(std::move(relationship));
}

namespace detail {

// "word/document.xml" splits into "word/" and "document.xml". An empty name or "/" gives
// "_rels/.rels", the relationships of the package itself.
std::string RelationshipsPartOf(std::string_view partName) {
  std::string name = StripSlash(partName);
  auto slash = name.rfind('/');
  std::string folder = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
  return folder + "_rels/" + file + ".rels";
}

std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
  // An absolute target only loses its slash; "." and ".." inside it are not resolved.
  if (!target.empty() && target.front() == '/') return std::string(target.substr(1));
  std::string source = StripSlash(sourcePart);
  auto slash = source.rfind('/');
  std::vector<std::string> segments;
  std::string folder = slash == std::string::npos ? "" : source.substr(0, slash);
  std::string path = folder.empty() ? std::string(target) : folder + "/" + std::string(target);
  std::stringstream in(path);
  // From "word/document.xml", "../customXml/item1.xml" becomes "word/../customXml/item1.xml"; ".."
  // pops "word", leaving "customXml/item1.xml". A ".." at the root is ignored, so the result
  // cannot climb out of the package.
  for (std::string segment; std::getline(in, segment, '/');) {
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.push_back(segment);
  }
  std::string result;
  for (const auto& s : segments) result += (result.empty() ? "" : "/") + s;
  return result;
}

std::string RelativeTarget(std::string_view sourcePart, std::string_view partName) {
  std::string source = StripSlash(sourcePart);
  std::string part = StripSlash(partName);
  auto slash = source.rfind('/');
  std::string folder = slash == std::string::npos ? "" : source.substr(0, slash + 1);
  // The folder keeps its final slash, so "word/" does not match "words/a.xml". A part outside the
  // folder gets an absolute target instead of a path with "..", and so does every part when the
  // source lies at the root; ResolveTarget reads both forms.
  if (!folder.empty() && part.rfind(folder, 0) == 0) return part.substr(folder.size());
  return "/" + part;
}

}  // namespace detail

}  // namespace vexil::docx
