// The estimate reader: simdjson's on-demand parser over the whole text, one pass in text order.
//
// Every value is consumed (unknown fields too), so a malformed part anywhere fails the parse.
// simdjson says that a text is malformed; the strict scanner of json_syntax.h then says where.
// Type errors and unknown kinds are found here, at the position of the offending token.
//
// Every field of every record is one row of kFields: its name, the type of its value, the record
// that has it and how it is read into that record (records.h). The lookup by name, the check for
// a field given twice and the known names a "did you mean" looks through are all made from it.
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
#include <type_traits>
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

// The records of an estimate, as a warning names them.
enum class Record { kTop, kGroup, kBill, kQuota, kMaterial, kResource, kFeeLine, kOther };
constexpr size_t kRecords = 8;

// The top of the file, as it is read.
struct TopRecord {
  Info* info = nullptr;
  const GroupRecord* root = nullptr;
};

// A fee line's fields as read, before equal lines are made one object.
struct FeeLineFields {
  std::string_view feeCode, feeName, feeBasis;
  double rate = 0;
};

// What a field's value is, which says how it is read.
enum class ValueType {
  kKind,        // an entry's kind, read before its other fields
  kText,        // text
  kNumber,      // number
  kInteger,     // integer
  kChildCount,  // integer; given, it overrides the count of the children
  kFees,        // fee table
  kFeeLines,    // list of fee lines
  kChildren,    // list of entries
  kResources,   // list of resource lines
  kInfo,        // object of text
  kRoot,        // group
};

class Reader;
struct FieldRow;
// Reads the value into the record (of the type the row's record names).
using ReadField = void (*)(Reader& reader, od::value& value, void* record, const FieldRow& row);

struct FieldRow {
  std::string_view name;
  ValueType type;
  Record record;
  ReadField read;
};

// The reading of a value into a member, chosen by the member's type (defined after the reader).
template <auto Slot>
void ReadMember(Reader& reader, od::value& value, void* record, const FieldRow& row);
void SkipKind(Reader& reader, od::value& value, void* record, const FieldRow& row);
void ReadChildCount(Reader& reader, od::value& value, void* record, const FieldRow& row);
void ReadFeeName(Reader& reader, od::value& value, void* record, const FieldRow& row);
void ReadInfoField(Reader& reader, od::value& value, void* record, const FieldRow& row);
void ReadRootField(Reader& reader, od::value& value, void* record, const FieldRow& row);

template <class T>
constexpr ValueType TypeOfMember() {
  if constexpr (std::is_same_v<T, TextRef> || std::is_same_v<T, std::string_view>) return ValueType::kText;
  else if constexpr (std::is_same_v<T, double>) return ValueType::kNumber;
  else if constexpr (std::is_same_v<T, int32_t>) return ValueType::kInteger;
  else if constexpr (std::is_same_v<T, const FeeTable*>) return ValueType::kFees;
  else if constexpr (std::is_same_v<T, host::DetailList*>) return ValueType::kFeeLines;
  else if constexpr (std::is_same_v<T, Span<const EntryHeader*>>) return ValueType::kChildren;
  else if constexpr (std::is_same_v<T, Span<ResourceRecord>>) return ValueType::kResources;
  else static_assert(sizeof(T) == 0, "no value type for this member");
}

template <class T, class R>
constexpr ValueType TypeOfMember(T R::*) {
  return TypeOfMember<T>();
}

// A field read into a member of its record.
template <auto Slot>
constexpr FieldRow Member(std::string_view name, Record record) {
  return {name, TypeOfMember(Slot), record, &ReadMember<Slot>};
}

constexpr FieldRow Kind(Record record) { return {"kind", ValueType::kKind, record, &SkipKind}; }

// Every field of every record, each record's in the order a "did you mean" looks through them.
constexpr FieldRow kFields[] = {
    {"info", ValueType::kInfo, Record::kTop, &ReadInfoField},
    {"root", ValueType::kRoot, Record::kTop, &ReadRootField},

    Kind(Record::kGroup),
    Member<&GroupRecord::name>("name", Record::kGroup),
    Member<&GroupRecord::remark>("remark", Record::kGroup),
    Member<&GroupRecord::total>("total", Record::kGroup),
    Member<&GroupRecord::fees>("fees", Record::kGroup),
    Member<&GroupRecord::children>("children", Record::kGroup),

    Kind(Record::kBill),
    Member<&BillRecord::key>("key", Record::kBill),
    Member<&BillRecord::code>("code", Record::kBill),
    Member<&BillRecord::name>("name", Record::kBill),
    Member<&BillRecord::unit>("unit", Record::kBill),
    Member<&BillRecord::quantity>("quantity", Record::kBill),
    Member<&BillRecord::unitPrice>("unitPrice", Record::kBill),
    Member<&BillRecord::amount>("amount", Record::kBill),
    Member<&BillRecord::feeLines>("feeLines", Record::kBill),
    Member<&BillRecord::children>("children", Record::kBill),
    {"childCount", ValueType::kChildCount, Record::kBill, &ReadChildCount},

    Kind(Record::kQuota),
    Member<&QuotaRecord::code>("code", Record::kQuota),
    Member<&QuotaRecord::name>("name", Record::kQuota),
    Member<&QuotaRecord::displayName>("displayName", Record::kQuota),
    Member<&QuotaRecord::unit>("unit", Record::kQuota),
    Member<&QuotaRecord::managementFeeBasis>("managementFeeBasis", Record::kQuota),
    Member<&QuotaRecord::quantity>("quantity", Record::kQuota),
    Member<&QuotaRecord::unitPrice>("unitPrice", Record::kQuota),
    Member<&QuotaRecord::amount>("amount", Record::kQuota),
    Member<&QuotaRecord::labourCost>("labourCost", Record::kQuota),
    Member<&QuotaRecord::materialCost>("materialCost", Record::kQuota),
    Member<&QuotaRecord::machineCost>("machineCost", Record::kQuota),
    Member<&QuotaRecord::managementFee>("managementFee", Record::kQuota),
    Member<&QuotaRecord::profit>("profit", Record::kQuota),
    Member<&QuotaRecord::fees>("fees", Record::kQuota),
    Member<&QuotaRecord::feeLines>("feeLines", Record::kQuota),
    Member<&QuotaRecord::resources>("resources", Record::kQuota),

    Kind(Record::kMaterial),
    Member<&MaterialRecord::code>("code", Record::kMaterial),
    Member<&MaterialRecord::name>("name", Record::kMaterial),
    Member<&MaterialRecord::unit>("unit", Record::kMaterial),
    Member<&MaterialRecord::quantity>("quantity", Record::kMaterial),
    Member<&MaterialRecord::unitPrice>("unitPrice", Record::kMaterial),
    Member<&MaterialRecord::amount>("amount", Record::kMaterial),
    Member<&MaterialRecord::materialCost>("materialCost", Record::kMaterial),
    Member<&MaterialRecord::rate>("rate", Record::kMaterial),
    Member<&MaterialRecord::profit>("profit", Record::kMaterial),
    Member<&MaterialRecord::fees>("fees", Record::kMaterial),

    Member<&ResourceRecord::kind>("kind", Record::kResource),
    Member<&ResourceRecord::name>("name", Record::kResource),
    Member<&ResourceRecord::unit>("unit", Record::kResource),
    Member<&ResourceRecord::price>("price", Record::kResource),
    Member<&ResourceRecord::amount>("amount", Record::kResource),
    Member<&ResourceRecord::rate>("rate", Record::kResource),
    Member<&ResourceRecord::sum>("sum", Record::kResource),

    Member<&FeeLineFields::feeCode>("feeCode", Record::kFeeLine),
    {"feeName", ValueType::kText, Record::kFeeLine, &ReadFeeName},
    Member<&FeeLineFields::feeBasis>("feeBasis", Record::kFeeLine),
    Member<&FeeLineFields::rate>("rate", Record::kFeeLine),

    // An entry of another kind has only a name: its other fields are not warned about.
    Member<&OtherRecord::name>("name", Record::kOther),
};

// The table looked up by name: each distinct name has a number (which a record's bit set of the
// fields it has met uses), and each record the row of each name it has.
class FieldNames {
 public:
  static constexpr int kUnknown = -1;

  static const FieldNames& Get() {
    static const FieldNames names;
    return names;
  }

  // The number of the known name the raw name (just after its opening quote) reads, when it
  // then ends; kUnknown for any other (or an escaped) name. The known names hold no escapes, so
  // equal bytes mean an equal name. Reads at most 19 bytes, which the parser's padding allows
  // past any position in the text. Every field of a large estimate comes through
  // here: the first character picks the few candidates.
  int OfRaw(const char* raw) const {
    uint64_t head[2];
    std::memcpy(head, raw, sizeof head);
    for (const Candidate& candidate : byFirst_[static_cast<unsigned char>(raw[0])]) {
      if ((((head[0] ^ candidate.bytes[0]) & candidate.mask[0]) |
           ((head[1] ^ candidate.bytes[1]) & candidate.mask[1])) != 0)
        continue;
      const std::string_view name = names_[static_cast<size_t>(candidate.id)];
      if (raw[name.size()] != '"') continue;
      if (name.size() <= sizeof head ||
          std::memcmp(raw + sizeof head, name.data() + sizeof head, name.size() - sizeof head) == 0)
        return candidate.id;
    }
    return kUnknown;
  }

  // The number of a name however it was written (the slow way, for names OfRaw does not know).
  int Of(std::string_view name) const {
    const auto found = std::find(names_.begin(), names_.end(), name);
    return found == names_.end() ? kUnknown : static_cast<int>(found - names_.begin());
  }

  std::string_view Name(int id) const { return names_[static_cast<size_t>(id)]; }
  const FieldRow* Row(Record record, int id) const {
    return rows_[static_cast<size_t>(record)][static_cast<size_t>(id)];
  }
  // The names of the record's fields, in the table's order.
  std::span<const std::string_view> Known(Record record) const { return known_[static_cast<size_t>(record)]; }

 private:
  FieldNames() {
    for (const FieldRow& row : kFields) {
      int id = Of(row.name);
      if (id == kUnknown) {
        id = static_cast<int>(names_.size());
        names_.push_back(row.name);
        Candidate candidate{id, {0, 0}, {0, 0}};
        const size_t head = std::min(row.name.size(), sizeof candidate.bytes);
        std::memcpy(candidate.bytes, row.name.data(), head);
        std::memset(candidate.mask, 0xFF, head);
        byFirst_[static_cast<unsigned char>(row.name[0])].push_back(candidate);
      }
      auto& rows = rows_[static_cast<size_t>(row.record)];
      if (rows.size() <= static_cast<size_t>(id)) rows.resize(static_cast<size_t>(id) + 1, nullptr);
      rows[static_cast<size_t>(id)] = &row;
      if (row.record != Record::kOther) known_[static_cast<size_t>(row.record)].push_back(row.name);
    }
    for (auto& rows : rows_) rows.resize(names_.size(), nullptr);
  }

  // A name as OfRaw compares it: its first 16 bytes (zeros after a shorter one), and which of
  // them count.
  struct Candidate {
    int id;
    uint64_t bytes[2];
    uint64_t mask[2];
  };

  std::vector<std::string_view> names_;  // at most 64: a bit each in a set of those met
  std::vector<Candidate> byFirst_[256];
  std::vector<const FieldRow*> rows_[kRecords];
  std::vector<std::string_view> known_[kRecords];
};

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
           std::vector<std::vector<const EntryHeader*>>& entries)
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
  std::vector<const EntryHeader*>* Take(size_t offset) {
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
  std::vector<std::vector<const EntryHeader*>>& entries_;
  std::vector<bool> taken_;
  size_t takenCount_ = 0;
};

// The records a reader makes, in its own arena, and the objects they point to.
struct ReadRecords {
  Arena arena;
  std::vector<Ref<automation::Object>> kept;
};

class Reader {
 public:
  // skeleton: the text is a Skeleton's, whose runs the reader takes in their places.
  Reader(simdjson::padded_string_view text, const ReadOptions& options, Skeleton* skeleton = nullptr)
      : text_(text),
        unknownFields_(options.unknownFields),
        keepNotes_(options.warnings != nullptr),
        closedKeys_(options.closedKeys),
        skeleton_(skeleton),
        names_(FieldNames::Get()) {}

  // The unknown fields met, in text order (kept only when asked for).
  std::vector<UnknownFieldNote>& Notes() { return notes_; }
  // What was read, handed over to the store.
  ReadRecords& Records() { return records_; }

  // The top of the estimate: the info read into `info`, and the root's record.
  const GroupRecord& Read(Info& info) {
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
    TopRecord record{&info};
    ReadFields(top, at, Record::kTop, &record);
    const char* rest = nullptr;
    if (doc.current_location().get(rest) == simdjson::SUCCESS) {
      Check(simdjson::TRAILING_CONTENT, OffsetOf(rest));
    }
    return record.root ? *record.root : *NewGroup();
  }

  // The entries of a run, each read where it stands in the text. Each run is read afresh, as if
  // it were the first: its notes are all there, whatever was read before.
  std::vector<const EntryHeader*> ReadRun(const EntryRun& run) {
    noted_.clear();
    for (auto& lists : feeLineLists_) lists.clear();
    children_.clear();
    std::vector<const EntryHeader*> entries;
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

  // The readers of the fields' values, as the table of fields calls them.

  TextRef Text(od::value& value, std::string_view field) { return texts_.Intern(TextView(value, field)); }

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

  // An integer or null (nothing).
  std::optional<int32_t> OptionalInteger(od::value& value, std::string_view field) {
    if (!TypeOf(value, OffsetOf(value))) return std::nullopt;
    return Integer(value, field);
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

  // A quota item's fee line name, which must be one the reports know (when they are checked).
  std::string_view FeeName(od::value& value) {
    const size_t nameAt = OffsetOf(value);
    const std::string_view name = TextView(value, "feeName");
    if (checkFeeNames_ && !name.empty())  // an empty name is a missing one
      CheckClosedKey(closedKeys_->quotaFeeNames, name, nameAt, "n", "fee line name", "in quota item", false);
    return name;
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
      std::string text(TextView(field.value(), key));
      if (!info.values.emplace(key, std::move(text)).second) {
        Fail(keyAt, "duplicate field \"" + key + "\"");
      }
    }
  }

  const FeeTable* ReadFees(od::value& value, Record record) {
    od::object object;
    size_t at = 0;
    if (!OpenObject(value, "fees", object, at)) return NewFees();
    Depth depth(*this, at);
    // Gathered first, so that the table is allocated once at its size.
    std::vector<std::string_view>& codes = feeCodes_;
    std::vector<FeeValue>& values = feeValues_;
    codes.clear();
    values.clear();
    for (auto member : object) {
      od::field field;
      Check(std::move(member).get(field), at);
      const size_t keyAt = OffsetOf(field.key().raw()) - 1;
      const std::string_view code = KeyText(field, keyAt);
      for (const std::string_view& seen : codes)
        if (seen == code) Fail(keyAt, "duplicate field \"" + std::string(code) + "\"");
      // Tables list the codes in one order, mostly that of the set: the code at the same place is
      // tried first.
      if (ChecksClosedKeys()) {
        const std::span<const std::string_view> known = closedKeys_->feeCodes;
        if (codes.size() >= known.size() || known[codes.size()] != code)
          CheckClosedKey(known, code, keyAt, "f", "fee code",
                         std::string("in the fees of ") + RecordName(record), false);
      }
      // Fee tables list the same codes in the same order, table after table.
      if (feeCodeTexts_.size() <= codes.size()) feeCodeTexts_.resize(codes.size() + 1);
      TextRef& stored = feeCodeTexts_[codes.size()];
      if (stored.View() != code) stored = texts_.Intern(code);
      codes.push_back(code);
      od::value& amount = field.value();
      const size_t amountAt = OffsetOf(amount);
      double number = 0;
      const simdjson::error_code error = amount.get_double().get(number);
      if (error == simdjson::SUCCESS) {
        values.push_back(FeeValue::Number(stored, number));
        continue;
      }
      if (error != simdjson::INCORRECT_TYPE) Check(error, amountAt);
      const auto type = TypeOf(amount, amountAt);
      if (!type) {
        values.push_back(FeeValue::Empty(stored));
        continue;
      }
      if (*type != od::json_type::string) {
        Fail(amountAt,
             "expected a number or a text for fee \"" + std::string(code) + "\", found " + TypeName(*type));
      }
      std::string_view text;
      Check(amount.get_string().get(text), amountAt);
      values.push_back(FeeValue::Text(stored, texts_.Intern(text)));
    }
    FeeTable* table = NewFees();
    table->values = records_.arena.Copy(values.data(), values.size());
    return table;
  }

  // An estimate repeats its fee lines whole: entry after entry holds the same array, byte for byte
  // (they are a large part of the file). Each distinct array text is read once, and the entries
  // that repeat it get its list. Reading the same text again would give equal lines, the same
  // faults and the same unknown fields, which are warned at their first place only.
  host::DetailList* ReadFeeLines(od::value& value, Record record) {
    auto& lists = feeLineLists_[record == Record::kQuota ? 1 : 0];
    const size_t at = OffsetOf(value);
    const auto type = TypeOf(value, at);
    if (!type) return nullptr;
    Expect(od::json_type::array, *type, "feeLines", at);
    od::array array;
    Check(value.get_array().get(array), at);
    std::string_view text;  // the array's extent in the estimate; skipped over, not read
    Check(array.raw_json().get(text), at);
    if (const auto found = lists.find(text); found != lists.end()) return found->second;
    // Read where it stands in the estimate, so that offsets, and with them the faults' positions,
    // stay those of the whole text.
    const size_t room = text_.size() + simdjson::SIMDJSON_PADDING - OffsetOf(text.data());
    od::document nested;
    Check(feeLineParser_.iterate(text.data(), text.size(), room).get(nested), at);
    od::value lines;
    Check(nested.get_value().get(lines), at);
    Ref<VectorList<host::DetailLine>> list(new VectorList<host::DetailLine>);
    ReadFeeLineElements(lines, *list, record);
    records_.kept.push_back(list);
    lists.emplace(text, list.get());
    return list.get();
  }

  Span<const EntryHeader*> ReadChildren(od::value& value) {
    // The children of every level stand on one stack, each list above those it is within.
    const size_t from = children_.size();
    ForEachElement(value, "children", [&](od::value& item) {
      if (skeleton_ && TakeRun(item)) return;
      children_.push_back(ReadEntry(item));
    });
    const Span<const EntryHeader*> children =
        records_.arena.Copy(children_.data() + from, children_.size() - from);
    children_.resize(from);
    return children;
  }

  Span<ResourceRecord> ReadResources(od::value& value) {
    std::vector<ResourceRecord>& resources = resources_;
    resources.clear();
    ForEachElement(value, "resources", [&](od::value& item) {
      ResourceRecord& resource = resources.emplace_back();
      ForEachField(item, "resources", Record::kResource, &resource);
    });
    return records_.arena.Copy(resources.data(), resources.size());
  }

  // Nothing for null in the root's place.
  const GroupRecord* ReadRoot(od::value& value) {
    const size_t at = OffsetOf(value);
    const EntryHeader* entry = ReadEntry(value, /*mustBeGroup=*/true, at);
    return reinterpret_cast<const GroupRecord*>(entry);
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
    int id;     // the name's number in the table of fields, or FieldNames::kUnknown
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

  // The field's key as a known name; a known name given twice in one object is an error. A name
  // OfRaw does not know is spelt out (as KeyText reads it) and looked up again: it may be a known
  // one written with escapes.
  Key KeyOf(od::field& field, uint64_t& seen) {
    const char* raw = field.key().raw();
    const size_t at = OffsetOf(raw) - 1;
    int id = names_.OfRaw(raw);
    if (id == FieldNames::kUnknown) {
      const std::string_view text = KeyText(field, at);
      id = names_.Of(text);
      if (id == FieldNames::kUnknown) return {id, at, text};
    }
    const uint64_t bit = uint64_t{1} << id;
    if (seen & bit) Fail(at, "duplicate field \"" + std::string(names_.Name(id)) + "\"");
    seen |= bit;
    return {id, at, names_.Name(id)};
  }

  // A field the record does not have: an error when unknown fields are refused, otherwise a note
  // the first time the record's kind meets that name.
  void Unknown(Record record, const Key& key) {
    if (record == Record::kOther) return;
    if (unknownFields_ == UnknownFields::kWarn && !keepNotes_) return;
    std::string message = "unknown field \"" + std::string(key.text) + "\" in " + RecordName(record);
    if (const auto nearest = NearestName(key.text, names_.Known(record)))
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

  // Reads the fields of an object opened already into its record, as the table of fields says;
  // fields the record does not have are skipped.
  void ReadFields(od::object& object, size_t at, Record record, void* into) {
    uint64_t seen = 0;
    for (auto member : object) {
      od::field field;
      Check(std::move(member).get(field), at);
      const Key key = KeyOf(field, seen);
      if (key.id != FieldNames::kUnknown) {
        if (const FieldRow* row = names_.Row(record, key.id)) {
          row->read(*this, field.value(), into, *row);
          continue;
        }
      }
      Unknown(record, key);
      Skip(field.value());
    }
  }

  // Reads {fields...} of a record that is an object value (null: none).
  void ForEachField(od::value& value, std::string_view what, Record record, void* into) {
    od::object object;
    size_t at = 0;
    if (!OpenObject(value, what, object, at)) return;
    Depth depth(*this, at);
    ReadFields(object, at, record, into);
  }

  // Fee lines repeat the same few rates, and nothing changes them once read: equal lines share one
  // object, which keeps a large estimate's memory down.
  void ReadFeeLineElements(od::value& value, VectorList<host::DetailLine>& list, Record record) {
    checkFeeNames_ = record == Record::kQuota && ChecksClosedKeys();
    ForEachElement(value, "feeLines", [&](od::value& item) {
      FeeLineFields read;
      ForEachField(item, "feeLines", Record::kFeeLine, &read);
      std::string& identity = feeLineIdentity_;  // reused: a lookup allocates nothing
      identity.assign(read.feeCode).append(1, '\0').append(read.feeName).append(1, '\0');
      identity.append(read.feeBasis).append(1, '\0');
      const auto rateBits = std::bit_cast<uint64_t>(read.rate);
      identity.append(reinterpret_cast<const char*>(&rateBits), sizeof rateBits);
      auto found = feeLines_.find(identity);
      if (found == feeLines_.end()) {
        Ref<FeeLine> line(new FeeLine);
        line->fee_code = read.feeCode;
        line->fee_name = read.feeName;
        line->fee_basis = read.feeBasis;
        line->rate = read.rate;
        found = feeLines_.emplace(identity, std::move(line)).first;
      }
      list.items.push_back(found->second);
    });
  }

  // A run's placeholder: its entries, read already, join the children.
  bool TakeRun(od::value& item) {
    const size_t at = OffsetOf(item);
    std::vector<const EntryHeader*>* entries = skeleton_->Take(at);
    if (!entries) return false;
    int64_t placeholder = 0;
    Check(item.get_int64().get(placeholder), at);
    children_.insert(children_.end(), entries->begin(), entries->end());
    return true;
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

  const EntryHeader* ReadEntry(od::value& value) {
    return ReadEntry(value, /*mustBeGroup=*/false, OffsetOf(value));
  }

  // Nothing for null in the root's place.
  const EntryHeader* ReadEntry(od::value& value, bool mustBeGroup, size_t at) {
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
      case host::kGroup: {
        GroupRecord* group = NewGroup();
        ReadFields(object, at, Record::kGroup, group);
        return &group->header;
      }
      case host::kBill: {
        auto* bill = records_.arena.Make<BillRecord>();
        bill->header.kind = host::kBill;
        ReadFields(object, at, Record::kBill, bill);
        if (!bill->childCountGiven) {
          for (const EntryHeader* child : bill->children)
            if (child->kind == host::kQuota || child->kind == host::kMaterial) ++bill->childCount;
        }
        return &bill->header;
      }
      case host::kQuota: {
        auto* quota = records_.arena.Make<QuotaRecord>();
        quota->header.kind = host::kQuota;
        quota->fees = NewFees();
        ReadFields(object, at, Record::kQuota, quota);
        return &quota->header;
      }
      case host::kMaterial: {
        auto* material = records_.arena.Make<MaterialRecord>();
        material->header.kind = host::kMaterial;
        material->fees = NewFees();
        ReadFields(object, at, Record::kMaterial, material);
        return &material->header;
      }
      default: {
        auto* other = records_.arena.Make<OtherRecord>();
        other->header.kind = kind;
        ReadFields(object, at, Record::kOther, other);
        return &other->header;
      }
    }
  }

  GroupRecord* NewGroup() {
    auto* group = records_.arena.Make<GroupRecord>();
    group->header.kind = host::kGroup;
    group->fees = NewFees();
    return group;
  }

  FeeTable* NewFees() { return records_.arena.Make<FeeTable>(); }

  const simdjson::padded_string_view text_;
  const UnknownFields unknownFields_;
  const bool keepNotes_;
  const ClosedKeys* const closedKeys_;
  Skeleton* const skeleton_;
  const FieldNames& names_;
  int depth_ = 0;
  od::parser runParser_;
  ReadRecords records_;
  TextPool texts_{records_.arena};
  std::unordered_map<std::string, Ref<FeeLine>> feeLines_;
  // Lists already read, by their text: those of quota items apart, whose names are checked.
  std::unordered_map<std::string_view, host::DetailList*> feeLineLists_[2];
  od::parser feeLineParser_;
  std::string feeLineIdentity_;
  bool checkFeeNames_ = false;
  std::vector<std::string_view> feeCodes_;
  std::vector<FeeValue> feeValues_;
  std::vector<TextRef> feeCodeTexts_;  // the codes of the table read last, by place
  std::vector<const EntryHeader*> children_;
  std::vector<ResourceRecord> resources_;
  std::vector<UnknownFieldNote> notes_;
  std::unordered_set<std::string> noted_;
};

template <auto Slot>
void ReadMember(Reader& reader, od::value& value, void* record, const FieldRow& row) {
  auto set = [&]<class T, class R>(T R::*member) {
    T& slot = static_cast<R*>(record)->*member;
    if constexpr (std::is_same_v<T, TextRef>) slot = reader.Text(value, row.name);
    else if constexpr (std::is_same_v<T, std::string_view>) slot = reader.TextView(value, row.name);
    else if constexpr (std::is_same_v<T, double>) slot = reader.Number(value, row.name);
    else if constexpr (std::is_same_v<T, int32_t>) slot = reader.Integer(value, row.name);
    else if constexpr (std::is_same_v<T, const FeeTable*>) slot = reader.ReadFees(value, row.record);
    else if constexpr (std::is_same_v<T, host::DetailList*>) slot = reader.ReadFeeLines(value, row.record);
    else if constexpr (std::is_same_v<T, Span<const EntryHeader*>>) slot = reader.ReadChildren(value);
    else if constexpr (std::is_same_v<T, Span<ResourceRecord>>) slot = reader.ReadResources(value);
  };
  set(Slot);
}

// The kind is read before the entry's other fields.
void SkipKind(Reader& reader, od::value& value, void*, const FieldRow&) { reader.Skip(value); }

void ReadChildCount(Reader& reader, od::value& value, void* record, const FieldRow& row) {
  auto& bill = *static_cast<BillRecord*>(record);
  if (const auto count = reader.OptionalInteger(value, row.name)) {
    bill.childCount = *count;
    bill.childCountGiven = true;
  }
}

void ReadFeeName(Reader& reader, od::value& value, void* record, const FieldRow&) {
  static_cast<FeeLineFields*>(record)->feeName = reader.FeeName(value);
}

void ReadInfoField(Reader& reader, od::value& value, void* record, const FieldRow&) {
  reader.ReadInfo(value, *static_cast<TopRecord*>(record)->info);
}

void ReadRootField(Reader& reader, od::value& value, void* record, const FieldRow&) {
  static_cast<TopRecord*>(record)->root = reader.ReadRoot(value);
}

// The text without a leading UTF-8 byte order mark, which editors on Windows like to write.
std::string_view WithoutByteOrderMark(std::string_view json) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return json.substr(0, 3) == kMark ? json.substr(3) : json;
}

// The model of what the readers read: their records, with the root's among them, and the info.
Ref<host::ProjectDoc> MakeDocument(const std::vector<ReadRecords*>& parts, const GroupRecord& root,
                                   Ref<estimate::Info> info) {
  Ref<Store> store(new Store);
  store->noFeeLines = Ref<host::DetailList>(new VectorList<host::DetailLine>);
  for (ReadRecords* part : parts) {
    store->arena.Adopt(std::move(part->arena));
    store->kept.insert(store->kept.end(), std::make_move_iterator(part->kept.begin()),
                       std::make_move_iterator(part->kept.end()));
    part->kept.clear();
  }
  Ref<Document> doc(new Document(std::move(store), root));
  doc->info = std::move(info);
  return doc;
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
  std::vector<std::vector<const EntryHeader*>> entries(runs.size());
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
  Ref<estimate::Info> info(new estimate::Info);
  const GroupRecord* root = nullptr;
  try {
    root = &reader.Read(*info);
  } catch (const ReadFault&) {
    return nullptr;
  } catch (const JsonFault&) {
    return nullptr;
  }
  if (!skeleton.AllTaken()) return nullptr;
  std::vector<ReadRecords*> parts{&reader.Records()};
  for (const auto& runReader : readers)
    if (runReader) parts.push_back(&runReader->Records());
  Ref<host::ProjectDoc> doc = MakeDocument(parts, *root, std::move(info));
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
    Ref<estimate::Info> info(new estimate::Info);
    const GroupRecord& root = reader.Read(*info);
    Ref<host::ProjectDoc> doc = MakeDocument({&reader.Records()}, root, std::move(info));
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
