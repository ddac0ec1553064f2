/*
 * Asks where a print job goes and how many copies it makes, and leaves the answer in the shared
 * AppState instead of returning it. PrinterReady is the way in: it runs the panel, then reads
 * PrintDestination to tell cancel, clipboard and printer apart. The constructor builds one of two
 * layouts, pick sheets with week and comment or a plain report without them, and pickSheets_
 * guards later use of the widgets that exist only in the first. The comment travels from the
 * season's ini file into the box and back, on OK or by way of the question asked on Cancel.
 */
#include "print_panel.h"

#include "constants.h"
#include "dialog_helpers.h"
#include "report_output.h"
#include "settings_access.h"
#include "week_picker.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace kestrel {

namespace {

// The dialog is laid out in twips, 15 to a pixel.
constexpr int Px(int twips) { return twips / 15; }
// Px drops the remainder, so measures stay at multiples of 15 to land exactly: 4215 twips are 281
// pixels.
QRect Tw(int left, int top, int width, int height) { return {Px(left), Px(top), Px(width), Px(height)}; }

constexpr int DialogWidth = 4215;
constexpr int FrameLeft = 120;
constexpr int FrameWidth = 3975;
// Pick-sheet layout, top to bottom.
constexpr int DestTop = 120, DestHeight = 735;
// Each frame ends 105 twips above the next item: 960 + 1410 + 105 = 2475. A changed height
// therefore moves everything below it, DialogHeight included.
constexpr int WeekTop = 960, WeekHeight = 1410;
constexpr int CommentTop = 2475, CommentHeight = 1215;
constexpr int CopiesTop = 3795, CopiesHeight = 975;
constexpr int ButtonsTop = 4875;
constexpr int DialogHeight = 5610;
// Report layout: Week and Comment gone, Copies and the buttons moved up.
constexpr int ReportCopiesTop = 960, ReportCopiesHeight = 615;
// The same spacing holds here: 960 + 615 + 105 = 1680. The Copies frame is 360 lower in height
// because the one-for-each box is hidden.
constexpr int ReportButtonsTop = 1680;
constexpr int ReportDialogHeight = 2415;

const char* const CommentSection = "GENERAL";
const char* const CommentKey = "Comment";

} // namespace

// Serves as the fallback when the ini file is read. The constructor then keeps it as StoredComment
// too, so leaving it untouched writes nothing to the file.
QString frmPrintPanel::DefaultComment()
{
    return QStringLiteral("Note: Visitors are shown first, Underdogs are given '+' points.");
}

QString NoDefaultPrinterMessage()
{
    return QStringLiteral("No default printer is set up. Choose one in your system's printer settings, "
                          "or print to the clipboard.");
}

// True means the job failed and the user has been told. Ask after EndDocument, since several
// outputs write, and so can fail, only there.
bool ReportPrintFailure(Platform& platform, const ReportOutput& out)
{
    if (!out.failed())
        return false;
    platform.messageBox(QStringLiteral("The report could not be printed.") + QLatin1String(CRLF) + QLatin1String(CRLF)
                            + out.error(),
                        MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

// PickSheetJob is copied once, so the layout and the later checks agree even if the state changes
// while the panel is open.
frmPrintPanel::frmPrintPanel(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), pickSheets_(state.PickSheetJob)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmPrintPanel"));
    setWindowTitle(pickSheets_ ? QStringLiteral("Print Pick Sheets") : QStringLiteral("Print"));

    fraPrintDest = new QGroupBox(QStringLiteral("Destination"), this);
    fraPrintDest->setObjectName(QStringLiteral("fraPrintDest"));
    fraPrintDest->setGeometry(Tw(FrameLeft, DestTop, FrameWidth, DestHeight));
    const QString destCaption[2] = {QStringLiteral("&Printer"), QStringLiteral("Clip&board")};
    for (int i = 0; i < 2; ++i) {
        opt3dPrintDest[i] = new QRadioButton(destCaption[i], fraPrintDest);
        opt3dPrintDest[i]->setObjectName(QStringLiteral("opt3dPrintDest_%1").arg(i));
        opt3dPrintDest[i]->setGeometry(Tw(120 + i * 1260, 300, 1215, 300));
        // A switch toggles both buttons, one off and one on; testing the flag runs
        // ApplyDestination once. It touches the copies widgets created further down, so no button
        // may be checked before they exist.
        connect(opt3dPrintDest[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                ApplyDestination();
        });
    }
    chk3dAppend = new QCheckBox(QStringLiteral("&Append"), fraPrintDest);
    chk3dAppend->setObjectName(QStringLiteral("chk3dAppend"));
    chk3dAppend->setGeometry(Tw(2640, 300, 1215, 300));

    if (pickSheets_) {
        fraWeek = new QGroupBox(QStringLiteral("&Week"), this);
        fraWeek->setObjectName(QStringLiteral("fraWeek"));
        fraWeek->setGeometry(Tw(FrameLeft, WeekTop, FrameWidth, WeekHeight));
        week_ = new WeekPicker(state_, platform_, fraWeek);
        // The frame's caption names the list.
        week_->label()->hide();
        week_->move(Px(120), Px(300));
        week_->resize(week_->sizeHint());

        fraComment = new QGroupBox(QStringLiteral("Co&mment"), this);
        fraComment->setObjectName(QStringLiteral("fraComment"));
        fraComment->setGeometry(Tw(FrameLeft, CommentTop, FrameWidth, CommentHeight));
        txtComment = new QPlainTextEdit(fraComment);
        txtComment->setObjectName(QStringLiteral("txtComment"));
        txtComment->setGeometry(Tw(120, 300, FrameWidth - 240, CommentHeight - 420));
        // Tab moves on to the next control instead of putting a tab character into the comment.
        txtComment->setTabChangesFocus(true);
        txtComment->installEventFilter(this);
    }

    fraCopies = new QGroupBox(QStringLiteral("&Copies"), this);
    fraCopies->setObjectName(QStringLiteral("fraCopies"));
    lbxCopies = new QListWidget(fraCopies);
    lbxCopies->setObjectName(QStringLiteral("lbxCopies"));
    lbxCopies->setGeometry(Tw(120, 300, 735, 315));
    lbxCopies->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbxCopies->setSelectionMode(QAbstractItemView::SingleSelection);
    spnCopies = new SpinButton(fraCopies);
    spnCopies->setObjectName(QStringLiteral("spnCopies"));
    spnCopies->move(Px(870), Px(300));
    spnCopies->resize(spnCopies->sizeHint());
    chk3dOneForEach = new QCheckBox(QStringLiteral("&One for each player"), fraCopies);
    chk3dOneForEach->setObjectName(QStringLiteral("chk3dOneForEach"));
    chk3dOneForEach->setGeometry(Tw(120, 630, 2535, 285));
    connect(spnCopies, &SpinButton::upClicked, this, [this] { StepCopies(+1); });
    connect(spnCopies, &SpinButton::downClicked, this, [this] { StepCopies(-1); });
    // The list is only 21 pixels high and has no scroll bar, so the current row must be scrolled
    // into view or the number shown would not be the one chosen.
    connect(lbxCopies, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lbxCopies->scrollToItem(lbxCopies->item(row), QAbstractItemView::PositionAtTop);
    });
    // clicked is not emitted by setChecked, so the handler's change of focus does not come from
    // the constructor.
    connect(chk3dOneForEach, &QCheckBox::clicked, this, &frmPrintPanel::OnOneForEachClicked);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmPrintPanel::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPrintPanel::reject);

    const int copiesTop = pickSheets_ ? CopiesTop : ReportCopiesTop;
    const int buttonsTop = pickSheets_ ? ButtonsTop : ReportButtonsTop;
    fraCopies->setGeometry(Tw(FrameLeft, copiesTop, FrameWidth, pickSheets_ ? CopiesHeight : ReportCopiesHeight));
    cmdOK->setGeometry(Tw(1680, buttonsTop, 1140, 375));
    cmdCancel->setGeometry(Tw(2955, buttonsTop, 1140, 375));
    if (!pickSheets_)
        chk3dOneForEach->hide();
    setFixedSize(Px(DialogWidth), Px(pickSheets_ ? DialogHeight : ReportDialogHeight));

    if (pickSheets_) {
        week_->Start();
        // This is what accept and reject compare the typed text with to decide whether there is
        // anything to save.
        StoredComment = ReadIniString(QLatin1String(CommentSection), QLatin1String(CommentKey), DefaultComment(),
                                      state_.IniFile);
        txtComment->setPlainText(StoredComment);
    }

    CenterForm(*this);
    chk3dAppend->setChecked(state_.AppendToClipboard);
    // Row n - 1 holds the number n; accept counts on this when it turns the row back into copies.
    for (int n = 1; n <= state_.season.MaxPlayers; ++n)
        lbxCopies->addItem(QString::number(n));
    lbxCopies->setCurrentRow(0);
    chk3dOneForEach->setChecked(false);

    // Whatever is not Clipboard, such as Cancelled left by an earlier panel, starts at Printer.
    const int dest = state_.PrintDestination == PrintDest::Clipboard ? 1 : 0;
    // setChecked on a button already checked emits no toggled signal, so the enabling has to be
    // done directly in that case.
    if (opt3dPrintDest[dest]->isChecked())
        ApplyDestination();
    else
        opt3dPrintDest[dest]->setChecked(true);
}

// Append belongs to the clipboard, the copies controls to the printer. For the printer the number
// list also depends on the one-for-each box, so coming back from the clipboard restores the state
// that box calls for.
void frmPrintPanel::ApplyDestination()
{
    if (opt3dPrintDest[0]->isChecked()) {
        chk3dAppend->setEnabled(false);
        chk3dOneForEach->setEnabled(true);
        const bool copies = !chk3dOneForEach->isChecked();
        lbxCopies->setEnabled(copies);
        spnCopies->setEnabled(copies);
    } else {
        chk3dAppend->setEnabled(true);
        lbxCopies->setEnabled(false);
        spnCopies->setEnabled(false);
        chk3dOneForEach->setEnabled(false);
    }
}

// The box is enabled only while Printer is chosen, so the destination needs no second check here.
// Unticking leads straight on to choosing a number.
void frmPrintPanel::OnOneForEachClicked(bool ticked)
{
    lbxCopies->setEnabled(!ticked);
    spnCopies->setEnabled(!ticked);
    if (!ticked)
        lbxCopies->setFocus();
}

// Only the sign of step counts; the moving itself is left to the helpers of the week list.
void frmPrintPanel::StepCopies(int step)
{
    if (step < 0)
        WeekDown(*lbxCopies, platform_);
    else
        WeekUp(*lbxCopies, platform_);
}

// The comment is one line in the season file; line breaks typed or pasted
// into the box would end the value there, so they count as blanks.
QString frmPrintPanel::TrimmedComment() const
{
    // A run of breaks becomes a single blank, so "A", an empty line and "B" give "A B"; a blank
    // left at either end is trimmed.
    QString text = txtComment->toPlainText();
    text.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2029}\\x{2028}]+")), QStringLiteral(" "));
    return text.trimmed();
}

// False means the user has already been told, so accept just returns and the panel stays open.
bool frmPrintPanel::SaveComment(const QString& comment)
{
    // The pick sheets read the comment back from the file, so a failed save
    // would silently print the old one: say so and keep the typed text.
    const IniResult saved = WriteIniString(QLatin1String(CommentSection), QLatin1String(CommentKey), comment, state_.IniFile);
    if (!saved)
        ReportSaveFailure(platform_, QStringLiteral("The Comment"), state_.IniFile, saved.error);
    return saved.ok;
}

// The comment is saved before the state is touched: if that fails, the destination and copies stay
// as they were. The inner block ends the busy guard before the dialog closes.
void frmPrintPanel::accept()
{
    {
        BusyGuard busy(platform_);
        if (pickSheets_) {
            const QString comment = TrimmedComment();
            if (comment != StoredComment && !SaveComment(comment))
                return;
        }
        if (opt3dPrintDest[0]->isChecked()) {
            state_.PrintDestination = PrintDest::Printer;
            // Zero copies stands for one for each player; otherwise row 2 means 3 copies.
            state_.PrintCopies = chk3dOneForEach->isChecked() ? 0 : lbxCopies->currentRow() + 1;
        } else {
            state_.PrintDestination = PrintDest::Clipboard;
            state_.PrintCopies = 1;
            state_.AppendToClipboard = chk3dAppend->isChecked();
            // The clipboard output adds its document to any text it finds, so starting afresh
            // means emptying the clipboard here, before the report runs.
            if (!state_.AppendToClipboard)
                platform_.setClipboardText(QString());
        }
    }
    QDialog::accept();
}

void frmPrintPanel::reject()
{
    // Set before the question about the comment. If the user stays and then presses OK, accept
    // overwrites it.
    state_.PrintDestination = PrintDest::Cancelled;
    if (pickSheets_) {
        const QString comment = TrimmedComment();
        if (!MayClose(platform_, comment != StoredComment, QLatin1String(ChangeSentence::Comment),
                      [&] { return SaveComment(comment); }))
            return; // stays open
    }
    QDialog::reject();
}

// The cursor goes to the end so that typing continues the comment. The event is still passed on,
// as the box needs it to take the focus.
bool frmPrintPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtComment && event->type() == QEvent::FocusIn)
        txtComment->moveCursor(QTextCursor::End);
    return QDialog::eventFilter(watched, event);
}

// True means the caller may print. The result is read from the state, not from exec, and the block
// destroys the panel before a message can appear.
bool PrinterReady(AppState& state, Platform& platform, QWidget* parent)
{
    {
        frmPrintPanel panel(state, platform, parent);
        panel.exec();
    }
    if (state.PrintDestination == PrintDest::Cancelled)
        return false;
    BusyGuard busy(platform);
    // The clipboard needs no printer, so this comes before the test for a default one.
    if (state.PrintDestination == PrintDest::Clipboard)
        return true;
    if (platform.defaultPrinterName().isEmpty()) {
        platform.messageBox(NoDefaultPrinterMessage(), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace kestrel
