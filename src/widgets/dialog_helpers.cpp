#include "dialog_helpers.h"

#include "constants.h"
#include "number_text.h"
#include "season_files.h"
#include "window_setup.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kestrel {

void CenterForm(QWidget& window)
{
    // Qt would size an unsized window at show(); centre what will be shown.
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    const int left = area.left() + std::max(0, (area.width() - size.width()) / 2);
    const int top = area.top() + std::max(0, (area.height() - size.height()) / 2);
    window.move(left, top);
    // The shared opening of every window: its saved place wins over the centre.
    SetUpWindow(window);
}

QString SeasonName(const AppState& state, MessageSink& sink)
{
    return SeasonName(state.IniFile, state.DefaultIniFile, sink);
}

void AppendSeasonName(QWidget& window, const AppState& state, MessageSink& sink)
{
    window.setWindowTitle(window.windowTitle() + QStringLiteral(" - ") + SeasonName(state, sink));
}

void BeginOpening(QWidget& window, const AppState& state, MessageSink& sink)
{
    CenterForm(window);
    AppendSeasonName(window, state, sink);
}

void FillWeekList(QListWidget& list, int maxWeeks)
{
    for (int week = FirstWeek; week <= maxWeeks; ++week)
        list.addItem(QString::number(week));
}

void WeekDown(QListWidget& list, Platform& platform)
{
    if (list.currentRow() > 0)
        list.setCurrentRow(list.currentRow() - 1);
    else
        platform.beep();
}

void WeekUp(QListWidget& list, Platform& platform)
{
    if (list.currentRow() < list.count() - 1)
        list.setCurrentRow(list.currentRow() + 1);
    else
        platform.beep();
}

NormalisedNumber NormaliseNumberText(const QString& text, int maxDigits)
{
    const QString magnitude = WholeMagnitudeText(ReadNumberText(text));
    NormalisedNumber result{magnitude, false};
    if (maxDigits > 0 && magnitude.size() > maxDigits) {
        result.text = magnitude.right(maxDigits);
        result.cut = true;
    }
    return result;
}

void NormaliseNumberBox(QLineEdit& box, int maxDigits, Platform& platform)
{
    const NormalisedNumber n = NormaliseNumberText(box.text(), maxDigits);
    if (box.text() != n.text)
        box.setText(n.text);
    if (n.cut)
        platform.beep();
    box.setCursorPosition(static_cast<int>(n.text.size()));
}

void KeepNumberBoxNormalised(QLineEdit& box, int maxDigits, Platform& platform)
{
    QObject::connect(&box, &QLineEdit::textEdited, &box,
                     [&box, maxDigits, &platform] { NormaliseNumberBox(box, maxDigits, platform); });
}

MsgAnswer AskSaveChanges(Platform& platform, const QString& changeSentence)
{
    return platform.messageBox(changeSentence + QString::fromLatin1(CRLF) + QString::fromLatin1(CRLF)
                                   + QStringLiteral("Do you want to save the changes?"),
                               MsgButtons::YesNoCancel, MsgIcon::Question, QString::fromLatin1(ApplicationName));
}

void ReportSaveFailure(Platform& platform, const QString& what, const QString& file, const QString& reason)
{
    platform.messageBox(what + QStringLiteral(" could not be saved to ") + QDir::toNativeSeparators(file)
                            + QStringLiteral(".") + QString::fromLatin1(CRLF) + QString::fromLatin1(CRLF) + reason,
                        MsgButtons::Ok, MsgIcon::Exclamation);
}

bool MayClose(Platform& platform, bool changed, const QString& changeSentence, const std::function<bool()>& save)
{
    if (!changed)
        return true;
    switch (AskSaveChanges(platform, changeSentence)) {
    case MsgAnswer::Yes: return save ? save() : true;
    case MsgAnswer::No: return true;
    default: return false;
    }
}

} // namespace kestrel
