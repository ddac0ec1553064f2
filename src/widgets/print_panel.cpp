/*
 * Builds the modal print dialog and the checks run around it. PrinterReady shows the dialog and
 * then reads the outcome from the shared AppState, not from a return value. The constructor fills
 * the controls from that state and ends by applying the stored destination, which decides what is
 * enabled. OK copies the choices back into the state, after saving a changed pick sheet comment
 * and asking for a file where one is needed; a refusal in either step keeps the dialog open.
 * Cancel marks the job as cancelled in the same state. ReportPrintFailure belongs after the job
 * has run.
 */
#include "widgets/print_panel.h"

#include "season/constants.h"
#include "widgets/dialog_helpers.h"
#include "print/pick_sheets.h"
#include "print/report_output.h"
#include "season/season_keys.h"
#include "season/settings_access.h"
#include "widgets/week_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel {

namespace {

// The frames stack top to bottom (Destination, Week, Comment, Copies, the
// buttons) and take the room their contents need in the style and font in
// use, so nothing is cut at any screen scale. The dialog is as wide as its
// twips design (4215 twips at 15 to a pixel) or wider when the text needs it.
constexpr int DesignWidth = 4215 / 15;
// A list that shows whole lines only, at least enough of them to stand as
// tall as the spin button beside it.
void ShowWholeRows(QListWidget* list, int atLeastHeight, int columns)
{
    // The list must hold at least one line, because Qt's sizeHintForRow gives -1 for a row that
    // isn't there. The division rounds up: with a frame of 2, a row of 17 and a minimum height of
    // 40, (38 + 16) / 17 gives 3 rows, and the list becomes 3 * 17 + 2 = 53 pixels tall.
    const int frame = 2 * list->frameWidth();
    list->ensurePolished();
    const int row = list->sizeHintForRow(0);
    const int rows = std::max(1, (std::max(atLeastHeight - frame, 0) + row - 1) / row);
    list->setFixedHeight(rows * row + frame);
    list->setFixedWidth(list->fontMetrics().horizontalAdvance(QString(columns, u'0')) + frame + 16);
}

} // namespace

// Used both to fill the box and, in SaveComment, to read a season file without the key, so the two
// agree on what an absent comment means.
QString frmPrintPanel::DefaultComment()
{
    return DefaultPickSheetComment();
}

QString NoPrinterMessage()
{
    return QStringLiteral("No printer is set up. Add one in your system's printer settings, "
                          "or print to a PDF file or the clipboard.");
}

bool ReportPrintFailure(Platform& platform, const ReportOutput& out)
{
    if (!out.failed())
        return false;
    platform.messageBox(QStringLiteral("The report could not be printed.") + QLatin1String(CRLF) + QLatin1String(CRLF)
                            + out.error(),
                        MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

// pickSheets_ is fixed here for the dialog's life. In report mode the week, comment and link
// controls are never created and their pointers stay null, so code shared by both modes must test
// the pointer or the flag first.
frmPrintPanel::frmPrintPanel(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), pickSheets_(state.PickSheetJob)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmPrintPanel"));
    setWindowTitle(pickSheets_ ? QStringLiteral("Print Pick Sheets") : QStringLiteral("Print"));

    fraPrintDest = new QGroupBox(QStringLiteral("Destination"), this);
    fraPrintDest->setObjectName(QStringLiteral("fraPrintDest"));
    auto* destLayout = new QGridLayout(fraPrintDest);
    // The index in this array is the destination's number: it is cast to PrintDest and stored in
    // the state, so the captions must keep the enum's order. The layout below places the buttons
    // in a different order on purpose.
    const QString destCaption[DestinationCount] = {QStringLiteral("&Printer"), QStringLiteral("Clip&board"),
                                                   QStringLiteral("P&DF file\u2026"), QStringLiteral("&HTML file\u2026"),
                                                   QStringLiteral("C&SV file\u2026")};
    for (int i = 0; i < DestinationCount; ++i) {
        opt3dPrintDest[i] = new QRadioButton(destCaption[i], fraPrintDest);
        opt3dPrintDest[i]->setObjectName(QStringLiteral("opt3dPrintDest_%1").arg(i));
        // When the choice moves, both the button left and the button taken emit toggled; only the
        // one switched on acts, so the controls are updated once.
        connect(opt3dPrintDest[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ApplyDestination();
        });
    }
    cboPrinter = new QComboBox(fraPrintDest);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    cboPrinter->setAccessibleName(QStringLiteral("Printer"));
    cmdSetup = new QPushButton(QStringLiteral("Set&up\u2026"), fraPrintDest);
    cmdSetup->setObjectName(QStringLiteral("cmdSetup"));
    connect(cmdSetup, &QPushButton::clicked, this, [this] {
        if (cboPrinter->currentIndex() >= 0)
            platform_.pageSetup(cboPrinter->currentText(), this);
    });
    chk3dAppend = new QCheckBox(QStringLiteral("&Append"), fraPrintDest);
    chk3dAppend->setObjectName(QStringLiteral("chk3dAppend"));
    // Printer, the three files, the clipboard.
    destLayout->addWidget(opt3dPrintDest[0], 0, 0);
    destLayout->addWidget(cboPrinter, 0, 1);
    destLayout->addWidget(cmdSetup, 0, 2);
    destLayout->addWidget(opt3dPrintDest[2], 1, 0);
    destLayout->addWidget(opt3dPrintDest[3], 2, 0);
    destLayout->addWidget(opt3dPrintDest[4], 3, 0);
    destLayout->addWidget(opt3dPrintDest[1], 4, 0);
    destLayout->addWidget(chk3dAppend, 4, 1, 1, 2);
    destLayout->setColumnStretch(1, 1);
    // A pick sheet is a page to fill in, not a table.
    if (pickSheets_) {
        // Hidden, not left out: the array stays full, so loops over DestinationCount can use every
        // entry, and the constructor's end can test isHidden to turn down a destination this mode
        // doesn't offer.
        opt3dPrintDest[3]->hide();
        opt3dPrintDest[4]->hide();
    }

    // Every printer the system has; the one last chosen this run, else the default.
    const QStringList printers = platform_.printerNames();
    cboPrinter->addItems(printers);
    const QString preferred = printers.contains(state_.PrintPrinter) ? state_.PrintPrinter : platform_.defaultPrinterName();
    // A preferred printer that isn't in the list gives -1, which becomes the first entry. With no
    // printers at all the combo box stays at index -1, and ApplyDestination keeps it and the Setup
    // button disabled.
    cboPrinter->setCurrentIndex(std::max<qsizetype>(0, printers.indexOf(preferred)));

    if (pickSheets_) {
        fraWeek = new QGroupBox(QStringLiteral("&Week"), this);
        fraWeek->setObjectName(QStringLiteral("fraWeek"));
        week_ = new WeekPicker(state_, platform_, fraWeek);
        // The frame's caption names the list.
        week_->label()->hide();
        auto* weekLayout = new QHBoxLayout(fraWeek);
        weekLayout->addWidget(week_);
        weekLayout->addStretch();

        fraComment = new QGroupBox(QStringLiteral("Co&mment"), this);
        fraComment->setObjectName(QStringLiteral("fraComment"));
        txtComment = new QPlainTextEdit(fraComment);
        // The text lines alone would be cut: the document's margin and the frame each take room
        // above and below, and 2 pixels are added to spare.
        txtComment->setObjectName(QStringLiteral("txtComment"));
        // Two lines of the default comment, whole.
        txtComment->setFixedHeight(2 * txtComment->fontMetrics().lineSpacing()
                                   + 2 * static_cast<int>(txtComment->document()->documentMargin())
                                   + 2 * txtComment->frameWidth() + 2);
        auto* commentLayout = new QVBoxLayout(fraComment);
        commentLayout->addWidget(txtComment);
        // Tab goes on to the next control and isn't typed into the comment.
        txtComment->setTabChangesFocus(true);
        txtComment->installEventFilter(this);
    }

    fraCopies = new QGroupBox(QStringLiteral("&Copies"), this);
    fraCopies->setObjectName(QStringLiteral("fraCopies"));
    lbxCopies = new QListWidget(fraCopies);
    lbxCopies->setObjectName(QStringLiteral("lbxCopies"));
    lbxCopies->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbxCopies->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbxCopies->setSelectionMode(QAbstractItemView::SingleSelection);
    spnCopies = new SpinButton(fraCopies);
    spnCopies->setObjectName(QStringLiteral("spnCopies"));
    // Must come before ShowWholeRows, which takes this button's height as the least height of the
    // list.
    spnCopies->setFixedSize(spnCopies->sizeHint());
    lbxCopies->addItem(QStringLiteral("0")); // a line to measure
    ShowWholeRows(lbxCopies, spnCopies->height(), 5);
    // The measuring line has to go before the real numbers are added, since accept takes the
    // copies from the row number plus one.
    lbxCopies->clear();
    // The list is filled later; the current line stays at the top, so the
    // lines shown are whole ones.
    chk3dOneForEach = new QCheckBox(QStringLiteral("&One for each player"), fraCopies);
    chk3dOneForEach->setObjectName(QStringLiteral("chk3dOneForEach"));
    auto* copiesLayout = new QGridLayout(fraCopies);
    copiesLayout->addWidget(lbxCopies, 0, 0, Qt::AlignTop);
    copiesLayout->addWidget(spnCopies, 0, 1, Qt::AlignTop);
    copiesLayout->setColumnStretch(2, 1);
    copiesLayout->addWidget(chk3dOneForEach, 1, 0, 1, 3);
    if (pickSheets_) {
        chk3dLinks = new QCheckBox(QStringLiteral("With each player's pick page &link"), fraCopies);
        chk3dLinks->setObjectName(QStringLiteral("chk3dLinks"));
        chk3dLinks->setToolTip(QStringLiteral("A QR code of the player's personal link, and the link in words"));
        copiesLayout->addWidget(chk3dLinks, 2, 0, 1, 3);
        // toggled, unlike clicked, also reports changes made by code. The link box can be used
        // only while this one is ticked, so it follows either way.
        connect(chk3dOneForEach, &QCheckBox::toggled, this, [this] { ApplyDestination(); });
    }
    connect(spnCopies, &SpinButton::upClicked, this, [this] { StepCopies(+1); });
    connect(spnCopies, &SpinButton::downClicked, this, [this] { StepCopies(-1); });
    // The row is -1 when the list has no current line, and then there is no item to scroll to.
    connect(lbxCopies, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lbxCopies->scrollToItem(lbxCopies->item(row), QAbstractItemView::PositionAtTop);
    });
    // clicked comes only from the user, so the setChecked(false) further down doesn't send the
    // focus to the copies list.
    connect(chk3dOneForEach, &QCheckBox::clicked, this, &frmPrintPanel::OnOneForEachClicked);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmPrintPanel::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrintPanel::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraPrintDest);
    if (pickSheets_) {
        layout->addWidget(fraWeek);
        layout->addWidget(fraComment);
    }
    layout->addWidget(fraCopies);
    layout->addLayout(buttons);
    // Hidden rather than left out, so the report mode has no gap for it.
    if (!pickSheets_)
        chk3dOneForEach->hide();
    // The layout has to be worked out before its size hint is read. The width is at least 4215 /
    // 15 = 281 pixels: a hint of 260 gives 281, a hint of 340 stays 340. The copies list already
    // has a fixed size, so filling it later doesn't change the result.
    layout->activate();
    setFixedSize(std::max(DesignWidth, layout->sizeHint().width()), layout->sizeHint().height());

    if (pickSheets_) {
        week_->Start();
        // StoredComment remembers the text as loaded; OK and Cancel compare the box with it to
        // tell whether there is anything to save.
        StoredComment = ReadIniString(QLatin1String(GeneralSection), QLatin1String(CommentKey), DefaultComment(),
                                      state_.IniFile);
        txtComment->setPlainText(StoredComment);
    }

    CenterForm(*this);
    chk3dAppend->setChecked(state_.AppendToClipboard);
    // Row 0 stands for one copy, row 1 for two, and so on up to MaxPlayers.
    for (int n = 1; n <= state_.season.MaxPlayers; ++n)
        lbxCopies->addItem(QString::number(n));
    lbxCopies->setCurrentRow(0);
    chk3dOneForEach->setChecked(false);
    if (chk3dLinks)
        chk3dLinks->setChecked(state_.PickSheetLinks);

    // A stored number outside the array, or one whose button is hidden in this mode, falls back to
    // the printer. For example 3 (HTML), left by a report, becomes 0 when the dialog opens for
    // pick sheets.
    int dest = static_cast<int>(state_.PrintDestination);
    if (dest < 0 || dest >= DestinationCount || opt3dPrintDest[dest]->isHidden())
        dest = 0;
    // setChecked emits toggled only when the state changes, so a button that is already on needs
    // the direct call; otherwise the signal makes it. Either way the enabled states are set before
    // the dialog is shown.
    if (opt3dPrintDest[dest]->isChecked())
        ApplyDestination();
    else
        opt3dPrintDest[dest]->setChecked(true);
}

// Falls back to 0, the printer, when no button is on.
int frmPrintPanel::ChosenDestination() const
{
    for (int i = 0; i < DestinationCount; ++i)
        if (opt3dPrintDest[i]->isChecked())
            return i;
    return 0;
}

// Only enables and disables, and never clears a choice: a tick in One for each player survives a
// visit to the clipboard and counts again on return. With PDF and that box ticked, the copies list
// and spin button are off and the link box is on. The link box is set last because it depends on
// the state just given to One for each player.
void frmPrintPanel::ApplyDestination()
{
    const auto dest = static_cast<PrintDest>(ChosenDestination());
    const bool printer = dest == PrintDest::Printer;
    cboPrinter->setEnabled(printer && cboPrinter->count() > 0);
    cmdSetup->setEnabled(printer && cboPrinter->count() > 0);
    chk3dAppend->setEnabled(dest == PrintDest::Clipboard);
    // Copies are pages: the printer's and the PDF's.
    if (printer || dest == PrintDest::PdfFile) {
        chk3dOneForEach->setEnabled(true);
        const bool copies = !chk3dOneForEach->isChecked();
        lbxCopies->setEnabled(copies);
        spnCopies->setEnabled(copies);
    } else {
        lbxCopies->setEnabled(false);
        spnCopies->setEnabled(false);
        chk3dOneForEach->setEnabled(false);
    }
    // Only a sheet with a player's name has a player's link.
    if (chk3dLinks)
        chk3dLinks->setEnabled(chk3dOneForEach->isEnabled() && chk3dOneForEach->isChecked());
}

// Writes to the state only after a path was chosen and any replacement agreed to, so backing out
// leaves the earlier file and folder as they were.
bool frmPrintPanel::ChooseFile(PrintDest dest)
{
    const bool pdf = dest == PrintDest::PdfFile, html = dest == PrintDest::HtmlFile;
    const QString kind = pdf ? QStringLiteral("PDF") : html ? QStringLiteral("HTML") : QStringLiteral("CSV");
    const QString ext = pdf ? QStringLiteral(".pdf") : html ? QStringLiteral(".html") : QStringLiteral(".csv");
    // For a PDF this gives "PDF files (*.pdf);;All files (*)", the form saveFileName expects.
    const QString filter = kind + QStringLiteral(" files (*") + ext + QStringLiteral(");;All files (*)");
    // Before any file has been saved there is no remembered folder, and the season file's own
    // folder is offered.
    QString folder = state_.PrintFolder;
    if (folder.isEmpty())
        folder = QFileInfo(state_.IniFile).absolutePath();
    // The job's title, without what a file name cannot hold.
    QString name = state_.PrintJobName.isEmpty() ? QStringLiteral("Kestrel") : state_.PrintJobName;
    // Each forbidden character becomes a dash: a PDF job titled "Week 3: Picks" is offered as
    // "Week 3- Picks.pdf".
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    const QString suggested = QDir(folder).filePath(name + ext);
    const QString path = platform_.saveFileName(QStringLiteral("Save as ") + kind, suggested, filter);
    if (path.isEmpty())
        return false;
    // The platform's save dialog leaves this question to its caller. Any answer but Yes counts as
    // no file chosen.
    if (QFileInfo::exists(path)
        && platform_.messageBox(QDir::toNativeSeparators(path) + QStringLiteral(" already exists. Replace it?"),
                                MsgButtons::YesNo, MsgIcon::Question)
               != MsgAnswer::Yes)
        return false;
    state_.PrintFile = path;
    state_.PrintFolder = QFileInfo(path).absolutePath();
    return true;
}

void frmPrintPanel::OnOneForEachClicked(bool ticked)
{
    // Enabled before the focus is moved, because a disabled list can't take it.
    lbxCopies->setEnabled(!ticked);
    spnCopies->setEnabled(!ticked);
    if (!ticked)
        lbxCopies->setFocus();
}

void frmPrintPanel::StepCopies(int step)
{
    // Only the sign of step matters; the size isn't passed on.
    if (step < 0)
        WeekDown(*lbxCopies, platform_);
    else
        WeekUp(*lbxCopies, platform_);
}

// The comment is one line in the season file; line breaks typed or pasted
// into the box would end the value there, so they count as blanks.
QString frmPrintPanel::TrimmedComment() const
{
    QString text = txtComment->toPlainText();
    // A whole run of breaks becomes a single blank, so "Pick all games", two line breaks and "by
    // Friday" read "Pick all games by Friday".
    text.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2029}\\x{2028}]+")), QStringLiteral(" "));
    return text.trimmed();
}

bool frmPrintPanel::SaveComment(const QString& comment)
{
    // The pick sheets read the comment back from the file, so a failed save
    // would silently print the old one: say so and keep the typed text.
    const QString section = QLatin1String(GeneralSection), key = QLatin1String(CommentKey);
    // Compares the file as it is now with both the typed text and the text loaded earlier. If the
    // file already holds the typed text, no change is returned. If it still holds the loaded text,
    // base takes the raw value, which is empty when the key is absent; so a file without the key
    // isn't treated as if the default comment were written in it.
    auto plan = [&](const IniFile& now) {
        // A file without the key reads as the default comment.
        const std::optional<QString> raw = now.value(section, key);
        const QString there = raw.value_or(DefaultComment());
        FieldChange c{section, key, StoredComment, comment, {}, QStringLiteral("The pick sheet comment"), {}, false};
        if (there == comment)
            return std::vector<FieldChange>{};
        if (there == StoredComment)
            c.base = raw;
        return std::vector<FieldChange>{c};
    };
    // Once the last lambda has run, the typed text equals StoredComment, and a later OK or Cancel
    // finds nothing left to save.
    return SaveChanges(state_, platform_, QStringLiteral("The Comment"), plan, [&] { StoredComment = comment; });
}

// The comment goes first, so a failed save leaves the print settings untouched. The reverse
// doesn't hold: a comment already saved stays saved when the file choice is then cancelled. The
// inner block ends the busy pointer before the dialog closes.
void frmPrintPanel::accept()
{
    {
        BusyGuard busy(platform_);
        if (pickSheets_) {
            const QString comment = TrimmedComment();
            if (comment != StoredComment && !SaveComment(comment))
                return;
        }
        const auto dest = static_cast<PrintDest>(ChosenDestination());
        if (dest == PrintDest::Printer || dest == PrintDest::PdfFile) {
            if (dest == PrintDest::PdfFile && !ChooseFile(dest))
                return; // stays open
            state_.PrintDestination = dest;
            state_.PrintPrinter = cboPrinter->currentText();
            // 0 stands for one sheet per player; otherwise the third line, row 2, gives 3 copies.
            state_.PrintCopies = chk3dOneForEach->isChecked() ? 0 : lbxCopies->currentRow() + 1;
            if (chk3dLinks)
                state_.PickSheetLinks = chk3dLinks->isChecked();
        } else if (dest == PrintDest::HtmlFile || dest == PrintDest::CsvFile) {
            if (!ChooseFile(dest))
                return;
            state_.PrintDestination = dest;
            // Replaces what an earlier job left, which may be the 0 for one sheet per player;
            // these destinations have no copies.
            state_.PrintCopies = 1;
        } else {
            state_.PrintDestination = PrintDest::Clipboard;
            state_.PrintCopies = 1;
            state_.AppendToClipboard = chk3dAppend->isChecked();
            // Without Append the old clipboard contents are dropped here, before the job starts;
            // with it they are left in place.
            if (!state_.AppendToClipboard)
                platform_.setClipboardText(QString());
        }
    }
    QDialog::accept();
}

void frmPrintPanel::reject()
{
    // Set before the question about the comment. If the user then stays in the dialog, a later OK
    // overwrites it on every path that closes the dialog.
    state_.PrintDestination = PrintDest::Cancelled;
    if (pickSheets_) {
        const QString comment = TrimmedComment();
        if (!MayClose(platform_, comment != StoredComment, QLatin1String(ChangeSentence::Comment),
                      [&] { return SaveComment(comment); }))
            return; // stays open
    }
    QDialog::reject();
}

bool frmPrintPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the box puts the cursor after the existing text, so typing adds to the comment. The
    // event is still passed on, as the box needs it to show its focus.
    if (watched == txtComment && event->type() == QEvent::FocusIn)
        txtComment->moveCursor(QTextCursor::End);
    return QDialog::eventFilter(watched, event);
}

// The panel lives in its own block, so it is destroyed before the state is examined and before any
// message appears. Files and the clipboard need no printer and return true without the check.
bool PrinterReady(AppState& state, Platform& platform, QWidget* parent)
{
    {
        frmPrintPanel panel(state, platform, parent);
        panel.exec();
    }
    if (state.PrintDestination == PrintDest::Cancelled)
        return false;
    BusyGuard busy(platform);
    if (state.PrintDestination != PrintDest::Printer)
        return true;
    // Without a default printer any installed one will do.
    if (platform.printerNames().isEmpty()) {
        platform.messageBox(NoPrinterMessage(), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace kestrel
