/*
 * Turns the project tree and the selected bills into indented text by a depth-first walk.
 * DumpProject owns one Dump, and its methods append lines to the shared text buffer, so the order
 * of calls is the order of the output. Entry looks at an entry's kind and hands groups and bills
 * to Group and Bill, which enumerate their children and call Entry again one level deeper. The
 * values in a line are fetched through Read, which turns a raised error into text so that the walk
 * can go on.
 */
#include "tests/windows/com_support/project_dump.h"

#include <functional>

#include "automation/number_conversion.h"

namespace vexil::com_test {

namespace {

using automation::AutomationError;
using automation::Ref;

// Fees print in this order, whatever the order in the table; codes outside the list are not shown.
constexpr const char* kFeeCodes[] = {"RGF", "ZCF", "FCF", "JXF", "GLF", "LRF", "QZF", "SUM"};

class Dump {
 public:
  std::string text;

  void Line(int depth, const std::string& line) { text += std::string(2 * depth, ' ') + line + "\n"; }

  // The value a member gives, or the error it raises.
  static std::string Read(const std::function<std::string()>& member) {
    // Only AutomationError becomes text. Any other exception leaves the dump and reaches the
    // caller of DumpProject.
    try {
      return member();
    } catch (const AutomationError& error) {
      return "Err(" + std::to_string(error.Number()) + "):" + error.Description();
    }
  }
  static std::string Number(double value) { return automation::InvariantNumberText(value); }

  static std::string Fees(const std::function<Ref<host::Fees>()>& table) {
    // One Read covers the whole table, so an error at any code replaces the fees already collected
    // with the error text. Exists is asked first, so absent codes are left out.
    return Read([&] {
      Ref<host::Fees> fees = table();
      std::string line;
      for (const char* code : kFeeCodes)
        if (fees->Exists(code)) line += std::string(" ") + code + "=" + fees->Item(code).ToString();
      return line;
    });
  }

  void Entry(int depth, const Ref<host::TreeEntry>& entry) {
    const int32_t kind = entry->Kind();
    if (kind == host::kGroup) return Group(depth, automation::As<host::BillGroup>(entry));
    if (kind == host::kBill) return Bill(depth, automation::As<host::BillItem>(entry));
    if (kind == host::kQuota) {
      auto q = automation::As<host::QuotaItem>(entry);
      Line(depth,
           "quota " + Read([&] { return q->Code(); }) + " " + Read([&] { return q->DisplayName(); }) + " " +
               Read([&] { return q->Unit(); }) + " q=" + Read([&] { return Number(q->Quantity()); }) +
               " p=" + Read([&] { return Number(q->UnitPrice()); }) + " labour=" +
               Read([&] { return Number(q->LabourCost()); }) + " fees:" + Fees([&] { return q->Fees(); }));
      // The walk writes its lines itself and returns an empty string; Read is here to keep an
      // error from leaving Entry. Lines written before an error stay in the text. The enumerator
      // ends the loop with a null reference.
      Read([&] {
        auto resources = q->Resources()->NewEnum();
        while (auto r = resources->Next())
          Line(depth + 1, "resource " + std::to_string(r->Kind()) + " " + r->Name() + " " + r->Unit() +
                              " price=" + Number(r->Price()) + " amount=" + Number(r->Amount()));
        return std::string();
      });
      return;
    }
    if (kind == host::kMaterial) {
      auto m = automation::As<host::MaterialEntry>(entry);
      Line(depth, "material " + Read([&] { return m->Code(); }) + " " + Read([&] { return m->Name(); }) +
                      " q=" + Read([&] { return Number(m->Quantity()); }) +
                      " fees:" + Fees([&] { return m->Fees(); }));
      return;
    }
    // A kind not handled above still gets a line with its number, so the entry remains visible in
    // the dump.
    Line(depth, "entry kind " + std::to_string(kind));
  }

  void Bill(int depth, const Ref<host::BillItem>& b) {
    Line(depth, "bill " + Read([&] { return b->Key(); }) + " " + Read([&] { return b->Code(); }) + " " +
                    Read([&] { return b->Name(); }) + " " + Read([&] { return b->Unit(); }) +
                    " q=" + Read([&] { return Number(b->Quantity()); }) +
                    " p=" + Read([&] { return Number(b->UnitPrice()); }) +
                    " children=" + Read([&] { return std::to_string(b->ChildCount()); }));
    // The bill's own line is already written, so an error while enumerating cannot remove it.
    Read([&] {
      auto children = b->NewEnum();
      while (auto child = children->Next()) Entry(depth + 1, child);
      return std::string();
    });
  }

  void Group(int depth, const Ref<host::BillGroup>& g) {
    Line(depth, "group " + Read([&] { return g->Name(); }) +
                    " total=" + Read([&] { return Number(g->Total()); }) +
                    " count=" + Read([&] { return std::to_string(g->Count()); }));
    Read([&] {
      auto children = g->NewEnum();
      while (auto child = children->Next()) Entry(depth + 1, child);
      return std::string();
    });
  }
};

}  // namespace

std::string DumpProject(const Ref<host::ProjectDoc>& doc, const Ref<automation::Collection>& bills) {
  Dump dump;
  if (doc) {
    dump.Line(0, "project " + Dump::Read([&] { return doc->Info()->GetValue("Name"); }));
    // An empty result means success, because the lambda returns an empty string. Group catches
    // errors from its own members, so what arrives here is chiefly a failure to get the root
    // group.
    const std::string failure = dump.Read([&] {
      dump.Group(1, doc->RootGroup());
      return std::string();
    });
    if (!failure.empty()) dump.Line(1, "root group " + failure);
  } else {
    dump.Line(0, "no project");
  }
  if (bills) {
    dump.Line(0, "selection " + std::to_string(bills->Count()));
    for (const automation::Variant& bill : *bills) {
      // Each bill has its own Read: one that cannot be converted or read gets an error line, and
      // the loop goes on to the next.
      const std::string failure = dump.Read([&] {
        dump.Bill(1, bill.ToObjectAs<host::BillItem>());
        return std::string();
      });
      if (!failure.empty()) dump.Line(1, "bill " + failure);
    }
  } else {
    dump.Line(0, "no selection");
  }
  dump.Line(0, "end");
  return dump.text;
}

}  // namespace vexil::com_test
