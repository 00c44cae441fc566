// Selection as an automation object, with the defaults Word gives its optional arguments.
#include <array>

#include "word/dispatch/server_objects.h"

namespace vexil::word::dispatch::detail {

namespace {

class SelectionObjectImpl final : public WordObject<SelectionObjectImpl> {
 public:
  explicit SelectionObjectImpl(Ref<word::Selection> target) : selection(std::move(target)) {}
  std::string ClassName() const override { return "Selection"; }
  static std::span<const DispatchMember<SelectionObjectImpl>> Members();

  // MoveDown / MoveUp([Unit = wdLine, Count = 1, Extend = wdMove]), MoveRight([Unit =
  // wdCharacter, Count = 1, Extend = wdMove]): the number of units moved.
  template <int32_t (word::Selection::*Move)(int32_t, int32_t, int32_t)>
  Variant MoveBy(std::span<Variant> arguments, int32_t defaultUnit) {
    // Each argument is defaulted by itself, so a gap is allowed: MoveDown called with Empty and 3
    // gives unit wdLine, count 3 and extend wdMove.
    const int32_t unit = LongArgument(arguments, 0, defaultUnit);
    const int32_t count = LongArgument(arguments, 1, 1);
    const int32_t extend = LongArgument(arguments, 2, wdMove);
    // Move is fixed at compile time by the table row, so one body serves the three methods; only
    // the default unit differs and comes in as a parameter.
    return Variant(((*selection).*Move)(unit, count, extend));
  }

  // EndKey([Unit = wdLine, Extend = wdMove]).
  Variant EndKey(std::span<Variant> arguments) {
    // Extend is at index 1 here, not 2 as in MoveBy, because EndKey has no Count.
    return Variant(selection->EndKey(LongArgument(arguments, 0, wdLine), LongArgument(arguments, 1, wdMove)));
  }

  Ref<word::Selection> selection;
};

using Sel = SelectionObjectImpl;

// The Empty result of members that return nothing, since each table function must return a
// Variant.
Variant Done() { return {}; }

constexpr std::array<DispatchMember<Sel>, 13> kSelectionMembers{{
    {"Text", kDefaultMember, Access::kRead, 0, 0,
     [](Sel& o, std::span<Variant>) { return Variant(o.selection->Text()); }},
    {"Start", 1, Access::kRead, 0, 0,
     [](Sel& o, std::span<Variant>) { return Variant(o.selection->Start()); }},
    {"End", 2, Access::kRead, 0, 0, [](Sel& o, std::span<Variant>) { return Variant(o.selection->End()); }},
    {"Cells", 3, Access::kRead, 0, 0,
     [](Sel& o, std::span<Variant>) { return CellsObject(o.selection->Cells()); }},
    {"Rows", 4, Access::kRead, 0, 0,
     [](Sel& o, std::span<Variant>) { return RowsObject(o.selection->Rows()); }},
    {"MoveDown", 5, Access::kRead, 0, 3,
     [](Sel& o, std::span<Variant> a) { return o.MoveBy<&word::Selection::MoveDown>(a, wdLine); }},
    {"MoveUp", 6, Access::kRead, 0, 3,
     [](Sel& o, std::span<Variant> a) { return o.MoveBy<&word::Selection::MoveUp>(a, wdLine); }},
    {"MoveRight", 7, Access::kRead, 0, 3,
     [](Sel& o, std::span<Variant> a) { return o.MoveBy<&word::Selection::MoveRight>(a, wdCharacter); }},
    {"EndKey", 8, Access::kRead, 0, 2, [](Sel& o, std::span<Variant> a) { return o.EndKey(a); }},
    {"WholeStory", 9, Access::kRead, 0, 0,
     [](Sel& o, std::span<Variant>) {
       o.selection->WholeStory();
       return Done();
     }},
    {"Copy", 10, Access::kRead, 0, 0,
     [](Sel& o, std::span<Variant>) {
       o.selection->Copy();
       return Done();
     }},
    {"Paste", 11, Access::kRead, 0, 0,
     [](Sel& o, std::span<Variant>) {
       o.selection->Paste();
       return Done();
     }},
    // InsertFormula([Formula, NumberFormat]): an omitted Formula reaches the engine as "", which
    // it refuses (4605): it evaluates the formulas it models only.
    {"InsertFormula", 12, Access::kRead, 0, 2,
     [](Sel& o, std::span<Variant> a) {
       // The two temporary strings live until the call returns, so the views passed to
       // InsertFormula are valid during the call but not after it.
       o.selection->InsertFormula(TextArgument(a, 0), TextArgument(a, 1));
       return Done();
     }},
}};

std::span<const DispatchMember<Sel>> Sel::Members() { return kSelectionMembers; }

}  // namespace

// The wrapper keeps its own reference to the selection, so the selection lives at least as long as
// the automation object.
Variant SelectionObject(Ref<word::Selection> selection) {
  return Ref<automation::Dispatch>(automation::MakeRef<SelectionObjectImpl>(std::move(selection)));
}

}  // namespace vexil::word::dispatch::detail
