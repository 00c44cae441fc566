// The estimate reader: simdjson's on-demand parser over the whole text, one pass in text order.
//
// Every value is consumed (unknown fields too), so a malformed part anywhere fails the parse.
// simdjson says that a text is malformed; the strict scanner of json_syntax.h then says where.
// Type errors and unknown kinds are found here, at the position of the offending token.
//
// A large estimate is read on several threads: runs of entries (entry_runs.h) each on a thread
// with a parser of its own, then the rest of the text, with a placeholder where each run stood,
// which takes each run's entries in its place. Any fault on that way and the text is read again
// on one thread, which finds the first fault in text order, as it always has.
#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "estimate/entries.h"
#include "estimate/entry_runs.h"
#include "estimate/estimate.h"
#include "estimate/json_syntax.h"
#include "estimate/nearest_name.h"
#include "estimate/parallel_tasks.h"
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
  kKind,
  kName,
  kRemark,
  kTotal,
  kFees,
  kChildren,
  kKey,
  kCode,
  kUnit,
  kQuantity,
  kUnitPrice,
  kAmount,
  kFeeLines,
  kChildCount,
  kDisplayName,
  kManagementFeeBasis,
  kLabourCost,
  kMaterialCost,
  kMachineCost,
  kManagementFee,
  kProfit,
  kResources,
  kRate,
  kPrice,
  kSum,
  kFeeCode,
  kFeeName,
  kFeeBasis,
  kInfo,
  kRoot,
  kUnknown
};

// Does the raw name (just after its opening quote) read `name` and then end? The known names
// hold no escapes, so equal bytes mean an equal name. Reads at most name.size() + 1 bytes, which
// the parser's padding allows past any position in the text.
template <size_t N>
bool RawNameIs(const char* raw, const char (&name)[N]) {
  return std::memcmp(raw, name, N - 1) == 0 && raw[N - 1] == '"';
}

// The known field a raw name is; kUnknown for any other (or an escaped) name. Every field of a
// large estimate comes through here: the first character picks the few candidates.
Field FieldOfRaw(const char* raw) {
  switch (raw[0]) {
    case 'a':
      if (RawNameIs(raw, "amount")) return Field::kAmount;
      break;
    case 'c':
      if (RawNameIs(raw, "children")) return Field::kChildren;
      if (RawNameIs(raw, "code")) return Field::kCode;
      if (RawNameIs(raw, "childCount")) return Field::kChildCount;
      break;
    case 'd':
      if (RawNameIs(raw, "displayName")) return Field::kDisplayName;
      break;
    case 'f':
      if (RawNameIs(raw, "fees")) return Field::kFees;
      if (RawNameIs(raw, "feeLines")) return Field::kFeeLines;
      if (RawNameIs(raw, "feeCode")) return Field::kFeeCode;
      if (RawNameIs(raw, "feeName")) return Field::kFeeName;
      if (RawNameIs(raw, "feeBasis")) return Field::kFeeBasis;
      break;
    case 'i':
      if (RawNameIs(raw, "info")) return Field::kInfo;
      break;
    case 'k':
      if (RawNameIs(raw, "kind")) return Field::kKind;
      if (RawNameIs(raw, "key")) return Field::kKey;
      break;
    case 'l':
      if (RawNameIs(raw, "labourCost")) return Field::kLabourCost;
      break;
    case 'm':
      if (RawNameIs(raw, "managementFeeBasis")) return Field::kManagementFeeBasis;
      if (RawNameIs(raw, "materialCost")) return Field::kMaterialCost;
      if (RawNameIs(raw, "machineCost")) return Field::kMachineCost;
      if (RawNameIs(raw, "managementFee")) return Field::kManagementFee;
      break;
    case 'n':
      if (RawNameIs(raw, "name")) return Field::kName;
      break;
    case 'p':
      if (RawNameIs(raw, "profit")) return Field::kProfit;
      if (RawNameIs(raw, "price")) return Field::kPrice;
      break;
    case 'q':
      if (RawNameIs(raw, "quantity")) return Field::kQuantity;
      break;
    case 'r':
      if (RawNameIs(raw, "remark")) return Field::kRemark;
      if (RawNameIs(raw, "resources")) return Field::kResources;
      if (RawNameIs(raw, "rate")) return Field::kRate;
      if (RawNameIs(raw, "root")) return Field::kRoot;
      break;
    case 's':
      if (RawNameIs(raw, "sum")) return Field::kSum;
      break;
    case 't':
      if (RawNameIs(raw, "total")) return Field::kTotal;
      break;
    case 'u':
      if (RawNameIs(raw, "unit")) return Field::kUnit;
      if (RawNameIs(raw, "unitPrice")) return Field::kUnitPrice;
      break;
  }
  return Field::kUnknown;
}

// The name of a known field, as the file spells it.
std::string_view NameOf(Field field) {
  switch (field) {
    case Field::kKind: return "kind";
    case Field::kName: return "name";
    case Field::kRemark: return "remark";
    case Field::kTotal: return "total";
    case Field::kFees: return "fees";
    case Field::kChildren: return "children";
    case Field::kKey: return "key";
    case Field::kCode: return "code";
    case Field::kUnit: return "unit";
    case Field::kQuantity: return "quantity";
    case Field::kUnitPrice: return "unitPrice";
    case Field::kAmount: return "amount";
    case Field::kFeeLines: return "feeLines";
    case Field::kChildCount: return "childCount";
    case Field::kDisplayName: return "displayName";
    case Field::kManagementFeeBasis: return "managementFeeBasis";
    case Field::kLabourCost: return "labourCost";
    case Field::kMaterialCost: return "materialCost";
    case Field::kMachineCost: return "machineCost";
    case Field::kManagementFee: return "managementFee";
    case Field::kProfit: return "profit";
    case Field::kResources: return "resources";
    case Field::kRate: return "rate";
    case Field::kPrice: return "price";
    case Field::kSum: return "sum";
    case Field::kFeeCode: return "feeCode";
    case Field::kFeeName: return "feeName";
    case Field::kFeeBasis: return "feeBasis";
    case Field::kInfo: return "info";
    case Field::kRoot: return "root";
    case Field::kUnknown: break;
  }
  return {};
}

// The known field a name is, however it is written (the slow way, for names FieldOfRaw does not
// know: unknown ones, and known ones spelt with escapes).
Field FieldOf(std::string_view name) {
  for (int i = 0; i < static_cast<int>(Field::kUnknown); ++i) {
    const auto field = static_cast<Field>(i);
    if (NameOf(field) == name) return field;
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

// The records of an estimate, as a warning names them, and the fields each one has.
enum class Record { kTop, kGroup, kBill, kQuota, kMaterial, kResource, kFeeLine, kOther };

const char* RecordName(Record record) {
  switch (record) {
    case Record::kTop: return "the estimate";
    case Record::kGroup: return "group";
    case Record::kBill: return "bill item";
    case Record::kQuota: return "quota item";
    case Record::kMaterial: return "material entry";
    case Record::kResource: return "resource";
    case Record::kFeeLine: return "fee line";
    case Record::kOther: break;
  }
  return "entry";
}

std::span<const std::string_view> KnownFields(Record record) {
  static constexpr std::string_view kTop[] = {"info", "root"};
  static constexpr std::string_view kGroup[] = {"kind", "name", "remark", "total", "fees", "children"};
  static constexpr std::string_view kBill[] = {"kind",     "key",      "code",      "name",
                                               "unit",     "quantity", "unitPrice", "amount",
                                               "feeLines", "children", "childCount"};
  static constexpr std::string_view kQuota[] = {
      "kind",          "code",      "name",   "displayName", "unit",         "managementFeeBasis",
      "quantity",      "unitPrice", "amount", "labourCost",  "materialCost", "machineCost",
      "managementFee", "profit",    "fees",   "feeLines",    "resources"};
  static constexpr std::string_view kMaterial[] = {"kind",     "code",      "name",   "unit",
                                                   "quantity", "unitPrice", "amount", "materialCost",
                                                   "rate",     "profit",    "fees"};
  static constexpr std::string_view kResource[] = {"kind", "name", "unit", "price", "amount", "rate", "sum"};
  static constexpr std::string_view kFeeLine[] = {"feeCode", "feeName", "feeBasis", "rate"};
  switch (record) {
    case Record::kTop: return kTop;
    case Record::kGroup: return kGroup;
    case Record::kBill: return kBill;
    case Record::kQuota: return kQuota;
    case Record::kMaterial: return kMaterial;
    case Record::kResource: return kResource;
    case Record::kFeeLine: return kFeeLine;
    case Record::kOther: break;
  }
  return {};
}

// An unknown field found while reading, at a byte offset. Warned once per record and name.
struct UnknownFieldNote {
  size_t offset;
  std::string record;  // the record's kind and the field's name
  std::string message;
};

// The text around the runs of entries read apart: each run in it is a placeholder, "0", whose
// entries the reader takes where it stands. Offsets in it map back to those of the whole text.
class Skeleton {
 public:
  Skeleton(std::string_view text, const std::vector<EntryRun>& runs,
           std::vector<std::vector<Ref<host::TreeEntry>>>& entries)
      : entries_(entries), taken_(runs.size(), false) {
    size_t length = text.size() + runs.size();
    for (const EntryRun& run : runs) length -= run.End() - run.Begin();
    text_ = simdjson::padded_string(length);
    char* out = text_.data();
    size_t from = 0;
    auto copy = [&](size_t to) {
      segments_.push_back({static_cast<size_t>(out - text_.data()), from});
      out = std::copy(text.data() + from, text.data() + to, out);
    };
    for (const EntryRun& run : runs) {
      copy(run.Begin());
      placeholders_.push_back(static_cast<size_t>(out - text_.data()));
      *out++ = '0';
      from = run.End();
    }
    copy(text.size());
  }

  simdjson::padded_string_view Text() const { return text_; }

  // The offset in the whole text of one in this text (outside a placeholder).
  size_t Original(size_t offset) const {
    const auto after = std::upper_bound(segments_.begin(), segments_.end(), offset,
                                        [](size_t at, const Segment& segment) { return at < segment.at; });
    return after[-1].original + (offset - after[-1].at);
  }

  // The entries of the run whose placeholder stands at offset; nullptr when there is none.
  std::vector<Ref<host::TreeEntry>>* Take(size_t offset) {
    const auto found = std::lower_bound(placeholders_.begin(), placeholders_.end(), offset);
    if (found == placeholders_.end() || *found != offset) return nullptr;
    const auto run = static_cast<size_t>(found - placeholders_.begin());
    if (!taken_[run]) ++takenCount_;
    taken_[run] = true;
    return &entries_[run];
  }

  // Were all runs taken in a list of children? Not so when a run stood in a field not read.
  bool AllTaken() const { return takenCount_ == taken_.size(); }

 private:
  struct Segment {
    size_t at;        // where it starts in this text
    size_t original;  // and in the whole text
  };
  simdjson::padded_string text_;
  std::vector<Segment> segments_;
  std::vector<size_t> placeholders_;
  std::vector<std::vector<Ref<host::TreeEntry>>>& entries_;
  std::vector<bool> taken_;
  size_t takenCount_ = 0;
};

class Reader {
 public:
  // skeleton: the text is a Skeleton's, whose runs the reader takes in their places.
  Reader(simdjson::padded_string_view text, const ReadOptions& options, Skeleton* skeleton = nullptr)
      : text_(text),
        unknownFields_(options.unknownFields),
        keepNotes_(options.warnings != nullptr),
        closedKeys_(options.closedKeys),
        skeleton_(skeleton) {}

  // The unknown fields met, in text order (kept only when asked for).
  std::vector<UnknownFieldNote>& Notes() { return notes_; }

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
      const Key key = KeyOf(field, seen);
      od::value& value = field.value();
      if (key.id == Field::kInfo) {
        ReadInfo(value, *result->info);
      } else if (key.id == Field::kRoot) {
        result->root = ReadRoot(value);
      } else {
        Unknown(Record::kTop, key);
        Skip(value);
      }
    }
    const char* rest = nullptr;
    if (doc.current_location().get(rest) == simdjson::SUCCESS) {
      Check(simdjson::TRAILING_CONTENT, OffsetOf(rest));
    }
    return result;
  }

  // The entries of a run, each read where it stands in the text. Each run is read afresh, as if
  // it were the first: its notes are all there, whatever was read before.
  std::vector<Ref<host::TreeEntry>> ReadRun(const EntryRun& run) {
    noted_.clear();
    for (auto& lists : feeLineLists_) lists.clear();
    std::vector<Ref<host::TreeEntry>> entries;
    entries.reserve(run.entries.size());
    for (const EntrySpan& span : run.entries) {
      depth_ = run.depth;
      const size_t room = text_.size() + simdjson::SIMDJSON_PADDING - span.begin;
      od::document doc;
      Check(runParser_.iterate(text_.data() + span.begin, span.end - span.begin, room).get(doc), span.begin);
      od::value value;
      Check(doc.get_value().get(value), span.begin);
      entries.push_back(ReadEntry(value));
      const char* rest = nullptr;
      if (doc.current_location().get(rest) == simdjson::SUCCESS) {
        Check(simdjson::TRAILING_CONTENT, OffsetOf(rest));
      }
    }
    return entries;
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

  [[noreturn]] void Fail(size_t offset, std::string message) { throw ReadFault{offset, std::move(message)}; }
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

  struct Key {
    Field id;
    size_t at;  // the opening quote
    std::string_view text;
  };

  // A field's name. Without escapes it stands in the text as it is (the first pass of the
  // parser has checked the text's strings already); only one with escapes is unescaped.
  std::string_view KeyText(od::field& field, size_t at) {
    const char* raw = field.key().raw();
    const char* end = raw;
    while (*end != '"' && *end != '\\') ++end;
    if (*end == '"') return {raw, static_cast<size_t>(end - raw)};
    std::string_view key;
    Check(field.unescaped_key().get(key), at);
    return key;
  }

  // The field's key as a known field; a known key given twice in one object is an error. A name
  // FieldOfRaw does not know is spelt out (as KeyText reads it) and looked up again: it may be a
  // known one written with escapes.
  Key KeyOf(od::field& field, uint64_t& seen) {
    const char* raw = field.key().raw();
    const size_t at = OffsetOf(raw) - 1;
    Field id = FieldOfRaw(raw);
    if (id == Field::kUnknown) {
      const std::string_view text = KeyText(field, at);
      id = FieldOf(text);
      if (id == Field::kUnknown) return {id, at, text};
    }
    const uint64_t bit = uint64_t{1} << static_cast<int>(id);
    if (seen & bit) Fail(at, "duplicate field \"" + std::string(NameOf(id)) + "\"");
    seen |= bit;
    return {id, at, NameOf(id)};
  }

  // A field the record does not have: an error when unknown fields are refused, otherwise a note
  // the first time the record's kind meets that name.
  void Unknown(Record record, const Key& key) {
    if (record == Record::kOther) return;
    if (unknownFields_ == UnknownFields::kWarn && !keepNotes_) return;
    std::string message = "unknown field \"" + std::string(key.text) + "\" in " + RecordName(record);
    if (const auto nearest = NearestName(key.text, KnownFields(record)))
      message += "; did you mean \"" + std::string(*nearest) + "\"?";
    Note(std::string(1, static_cast<char>('0' + static_cast<int>(record))), key.text, key.at,
         std::move(message));
  }

  // A finding at `at`: an error when unknown names are refused, otherwise a note the first time
  // `kind` meets `name`.
  void Note(std::string kind, std::string_view name, size_t at, std::string message) {
    if (unknownFields_ == UnknownFields::kReject) Fail(at, std::move(message));
    kind += name;
    if (!noted_.insert(kind).second) return;
    notes_.push_back({skeleton_ ? skeleton_->Original(at) : at, std::move(kind), std::move(message)});
  }

  bool ChecksClosedKeys() const {
    return closedKeys_ && (unknownFields_ == UnknownFields::kReject || keepNotes_);
  }

  // A key of a closed set that is not one of its members. With `nearOnly`, only one within reach
  // of a member counts (the set is of those read among others that are not).
  void CheckClosedKey(std::span<const std::string_view> known, std::string_view key, size_t at,
                      const char* kindTag, std::string_view noun, std::string_view place, bool nearOnly) {
    if (std::find(known.begin(), known.end(), key) != known.end()) return;
    const auto nearest = NearestName(key, known);
    if (nearOnly && !nearest) return;
    std::string message =
        "unknown " + std::string(noun) + " \"" + std::string(key) + "\" " + std::string(place);
    if (nearest) message += "; did you mean \"" + std::string(*nearest) + "\"?";
    else message += "; no report reads it";
    Note(kindTag, key, at, std::move(message));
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
    Fail(at, std::string("expected ") + TypeName(want) + " for \"" + std::string(field) + "\", found " +
                 TypeName(found));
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
      Fail(at, "expected an integer from -2147483648 to 2147483647 for \"" + std::string(field) +
                   "\", found " + std::string(token));
    }
    if (!(number >= INT32_MIN && number <= INT32_MAX) || number != static_cast<int32_t>(number)) {
      Fail(at, "expected an integer for \"" + std::string(field) + "\", found " + std::string(token));
    }
    return static_cast<int32_t>(number);
  }

  // The text unescaped in the parser's buffer, valid while this reader reads.
  std::string_view TextView(od::value& value, std::string_view field) {
    const size_t at = OffsetOf(value);
    std::string_view text;
    const simdjson::error_code error = value.get_string().get(text);
    if (error != simdjson::INCORRECT_TYPE) {
      Check(error, at);
      return text;
    }
    const auto type = TypeOf(value, at);
    if (!type) return {};
    Expect(od::json_type::string, *type, field, at);
    Check(error, at);
    return {};
  }

  std::string Text(od::value& value, std::string_view field) { return std::string(TextView(value, field)); }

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
      if (ChecksClosedKeys())
        CheckClosedKey(closedKeys_->captions, key, keyAt, "c", "caption", "in info", true);
      std::string text = Text(field.value(), key);
      if (!info.values.emplace(key, std::move(text)).second) {
        Fail(keyAt, "duplicate field \"" + key + "\"");
      }
    }
  }

  void ReadFees(od::value& value, host::Fees& fees, Record record) {
    od::object object;
    size_t at = 0;
    if (!OpenObject(value, "fees", object, at)) return;
    Depth depth(*this, at);
    // Gathered first, so that the table is allocated once at its size.
    std::vector<host::Fees::Entry>& entries = feeScratch_;
    entries.clear();
    for (auto member : object) {
      od::field field;
      Check(std::move(member).get(field), at);
      const size_t keyAt = OffsetOf(field.key().raw()) - 1;
      const std::string_view code = KeyText(field, keyAt);
      for (const host::Fees::Entry& entry : entries)
        if (entry.first == code) Fail(keyAt, "duplicate field \"" + std::string(code) + "\"");
      // Tables list the codes in one order, mostly that of the set: the code at the same place is
      // tried first.
      if (ChecksClosedKeys()) {
        const std::span<const std::string_view> known = closedKeys_->feeCodes;
        if (entries.size() >= known.size() || known[entries.size()] != code)
          CheckClosedKey(known, code, keyAt, "f", "fee code",
                         std::string("in the fees of ") + RecordName(record), false);
      }
      od::value& amount = field.value();
      const size_t amountAt = OffsetOf(amount);
      double number = 0;
      const simdjson::error_code error = amount.get_double().get(number);
      if (error == simdjson::SUCCESS) {
        entries.emplace_back(std::string(code), automation::Variant(number));
        continue;
      }
      if (error != simdjson::INCORRECT_TYPE) Check(error, amountAt);
      const auto type = TypeOf(amount, amountAt);
      if (!type) {
        entries.emplace_back(std::string(code), automation::Variant());
      } else if (*type == od::json_type::string) {
        std::string_view text;
        Check(amount.get_string().get(text), amountAt);
        entries.emplace_back(std::string(code), automation::Variant(text));
      } else {
        Fail(amountAt,
             "expected a number or a text for fee \"" + std::string(code) + "\", found " + TypeName(*type));
      }
    }
    fees.Assign(std::vector<host::Fees::Entry>(std::make_move_iterator(entries.begin()),
                                               std::make_move_iterator(entries.end())));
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
  void ForEachField(od::value& value, std::string_view what, Record record, ReadField read) {
    od::object object;
    size_t at = 0;
    if (!OpenObject(value, what, object, at)) return;
    Depth depth(*this, at);
    uint64_t seen = 0;
    for (auto member : object) {
      od::field field;
      Check(std::move(member).get(field), at);
      const Key key = KeyOf(field, seen);
      if (read(key.id, field.value())) continue;
      Unknown(record, key);
      Skip(field.value());
    }
  }

  // An estimate repeats its fee lines whole: entry after entry holds the same array, byte for byte
  // (they are a large part of the file). Each distinct array text is read once, and the entries
  // that repeat it get its lines. Reading the same text again would give equal lines, the same
  // faults and the same unknown fields, which are warned at their first place only.
  void ReadFeeLines(od::value& value, VectorList<host::DetailLine>& list, Record record) {
    auto& lists = feeLineLists_[record == Record::kQuota ? 1 : 0];
    const size_t at = OffsetOf(value);
    const auto type = TypeOf(value, at);
    if (!type) return;
    Expect(od::json_type::array, *type, "feeLines", at);
    od::array array;
    Check(value.get_array().get(array), at);
    std::string_view text;  // the array's extent in the estimate; skipped over, not read
    Check(array.raw_json().get(text), at);
    if (const auto found = lists.find(text); found != lists.end()) {
      list.items = found->second;
      return;
    }
    // Read where it stands in the estimate, so that offsets, and with them the faults' positions,
    // stay those of the whole text.
    const size_t room = text_.size() + simdjson::SIMDJSON_PADDING - OffsetOf(text.data());
    od::document nested;
    Check(feeLineParser_.iterate(text.data(), text.size(), room).get(nested), at);
    od::value lines;
    Check(nested.get_value().get(lines), at);
    ReadFeeLineElements(lines, list, record);
    lists.emplace(text, list.items);
  }

  // Fee lines repeat the same few rates, and nothing changes them once read: equal lines share one
  // object, which keeps a large estimate's memory down.
  void ReadFeeLineElements(od::value& value, VectorList<host::DetailLine>& list, Record record) {
    const bool checkNames = record == Record::kQuota && ChecksClosedKeys();
    ForEachElement(value, "feeLines", [&](od::value& item) {
      struct {
        std::string_view fee_code, fee_name, fee_basis;
        double rate = 0;
      } read;
      ForEachField(item, "feeLines", Record::kFeeLine, [&](Field id, od::value& v) {
        switch (id) {
          case Field::kFeeCode: read.fee_code = TextView(v, "feeCode"); return true;
          case Field::kFeeName: {
            const size_t nameAt = OffsetOf(v);
            read.fee_name = TextView(v, "feeName");
            if (checkNames && !read.fee_name.empty())  // an empty name is a missing one
              CheckClosedKey(closedKeys_->quotaFeeNames, read.fee_name, nameAt, "n", "fee line name",
                             "in quota item", false);
            return true;
          }
          case Field::kFeeBasis: read.fee_basis = TextView(v, "feeBasis"); return true;
          case Field::kRate: read.rate = Number(v, "rate"); return true;
          default: return false;
        }
      });
      std::string& identity = feeLineIdentity_;  // reused: a lookup allocates nothing
      identity.assign(read.fee_code).append(1, '\0').append(read.fee_name).append(1, '\0');
      identity.append(read.fee_basis).append(1, '\0');
      const auto rateBits = std::bit_cast<uint64_t>(read.rate);
      identity.append(reinterpret_cast<const char*>(&rateBits), sizeof rateBits);
      auto found = feeLines_.find(identity);
      if (found == feeLines_.end()) {
        Ref<FeeLine> line(new FeeLine);
        line->fee_code = read.fee_code;
        line->fee_name = read.fee_name;
        line->fee_basis = read.fee_basis;
        line->rate = read.rate;
        found = feeLines_.emplace(identity, std::move(line)).first;
      }
      const Ref<FeeLine>& shared = found->second;
      list.items.push_back(shared);
    });
  }

  void ReadResources(od::value& value, VectorList<host::ResourceItem>& list) {
    ForEachElement(value, "resources", [&](od::value& item) {
      Ref<Resource> resource(new Resource);
      ForEachField(item, "resources", Record::kResource, [&](Field id, od::value& v) {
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
    ForEachElement(value, "children", [&](od::value& item) {
      if (skeleton_ && TakeRun(item, children)) return;
      children.push_back(ReadEntry(item));
    });
  }

  // A run's placeholder: its entries, read already, join the children.
  bool TakeRun(od::value& item, std::vector<Ref<host::TreeEntry>>& children) {
    const size_t at = OffsetOf(item);
    std::vector<Ref<host::TreeEntry>>* entries = skeleton_->Take(at);
    if (!entries) return false;
    int64_t placeholder = 0;
    Check(item.get_int64().get(placeholder), at);
    children.insert(children.end(), std::make_move_iterator(entries->begin()),
                    std::make_move_iterator(entries->end()));
    return true;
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
  void ForEachEntryField(od::object& object, size_t at, Record record, ReadField read) {
    uint64_t seen = 0;
    for (auto member : object) {
      od::field field;
      Check(std::move(member).get(field), at);
      const Key key = KeyOf(field, seen);
      if (key.id == Field::kKind) {
        Skip(field.value());
        continue;
      }
      if (read(key.id, field.value())) continue;
      Unknown(record, key);
      Skip(field.value());
    }
  }

  Ref<host::TreeEntry> ReadGroup(od::object& object, size_t at) {
    Ref<Group> group(new Group);
    ForEachEntryField(object, at, Record::kGroup, [&](Field id, od::value& v) {
      switch (id) {
        case Field::kName: group->name = Text(v, "name"); return true;
        case Field::kRemark: group->remark = Text(v, "remark"); return true;
        case Field::kTotal: group->total = Number(v, "total"); return true;
        case Field::kFees: ReadFees(v, *group->fees, Record::kGroup); return true;
        case Field::kChildren: ReadChildren(v, group->children); return true;
        default: return false;
      }
    });
    return group;
  }

  Ref<host::TreeEntry> ReadBill(od::object& object, size_t at) {
    Ref<Bill> bill(new Bill);
    std::optional<int32_t> childCount;
    ForEachEntryField(object, at, Record::kBill, [&](Field id, od::value& v) {
      switch (id) {
        case Field::kKey: bill->key = Text(v, "key"); return true;
        case Field::kCode: bill->code = Text(v, "code"); return true;
        case Field::kName: bill->name = Text(v, "name"); return true;
        case Field::kUnit: bill->unit = Text(v, "unit"); return true;
        case Field::kQuantity: bill->quantity = Number(v, "quantity"); return true;
        case Field::kUnitPrice: bill->unit_price = Number(v, "unitPrice"); return true;
        case Field::kAmount: bill->amount = Number(v, "amount"); return true;
        case Field::kFeeLines: ReadFeeLines(v, *bill->fee_lines, Record::kBill); return true;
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
    ForEachEntryField(object, at, Record::kQuota, [&](Field id, od::value& v) {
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
        case Field::kFees: ReadFees(v, *quota->fees, Record::kQuota); return true;
        case Field::kFeeLines: ReadFeeLines(v, *quota->fee_lines, Record::kQuota); return true;
        case Field::kResources: ReadResources(v, *quota->resources); return true;
        default: return false;
      }
    });
    return quota;
  }

  Ref<host::TreeEntry> ReadMaterial(od::object& object, size_t at) {
    Ref<Material> material(new Material);
    ForEachEntryField(object, at, Record::kMaterial, [&](Field id, od::value& v) {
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
        case Field::kFees: ReadFees(v, *material->fees, Record::kMaterial); return true;
        default: return false;
      }
    });
    return material;
  }

  Ref<host::TreeEntry> ReadOther(od::object& object, size_t at, int32_t kind) {
    Ref<OtherEntry> entry(new OtherEntry);
    entry->kind = kind;
    ForEachEntryField(object, at, Record::kOther, [&](Field id, od::value& v) {
      if (id != Field::kName) return false;
      entry->name = Text(v, "name");
      return true;
    });
    return entry;
  }

  const simdjson::padded_string_view text_;
  const UnknownFields unknownFields_;
  const bool keepNotes_;
  const ClosedKeys* const closedKeys_;
  Skeleton* const skeleton_;
  int depth_ = 0;
  od::parser runParser_;
  std::unordered_map<std::string, Ref<FeeLine>> feeLines_;
  // Lists already read, by their text: those of quota items apart, whose names are checked.
  std::unordered_map<std::string_view, std::vector<Ref<host::DetailLine>>> feeLineLists_[2];
  od::parser feeLineParser_;
  std::string feeLineIdentity_;
  std::vector<host::Fees::Entry> feeScratch_;
  std::vector<UnknownFieldNote> notes_;
  std::unordered_set<std::string> noted_;
};

// The text without a leading UTF-8 byte order mark, which editors on Windows like to write.
std::string_view WithoutByteOrderMark(std::string_view json) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return json.substr(0, 3) == kMark ? json.substr(3) : json;
}

// Below this size an estimate is read on one thread, unless the options say otherwise.
constexpr size_t kParallelFrom = size_t{2} << 20;
// The machine's threads share out a text by at least this much each: a thread costs its start.
constexpr size_t kPerThread = size_t{1} << 20;
// The smallest run of entries given to a thread of its own.
constexpr size_t kSmallestRun = size_t{64} << 10;

int ReadThreads(const ReadOptions& options, size_t size) {
  if (options.threads > 0) return options.threads;
  if (size < kParallelFrom) return 1;
  if (const char* text = std::getenv("VEXIL_READ_THREADS")) {
    const int threads = std::atoi(text);
    if (threads > 0) return std::min(threads, 256);
  }
  const size_t machine = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<int>(std::min(machine, size / kPerThread));
}

// The bytes of a run: a quarter of a thread's share, so that threads that finish early take more.
size_t RunBytes(size_t size, int threads) {
  return std::max(kSmallestRun, size / (static_cast<size_t>(threads) * 4));
}

// Reads the runs of entries (of about runBytes) on several threads, then the rest of the text.
// Nothing when the text gives no runs, or any part of it fails: it is to be read on one thread
// then. The notes, from all parts, are gathered into `notes` as they were met.
Ref<host::ProjectDoc> ReadInParallel(simdjson::padded_string_view text, const ReadOptions& options,
                                     int threads, size_t runBytes, std::vector<UnknownFieldNote>& notes) {
  const std::string_view json(text.data(), text.size());
  const std::vector<EntryRun> runs = FindEntryRuns(json, runBytes, threads);
  if (runs.size() < 2) return nullptr;

  const bool keepNotes = options.warnings != nullptr;
  std::vector<std::vector<Ref<host::TreeEntry>>> entries(runs.size());
  std::vector<std::unique_ptr<Reader>> readers(static_cast<size_t>(threads));
  std::atomic<bool> failed{false};
  RunTasks(threads, runs.size(), [&](size_t run, int worker) {
    if (failed) return;
    std::unique_ptr<Reader>& reader = readers[static_cast<size_t>(worker)];
    if (!reader) reader = std::make_unique<Reader>(text, options);
    try {
      entries[run] = reader->ReadRun(runs[run]);
    } catch (const ReadFault&) {
      failed = true;
    } catch (const JsonFault&) {
      failed = true;
    }
  });
  if (failed) return nullptr;

  Skeleton skeleton(json, runs, entries);
  Reader reader(skeleton.Text(), options, &skeleton);
  Ref<host::ProjectDoc> doc;
  try {
    doc = reader.Read();
  } catch (const ReadFault&) {
    return nullptr;
  } catch (const JsonFault&) {
    return nullptr;
  }
  if (!skeleton.AllTaken()) return nullptr;
  if (!keepNotes) return doc;

  // Each record and name is warned at its first place in the text.
  notes = std::move(reader.Notes());
  for (const auto& runReader : readers) {
    if (!runReader) continue;
    notes.insert(notes.end(), std::make_move_iterator(runReader->Notes().begin()),
                 std::make_move_iterator(runReader->Notes().end()));
  }
  std::stable_sort(notes.begin(), notes.end(),
                   [](const UnknownFieldNote& a, const UnknownFieldNote& b) { return a.offset < b.offset; });
  std::unordered_set<std::string> warned;
  std::erase_if(notes, [&](const UnknownFieldNote& note) { return !warned.insert(note.record).second; });
  return doc;
}

void Warn(std::string_view json, std::string_view sourceName, std::vector<UnknownFieldNote>& notes,
          const ReadOptions& options) {
  if (!options.warnings) return;
  PositionCounter positions(json);  // the notes stand in text order: one pass finds them all
  for (UnknownFieldNote& note : notes) {
    const TextPosition position = positions.At(note.offset);
    options.warnings->push_back(
        {std::string(sourceName), position.line, position.column, std::move(note.message)});
  }
}

Ref<host::ProjectDoc> ParsePaddedInParallel(simdjson::padded_string_view text, std::string_view sourceName,
                                            const ReadOptions& options, int threads, size_t runBytes) {
  std::vector<UnknownFieldNote> notes;
  Ref<host::ProjectDoc> doc = ReadInParallel(text, options, threads, runBytes, notes);
  if (doc) Warn(std::string_view(text.data(), text.size()), sourceName, notes, options);
  return doc;
}

Ref<host::ProjectDoc> ParsePadded(simdjson::padded_string_view text, std::string_view sourceName,
                                  const ReadOptions& options) {
  const std::string_view json(text.data(), text.size());
  auto error = [&](size_t offset, std::string message) {
    const TextPosition position = PositionOf(json, offset);
    return EstimateError(std::string(sourceName), position.line, position.column, std::move(message));
  };
  if (const int threads = ReadThreads(options, json.size()); threads > 1) {
    const size_t runBytes = RunBytes(json.size(), threads);
    if (Ref<host::ProjectDoc> doc = ParsePaddedInParallel(text, sourceName, options, threads, runBytes))
      return doc;
  }
  try {
    Reader reader(text, options);
    Ref<host::ProjectDoc> doc = reader.Read();
    Warn(json, sourceName, reader.Notes(), options);
    return doc;
  } catch (const ReadFault& fault) {
    // A malformed token where a value of another type was expected is first of all malformed.
    auto syntax = FindSyntaxFault(json, kMaxNestingDepth);
    if (syntax && syntax->offset <= fault.offset) throw error(syntax->offset, syntax->message);
    throw error(fault.offset, fault.message);
  } catch (const JsonFault& fault) {
    if (auto syntax = FindSyntaxFault(json, kMaxNestingDepth)) throw error(syntax->offset, syntax->message);
    throw error(fault.offset, fault.code == simdjson::NUMBER_ERROR ? "number out of range or malformed"
                                                                   : simdjson::error_message(fault.code));
  }
}

// The file's bytes into text, in pieces read side by side on a large file (the copy out of the
// system's cache and the page faults on the new memory then share the threads); `in` reads the
// first piece. False when a piece cannot be read whole.
bool ReadPieces(std::ifstream& in, const std::filesystem::path& path, simdjson::padded_string& text,
                int threads) {
  constexpr size_t kSmallestPiece = size_t{4} << 20;
  const size_t pieces = std::clamp<size_t>(text.size() / kSmallestPiece, 1, static_cast<size_t>(threads));
  const size_t pieceSize = text.size() / pieces;
  std::atomic<bool> failed{false};
  RunTasks(threads, pieces, [&](size_t piece, int) {
    const size_t begin = piece * pieceSize;
    const size_t end = piece + 1 == pieces ? text.size() : begin + pieceSize;
    std::ifstream own;
    if (piece > 0) own.open(path, std::ios::binary);
    std::ifstream& file = piece > 0 ? own : in;
    if (piece > 0) file.seekg(static_cast<std::streamoff>(begin));
    if (!file.read(text.data() + begin, static_cast<std::streamsize>(end - begin))) failed = true;
  });
  return !failed;
}

}  // namespace

namespace detail {

Ref<host::ProjectDoc> ParseInParallel(std::string_view json, std::string_view sourceName,
                                      const ReadOptions& options, size_t runBytes) {
  const simdjson::padded_string text(WithoutByteOrderMark(json));
  const int threads = std::max(options.threads, 1);
  return ParsePaddedInParallel(text, sourceName, options, threads,
                               runBytes > 0 ? runBytes : RunBytes(text.size(), threads));
}

}  // namespace detail

Ref<host::ProjectDoc> ParseEstimate(std::string_view json, std::string_view sourceName,
                                    const ReadOptions& options) {
  return ParsePadded(simdjson::padded_string(WithoutByteOrderMark(json)), sourceName, options);
}

Ref<host::ProjectDoc> LoadEstimate(const std::filesystem::path& path, const ReadOptions& options) {
  const std::string name = path.string();
  auto unreadable = [&](const std::string& why) { return EstimateError(name, 0, 0, why); };
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw unreadable("cannot read the estimate: it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw unreadable(std::string("cannot open the estimate: ") + std::strerror(errno));

  // A pipe or a device has no size: read it as it comes.
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw unreadable("cannot read the estimate");
    return ParseEstimate(text, name, options);
  }
  const auto size = static_cast<size_t>(std::filesystem::file_size(path, ec));
  if (ec) throw unreadable("cannot read the estimate: " + ec.message());
  simdjson::padded_string text(size);
  if (!ReadPieces(in, path, text, ReadThreads(options, size))) throw unreadable("cannot read the estimate");
  if (std::string_view(text.data(), text.size()).substr(0, 3) == "\xEF\xBB\xBF") {
    return ParseEstimate(std::string_view(text.data(), text.size()), name, options);
  }
  return ParsePadded(text, name, options);
}

}  // namespace vexil::estimate
