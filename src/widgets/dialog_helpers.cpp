/*
 * Places windows, steps through week lists, tidies number boxes and carries an editing window's
 * changes into the season file. SaveChanges is the centre: it loops around SaveMerged, and a pass
 * that meets a conflict or a missing file asks the user and then tries again. The state's IniFile
 * and SeasonRead are replaced only after a write that held, so a cancelled or failed step leaves
 * them as they were. MayClose ties the closing question to such a save through a callback.
 */
#include "widgets/dialog_helpers.h"

#include "season/constants.h"
#include "season/number_text.h"
#include "season/season_files.h"
#include "widgets/window_setup.h"

#include <QDir>
#include <QFileInfo>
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
    // The clamp at 0 pins an oversized window to the area's edge: in an area 1000 wide, a window
    // of 1200 gives max(0, -100) = 0, while a window of 600 is moved (1000 - 600) / 2 = 200 in
    // from the left.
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
    // Builds on the caption already set, so the window's own title must come first, and a second
    // call would append the name again.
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
    // With no line selected currentRow() is -1, so this picks the first line of a filled list,
    // while WeekDown beeps; an empty list beeps here too, as -1 < -1 fails.
    if (list.currentRow() < list.count() - 1)
        list.setCurrentRow(list.currentRow() + 1);
    else
        platform.beep();
}

NormalisedNumber NormaliseNumberText(const QString& text, int maxDigits)
{
    const QString magnitude = WholeMagnitudeText(ReadNumberText(text));
    NormalisedNumber result{magnitude, false};
    // A maxDigits of 0 or less sets no limit. With 3, "12345" becomes "345" and cut is set.
    if (maxDigits > 0 && magnitude.size() > maxDigits) {
        result.text = magnitude.right(maxDigits);
        result.cut = true;
    }
    return result;
}

void NormaliseNumberBox(QLineEdit& box, int maxDigits, Platform& platform)
{
    const NormalisedNumber n = NormaliseNumberText(box.text(), maxDigits);
    // setText clears the undo history and the selection, so a text that is already normal is left
    // alone.
    if (box.text() != n.text)
        box.setText(n.text);
    if (n.cut)
        platform.beep();
    box.setCursorPosition(static_cast<int>(n.text.size()));
}

void KeepNumberBoxNormalised(QLineEdit& box, int maxDigits, Platform& platform)
{
    // textEdited comes from the user's edits only, not from setText, so the rewrite in
    // NormaliseNumberBox does not start another round. The connection ends with box; platform is
    // held by reference and must outlive it.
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

std::optional<bool> AskKeepMine(Platform& platform, const std::vector<MergeConflict>& conflicts)
{
    const QString crlf = QString::fromLatin1(CRLF);
    QString text = QStringLiteral("Since this window opened, the season file was changed in the same places as here:") + crlf;
    for (const MergeConflict& c : conflicts)
        text += crlf + c.name;
    text += crlf + crlf + QStringLiteral("Keep the values of this window, or the values in the file?");
    switch (platform.chooseOne(text, {QStringLiteral("Keep This Window's"), QStringLiteral("Keep the File's"), QStringLiteral("Cancel")},
                               MsgIcon::Question)) {
    case 0: return true;
    case 1: return false;
    default: return std::nullopt;
    }
}

namespace {

// A file dialog shown a folder that is gone opens in the working folder;
// the nearest folder still there keeps the user near the season.
QString SaveAsSuggestion(const QString& file)
{
    const QFileInfo info(file);
    QString folder = info.absolutePath();
    while (!QFileInfo(folder).isDir()) {
        // At the root the parent is the folder itself, which ends the climb. With /a/b and all
        // below it gone, /a/b/c/x.INI climbs to /a and is offered as /a/x.INI.
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            break;
        folder = up;
    }
    return folder == info.absolutePath() ? file : QDir(folder).filePath(info.fileName());
}

// The file is gone: the whole season as last read goes where the user says.
bool SaveWholeSeasonAs(AppState& state, Platform& platform, const QString& what)
{
    const QString crlf = QString::fromLatin1(CRLF);
    if (platform.messageBox(QStringLiteral("The season file ") + QDir::toNativeSeparators(state.IniFile)
                                + QStringLiteral(" is no longer there.") + crlf + crlf
                                + QStringLiteral("Save the whole season as it was last read to a file you choose? ")
                                + what + QStringLiteral(" will then be saved into it."),
                            MsgButtons::OkCancel, MsgIcon::Exclamation)
        != MsgAnswer::Ok)
        return false;
    const QString target = platform.saveFileName(QStringLiteral("Save Season As"), SaveAsSuggestion(state.IniFile),
                                                 QStringLiteral("Season files (*.INI *.ini);;All files (*)"));
    if (target.isEmpty())
        return false;
    if (QFileInfo::exists(target)
        && platform.messageBox(QDir::toNativeSeparators(target) + QStringLiteral(" already exists. Replace it?"),
                               MsgButtons::YesNoDefaultNo, MsgIcon::Question)
               != MsgAnswer::Yes)
        return false;
    // Writes the bytes of the last read, without the window's edits; SaveChanges merges those in
    // on its next pass. SeasonRead must be set here.
    const IniResult written = WriteWholeSeason(target, state.SeasonRead->bytes());
    if (!written) {
        ReportSaveFailure(platform, QStringLiteral("The season"), target, written.error);
        return false;
    }
    // The same file reached by another spelling keeps the old path text; a different target
    // becomes the season file from here on.
    state.IniFile = QFileInfo(target).absoluteFilePath() == QFileInfo(state.IniFile).absoluteFilePath() ? state.IniFile : target;
    state.SeasonRead = CachedIniFile(state.IniFile);
    if (!written.warning.isEmpty())
        platform.messageBox(written.warning, MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

} // namespace

bool SaveChanges(AppState& state, Platform& platform, const QString& what, const MergePlan& plan,
                 const std::function<void()>& saved)
{
    // Grows over the passes, so a conflict settled in one try is still answered when a later try
    // meets others.
    std::vector<MergeAnswer> answers;
    // Saved, Failed and a cancelled question leave by return; the breaks end only the switch, so
    // Conflicts and FileGone go round again.
    for (;;) {
        MergedSave outcome;
        {
            BusyGuard busy(platform);
            const bool read = state.SeasonRead && state.SeasonRead->existed();
            // A new season's first save makes its folder.
            outcome = SaveMerged(state.IniFile, plan, answers, read, !read);
        }
        switch (outcome.status) {
        case MergedSave::Status::Saved:
            // Replaced before saved runs, so the callback already finds the new SeasonRead in the
            // state.
            state.SeasonRead = CachedIniFile(state.IniFile);
            if (saved)
                saved();
            if (!outcome.result.warning.isEmpty())
                platform.messageBox(outcome.result.warning, MsgButtons::Ok, MsgIcon::Exclamation);
            return true;
        case MergedSave::Status::Failed:
            // The edits stay in the window, so the user can free the file and try again.
            ReportSaveFailure(platform, what, state.IniFile, outcome.result.error);
            return false;
        case MergedSave::Status::Conflicts: {
            // Asked with the lock released; the file may change again before the next try.
            const std::optional<bool> keepMine = AskKeepMine(platform, outcome.conflicts);
            if (!keepMine)
                return false;
            // One choice covers every conflict of this pass. The entries may be moved out, since
            // the next pass starts with a fresh outcome.
            for (MergeConflict& c : outcome.conflicts)
                answers.push_back({std::move(c), *keepMine});
            break;
        }
        case MergedSave::Status::FileGone:
            if (!SaveWholeSeasonAs(state, platform, what))
                return false;
            break;
        }
    }
}

bool SaveChanges(AppState& state, Platform& platform, const QString& what, const std::vector<FieldChange>& changes,
                 const std::function<void()>& saved)
{
    // Wraps a fixed list as a plan that gives the same changes whatever the file holds. A
    // reference is enough, as changes outlives the temporary plan.
    return SaveChanges(state, platform, what, [&changes](const IniFile&) { return changes; }, saved);
}

bool MayClose(Platform& platform, bool changed, const QString& changeSentence, const std::function<bool()>& save)
{
    if (!changed)
        return true;
    switch (AskSaveChanges(platform, changeSentence)) {
    // Without a save function, Yes lets the window close just as No does.
    case MsgAnswer::Yes: return save ? save() : true;
    case MsgAnswer::No: return true;
    // Cancel, and an answer not listed above, keeps the window open.
    default: return false;
    }
}

} // namespace kestrel
