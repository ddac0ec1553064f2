#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "print/report_output.h"

#include <QString>

#include <optional>

class QWidget;

namespace kestrel {

// The start of a view's Print: the print dialog for a report (not pick
// sheets), then the destination it left, for a job of that name; nullopt
// when the job may not print (cancelled, or no printer at all).
std::optional<ReportOutput> StartReportJob(AppState& state, Platform& platform, QWidget* parent,
                                           const QString& jobName = QStringLiteral("Kestrel"));

// The output of the destination the print dialog left: the printer chosen
// (with its page setup), the PDF, HTML or CSV file, or the clipboard.
ReportOutput OpenReportJob(AppState& state, Platform& platform, const QString& jobName);

} // namespace kestrel
