// Statement() is header-only; this file keeps the library non-empty until the reports land.
#include "reports/common/skip_on_error.h"
