// The style part of one open document, parsed when first asked for and shared with clipboard
// snapshots until it changes.
//
// Contract: the sheet Get returns stays valid until Mutable or Replace; Mutable copies a sheet a
// snapshot shares before handing it out, so a snapshot never sees a change. What they throw is
// said at each. The part's relationship and content type are the document's to write: Mutable
// says when it made a sheet where the package had none.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "docx/package.h"

namespace vexil::docx::detail {

// The parsed style part: shared read-only by clipboard snapshots, copied before a change.
struct StyleSheet {
  pugi::xml_document xml;
  std::unordered_map<std::string, pugi::xml_node> byId;
  static std::shared_ptr<StyleSheet> Parse(std::string_view xml);  // throws PackageError
  std::shared_ptr<StyleSheet> Clone() const;
  void Reindex();
};

class StyleCache {
 public:
  // The style part's name: the target of the main part's styles relationship, else
  // word/styles.xml.
  [[nodiscard]] static std::string PartName(const std::string& mainPart, const Relationships& mainRels);
  // The sheet; null when the package has no such part. Parsed on first use: throws PackageError
  // when the part is not well-formed or its root is not w:styles.
  const std::shared_ptr<StyleSheet>& Get(const Package& package, const std::string& partName);
  // The sheet to change, as Get throws; `created` tells that there was none and an empty one was
  // made. From now on the document saves this sheet in place of the package's part.
  StyleSheet* Mutable(const Package& package, const std::string& partName, bool& created);
  // Another sheet in place of this one, saved from now on; as Mutable.
  void Replace(const Package& package, const std::string& partName, std::shared_ptr<StyleSheet> sheet,
               bool& created);
  // The sheet to save in place of the package's part: null unless it was changed.
  [[nodiscard]] const StyleSheet* Changed() const { return changed_ ? sheet_.get() : nullptr; }

 private:
  std::shared_ptr<StyleSheet> sheet_;
  bool loaded_ = false;
  bool changed_ = false;
};

}  // namespace vexil::docx::detail
