#pragma once

#include "print/report_forms.h"

namespace kestrel {

struct PoolHistoryReport;

struct NetResults;
struct PickSummaryReport;
struct StandingsReport;
struct StillAliveReport;

// The pool's reports as values, for their HTML and CSV forms; each is built
// from the report its print procedure prints.
ReportForms StandingsForms(const StandingsReport& report);
ReportForms PickSummaryForms(const PickSummaryReport& report);
ReportForms NetResultsForms(const NetResults& results, const QString& title, const QString& dateLine);
ReportForms StillAliveForms(const StillAliveReport& report);
ReportForms PoolHistoryForms(const PoolHistoryReport& report);

} // namespace kestrel
