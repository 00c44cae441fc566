// Tables, Table, Rows, Cells and Cell as automation objects.
#include <array>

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

class TablesObjectImpl final : public WordObject<TablesObjectImpl> {
 public:
  explicit TablesObjectImpl(Ref<word::Tables> target) : tables(std::move(target)) {}
  std::string ClassName() const override { return "Tables"; }
  static std::span<const DispatchMember<TablesObjectImpl>> Members();
  Ref<word::Tables> tables;
};

constexpr std::array<DispatchMember<TablesObjectImpl>, 2> kTablesMembers{{
    {"Item", kDefaultMember, Access::kRead, 1, 0,
     [](TablesObjectImpl& o, std::span<Variant> a) { return TableObject(o.tables->Item(a[0].ToLong())); }},
    {"Count", 1, Access::kRead, 0, 0,
     [](TablesObjectImpl& o, std::span<Variant>) { return Variant(o.tables->Count()); }},
}};

std::span<const DispatchMember<TablesObjectImpl>> TablesObjectImpl::Members() { return kTablesMembers; }

class TableObjectImpl final : public WordObject<TableObjectImpl> {
 public:
  explicit TableObjectImpl(Ref<word::Table> target) : table(std::move(target)) {}
  std::string ClassName() const override { return "Table"; }
  static std::span<const DispatchMember<TableObjectImpl>> Members();
  Ref<word::Table> table;
};

constexpr std::array<DispatchMember<TableObjectImpl>, 2> kTableMembers{{
    {"Cell", 1, Access::kRead, 2, 0,
     [](TableObjectImpl& o, std::span<Variant> a) {
       return CellObject(o.table->Cell(a[0].ToLong(), a[1].ToLong()));
     }},
    {"Rows", 2, Access::kRead, 0, 0,
     [](TableObjectImpl& o, std::span<Variant>) { return RowsObject(o.table->Rows()); }},
}};

std::span<const DispatchMember<TableObjectImpl>> TableObjectImpl::Members() { return kTableMembers; }

class RowsObjectImpl final : public WordObject<RowsObjectImpl> {
 public:
  explicit RowsObjectImpl(Ref<word::Rows> target) : rows(std::move(target)) {}
  std::string ClassName() const override { return "Rows"; }
  static std::span<const DispatchMember<RowsObjectImpl>> Members();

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

constexpr std::array<DispatchMember<RowsObjectImpl>, 3> kRowsMembers{{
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

std::span<const DispatchMember<RowsObjectImpl>> RowsObjectImpl::Members() { return kRowsMembers; }

class CellsObjectImpl final : public WordObject<CellsObjectImpl> {
 public:
  explicit CellsObjectImpl(Ref<word::Cells> target) : cells(std::move(target)) {}
  std::string ClassName() const override { return "Cells"; }
  static std::span<const DispatchMember<CellsObjectImpl>> Members();
  Ref<word::Cells> cells;
};

constexpr std::array<DispatchMember<CellsObjectImpl>, 2> kCellsMembers{{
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

std::span<const DispatchMember<CellsObjectImpl>> CellsObjectImpl::Members() { return kCellsMembers; }

class CellObjectImpl final : public WordObject<CellObjectImpl> {
 public:
  explicit CellObjectImpl(Ref<word::Cell> target) : cell(std::move(target)) {}
  std::string ClassName() const override { return "Cell"; }
  static std::span<const DispatchMember<CellObjectImpl>> Members();
  Ref<word::Cell> cell;
};

constexpr std::array<DispatchMember<CellObjectImpl>, 2> kCellMembers{{
    {"Range", 1, Access::kRead, 0, 0,
     [](CellObjectImpl& o, std::span<Variant>) { return RangeObject(o.cell->Range()); }},
    {"Select", 2, Access::kRead, 0, 0,
     [](CellObjectImpl& o, std::span<Variant>) {
       o.cell->Select();
       return Variant();
     }},
}};

std::span<const DispatchMember<CellObjectImpl>> CellObjectImpl::Members() { return kCellMembers; }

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
