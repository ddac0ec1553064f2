#include "report_job.h"

#include "print_panel.h"

namespace kestrel {

std::optional<ReportOutput> StartReportJob(AppState& state, Platform& platform, QWidget* parent,
                                           const QString& jobName)
{
    state.PickSheetJob = false;
    if (!PrinterReady(state, platform, parent))
        return std::nullopt;
    return ReportOutput::ForDestination(state.PrintDestination, platform.defaultPrinterName(), platform,
                                        state.season.ConvertHalves, jobName);
}

} // namespace kestrel
