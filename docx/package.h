// An OPC package: named parts in a stable order, with the content types and the relationships
// that tie them together. Part names carry no leading '/' ("word/document.xml"). Part data is
// shared between copies of a package and never changed in place, so copying a package is cheap.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vexil::docx {

// A package that cannot be read: not a zip, a missing or malformed part. The text names the
// part and what is wrong.
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The error for a part that is not well-formed XML, as the parser reports it:
// "PART: malformed XML (DESCRIPTION at offset N)".
[[nodiscard]] PackageError MalformedXml(std::string_view partName, std::string_view description,
                                        std::ptrdiff_t offset);

class Package {
 public:
  static Package FromZip(std::string_view bytes);
  std::string ToZip() const;  // "[Content_Types].xml" first, then the parts in order

  bool Has(std::string_view name) const;
  // nullptr when absent.
  const std::string* Find(std::string_view name) const;
  std::shared_ptr<const std::string> Share(std::string_view name) const;
  // Replaces the part of that name in place, or adds it at the end.
  void Put(std::string_view name, std::string data);
  void Put(std::string_view name, std::shared_ptr<const std::string> data);
  void Remove(std::string_view name);
  std::vector<std::string> Names() const;

 private:
  struct Part {
    std::string name;
    std::shared_ptr<const std::string> data;
  };
  std::vector<Part> parts_;
  std::unordered_map<std::string, size_t> index_;
};

// "[Content_Types].xml": defaults by extension and overrides by part name. Part names compare
// without regard to ASCII case, as OPC's part names do.
class ContentTypes {
 public:
  static ContentTypes Parse(std::string_view xml);  // throws PackageError
  std::string Serialize() const;
  std::string TypeOf(std::string_view partName) const;  // "" when unknown
  void SetOverride(std::string_view partName, std::string_view type);
  void SetDefault(std::string_view extension, std::string_view type);

 private:
  void AddOverride(std::string name, std::string_view type);

  std::vector<std::pair<std::string, std::string>> defaults_;   // extension (lower case), type
  std::vector<std::pair<std::string, std::string>> overrides_;  // part name without '/', type
  // Lower-case part name to its first override: a document gathered from thousands of pages has
  // as many footer parts.
  std::unordered_map<std::string, size_t> overrideIndex_;
};

struct Relationship {
  std::string id;
  std::string type;
  std::string target;
  bool external = false;
};

// The relationships of one source part ("word/_rels/document.xml.rels").
class Relationships {
 public:
  static Relationships Parse(std::string_view xml);  // throws PackageError
  std::string Serialize() const;
  const Relationship* Find(std::string_view id) const;
  const Relationship* FindByType(std::string_view typeSuffix) const;  // type ending with the suffix
  // Adds a relationship with a fresh id ("rIdN") and returns the id.
  enum class Target { kInternal, kExternal };  // a part of the package, or outside it
  std::string Add(std::string_view type, std::string_view target, Target mode);
  // Adds a relationship under its own id (which must be free).
  void AddWithId(Relationship relationship);
  const std::vector<Relationship>& All() const { return items_; }

 private:
  void Append(Relationship relationship);

  std::vector<Relationship> items_;
  std::unordered_map<std::string, size_t> byId_;  // id to its first relationship
  int nextNumber_ = 1;
};

namespace detail {
// "word/_rels/document.xml.rels" for "word/document.xml".
std::string RelationshipsPartOf(std::string_view partName);
// The part a relative target of sourcePart names ("media/a.png" from "word/document.xml" gives
// "word/media/a.png"); absolute targets start at the package root.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target);
// The target text that names partName from sourcePart's folder.
std::string RelativeTarget(std::string_view sourcePart, std::string_view partName);
}  // namespace detail

}  // namespace vexil::docx
