/*
 * Serves the program's requests for dialogs, pointer, printers, help, clock, random numbers and
 * clipboard through Qt. The box and file dialog methods take the active window as parent, fall
 * back on the application name for an empty title, and turn Qt's result into a plain answer, index
 * or string. They share busyDepth_ with busy() and idle(): while it is above zero, a dialog lays
 * an arrow pointer over the wait pointer until it closes. Page layouts accepted in pageSetup() are
 * kept by printer name for pageLayout(). The help methods check that the page exists before they
 * create or show the single help window.
 */
#include "widgets/qt_platform.h"

#include "season/constants.h"
#include "widgets/help_location.h"
#include "widgets/help_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <vector>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

namespace kestrel {

namespace {

QString TitleOrName(const QString& title)
{
    return title.isEmpty() ? QString::fromLatin1(ApplicationName) : title;
}

// None leaves the switch and gets no icon, as would a value outside the enumeration.
QMessageBox::Icon ToQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A box shown while the pointer is busy would otherwise sit under an hourglass.
class NormalPointerWhileAsking {
public:
    // Qt keeps override pointers on a stack, so the arrow goes on top of the wait pointer and the
    // destructor takes off just that one. The busy state is remembered in active_, which keeps
    // push and pop paired even if the depth changes while the dialog is open.
    explicit NormalPointerWhileAsking(bool busy) : active_(busy)
    {
        if (active_)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointerWhileAsking()
    {
        if (active_)
            QApplication::restoreOverrideCursor();
    }
    // A copy would restore the pointer a second time and take the wait pointer off too early.
    NormalPointerWhileAsking(const NormalPointerWhileAsking&) = delete;
    NormalPointerWhileAsking& operator=(const NormalPointerWhileAsking&) = delete;

private:
    bool active_;
};

} // namespace

// The seed is the low 32 bits of the clock in milliseconds, so the random sequence differs from
// run to run.
QtPlatform::QtPlatform()
    : random_(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()))
{
}

// Defined here because the header only declares frmHelp, and unique_ptr needs the complete type to
// delete it.
QtPlatform::~QtPlatform() = default;

MsgAnswer QtPlatform::messageBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title)
{
    // These starting values are the plain Ok case; the switch changes only what differs, so
    // OkCancel keeps Ok as its default button.
    QMessageBox::StandardButtons qtButtons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok: break;
    case MsgButtons::OkCancel:
        qtButtons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case MsgButtons::YesNo:
        qtButtons = QMessageBox::Yes | QMessageBox::No;
        defaultButton = QMessageBox::Yes;
        break;
    case MsgButtons::YesNoDefaultNo:
        qtButtons = QMessageBox::Yes | QMessageBox::No;
        defaultButton = QMessageBox::No;
        break;
    case MsgButtons::YesNoCancel:
        qtButtons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        defaultButton = QMessageBox::Yes;
        break;
    }
    QMessageBox box(ToQtIcon(icon), TitleOrName(title), text, qtButtons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    NormalPointerWhileAsking pointer(busyDepth_ > 0);
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Ok: return MsgAnswer::Ok;
    default: break;
    }
    // Closed by Escape or the window's close button.
    switch (buttons) {
    // Without a button pressed, the answer is the one that agrees to least among those offered: No
    // for the two Yes/No sets, Cancel where there is a Cancel button, and Ok where nothing else
    // exists.
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoDefaultNo: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
    }
}

// Returns the index of the choice pressed, or -1 without showing anything when there are no
// choices. The first choice is the default button and the last stands for backing out, so callers
// should put the harmless choice last. With three choices, Escape gives 2.
int QtPlatform::chooseOne(const QString& text, const QStringList& choices, MsgIcon icon)
{
    if (choices.isEmpty())
        return -1;
    QMessageBox box(ToQtIcon(icon), TitleOrName({}), text, QMessageBox::NoButton, QApplication::activeWindow());
    // The style may arrange buttons by role, so the pointers are kept in the order of choices and
    // the result is found by comparing them, not by position on screen.
    std::vector<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < choices.size(); ++i)
        buttons.push_back(box.addButton(choices[i], i + 1 == choices.size() ? QMessageBox::RejectRole
                                                                            : QMessageBox::AcceptRole));
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.setEscapeButton(buttons.back());
    NormalPointerWhileAsking pointer(busyDepth_ > 0);
    box.exec();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return static_cast<int>(i);
    return static_cast<int>(choices.size()) - 1;
}

QString QtPlatform::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    NormalPointerWhileAsking pointer(busyDepth_ > 0);
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), TitleOrName(title), prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    // Cancel gives a null string. Since isEmpty() is true for that as well as for a field accepted
    // empty, a caller testing only isEmpty() treats both alike.
    return ok ? text : QString();
}

QString QtPlatform::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    NormalPointerWhileAsking pointer(busyDepth_ > 0);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), TitleOrName(title), folder, filter);
}

QString QtPlatform::saveFileName(const QString& title, const QString& suggested, const QString& filter)
{
    NormalPointerWhileAsking pointer(busyDepth_ > 0);
    // The dialog returns the name of an existing file without asking, so a question about
    // overwriting is left to the caller.
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), TitleOrName(title), suggested, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void QtPlatform::beep()
{
    QApplication::beep();
}

// Calls nest, and only the outermost pair touches the pointer: busy, busy, idle, idle takes the
// depth through 1, 2, 1, 0, setting the pointer at the first step and restoring it at the last.
void QtPlatform::busy()
{
    if (busyDepth_++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPlatform::idle()
{
    // An idle() without its busy() is ignored; a negative depth would keep the next busy() from
    // setting the pointer.
    if (busyDepth_ == 0)
        return;
    if (--busyDepth_ == 0)
        QApplication::restoreOverrideCursor();
}

QString QtPlatform::defaultPrinterName()
{
    return QPrinterInfo::defaultPrinterName();
}

QString QtPlatform::chooseFolder(const QString& title, const QString& folder)
{
    NormalPointerWhileAsking pointer(busyDepth_ > 0);
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), TitleOrName(title), folder);
}

QStringList QtPlatform::printerNames()
{
    return QPrinterInfo::availablePrinterNames();
}

// Shows the page setup of one printer, starting from the layout accepted for it earlier in the
// run. An empty name leaves the device on its default printer and is a key of its own in
// pageLayouts_. Cancelling returns false and keeps the earlier layout.
bool QtPlatform::pageSetup(const QString& printer, QWidget* parent)
{
    QPrinter device(QPrinter::HighResolution);
    if (!printer.isEmpty())
        device.setPrinterName(printer);
    // Applied after the printer is chosen, so that the stored layout is set on the right device.
    if (const auto it = pageLayouts_.find(printer); it != pageLayouts_.end())
        device.setPageLayout(it->second);
    NormalPointerWhileAsking pointer(busyDepth_ > 0);
    QPageSetupDialog dialog(&device, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    pageLayouts_[printer] = device.pageLayout();
    return true;
}

// Finds a layout only under the exact name given to pageSetup(); nullopt means none was accepted
// for it.
std::optional<QPageLayout> QtPlatform::pageLayout(const QString& printer)
{
    if (const auto it = pageLayouts_.find(printer); it != pageLayouts_.end())
        return it->second;
    return std::nullopt;
}

// The folder is taken once, when the window is created, so setHelpFile() has to come before the
// first request for help.
bool QtPlatform::helpWindowReady()
{
    // One help window for the run, over the folder of the guide's first page.
    if (!helpWindow_)
        helpWindow_ = std::make_unique<frmHelp>(QFileInfo(helpFile_).absolutePath(), *this);
    return true;
}

// Uses helpWindow_ untested, so helpWindowReady() must have run. Raising and activating bring
// forward a window that is already open behind others.
void QtPlatform::showHelpWindow()
{
    helpWindow_->show();
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

void QtPlatform::openHelp(HelpTopic topic)
{
    const QString page = HelpTopicFile(helpFile_, topic);
    if (helpFile_.isEmpty() || !QFileInfo::exists(page)) {
        messageBox(QStringLiteral("The help file ") + page + QStringLiteral(" could not be found."),
                   MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (helpWindowReady() && helpWindow_->ShowTopic(topic))
        showHelpWindow();
}

void QtPlatform::openHelpPage(const QString& page)
{
    // The part after # names a place within the page, not a file: for "rules.htm#ties" the file
    // looked for is "rules.htm", while ShowPage() still gets the whole string.
    const QString file = QFileInfo(helpFile_).dir().filePath(page.section(u'#', 0, 0));
    // The empty name is tested separately because its folder would be the current directory, where
    // a file of that name might happen to exist.
    if (helpFile_.isEmpty() || !QFileInfo::exists(file)) {
        messageBox(QStringLiteral("The help file ") + file + QStringLiteral(" could not be found."),
                   MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (helpWindowReady() && helpWindow_->ShowPage(page))
        showHelpWindow();
}

QDateTime QtPlatform::now()
{
    return QDateTime::currentDateTime();
}

// Gives a number from 0 to bound - 1, so a bound of 6 gives 0 to 5. A bound of 0 leaves no such
// number and is answered with 0 without drawing from the generator.
std::uint32_t QtPlatform::random(std::uint32_t bound)
{
    return bound == 0 ? 0 : random_.bounded(static_cast<quint32>(bound));
}

QString QtPlatform::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void QtPlatform::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace kestrel
