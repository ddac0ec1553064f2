#pragma once

#include "season/app_state.h"
#include "print/clipboard_access.h"
#include "print/report_forms.h"

#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace kestrel {

// The commands every report is written in; the codes are the ones print
// procedures have always used.
enum class ReportCommand : int {
    PrintLine = 0,   // number = column (0: current position), text
    PrintText = 1,   // same, without ending the line
    NewPage = 2,
    EndDocument = 3,
    SetFontName = 4, // text
    SetFontSize = 5, // number = points
    SetEmphasis = 6, // number = on (non-zero) / off
    SetStyle7 = 7,
    SetStyle8 = 8,
    MoveRight = 9,   // number = twips, negative moves left
    MoveDown = 10,   // number = twips, negative moves up
};

// The three switchable styles. Windows that mirror a printout (pick summary
// header rows, net results winners) use the same ones through ApplyReportStyle.
//   Emphasis = bold, Style7 = italic, Style8 = underline.
enum class ReportStyle { Emphasis, Style7, Style8 };
void ApplyReportStyle(QFont& font, ReportStyle style, bool on);

// The installed family used for a requested font name: the family of that
// name ignoring case; else the one the font configuration substitutes for it
// (Liberation Sans for Arial); else the first installed family.
QString ResolveReportFont(const QString& requested);

// The title a print job carries: "Kestrel - " + the report, and " - Week "
// + week when the report is of one week (week > 0). A PDF printer names its
// file by it, so two reports do not overwrite each other.
QString PrintJobTitle(const QString& report, int week = 0);

// The smallest margin of a printed page; a printer whose printable area
// starts further in keeps its own.
inline constexpr double MinimumPageMarginMm = 10.0;

// Carries out report commands on one destination. A print procedure takes a
// ReportOutput& and never knows whether it writes to paper or to text.
//
//   ReportOutput out = ReportOutput::ForDestination(app.PrintDestination,
//                          platform.defaultPrinterName(), platform, app.season.ConvertHalves);
//   out(ReportCommand::PrintLine, 1, "Title");   // or out.PrintLine(1, "Title")
//   ...
//   out.NewPage();        // after each page or copy
//   out.EndDocument();    // last
//   if (out.failed()) ... tell the user out.error()
//
// Not copyable; movable.
class ReportOutput {
public:
    // Printer or Clipboard, as the print dialog left it. Cancelled behaves as
    // a destination that discards everything (the dialog never lets a job
    // through then).
    static ReportOutput ForDestination(PrintDest dest, const QString& printerName,
                                       ClipboardAccess& clipboard, bool convertHalves,
                                       const QString& jobName = QStringLiteral("Kestrel"));

    // The named printer (empty: the system's default printer). The job starts
    // with the first command that prints and is sent by EndDocument.
    static ReportOutput ToPrinter(const QString& printerName, const QString& jobName = QStringLiteral("Kestrel"),
                                  const std::optional<QPageLayout>& layout = std::nullopt);
    // The same printer code, writing a PDF file instead of a print queue.
    static ReportOutput ToPdfFile(const QString& path, const QString& jobName = QStringLiteral("Kestrel"));

    // The HTML page or CSV file of the report its print procedure describes,
    // written at EndDocument (to a new file that replaces path only once it is
    // whole). Printed lines are not used; a report that describes nothing fails.
    static ReportOutput ToFormFile(ReportFormat format, const QString& path);
    // Same, written UTF-8 to an open device (kestrel-cli: stdout).
    static ReportOutput ToFormDevice(ReportFormat format, QIODevice& device);

    // The clipboard document: CR LF line breaks, "[New Page]" markers, the
    // append rule and the halves conversion applied at EndDocument.
    static ReportOutput ToClipboard(ClipboardAccess& clipboard, bool convertHalves);

    // The clipboard document as plain text with "\n" line breaks, handed to
    // the callback at EndDocument (nothing is appended; no clipboard is read).
    static ReportOutput ToText(std::function<void(const QString&)> deliver, bool convertHalves);
    // Same, written UTF-8 to an open device (kestrel-cli: stdout).
    static ReportOutput ToDevice(QIODevice& device, bool convertHalves);

    ReportOutput(ReportOutput&&) noexcept;
    ReportOutput& operator=(ReportOutput&&) noexcept;
    ReportOutput(const ReportOutput&) = delete;
    ReportOutput& operator=(const ReportOutput&) = delete;
    // A printer job still open is finished and sent.
    ~ReportOutput();

    // One command; unused arguments are 0 and the empty text. Unknown codes are ignored.
    void operator()(ReportCommand command, int number = 0, const QString& text = {});
    void operator()(int command, int number = 0, const QString& text = {});

    void PrintLine(int column, const QString& text) { (*this)(ReportCommand::PrintLine, column, text); }
    void PrintText(int column, const QString& text) { (*this)(ReportCommand::PrintText, column, text); }
    void NewPage() { (*this)(ReportCommand::NewPage); }
    void EndDocument() { (*this)(ReportCommand::EndDocument); }
    void SetFontName(const QString& name) { (*this)(ReportCommand::SetFontName, 0, name); }
    void SetFontSize(int points) { (*this)(ReportCommand::SetFontSize, points); }
    void SetEmphasis(bool on) { (*this)(ReportCommand::SetEmphasis, on ? 1 : 0); }
    void SetStyle7(bool on) { (*this)(ReportCommand::SetStyle7, on ? 1 : 0); }
    void SetStyle8(bool on) { (*this)(ReportCommand::SetStyle8, on ? 1 : 0); }
    void MoveRight(int twips) { (*this)(ReportCommand::MoveRight, twips); }
    void MoveDown(int twips) { (*this)(ReportCommand::MoveDown, twips); }

    // Filled squares of side twips, one for each '1' of rows (top to
    // bottom), the block's right edge at the printable area's right edge
    // and its top at the current line; the position does not move. Paper
    // only: the text and form documents leave it out.
    void FillSquaresAtRight(int sideTwips, const QStringList& rows);

    // The report as values, for the HTML and CSV outputs; the others ignore it.
    // A print procedure describes its report before it prints it.
    void Describe(const ReportForms& forms);

    PrintDest destination() const;
    // Whether the job went wrong: the printer could not be opened, the job
    // could not be finished, or the text could not be written. Read after
    // EndDocument; the first failure is kept and later commands print nothing.
    bool failed() const;
    // Why, in words for the user; empty while nothing failed.
    QString error() const;
    // The text document assembled so far (empty on the printer).
    QString clipboardBuffer() const;
    // The font the printer writes with now (family resolved, size, styles).
    QFont font() const;

    class Impl;

private:
    explicit ReportOutput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The column of a tie-break game's heading: centred where "Monday Night
// Football" has always stood at column 9.
inline int TieBreakHeadingColumn(const QString& heading)
{
    return std::max(0, 9 + (21 - static_cast<int>(heading.size())) / 2);
}

} // namespace kestrel
