#pragma once

#include "season/app_state.h"
#include "season/merged_save.h"
#include "widgets/platform.h"

#include <QString>

#include <functional>

class QLineEdit;
class QListWidget;
class QWidget;

namespace kestrel {

// Behaviour every dialog and view of the program shares.
//
// Opening sequence of a window (after its widgets and layout exist):
//     BusyGuard busy(platform);
//     BeginOpening(*this, state, platform);   // centre, caption + season name
//     ... take working copies, fill lists, start the WeekPicker ...
//     changed = false;
// Views and editing dialogs append the season name; the Options dialog, the
// season selection, the print dialog and the about box call CenterForm only.

// Moves a top-level window to the centre of its screen's work area. A window
// larger than the screen keeps its top-left corner on the screen.
void CenterForm(QWidget& window);

// The display name of the season in use: "Current", or the year of an
// archived file. An odd archived name is reported through sink.
QString SeasonName(const AppState& state, MessageSink& sink);

// caption = caption + " - " + SeasonName.
void AppendSeasonName(QWidget& window, const AppState& state, MessageSink& sink);

// CenterForm and AppendSeasonName together: the start of every view's and
// editing dialog's opening.
void BeginOpening(QWidget& window, const AppState& state, MessageSink& sink);

// Appends "1" .. maxWeeks to the list.
void FillWeekList(QListWidget& list, int maxWeeks);

// Select the previous / next line of a week list; beep at either end.
void WeekDown(QListWidget& list, Platform& platform);
void WeekUp(QListWidget& list, Platform& platform);

// What NormaliseNumberBox makes of a text: the absolute value of its number
// as ReadNumberText reads it (blanks skipped, the leading number taken,
// "&H"/"&O" prefixes), rounded to a whole number (halves up), without
// leading zeros; "0" when the text holds no number. When that is longer than
// maxDigits only its last maxDigits characters are kept and cut is set.
struct NormalisedNumber {
    QString text;
    bool cut = false;
};
NormalisedNumber NormaliseNumberText(const QString& text, int maxDigits);

// Normalises a numeric text box in place, beeps when digits were cut, and
// puts the caret at the end.
void NormaliseNumberBox(QLineEdit& box, int maxDigits, Platform& platform);
// Runs NormaliseNumberBox after every keystroke in box.
void KeepNumberBoxNormalised(QLineEdit& box, int maxDigits, Platform& platform);

// The working copy an editing dialog takes of a season array (nested
// vectors/arrays of integers): destination gets the source's bounds and values.
template <class Array>
void CopyArray(const Array& source, Array& destination)
{
    destination = source;
}

// The sentences that open the changed question of each editing dialog.
namespace ChangeSentence {
inline constexpr const char* Schedule = "The Schedule has been changed.";
inline constexpr const char* Results = "The Results have been changed.";
inline constexpr const char* Spread = "The Spread has been changed.";
inline constexpr const char* Picks = "The Picks list has been changed.";
inline constexpr const char* Players = "The Player list has been changed.";
inline constexpr const char* Teams = "The Team list has been changed.";
inline constexpr const char* Comment = "The Comment has been changed.";
inline constexpr const char* Options = "Options have been changed.";
} // namespace ChangeSentence

// The changed question: sentence + CRLF + CRLF + "Do you want to save the
// changes?", Yes/No/Cancel, question icon, title "Kestrel".
MsgAnswer AskSaveChanges(Platform& platform, const QString& changeSentence);

// For a dialog closed other than by OK: true when it may close. Unchanged:
// true. Otherwise the changed question; Yes runs save (the dialog stays open
// when save reports failure), No closes without saving, Cancel keeps it open.
bool MayClose(Platform& platform, bool changed, const QString& changeSentence,
              const std::function<bool()>& save);

// The report of a save that failed: what + " could not be saved to " + the
// file + "." and, after a blank line, the reason. The dialog that calls it
// stays open with every edit, so the user can free the file and try again.
void ReportSaveFailure(Platform& platform, const QString& what, const QString& file, const QString& reason);

// The save of every editing window: plan's changes merged field by field
// into the season file as it is now. A field changed in the file and here
// too is named and asked about (outside the lock), then the save runs
// again. When the file the season was read from is gone, the whole season
// is first saved where the user chooses (the old path offered). saved runs
// after a save that held; a backup warning follows it. False: nothing was
// saved (failure reported, or the user cancelled) and the window stays open.
bool SaveChanges(AppState& state, Platform& platform, const QString& what, const MergePlan& plan,
                 const std::function<void()>& saved);
bool SaveChanges(AppState& state, Platform& platform, const QString& what, const std::vector<FieldChange>& changes,
                 const std::function<void()>& saved);

// The question about fields changed on both sides; true keeps this window's values.
// nullopt: cancelled.
std::optional<bool> AskKeepMine(Platform& platform, const std::vector<MergeConflict>& conflicts);

} // namespace kestrel
