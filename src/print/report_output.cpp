/*
 * Carries out a report's print commands on paper, in a PDF, as plain text, or as an HTML or CSV
 * file. A factory chooses the Impl and ReportOutput forwards each command to it, so a report can
 * send the same calls whatever the destination. Text and form outputs collect and write at
 * EndDocument, while the printer paints as the commands arrive. The form outputs ignore printed
 * text and need Describe before EndDocument. A failure is kept in the Impl's error, which callers
 * read through failed and error once the document has ended.
 */
#include "print/report_output.h"

#include "season/spread_text.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrel {

namespace {

// The text output finds the start of the current line by looking for this. PageMarker ends with it
// as well, so columns count afresh after a page break.
const QString Crlf = QStringLiteral("\r\n");
// Line break, "[New Page]", line break, line break: 16 characters.
const QString PageMarker = QStringLiteral("\r\n[New Page]\r\n\r\n");

// A family name as the database lists it may carry " [foundry]".
QString bareFamily(const QString& family)
{
    // "Name [maker]" gives "Name". A bracket at the very start is not cut, as nothing would be
    // left.
    const qsizetype bracket = family.indexOf(QLatin1String(" ["));
    return bracket > 0 ? family.left(bracket) : family;
}

// Full names are tried over the whole list before bare ones, so an exact match wins over a family
// that differs by its foundry and is listed earlier. The result has the database's own spelling,
// or is empty.
QString installedFamily(const QStringList& families, const QString& name)
{
    if (name.trimmed().isEmpty())
        return {};
    for (const QString& f : families)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    for (const QString& f : families)
        if (bareFamily(f).compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

} // namespace

// Changes one attribute and leaves the rest, so styles can be on together and be switched off one
// by one.
void ApplyReportStyle(QFont& font, ReportStyle style, bool on)
{
    switch (style) {
    case ReportStyle::Emphasis: font.setBold(on); break;
    case ReportStyle::Style7: font.setItalic(on); break;
    case ReportStyle::Style8: font.setUnderline(on); break;
    }
}

// Returns an installed family whenever there is one: the name itself, then a substitute, then the
// first family listed. With no families at all the request comes back unchanged.
QString ResolveReportFont(const QString& requested)
{
    const QStringList families = QFontDatabase::families();
    if (families.isEmpty())
        return requested;
    if (QString f = installedFamily(families, requested); !f.isEmpty())
        return f;

    // Qt's own substitution table first, then what the font configuration
    // matches. A name it does not know at all still matches its default
    // family; that is a fallback, not a substitute, so it is told apart by
    // matching a name that cannot exist.
    for (const QString& s : QFont::substitutes(requested))
        if (QString f = installedFamily(families, s); !f.isEmpty())
            return f;
    if (!requested.trimmed().isEmpty()) {
        const QString matched = QFontInfo(QFont(requested)).family();
        const QString fallback = QFontInfo(QFont(QStringLiteral("Kestrel No Such Family 7f3c"))).family();
        if (matched.compare(fallback, Qt::CaseInsensitive) != 0)
            if (QString f = installedFamily(families, matched); !f.isEmpty())
                return f;
    }
    return families.first();
}

// ---------------------------------------------------------------------------

class ReportOutput::Impl {
public:
    virtual ~Impl() = default;
    virtual PrintDest destination() const = 0;
    virtual void printLine(int column, const QString& text) = 0;
    virtual void printText(int column, const QString& text) = 0;
    virtual void newPage() = 0;
    virtual void endDocument() = 0;
    // These do nothing by default, so an output overrides only the commands that mean something to
    // it; the text document, for one, has no fonts.
    virtual void setFontName(const QString&) {}
    virtual void setFontSize(int) {}
    virtual void setStyle(ReportStyle, bool) {}
    virtual void moveRight(int) {}
    virtual void moveDown(int) {}
    virtual void fillSquaresAtRight(int, const QStringList&) {}
    virtual QString buffer() const { return {}; }
    virtual QFont font() const { return {}; }
    virtual void describe(const ReportForms&) {}
    // Empty means no failure; failed tests nothing else.
    QString error;
};

namespace {

// Everything is discarded; the print dialog never lets a cancelled job through.
class DiscardOutput final : public ReportOutput::Impl {
public:
    PrintDest destination() const override { return PrintDest::Cancelled; }
    void printLine(int, const QString&) override {}
    void printText(int, const QString&) override {}
    void newPage() override {}
    void endDocument() override {}
};

// The clipboard document. Also the plain-text document of the command line,
// which differs only in where the finished text goes. Lines are built with
// CR LF (columns count from the last one) and end in LF when delivered.
class TextOutput final : public ReportOutput::Impl {
public:
    // One of clipboard and deliver is set. The clipboard is looked at first, and deliver may also
    // follow later through setDeliver.
    TextOutput(ClipboardAccess* clipboard, std::function<void(const QString&)> deliver, bool convertHalves)
        : clipboard_(clipboard), deliver_(std::move(deliver)), convertHalves_(convertHalves) {}

    PrintDest destination() const override { return PrintDest::Clipboard; }

    void printLine(int column, const QString& text) override
    {
        printText(column, text);
        buffer_ += Crlf;
    }

    // Columns count from 1, and 0 means wherever the line stands. After 4 characters, column 10
    // adds 5 blanks so the text starts as the tenth. A column already passed adds none, and the
    // text follows directly.
    void printText(int column, const QString& text) override
    {
        if (column > 0) {
            const qsizetype lastBreak = buffer_.lastIndexOf(Crlf);
            // The 2 steps over the CR LF itself; with no break yet the whole buffer is the current
            // line.
            const qsizetype lineLength = lastBreak < 0 ? buffer_.size() : buffer_.size() - (lastBreak + 2);
            if (lineLength < column - 1)
                buffer_ += QString(column - 1 - lineLength, QLatin1Char(' '));
        }
        buffer_ += text;
    }

    void newPage() override { buffer_ += PageMarker; }

    // Taking the buffer out leaves it empty, so the same output can go on to another document,
    // such as the next copy.
    void endDocument() override
    {
        QString doc = std::exchange(buffer_, QString());
        // A NewPage after the last page would leave a marker with nothing behind it. This has to
        // come before the line ends are changed, because the marker contains CR LF.
        if (doc.endsWith(PageMarker))
            doc.chop(PageMarker.size());
        if (convertHalves_)
            doc = HalvesToDecimal(doc);
        // The desktop's line ends, on the clipboard as on the command line.
        doc.replace(Crlf, QStringLiteral("\n"));
        if (clipboard_) {
            // What another program put there is kept as it is.
            const QString old = clipboard_->clipboardText();
            // Two line ends put a blank line between the old text and the new. As this runs for
            // each document, several in one job follow one another on the clipboard.
            if (!old.isEmpty())
                doc = old + QStringLiteral("\n\n") + doc;
            clipboard_->setClipboardText(doc);
        } else if (deliver_) {
            deliver_(doc);
        }
    }

    QString buffer() const override { return buffer_; }
    void setDeliver(std::function<void(const QString&)> deliver) { deliver_ = std::move(deliver); }

private:
    ClipboardAccess* clipboard_;
    std::function<void(const QString&)> deliver_;
    bool convertHalves_;
    QString buffer_;
};

// The HTML page or CSV file: the printed commands are not used, only the
// report's values.
class FormOutput final : public ReportOutput::Impl {
public:
    // A device, when given, is used instead of the path, and is not owned here.
    FormOutput(ReportFormat format, QString path, QIODevice* device)
        : format_(format), path_(std::move(path)), device_(device) {}

    PrintDest destination() const override
    {
        return format_ == ReportFormat::Csv ? PrintDest::CsvFile : PrintDest::HtmlFile;
    }
    void printLine(int, const QString&) override {}
    void printText(int, const QString&) override {}
    void newPage() override {}
    void describe(const ReportForms& forms) override
    {
        if (!forms_)
            forms_ = forms; // later copies describe the same report
    }

    void endDocument() override
    {
        // The file is written once per output: a second copy's EndDocument finds done_ set. It is
        // set before writing, so a failed attempt is not repeated either.
        if (done_ || !error.isEmpty())
            return;
        done_ = true;
        const QString kind = format_ == ReportFormat::Csv ? QStringLiteral("CSV") : QStringLiteral("HTML");
        if (!forms_) {
            error = QStringLiteral("This report has no ") + kind + QStringLiteral(" form.");
            return;
        }
        const QByteArray bytes = (format_ == ReportFormat::Csv ? ReportCsv(*forms_) : ReportHtml(*forms_)).toUtf8();
        if (device_) {
            // A partial write counts as a failure as well, not only a negative result.
            if (device_->write(bytes) != bytes.size())
                error = QStringLiteral("The report could not be written: ") + device_->errorString();
            return;
        }
        QSaveFile file(path_);
        // QSaveFile replaces the target only at commit, and commit is reached only after a full
        // write, so a failure leaves an existing file as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            error = QStringLiteral("The ") + kind + QStringLiteral(" file ") + path_
                + QStringLiteral(" could not be written: ") + file.errorString();
    }

private:
    ReportFormat format_;
    QString path_;
    QIODevice* device_;
    std::optional<ReportForms> forms_;
    bool done_ = false;
};

// The printer: a print position in device units from the top left of the
// printable area, moved by text, line ends and the two move commands.
class PrinterOutput final : public ReportOutput::Impl {
public:
    explicit PrinterOutput(std::unique_ptr<QPrinter> printer)
        : printer_(std::move(printer))
    {
        // At least the smallest margin on every side; the layout keeps a
        // printer's own larger minimum.
        printer_->setFullPage(false);
        const QMarginsF least(MinimumPageMarginMm, MinimumPageMarginMm, MinimumPageMarginMm, MinimumPageMarginMm);
        QMarginsF margins = least;
        QPageLayout layout = printer_->pageLayout();
        // The layout answers in its own units, so they are set to millimetres before the minimum
        // is read. It is a copy; the printer changes only through setPageMargins.
        layout.setUnits(QPageLayout::Millimeter);
        const QMarginsF ownMm = layout.minimumMargins();
        margins.setLeft(std::max(least.left(), ownMm.left()));
        margins.setTop(std::max(least.top(), ownMm.top()));
        margins.setRight(std::max(least.right(), ownMm.right()));
        margins.setBottom(std::max(least.bottom(), ownMm.bottom()));
        printer_->setPageMargins(margins, QPageLayout::Millimeter);
        font_.setFamily(ResolveReportFont(QStringLiteral("Arial")));
        font_.setPointSize(10);
    }

    // Ends a job that was dropped without EndDocument, while the printer being painted on still
    // exists.
    ~PrinterOutput() override
    {
        if (painter_.isActive())
            painter_.end();
    }

    QString printerName() const { return printer_->printerName(); }

    // A printer queue or file name for the messages.
    QString where() const
    {
        if (printer_->outputFormat() == QPrinter::PdfFormat)
            return printer_->outputFileName();
        return printer_->printerName().isEmpty() ? QStringLiteral("the default printer") : printer_->printerName();
    }

    PrintDest destination() const override
    {
        return printer_->outputFormat() == QPrinter::PdfFormat ? PrintDest::PdfFile : PrintDest::Printer;
    }

    // The line's height comes from the font in force now, at the end of the line, even if earlier
    // pieces were printed in another size.
    void printLine(int column, const QString& text) override
    {
        printText(column, text);
        x_ = 0;
        y_ += metrics().lineSpacing();
    }

    void printText(int column, const QString& text) override
    {
        // Called for empty text too, so an empty line opens the job and brings out any pending
        // page.
        if (!begin())
            return;
        const QFontMetricsF fm = metrics();
        // On a page 3000 units high with lines of 50, a line at 2960 would end at 3010 and so
        // moves to a new page. The test for y_ > 0 keeps a line taller than the page from leaving
        // a blank sheet first. x_ is kept, so a line begun in pieces goes on at its column.
        if (y_ > 0 && y_ + fm.lineSpacing() > printer_->height()) {
            if (!printer_->newPage()) {
                pageFailed();
                return;
            }
            y_ = 0;
        }
        if (column > 0) {
            // A column the position has already passed: print where the
            // position is, as the text document does.
            x_ = std::max(x_, (column - 1) * fm.averageCharWidth());
        }
        if (!text.isEmpty()) {
            painter_.setFont(font_);
            // drawText places the baseline, while y_ is the top of the line; without the ascent
            // the text would sit too high.
            painter_.drawText(QPointF(x_, y_ + fm.ascent()), text);
            x_ += fm.horizontalAdvance(text);
        }
    }

    // Deferred until something is printed on the new page, so that the
    // NewPage after a report's last page does not leave a blank sheet.
    void newPage() override
    {
        ++pendingPages_;
        x_ = 0;
        y_ = 0;
    }

    // Pages still pending are dropped here, which is what spares the blank sheet. If nothing was
    // printed, the painter was never started and no job exists. Later printing starts a new one.
    void endDocument() override
    {
        pendingPages_ = 0;
        if (painter_.isActive() && !painter_.end() && error.isEmpty())
            error = QStringLiteral("The print job \"") + printer_->docName() + QStringLiteral("\" on ") + where()
                + QStringLiteral(" could not be finished.");
        x_ = y_ = 0;
    }

    void setFontName(const QString& name) override { font_.setFamily(ResolveReportFont(name)); }
    void setFontSize(int points) override
    {
        // QFont does not accept a size of zero or less, so the current one stays.
        if (points > 0)
            font_.setPointSize(points);
    }
    void setStyle(ReportStyle style, bool on) override { ApplyReportStyle(font_, style, on); }
    // Moves stop at the left and top edges. Moving down past the bottom is allowed; the next
    // printText then starts a new page.
    void moveRight(int twips) override { x_ = std::max(0.0, x_ + twipsToDevice(twips)); }
    void moveDown(int twips) override { y_ = std::max(0.0, y_ + twipsToDevice(twips)); }

    // Draws from the current height down and leaves the print position alone, so text can go on
    // beside the squares. No page break is made here: the caller has to leave enough height.
    void fillSquaresAtRight(int sideTwips, const QStringList& rows) override
    {
        if (rows.isEmpty() || sideTwips <= 0 || !begin())
            return;
        const double side = twipsToDevice(sideTwips);
        // The first row sets the width, so rows should be equally long. On a width of 4800 with
        // squares of 20, 33 of them start at 4800 - 660 = 4140.
        const double left = std::max(0.0, printer_->width() - side * static_cast<double>(rows.first().size()));
        // One path, so a viewer leaves no seam between neighbouring squares.
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QString& row = rows[r];
            // Each run of '1' becomes one rectangle: "1101" gives one two squares wide and one a
            // single square wide. c moves on to the run's end, so no square is added twice.
            for (qsizetype c = 0; c < row.size();) {
                if (row[c] != u'1') {
                    ++c;
                    continue;
                }
                qsizetype end = c;
                while (end < row.size() && row[end] == u'1')
                    ++end;
                path.addRect(QRectF(left + side * static_cast<double>(c), y_ + side * static_cast<double>(r),
                                    side * static_cast<double>(end - c), side));
                c = end;
            }
        }
        painter_.fillPath(path, Qt::black);
    }

    QFont font() const override { return font_; }

private:
    // Both drawing methods go through here first. The printer is opened only at this point, so a
    // job that prints nothing never reaches it.
    bool begin()
    {
        if (!error.isEmpty())
            return false; // one failure is told once; the rest of the job is dropped
        if (!painter_.isActive()) {
            if (!painter_.begin(printer_.get())) {
                if (printer_->outputFormat() == QPrinter::PdfFormat)
                    error = QStringLiteral("The PDF file ") + where() + QStringLiteral(" could not be written for \"")
                        + printer_->docName() + QStringLiteral("\".");
                else
                    error = QStringLiteral("The printer ") + where() + QStringLiteral(" could not be opened for \"")
                        + printer_->docName() + QStringLiteral("\".");
                return false;
            }
        }
        // Each NewPage counts, so two in a row leave an empty page between the printed ones.
        for (; pendingPages_ > 0; --pendingPages_) {
            if (!printer_->newPage()) {
                pageFailed();
                return false;
            }
        }
        return true;
    }

    void pageFailed()
    {
        error = QStringLiteral("The print job \"") + printer_->docName() + QStringLiteral("\" on ") + where()
            + QStringLiteral(" could not start a new page.");
    }

    // Measured for the printer's resolution, not the screen's, so that widths and line heights
    // agree with what the painter draws.
    QFontMetricsF metrics() const { return QFontMetricsF(font_, printer_.get()); }
    // There are 1440 twips to an inch: at 600 dots per inch, 720 twips are 300 units.
    double twipsToDevice(int twips) const { return twips * printer_->resolution() / 1440.0; }

    // Declared before painter_ and so destroyed after it; a painter must not outlive its device.
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    QFont font_;
    double x_ = 0;
    double y_ = 0;
    int pendingPages_ = 0;
};

} // namespace

// ---------------------------------------------------------------------------

ReportOutput::ReportOutput(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the full type to delete it.
ReportOutput::ReportOutput(ReportOutput&&) noexcept = default;
ReportOutput& ReportOutput::operator=(ReportOutput&&) noexcept = default;
ReportOutput::~ReportOutput() = default;

ReportOutput ReportOutput::ForDestination(PrintDest dest, const QString& printerName,
                                          ClipboardAccess& clipboard, bool convertHalves, const QString& jobName)
{
    // The file formats need a path, which this call does not take. They end up like Cancelled,
    // with an output that discards; ToPdfFile and ToFormFile make the real ones.
    switch (dest) {
    case PrintDest::Printer: return ToPrinter(printerName, jobName);
    case PrintDest::Clipboard: return ToClipboard(clipboard, convertHalves);
    case PrintDest::PdfFile:
    case PrintDest::HtmlFile:
    case PrintDest::CsvFile:
    case PrintDest::Cancelled: break;
    }
    return ReportOutput(std::make_unique<DiscardOutput>());
}

ReportOutput ReportOutput::ToPrinter(const QString& printerName, const QString& jobName,
                                     const std::optional<QPageLayout>& layout)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer->setPrinterName(printerName);
    // Set before PrinterOutput is built, since its constructor reads the layout to work out the
    // margins.
    if (layout)
        printer->setPageLayout(*layout);
    printer->setDocName(jobName);
    // Held as a PrinterOutput until the name is checked. An error set now makes begin refuse, so
    // nothing is painted and the caller can see the failure at once.
    auto impl = std::make_unique<PrinterOutput>(std::move(printer));
    // The print system quietly takes another printer for a name it does not
    // know; the job would come out somewhere the user did not choose.
    if (!printerName.isEmpty() && impl->printerName() != printerName)
        impl->error = QStringLiteral("The printer ") + printerName + QStringLiteral(" could not be found for \"")
            + jobName + QStringLiteral("\".");
    return ReportOutput(std::move(impl));
}

// Uses the same PrinterOutput as paper, so page breaks, columns and margins follow one set of
// rules.
ReportOutput ReportOutput::ToPdfFile(const QString& path, const QString& jobName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setDocName(jobName);
    return ReportOutput(std::make_unique<PrinterOutput>(std::move(printer)));
}

ReportOutput ReportOutput::ToFormFile(ReportFormat format, const QString& path)
{
    return ReportOutput(std::make_unique<FormOutput>(format, path, nullptr));
}

ReportOutput ReportOutput::ToFormDevice(ReportFormat format, QIODevice& device)
{
    return ReportOutput(std::make_unique<FormOutput>(format, QString(), &device));
}

ReportOutput ReportOutput::ToClipboard(ClipboardAccess& clipboard, bool convertHalves)
{
    return ReportOutput(std::make_unique<TextOutput>(&clipboard, nullptr, convertHalves));
}

ReportOutput ReportOutput::ToText(std::function<void(const QString&)> deliver, bool convertHalves)
{
    return ReportOutput(std::make_unique<TextOutput>(nullptr, std::move(deliver), convertHalves));
}

// The device is kept by reference and has to live until the last EndDocument. The handler is set
// in a second step because it needs the Impl's address to report an error.
ReportOutput ReportOutput::ToDevice(QIODevice& device, bool convertHalves)
{
    ReportOutput out = ToText({}, convertHalves);
    Impl* impl = out.impl_.get();
    // The cast holds because ToText builds a TextOutput. The raw pointer stays good when the
    // ReportOutput is moved: only the unique_ptr moves, and the handler lives inside the object it
    // points to.
    static_cast<TextOutput*>(impl)->setDeliver([&device, impl](const QString& doc) {
        const QByteArray bytes = doc.toUtf8();
        // The first error is the one kept; later documents do not replace its message.
        if (device.write(bytes) != bytes.size() && impl->error.isEmpty())
            impl->error = QStringLiteral("The report could not be written: ") + device.errorString();
    });
    return out;
}

void ReportOutput::FillSquaresAtRight(int sideTwips, const QStringList& rows)
{
    impl_->fillSquaresAtRight(sideTwips, rows);
}

// Numbers outside the range are ignored without a message. MoveDown marks the upper end, so a
// command added after it would be dropped here until this test is changed.
void ReportOutput::operator()(int command, int number, const QString& text)
{
    if (command < 0 || command > static_cast<int>(ReportCommand::MoveDown))
        return;
    (*this)(static_cast<ReportCommand>(command), number, text);
}

// What number means depends on the command: a column, a point size, an on/off switch or a distance
// in twips. Only the two print commands and SetFontName use text.
void ReportOutput::operator()(ReportCommand command, int number, const QString& text)
{
    Impl& d = *impl_;
    switch (command) {
    case ReportCommand::PrintLine: d.printLine(number, text); break;
    case ReportCommand::PrintText: d.printText(number, text); break;
    case ReportCommand::NewPage: d.newPage(); break;
    case ReportCommand::EndDocument: d.endDocument(); break;
    case ReportCommand::SetFontName: d.setFontName(text); break;
    case ReportCommand::SetFontSize: d.setFontSize(number); break;
    case ReportCommand::SetEmphasis: d.setStyle(ReportStyle::Emphasis, number != 0); break;
    case ReportCommand::SetStyle7: d.setStyle(ReportStyle::Style7, number != 0); break;
    case ReportCommand::SetStyle8: d.setStyle(ReportStyle::Style8, number != 0); break;
    case ReportCommand::MoveRight: d.moveRight(number); break;
    case ReportCommand::MoveDown: d.moveDown(number); break;
    }
}

// Matters to the HTML and CSV outputs alone; a report can call it whatever the destination.
void ReportOutput::Describe(const ReportForms& forms) { impl_->describe(forms); }

PrintDest ReportOutput::destination() const { return impl_->destination(); }
bool ReportOutput::failed() const { return !impl_->error.isEmpty(); }
QString ReportOutput::error() const { return impl_->error; }

// A week of 0 or less is left out: "Standings" with week 3 gives "Kestrel - Standings - Week 3".
QString PrintJobTitle(const QString& report, int week)
{
    QString title = QStringLiteral("Kestrel - ") + report;
    if (week > 0)
        title += QStringLiteral(" - Week ") + QString::number(week);
    return title;
}
// Holds the text document so far, still with CR LF. EndDocument empties it, and the other outputs
// give an empty string.
QString ReportOutput::clipboardBuffer() const { return impl_->buffer(); }
// Only the printer output keeps a font; from the others this is a default QFont.
QFont ReportOutput::font() const { return impl_->font(); }

} // namespace kestrel
