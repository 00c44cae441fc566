// Tables, Table, Rows, Cells and Cell as automation objects.
#include <array>

#include "word/dispatch/member_table.h"
#include "word/dispatch/server_objects.h"

namespace vexil::word::dispatch::detail {

namespace {

// Callers name T and the compiler deduces Wrapped. The new object is converted to
// Ref<automation::Dispatch> before it enters the Variant, so a caller sees the dispatch interface
// and not the concrete class.
template <class T, class Wrapped>
Variant Wrap(Wrapped wrapped) {
  return Ref<automation::Dispatch>(automation::MakeRef<T>(std::move(wrapped)));
}

// The class passes itself to its base as the template argument, so the functions in its member
// table receive a TablesObjectImpl& and reach the wrapped reference without a cast. The other four
// wrappers follow the same pattern.
class TablesObjectImpl final : public TableDispatch<TablesObjectImpl> {
 public:
  explicit TablesObjectImpl(Ref<word::Tables> tables) : tables(std::move(tables)) {}
  std::string ClassName() const override { return "Tables"; }
  // Defined only after the member table, whose lambdas use the wrapped field and therefore need
  // the complete class.
  static std::span<const Member<TablesObjectImpl>> Members();
  Ref<word::Tables> tables;
};

// An entry holds name, dispatch id, access, the counts of required and optional arguments, and the
// function to run. Item takes 1 and 0, so its lambda reads a[0] directly; Rows.Add further down
// takes 0 and 1 and has to ask whether its argument was given. The array size is written out and
// must be raised along with a new entry.
constexpr std::array<Member<TablesObjectImpl>, 2> kTablesMembers{{
    {"Item", kDefaultMember, Access::kRead, 1, 0,
     [](TablesObjectImpl& o, std::span<Variant> a) { return TableObject(o.tables->Item(a[0].ToLong())); }},
    {"Count", 1, Access::kRead, 0, 0,
     [](TablesObjectImpl& o, std::span<Variant>) { return Variant(o.tables->Count()); }},
}};

std::span<const Member<TablesObjectImpl>> TablesObjectImpl::Members() { return kTablesMembers; }

class TableObjectImpl final : public TableDispatch<TableObjectImpl> {
 public:
  explicit TableObjectImpl(Ref<word::Table> table) : table(std::move(table)) {}
  std::string ClassName() const override { return "Table"; }
  static std::span<const Member<TableObjectImpl>> Members();
  Ref<word::Table> table;
};

// Cell(2, 3) arrives as a[0] = 2, the row, and a[1] = 3, the column, both 1-based. The results are
// wrapped afresh on each call, so asking twice for the same cell gives two automation objects.
constexpr std::array<Member<TableObjectImpl>, 2> kTableMembers{{
    {"Cell", 1, Access::kRead, 2, 0,
     [](TableObjectImpl& o, std::span<Variant> a) {
       return CellObject(o.table->Cell(a[0].ToLong(), a[1].ToLong()));
     }},
    {"Rows", 2, Access::kRead, 0, 0,
     [](TableObjectImpl& o, std::span<Variant>) { return RowsObject(o.table->Rows()); }},
}};

std::span<const Member<TableObjectImpl>> TableObjectImpl::Members() { return kTableMembers; }

class RowsObjectImpl final : public TableDispatch<RowsObjectImpl> {
 public:
  explicit RowsObjectImpl(Ref<word::Rows> rows) : rows(std::move(rows)) {}
  std::string ClassName() const override { return "Rows"; }
  static std::span<const Member<RowsObjectImpl>> Members();

  // Add([BeforeRow]): the engine places rows itself (Selection.Rows: above the selected row;
  // Table.Rows: at the end); it has no Row objects to place them before.
  Variant Add(std::span<Variant> arguments) {
    // Tested before the engine is called, so a call that names a row is refused with the table
    // still unchanged.
    if (!Omitted(arguments, 0))
      RaiseNotAvailable("Rows.Add(BeforeRow): select the row and use Selection.Rows.Add");
    rows->Add();
    // The engine's Add returns nothing, so the script gets an empty Variant and not the new row.
    return {};
  }

  Ref<word::Rows> rows;
};

// Access::kRead also marks the methods: Add and Delete carry it although they change the table.
constexpr std::array<Member<RowsObjectImpl>, 3> kRowsMembers{{
    {"Count", 1, Access::kRead, 0, 0,
     [](RowsObjectImpl& o, std::span<Variant>) { return Variant(o.rows->Count()); }},
    {"Add", 2, Access::kRead, 0, 1, [](RowsObjectImpl& o, std::span<Variant> a) { return o.Add(a); }},
    {"Delete", 3, Access::kRead, 0, 0,
     [](RowsObjectImpl& o, std::span<Variant>) {
       // The engine call is void while an entry must return a Variant, hence the empty one after
       // it.
       o.rows->Delete();
       return Variant();
     }},
}};

std::span<const Member<RowsObjectImpl>> RowsObjectImpl::Members() { return kRowsMembers; }

class CellsObjectImpl final : public TableDispatch<CellsObjectImpl> {
 public:
  explicit CellsObjectImpl(Ref<word::Cells> cells) : cells(std::move(cells)) {}
  std::string ClassName() const override { return "Cells"; }
  static std::span<const Member<CellsObjectImpl>> Members();
  Ref<word::Cells> cells;
};

constexpr std::array<Member<CellsObjectImpl>, 2> kCellsMembers{{
    {"Count", 1, Access::kRead, 0, 0,
     [](CellsObjectImpl& o, std::span<Variant>) { return Variant(o.cells->Count()); }},
    {"Merge", 2, Access::kRead, 0, 0,
     [](CellsObjectImpl& o, std::span<Variant>) {
       // Merging a single cell fails as it does in Word. The error is not caught here and travels
       // on to whoever invoked the member.
       o.cells->Merge();
       return Variant();
     }},
}};

std::span<const Member<CellsObjectImpl>> CellsObjectImpl::Members() { return kCellsMembers; }

class CellObjectImpl final : public TableDispatch<CellObjectImpl> {
 public:
  explicit CellObjectImpl(Ref<word::Cell> cell) : cell(std::move(cell)) {}
  std::string ClassName() const override { return "Cell"; }
  static std::span<const Member<CellObjectImpl>> Members();
  Ref<word::Cell> cell;
};

constexpr std::array<Member<CellObjectImpl>, 2> kCellMembers{{
    {"Range", 1, Access::kRead, 0, 0,
     [](CellObjectImpl& o, std::span<Variant>) { return RangeObject(o.cell->Range()); }},
    {"Select", 2, Access::kRead, 0, 0,
     [](CellObjectImpl& o, std::span<Variant>) {
       o.cell->Select();
       return Variant();
     }},
}};

std::span<const Member<CellObjectImpl>> CellObjectImpl::Members() { return kCellMembers; }

}  // namespace

// These factories stand outside the unnamed namespace so that other sources can call them. The
// lambdas above already use TableObject, RowsObject and CellObject before this point, so their
// declarations must come from an included header.
Variant TablesObject(Ref<word::Tables> tables) { return Wrap<TablesObjectImpl>(std::move(tables)); }
Variant TableObject(Ref<word::Table> table) { return Wrap<TableObjectImpl>(std::move(table)); }
Variant RowsObject(Ref<word::Rows> rows) { return Wrap<RowsObjectImpl>(std::move(rows)); }
Variant CellsObject(Ref<word::Cells> cells) { return Wrap<CellsObjectImpl>(std::move(cells)); }
Variant CellObject(Ref<word::Cell> cell) { return Wrap<CellObjectImpl>(std::move(cell)); }

}  // namespace vexil::word::dispatch::detail
