#pragma once

#include "print/report_forms.h"

namespace kestrel {

struct PlayoffReport;
struct StatsReport;
struct TablesReport;
struct TeamStatsReport;

// The league's reports as values, for their HTML and CSV forms; each is
// built from the report its print procedure prints.
ReportForms TablesForms(const TablesReport& report);
ReportForms PlayoffForms(const PlayoffReport& report);
ReportForms StatsForms(const StatsReport& report);
ReportForms TeamStatsForms(const TeamStatsReport& report);

} // namespace kestrel
