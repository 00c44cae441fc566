// The estimate as the reader keeps it: plain records in arenas, texts interned, children in arrays.
//
// A 10,000-bill estimate is some 200,000 records (150,000 of them resource lines) over a few
// thousand distinct texts; each record is a handful of words, with nothing of its own on the
// heap. The host objects of entries.h are made from them when asked for.
//
// Records are written by the reader, on several threads, each into its own arena; once read they
// do not change, except for the few slots marked mutable that the host objects keep (the object
// made for a record, a material entry's count of recalculations), which are used on the one
// thread that uses the model.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "automation/object.h"
#include "host/fees.h"
#include "host/project_model.h"

namespace vexil::estimate {

using automation::Ref;

// A text interned in an arena: its length, then its bytes. Empty: the empty text.
class TextRef {
 public:
  TextRef() = default;
  explicit TextRef(const char* stored) : stored_(stored) {}

  std::string_view View() const {
    if (!stored_) return {};
    uint32_t size;
    std::memcpy(&size, stored_, sizeof size);
    return {stored_ + sizeof size, size};
  }
  std::string String() const { return std::string(View()); }
  const char* Stored() const { return stored_; }

 private:
  const char* stored_ = nullptr;
};

// Contiguous records in an arena.
template <class T>
struct Span {
  const T* data = nullptr;
  uint32_t size = 0;

  const T* begin() const { return data; }
  const T* end() const { return data + size; }
  const T& operator[](size_t i) const { return data[i]; }
};

// Bump allocation in blocks that stay where they are until the arena goes. Only for records
// that need no destructor.
class Arena {
 public:
  Arena() = default;
  Arena(Arena&&) = default;
  Arena& operator=(Arena&&) = default;

  void* Allocate(size_t bytes, size_t align);

  template <class T>
  T* Make() {
    static_assert(std::is_trivially_destructible_v<T>);
    return new (Allocate(sizeof(T), alignof(T))) T();
  }

  template <class T>
  Span<T> Copy(const T* from, size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    if (count == 0) return {};
    auto* to = static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
    std::memcpy(static_cast<void*>(to), from, sizeof(T) * count);
    return {to, static_cast<uint32_t>(count)};
  }

  // Blocks of another arena join this one (their records keep their places).
  void Adopt(Arena&& other);

 private:
  static constexpr size_t kBlock = size_t{256} << 10;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  size_t left_ = 0;
};

// Texts of one reader, each distinct text stored once in its arena.
class TextPool {
 public:
  explicit TextPool(Arena& arena) : arena_(arena) {}
  TextRef Intern(std::string_view text);

 private:
  // The texts met last, by a cheap hash of their ends: most texts of an estimate are a few names
  // and units met again and again, found here without hashing them whole.
  struct Recent {
    std::string_view text;
    const char* stored = nullptr;
  };
  static constexpr size_t kRecent = 1024;

  Arena& arena_;
  std::unordered_map<std::string_view, const char*> texts_;
  std::vector<Recent> recent_ = std::vector<Recent>(kRecent);
};

// A fee table's code and value: a number, a text, or none (null in the file). Sixteen bytes: the
// value's type stands in the two low bits of the code's pointer, which a stored text's alignment
// leaves free.
class FeeValue {
 public:
  enum class Type : uint8_t { kEmpty, kNumber, kText };

  static FeeValue Empty(TextRef code) { return FeeValue(code, Type::kEmpty); }
  static FeeValue Number(TextRef code, double number) {
    FeeValue value(code, Type::kNumber);
    value.number_ = number;
    return value;
  }
  static FeeValue Text(TextRef code, TextRef text) {
    FeeValue value(code, Type::kText);
    value.text_ = text.Stored();
    return value;
  }

  TextRef Code() const { return TextRef(reinterpret_cast<const char*>(code_ & ~kTypeBits)); }
  Type ValueType() const { return static_cast<Type>(code_ & kTypeBits); }
  double Number() const { return number_; }
  TextRef Text() const { return TextRef(text_); }

 private:
  static constexpr uintptr_t kTypeBits = 3;
  FeeValue(TextRef code, Type type)
      : code_(reinterpret_cast<uintptr_t>(code.Stored()) | static_cast<uintptr_t>(type)) {}

  uintptr_t code_;
  union {
    double number_ = 0;
    const char* text_;
  };
};
static_assert(sizeof(FeeValue) == 16 || sizeof(void*) < 8);

// One table per record that has fees, empty ones too: each is a table of its own.
struct FeeTable {
  Span<FeeValue> values;
  mutable host::Fees* live = nullptr;  // the host object made of it, while one exists
};

// The first member of every entry's record: its kind says which record it is.
struct EntryHeader {
  int32_t kind = 0;
  mutable host::TreeEntry* live = nullptr;  // the host object made of it, while one exists
};

struct GroupRecord {
  EntryHeader header;
  TextRef name;
  TextRef remark;
  double total = 0;
  const FeeTable* fees = nullptr;
  Span<const EntryHeader*> children;
};

struct BillRecord {
  EntryHeader header;
  TextRef name;
  TextRef key, code, unit;
  double quantity = 0, unitPrice = 0, amount = 0;
  int32_t childCount = 0;  // the children of kinds 2 and 3 unless the file says otherwise
  bool childCountGiven = false;
  host::DetailList* feeLines = nullptr;  // shared, kept by the store; nullptr: none
  Span<const EntryHeader*> children;
};

struct ResourceRecord {
  int32_t kind = 0;
  TextRef name, unit;
  double price = 0, amount = 0, rate = 0, sum = 0;
  mutable host::ResourceItem* live = nullptr;
};

struct QuotaRecord {
  EntryHeader header;
  TextRef name;
  TextRef code, displayName, unit, managementFeeBasis;
  double quantity = 0, unitPrice = 0, amount = 0, labourCost = 0, materialCost = 0, machineCost = 0,
         managementFee = 0, profit = 0;
  const FeeTable* fees = nullptr;
  host::DetailList* feeLines = nullptr;
  Span<ResourceRecord> resources;
};

struct MaterialRecord {
  EntryHeader header;
  TextRef name;
  TextRef code, unit;
  double quantity = 0, unitPrice = 0, amount = 0, materialCost = 0, rate = 0, profit = 0;
  const FeeTable* fees = nullptr;
  mutable int recalculateCalls = 0;
};

// An entry of a kind this model does not describe: only its kind and name.
struct OtherRecord {
  EntryHeader header;
  TextRef name;
};

// The records' arenas and the shared objects they point to, kept while any host object made of
// them lives (each holds the store).
class Store final : public automation::Object {
 public:
  std::string ClassName() const override { return "EstimateStore"; }

  Arena arena;
  std::vector<Ref<automation::Object>> kept;  // the fee lines and their lists
  Ref<host::DetailList> noFeeLines;
  // Fee tables whose host object was changed (a code read that it lacked): what it held then.
  std::unordered_map<const FeeTable*, std::vector<host::Fees::Entry>> changedFees;
};

}  // namespace vexil::estimate
