#include "reports/common/line_rows.h"

#include "reports/common/skip_on_error.h"

namespace vexil::reports {

void LineRows::AddLineRow() {
  // Normally the new row goes above the totals row at r + 1 and becomes the next free row; with
  // none free, it goes above the totals row at r and takes this line. Without its cell selected
  // the row would go wherever the selection stands, so none is added.
  const int32_t above = freeRow_ ? row_ + 1 : row_;
  const bool added = StatementRan([&] { table_->Cell(above, selectColumn_)->Select(); }) &&
                     StatementRan([&] { app_->Selection()->Rows()->Add(); });
  freeRow_ = freeRow_ && added;
}

void LineRows::RemoveSpareRow() {
  if (!freeRow_) return;
  const bool deleted = StatementRan([&] { table_->Cell(row_, selectColumn_)->Select(); }) &&
                       StatementRan([&] { app_->Selection()->Rows()->Delete(); });
  if (!deleted) row_ = row_ + 1;
}

}  // namespace vexil::reports
