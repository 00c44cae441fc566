// The estimate reader: simdjson's on-demand parser over the whole text, one pass in text order.
//
// Every value is consumed (unknown fields too), so a malformed part anywhere fails the parse.
// simdjson says that a text is malformed; the strict scanner of json_syntax.h then says where.
// Type errors and unknown kinds are found here, at the position of the offending token.
#include <simdjson.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>

#include "estimate/entries.h"
#include "estimate/estimate.h"
#include "estimate/json_syntax.h"
#include "estimate/text_position.h"

namespace vexil::estimate {
namespace {

namespace od = simdjson::ondemand;

// A fault this reader found itself, at a byte offset.
struct ReadFault {
  size_t offset;
  std::string message;
};

// simdjson refused the text at (or after) this offset.
struct JsonFault {
  simdjson::error_code code;
  size_t offset;
};

enum class Field {
  kKind, kName, kRemark, kTotal, kFees, kChildren, kKey, kCode, kUnit, kQuantity, kUnitPrice,
  kAmount, kFeeLines, kChildCount, kDisplayName, kManagementFeeBasis, kLabourCost, kMaterialCost,
  kMachineCost, kManagementFee, kProfit, kResources, kRate, kPrice, kSum, kFeeCode, kFeeName,
  kFeeBasis, kInfo, kRoot, kUnknown
};

// A short scan, lengths compared first: quicker than hashing for thirty names, and it runs for
// every field of a large estimate.
Field FieldOf(std::string_view key) {
  struct Known {
    std::string_view name;
    Field field;
  };
  static constexpr Known kFields[] = {
      {"kind", Field::kKind}, {"name", Field::kName}, {"remark", Field::kRemark},
      {"total", Field::kTotal}, {"fees", Field::kFees}, {"children", Field::kChildren},
      {"key", Field::kKey}, {"code", Field::kCode}, {"unit", Field::kUnit},
      {"quantity", Field::kQuantity}, {"unitPrice", Field::kUnitPrice},
      {"amount", Field::kAmount}, {"feeLines", Field::kFeeLines},
      {"childCount", Field::kChildCount}, {"displayName", Field::kDisplayName},
      {"managementFeeBasis", Field::kManagementFeeBasis}, {"labourCost", Field::kLabourCost},
      {"materialCost", Field::kMaterialCost}, {"machineCost", Field::kMachineCost},
      {"managementFee", Field::kManagementFee}, {"profit", Field::kProfit},
      {"resources", Field::kResources}, {"rate", Field::kRate}, {"price", Field::kPrice},
      {"sum", Field::kSum}, {"feeCode", Field::kFeeCode}, {"feeName", Field::kFeeName},
      {"feeBasis", Field::kFeeBasis}, {"info", Field::kInfo}, {"root", Field::kRoot},
  };
  for (const Known& known : kFields) {
    if (known.name.size() == key.size() && known.name == key) return known.field;
  }
  return Field::kUnknown;
}

const char* TypeName(od::json_type type) {
  switch (type) {
    case od::json_type::array: return "an array";
    case od::json_type::object: return "an object";
    case od::json_type::number: return "a number";
    case od::json_type::string: return "a text";
    case od::json_type::boolean: return "true or false";
    case od::json_type::null: return "null";
  }
  return "an unknown value";
}

const char* KindName(int32_t kind) {
  switch (kind) {
    case host::kGroup: return "a group";
    case host::kBill: return "a bill item";
    case host::kQuota: return "a quota item";
    case host::kMaterial: return "a material entry";
  }
  return "an entry of another kind";
}

class Reader {
 public:
  explicit Reader(const simdjson::padded_string& text) : text_(text) {}

  Ref<Document> Read() {
    od::parser parser;
    od::document doc;
    Check(parser.iterate(text_).get(doc), 0);
    const size_t at = FirstTokenOffset();
    od::json_type type;
    Check(doc.type().get(type), at);
    if (type != od::json_type::object) {
      Fail(at, std::string("expected the estimate as an object, found ") + TypeName(type));
    }
    od::object top;
    Check(doc.get_object().get(top), at);
    Depth depth(*this, at);
    Ref<Document> result(new Document);
    uint64_t seen = 0;
    for (auto member : top) {
      od::field field;
      Check(std::move(member).get(field), at);
      const Field id = KeyOf(field, seen);
      od::value& value = field.value();
      if (id == Field::kInfo) {
        ReadInfo(value, *result->info);
      } else if (id == Field::kRoot) {
        result->root = ReadRoot(value);
      } else {
        Skip(value);
      }
    }
    const char* rest = nullptr;
    if (doc.current_location().get(rest) == simdjson::SUCCESS) {
      Check(simdjson::TRAILING_CONTENT, OffsetOf(rest));
    }
    return result;
  }

 private:
  // Keeps the nesting count while a container is read.
  class Depth {
   public:
    Depth(Reader& reader, size_t at) : reader_(reader) {
      if (++reader_.depth_ > kMaxNestingDepth) {
        reader_.Fail(at, "nesting deeper than " + std::to_string(kMaxNestingDepth) + " levels");
      }
    }
    ~Depth() { --reader_.depth_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

   private:
    Reader& reader_;
  };

  [[noreturn]] void Fail(size_t offset, std::string message) {
    throw ReadFault{offset, std::move(message)};
  }
  void Check(simdjson::error_code code, size_t offset) {
    if (code != simdjson::SUCCESS) throw JsonFault{code, offset};
  }
  size_t OffsetOf(const char* p) const { return static_cast<size_t>(p - text_.data()); }
  size_t OffsetOf(od::value& value) { return OffsetOf(value.raw_json_token().data()); }
  size_t FirstTokenOffset() const {
    size_t i = 0;
    while (i < text_.size() && std::strchr(" \t\r\n", text_.data()[i]) != nullptr) ++i;
    return i;
  }

  // The field's key as a known field; a known key given twice in one object is an error.
  Field KeyOf(od::field& field, uint64_t& seen) {
    const size_t at = OffsetOf(field.key().raw()) - 1;  // the opening quote
    std::string_view key;
    Check(field.unescaped_key().get(key), at);
    const Field id = FieldOf(key);
    if (id == Field::kUnknown) return id;
    const uint64_t bit = uint64_t{1} << static_cast<int>(id);
    if (seen & bit) Fail(at, "duplicate field \"" + std::string(key) + "\"");
    seen |= bit;
    return id;
  }

  // The value's type; null counts as a missing value, consumed here.
  std::optional<od::json_type> TypeOf(od::value& value, size_t at) {
    od::json_type type;
    Check(value.type().get(type), at);
    if (type != od::json_type::null) return type;
    bool isNull = false;
    Check(value.is_null().get(isNull), at);
    return std::nullopt;
  }

  void Expect(od::json_type want, od::json_type found, std::string_view field, size_t at) {
    if (found == want) return;
    Fail(at, std::string("expected ") + TypeName(want) + " for \"" + std::string(field) +
                 "\", found " + TypeName(found));
  }

  // The common case first: a value of the expected type. Only a refused one is looked at again
  // (simdjson leaves a value of another type unconsumed).
  double Number(od::value& value, std::string_view field) {
    const size_t at = OffsetOf(value);
    double number = 0;
    const simdjson::error_code error = value.get_double().get(number);
    if (error != simdjson::INCORRECT_TYPE) {
      Check(error, at);
      return number;
    }
    const auto type = TypeOf(value, at);
    if (!type) return 0;
    Expect(od::json_type::number, *type, field, at);
    Check(error, at);
    return 0;
  }

  int32_t Integer(od::value& value, std::string_view field) {
    const size_t at = OffsetOf(value);
    const auto type = TypeOf(value, at);
    if (!type) return 0;
    Expect(od::json_type::number, *type, field, at);
    std::string_view token = value.raw_json_token();
    token = token.substr(0, token.find_first_of(" \t\r\n,}]"));
    double number = 0;
    Check(value.get_double().get(number), at);
    if (number == std::trunc(number) && !(number >= INT32_MIN && number <= INT32_MAX)) {
      Fail(at, "expected an integer from -2147483648 to 2147483647 for \"" + std::string(field) + "\", found " +
                   std::string(token));
    }
    if (!(number >= INT32_MIN && number <= INT32_MAX) || number != static_cast<int32_t>(number)) {
      Fail(at, "expected an integer for \"" + std::string(field) + "\", found " + std::string(token));
    }
    return static_cast<int32_t>(number);
  }

  std::string Text(od::value& value, std::string_view field) {
    const size_t at = OffsetOf(value);
    std::string_view text;
    const simdjson::error_code error = value.get_string().get(text);
    if (error != simdjson::INCORRECT_TYPE) {
      Check(error, at);
      return std::string(text);
    }
    const auto type = TypeOf(value, at);
    if (!type) return {};
    Expect(od::json_type::string, *type, field, at);
    Check(error, at);
    return {};
  }

  // Opens an object value; false when it is null.
  bool OpenObject(od::value& value, std::string_view field, od::object& object, size_t& at) {
    at = OffsetOf(value);
    const auto type = TypeOf(value, at);
    if (!type) return false;
    Expect(od::json_type::object, *type, field, at);
    Check(value.get_object().get(object), at);
    return true;
  }

  bool OpenArray(od::value& value, std::string_view field, od::array& array, size_t& at) {
    at = OffsetOf(value);
    const auto type = TypeOf(value, at);
    if (!type) return false;
    Expect(od::json_type::array, *type, field, at);
    Check(value.get_array().get(array), at);
    return true;
  }

  // Reads a value nobody asked for, so that it must still be well-formed.
  void Skip(od::value& value) {
    const size_t at = OffsetOf(value);
    od::json_type type;
    Check(value.type().get(type), at);
    switch (type) {
      case od::json_type::object: {
        od::object object;
        Check(value.get_object().get(object), at);
        Depth depth(*this, at);
        for (auto member : object) {
          od::field field;
          Check(std::move(member).get(field), at);
          std::string_view key;
          Check(field.unescaped_key().get(key), at);
          Skip(field.value());
        }
        return;
      }
      case od::json_type::array: {
        od::array array;
        Check(value.get_array().get(array), at);
        Depth depth(*this, at);
        for (auto element : array) {
          od::value item;
          Check(std::move(element).get(item), at);
          Skip(item);
        }
        return;
      }
      case od::json_type::number: {
        double number;
        Check(value.get_double().get(number), at);
        return;
      }
      case od::json_type::string: {
        std::string_view text;
        Check(value.get_string().get(text), at);
        return;
      }
      case od::json_type::boolean: {
        bool flag;
        Check(value.get_bool().get(flag), at);
        return;
      }
      case od::json_type::null: {
        bool isNull;
        Check(value.is_null().get(isNull), at);
        return;
      }
    }
  }

  void ReadInfo(od::value& value, Info& info) {
    od::object object;
    size_t at = 0;
    if (!OpenObject(value, "info", object, at)) return;
    Depth depth(*this, at);
    for (auto member : object) {
      od::field field;
      Check(std::move(member).get(field), at);
      const size_t keyAt = OffsetOf(field.key().raw()) - 1;
      std::string_view caption;
      Check(field.unescaped_key().get(caption), keyAt);
      std::string key(caption);
      std::string text = Text(field.value(), key);
      if (!info.values.emplace(key, std::move(text)).second) {
        Fail(keyAt, "duplicate field \"" + key + "\"");
      }
    }
  }

  void ReadFees(od::value& value, host::Fees& fees) {
    od::object object;
    size_t at = 0;
    if (!OpenObject(value, "fees", object, at)) return;
    Depth depth(*this, at);
    for (auto member : object) {
      od::field field;
      Check(std::move(member).get(field), at);
      const size_t keyAt = OffsetOf(field.key().raw()) - 1;
      std::string_view codeView;
      Check(field.unescaped_key().get(codeView), keyAt);
      std::string code(codeView);
      if (fees.Exists(code)) Fail(keyAt, "duplicate field \"" + code + "\"");
      od::value& amount = field.value();
      const size_t amountAt = OffsetOf(amount);
      const auto type = TypeOf(amount, amountAt);
      if (!type) {
        fees.Set(std::move(code), automation::Variant());
      } else if (*type == od::json_type::number) {
        double number = 0;
        Check(amount.get_double().get(number), amountAt);
        fees.Set(std::move(code), automation::Variant(number));
      } else if (*type == od::json_type::string) {
        std::string_view text;
        Check(amount.get_string().get(text), amountAt);
        fees.Set(std::move(code), automation::Variant(text));
      } else {
        Fail(amountAt, "expected a number or a text for fee \"" + code + "\", found " + TypeName(*type));
      }
    }
  }

  // Calls read(element) for each element of an array field.
  template <class ReadElement>
  void ForEachElement(od::value& value, std::string_view field, ReadElement read) {
    od::array array;
    size_t at = 0;
    if (!OpenArray(value, field, array, at)) return;
    Depth depth(*this, at);
    for (auto element : array) {
      od::value item;
      Check(std::move(element).get(item), at);
      read(item);
    }
  }

  // Reads {fields...} of a record: read(id, value, key) for each known field, unknown ones skipped.
  template <class ReadField>
  void ForEachField(od::value& value, std::string_view what, ReadField read) {
    od::object object;
    size_t at = 0;
    if (!OpenObject(value, what, object, at)) return;
    Depth depth(*this, at);
    uint64_t seen = 0;
    for (auto member : object) {
      od::field field;
      Check(std::move(member).get(field), at);
      const Field id = KeyOf(field, seen);
      if (!read(id, field.value())) Skip(field.value());
    }
  }

  // Fee lines repeat the same few rates on every entry, and nothing changes them once read: equal
  // lines share one object, which keeps a large estimate's memory down.
  void ReadFeeLines(od::value& value, VectorList<host::DetailLine>& list) {
    ForEachElement(value, "feeLines", [&](od::value& item) {
      struct {
        std::string fee_code, fee_name, fee_basis;
        double rate = 0;
      } read;
      ForEachField(item, "feeLines", [&](Field id, od::value& v) {
        switch (id) {
          case Field::kFeeCode: read.fee_code = Text(v, "feeCode"); return true;
          case Field::kFeeName: read.fee_name = Text(v, "feeName"); return true;
          case Field::kFeeBasis: read.fee_basis = Text(v, "feeBasis"); return true;
          case Field::kRate: read.rate = Number(v, "rate"); return true;
          default: return false;
        }
      });
      std::string identity = read.fee_code;
      identity.append(1, '\0').append(read.fee_name).append(1, '\0').append(read.fee_basis).append(1, '\0');
      const auto rateBits = std::bit_cast<uint64_t>(read.rate);
      identity.append(reinterpret_cast<const char*>(&rateBits), sizeof rateBits);
      Ref<FeeLine>& shared = feeLines_[identity];
      if (!shared) {
        shared = Ref<FeeLine>(new FeeLine);
        shared->fee_code = std::move(read.fee_code);
        shared->fee_name = std::move(read.fee_name);
        shared->fee_basis = std::move(read.fee_basis);
        shared->rate = read.rate;
      }
      list.items.push_back(shared);
    });
  }

  void ReadResources(od::value& value, VectorList<host::ResourceItem>& list) {
    ForEachElement(value, "resources", [&](od::value& item) {
      Ref<Resource> resource(new Resource);
      ForEachField(item, "resources", [&](Field id, od::value& v) {
        switch (id) {
          case Field::kKind: resource->kind = Integer(v, "kind"); return true;
          case Field::kName: resource->name = Text(v, "name"); return true;
          case Field::kUnit: resource->unit = Text(v, "unit"); return true;
          case Field::kPrice: resource->price = Number(v, "price"); return true;
          case Field::kAmount: resource->amount = Number(v, "amount"); return true;
          case Field::kRate: resource->rate = Number(v, "rate"); return true;
          case Field::kSum: resource->sum = Number(v, "sum"); return true;
          default: return false;
        }
      });
      list.items.push_back(std::move(resource));
    });
  }

  void ReadChildren(od::value& value, std::vector<Ref<host::TreeEntry>>& children) {
    ForEachElement(value, "children", [&](od::value& item) { children.push_back(ReadEntry(item)); });
  }

  Ref<Group> ReadRoot(od::value& value) {
    const size_t at = OffsetOf(value);
    Ref<host::TreeEntry> entry = ReadEntry(value, /*mustBeGroup=*/true, at);
    return entry ? Ref<Group>(static_cast<Group*>(entry.get())) : Ref<Group>(new Group);
  }

  // The entry's kind: a kind name or an integer.
  int32_t ReadKind(od::value& value) {
    const size_t at = OffsetOf(value);
    od::json_type type;
    Check(value.type().get(type), at);
    if (type == od::json_type::number) return Integer(value, "kind");
    if (type != od::json_type::string) Expect(od::json_type::string, type, "kind", at);
    std::string_view name;
    Check(value.get_string().get(name), at);
    if (name == "group") return host::kGroup;
    if (name == "bill") return host::kBill;
    if (name == "quota") return host::kQuota;
    if (name == "material") return host::kMaterial;
    Fail(at, "unknown kind \"" + std::string(name) +
                 "\": expected \"group\", \"bill\", \"quota\", \"material\" or an integer");
  }

  Ref<host::TreeEntry> ReadEntry(od::value& value) {
    return ReadEntry(value, /*mustBeGroup=*/false, OffsetOf(value));
  }

  // Nothing for null in the root's place.
  Ref<host::TreeEntry> ReadEntry(od::value& value, bool mustBeGroup, size_t at) {
    const auto type = TypeOf(value, at);
    if (!type) {
      if (mustBeGroup) return nullptr;
      Fail(at, "expected an entry (an object), found null");
    }
    if (*type != od::json_type::object) {
      Fail(at, std::string("expected an entry (an object), found ") + TypeName(*type));
    }
    od::object object;
    Check(value.get_object().get(object), at);
    Depth depth(*this, at);

    // The kind decides what the other fields mean, wherever it stands.
    od::value kindValue;
    const simdjson::error_code found = object.find_field_unordered("kind").get(kindValue);
    if (found == simdjson::NO_SUCH_FIELD) Fail(at, "entry without \"kind\"");
    Check(found, at);
    const size_t kindAt = OffsetOf(kindValue);
    const int32_t kind = ReadKind(kindValue);
    if (mustBeGroup && kind != host::kGroup) {
      Fail(kindAt, std::string("expected the root to be a group, found ") + KindName(kind));
    }
    bool rewound = false;
    Check(object.reset().get(rewound), at);

    switch (kind) {
      case host::kGroup: return ReadGroup(object, at);
      case host::kBill: return ReadBill(object, at);
      case host::kQuota: return ReadQuota(object, at);
      case host::kMaterial: return ReadMaterial(object, at);
      default: return ReadOther(object, at, kind);
    }
  }

  // read(id, value) for each field of an entry already opened; "kind" is read already.
  template <class ReadField>
  void ForEachEntryField(od::object& object, size_t at, ReadField read) {
    uint64_t seen = 0;
    for (auto member : object) {
      od::field field;
      Check(std::move(member).get(field), at);
      const Field id = KeyOf(field, seen);
      if (id == Field::kKind) {
        Skip(field.value());
        continue;
      }
      if (!read(id, field.value())) Skip(field.value());
    }
  }

  Ref<host::TreeEntry> ReadGroup(od::object& object, size_t at) {
    Ref<Group> group(new Group);
    ForEachEntryField(object, at, [&](Field id, od::value& v) {
      switch (id) {
        case Field::kName: group->name = Text(v, "name"); return true;
        case Field::kRemark: group->remark = Text(v, "remark"); return true;
        case Field::kTotal: group->total = Number(v, "total"); return true;
        case Field::kFees: ReadFees(v, *group->fees); return true;
        case Field::kChildren: ReadChildren(v, group->children); return true;
        default: return false;
      }
    });
    return group;
  }

  Ref<host::TreeEntry> ReadBill(od::object& object, size_t at) {
    Ref<Bill> bill(new Bill);
    std::optional<int32_t> childCount;
    ForEachEntryField(object, at, [&](Field id, od::value& v) {
      switch (id) {
        case Field::kKey: bill->key = Text(v, "key"); return true;
        case Field::kCode: bill->code = Text(v, "code"); return true;
        case Field::kName: bill->name = Text(v, "name"); return true;
        case Field::kUnit: bill->unit = Text(v, "unit"); return true;
        case Field::kQuantity: bill->quantity = Number(v, "quantity"); return true;
        case Field::kUnitPrice: bill->unit_price = Number(v, "unitPrice"); return true;
        case Field::kAmount: bill->amount = Number(v, "amount"); return true;
        case Field::kFeeLines: ReadFeeLines(v, *bill->fee_lines); return true;
        case Field::kChildren: ReadChildren(v, bill->children); return true;
        case Field::kChildCount: {
          const size_t countAt = OffsetOf(v);
          if (TypeOf(v, countAt)) {
            childCount = Integer(v, "childCount");
          }
          return true;
        }
        default: return false;
      }
    });
    if (childCount) {
      bill->child_count = *childCount;
    } else {
      for (const auto& child : bill->children) {
        const int32_t kind = child->Kind();
        if (kind == host::kQuota || kind == host::kMaterial) ++bill->child_count;
      }
    }
    return bill;
  }

  Ref<host::TreeEntry> ReadQuota(od::object& object, size_t at) {
    Ref<Quota> quota(new Quota);
    ForEachEntryField(object, at, [&](Field id, od::value& v) {
      switch (id) {
        case Field::kCode: quota->code = Text(v, "code"); return true;
        case Field::kName: quota->name = Text(v, "name"); return true;
        case Field::kDisplayName: quota->display_name = Text(v, "displayName"); return true;
        case Field::kUnit: quota->unit = Text(v, "unit"); return true;
        case Field::kManagementFeeBasis:
          quota->management_fee_basis = Text(v, "managementFeeBasis");
          return true;
        case Field::kQuantity: quota->quantity = Number(v, "quantity"); return true;
        case Field::kUnitPrice: quota->unit_price = Number(v, "unitPrice"); return true;
        case Field::kAmount: quota->amount = Number(v, "amount"); return true;
        case Field::kLabourCost: quota->labour_cost = Number(v, "labourCost"); return true;
        case Field::kMaterialCost: quota->material_cost = Number(v, "materialCost"); return true;
        case Field::kMachineCost: quota->machine_cost = Number(v, "machineCost"); return true;
        case Field::kManagementFee: quota->management_fee = Number(v, "managementFee"); return true;
        case Field::kProfit: quota->profit = Number(v, "profit"); return true;
        case Field::kFees: ReadFees(v, *quota->fees); return true;
        case Field::kFeeLines: ReadFeeLines(v, *quota->fee_lines); return true;
        case Field::kResources: ReadResources(v, *quota->resources); return true;
        default: return false;
      }
    });
    return quota;
  }

  Ref<host::TreeEntry> ReadMaterial(od::object& object, size_t at) {
    Ref<Material> material(new Material);
    ForEachEntryField(object, at, [&](Field id, od::value& v) {
      switch (id) {
        case Field::kCode: material->code = Text(v, "code"); return true;
        case Field::kName: material->name = Text(v, "name"); return true;
        case Field::kUnit: material->unit = Text(v, "unit"); return true;
        case Field::kQuantity: material->quantity = Number(v, "quantity"); return true;
        case Field::kUnitPrice: material->unit_price = Number(v, "unitPrice"); return true;
        case Field::kAmount: material->amount = Number(v, "amount"); return true;
        case Field::kMaterialCost: material->material_cost = Number(v, "materialCost"); return true;
        case Field::kRate: material->rate = Number(v, "rate"); return true;
        case Field::kProfit: material->profit = Number(v, "profit"); return true;
        case Field::kFees: ReadFees(v, *material->fees); return true;
        default: return false;
      }
    });
    return material;
  }

  Ref<host::TreeEntry> ReadOther(od::object& object, size_t at, int32_t kind) {
    Ref<OtherEntry> entry(new OtherEntry);
    entry->kind = kind;
    ForEachEntryField(object, at, [&](Field id, od::value& v) {
      if (id != Field::kName) return false;
      entry->name = Text(v, "name");
      return true;
    });
    return entry;
  }

  const simdjson::padded_string& text_;
  int depth_ = 0;
  std::unordered_map<std::string, Ref<FeeLine>> feeLines_;
};

// The text without a leading UTF-8 byte order mark, which editors on Windows like to write.
std::string_view WithoutByteOrderMark(std::string_view json) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return json.substr(0, 3) == kMark ? json.substr(3) : json;
}

Ref<host::ProjectDoc> ParsePadded(const simdjson::padded_string& text, std::string_view sourceName) {
  const std::string_view json(text.data(), text.size());
  auto error = [&](size_t offset, std::string message) {
    const TextPosition position = PositionOf(json, offset);
    return EstimateError(std::string(sourceName), position.line, position.column, std::move(message));
  };
  try {
    return Reader(text).Read();
  } catch (const ReadFault& fault) {
    // A malformed token where a value of another type was expected is first of all malformed.
    auto syntax = FindSyntaxFault(json, kMaxNestingDepth);
    if (syntax && syntax->offset <= fault.offset) throw error(syntax->offset, syntax->message);
    throw error(fault.offset, fault.message);
  } catch (const JsonFault& fault) {
    if (auto syntax = FindSyntaxFault(json, kMaxNestingDepth)) throw error(syntax->offset, syntax->message);
    throw error(fault.offset, fault.code == simdjson::NUMBER_ERROR
                                  ? "number out of range or malformed"
                                  : simdjson::error_message(fault.code));
  }
}

}  // namespace

Ref<host::ProjectDoc> ParseEstimate(std::string_view json, std::string_view sourceName) {
  return ParsePadded(simdjson::padded_string(WithoutByteOrderMark(json)), sourceName);
}

Ref<host::ProjectDoc> LoadEstimate(const std::filesystem::path& path) {
  const std::string name = path.string();
  auto unreadable = [&](const std::string& why) { return EstimateError(name, 1, 1, why); };
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw unreadable("cannot read the estimate: it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw unreadable(std::string("cannot open the estimate: ") + std::strerror(errno));

  // A pipe or a device has no size: read it as it comes.
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw unreadable("cannot read the estimate");
    return ParseEstimate(text, name);
  }
  const auto size = static_cast<size_t>(std::filesystem::file_size(path, ec));
  if (ec) throw unreadable("cannot read the estimate: " + ec.message());
  simdjson::padded_string text(size);
  if (!in.read(text.data(), static_cast<std::streamsize>(size))) {
    throw unreadable("cannot read the estimate");
  }
  if (std::string_view(text.data(), text.size()).substr(0, 3) == "\xEF\xBB\xBF") {
    return ParseEstimate(std::string_view(text.data(), text.size()), name);
  }
  return ParsePadded(text, name);
}

}  // namespace vexil::estimate
