/*
 * Takes a print request from the dialog step to an opened output. StartReportJob() records the job
 * in the shared state and lets PrinterReady() decide whether to go on, then OpenReportJob() turns
 * the destination held in that state into a ReportOutput.
 */
#include "widgets/report_job.h"

#include "widgets/print_panel.h"

namespace kestrel {

std::optional<ReportOutput> StartReportJob(AppState& state, Platform& platform, QWidget* parent,
                                           const QString& jobName)
{
    // Set before PrinterReady(), which works on the same state and would otherwise see the
    // previous job's values.
    state.PickSheetJob = false;
    state.PrintJobName = jobName;
    if (!PrinterReady(state, platform, parent))
        return std::nullopt;
    return OpenReportJob(state, platform, jobName);
}

ReportOutput OpenReportJob(AppState& state, Platform& platform, const QString& jobName)
{
    switch (state.PrintDestination) {
    case PrintDest::Printer:
        // The layout is looked up by the printer's name and is nullopt when no page setup was
        // accepted for it.
        return ReportOutput::ToPrinter(state.PrintPrinter, jobName, platform.pageLayout(state.PrintPrinter));
    case PrintDest::PdfFile: return ReportOutput::ToPdfFile(state.PrintFile, jobName);
    case PrintDest::HtmlFile: return ReportOutput::ToFormFile(ReportFormat::Html, state.PrintFile);
    case PrintDest::CsvFile: return ReportOutput::ToFormFile(ReportFormat::Csv, state.PrintFile);
    case PrintDest::Clipboard:
    case PrintDest::Cancelled: break;
    }
    // Reached for the clipboard and for a cancelled destination, which need no file name.
    return ReportOutput::ForDestination(state.PrintDestination, state.PrintPrinter, platform,
                                        state.season.ConvertHalves, jobName);
}

} // namespace kestrel
